#pragma once

#include <string>
#include <vector>

#include "cards/combos/combo_manager.hpp"
#include "player/model/player.hpp"
#include "support/game/data_fixture.hpp"

namespace Halvery::Vantrel {

/// The real game data with a new player loaded, and the managers that the player's rules call. There is no login and
/// no user interface.
class PlayerFixture : public DataFixture {
protected:
    PlayerFixture();

    static ComboManager& Combos() { return ComboManager::Instance(); }
    static DateTime Now();
    static CardPtr Card(const std::string& name, int level = 1);
    /// Adds a card to the player's library.
    CardPtr Own(const std::string& name, int level = 1);

    /// Replaces the cards and combos by a few with plain numbers (see player_fixture.cpp), for decks of 4.
    void UseSmallCatalogue();

    PlayerPtr player;
};

/// As above, just after the choice of the Attack class: with its starter deck, its combos and its first world.
class StarterFixture : public PlayerFixture {
protected:
    StarterFixture();

    static void FinishTutorials();
};

std::vector<std::string> NamesOf(const CardList& cards);

}  // namespace Halvery::Vantrel

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cards/model/card_fwd.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(DeckSelectGameMode, Arena, Adventure, Events, Heroic);
NAMED_ENUM(DeckSelectSaveKey, ArenaAttack, ArenaDefense, AdventureAttack, EventsAttack, HeroicAttack);

struct DeckSelectConfig {
    DeckSelectGameMode GameMode = DeckSelectGameMode::Arena;
    bool AttackDeckSelectEnabled = false;
    bool DefenseDeckSelectEnabled = false;
    std::string AttackDeckSaveKey;
    std::string DefenseDeckSaveKey;
};

/// What a reward text such as "Name:5:Onyx" says. `Name` is empty when the text cannot be parsed.
struct RewardCardText {
    std::string Name;
    std::string Rarity;
    int Level = 1;
};

struct OnyxRewardCardText {
    std::string Name;
    bool IsOnyx = false;
    int Level = 1;
};

namespace StaticUtility {

RewardCardText GetCardNameWithRarityAndLevel(std::string_view cardNameString);
OnyxRewardCardText GetCardNameWithOnyx(std::string_view cardNameString);
/// The card of a reward text, "UpgradeBoost:Rare" included; null when the text names none.
CardPtr CreateCustomCard(std::string_view cardNameWithOnyx);

DeckSelectConfig GetDeckSelectConfiguration(DeckSelectGameMode gameMode, std::string_view eventSaveName = {});
std::string GetEventDeckSelectIndicesKey(std::string_view eventSaveName);

}  // namespace StaticUtility

namespace Utility {

/// Adds a placeholder for each fragment card the player lacks; those that can be crafted now go in front.
void AddUnownedFragmentCards(CardList& cardsList, const Player& player);
std::optional<std::string> GetFragNameFromPool();

}  // namespace Utility
}  // namespace Halvery::Vantrel

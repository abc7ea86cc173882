#pragma once

#include <string>
#include <vector>

#include "adventure/adventure_progress.hpp"
#include "battle/rules/battle_fwd.hpp"
#include "events/data/portal_data.hpp"
#include "player/model/player.hpp"

/// Measures the content's balance with the real rules: the loaded player follows the hint, and nothing is drawn.
namespace Halvery::Vantrel::Sparring {

using Boss = PelkAdventureProgressIdentifier;

struct Tally {
    int Wins = 0;
    /// The length of each battle.
    std::vector<int> Turns;

    void Add(const BattleManager& battle);
    Tally& operator+=(const Tally& other);
    int WinPercent() const;
    /// The length that this share of the battles does not exceed.
    int TurnsAt(int percentile) const;
};

/// Loads a new player of that class with the tutorials behind it, and answers the bosses of its first world in order.
std::vector<Boss> StartNewPlayer(ThaumerType type);

/// The tutorial's two scripted turns, once for every hero that the second may be played with.
Tally PlayTutorial(const Boss& boss);
/// These battles leave the player as it was.
Tally Spar(const Boss& boss, int battles, int mastery = 0);
Tally SparWithGoblin(std::size_t index, int battles);
Tally SparInPortal(const PortalConfigData& event, int difficulty, int battles);
/// How many battles of a heroic trial are won before the first loss.
int RunHeroicTrial();

/// Pays for one win over the boss, then does what a keen player would before the next battle: buys dust with the
/// coins, finishes one research, lets the game choose the deck and upgrades it evenly. No gems are spent.
void BeatAndImprove(const Boss& boss);
/// Sets every card of the deck to that level, and learns the combos among them.
void SetDeckLevel(int level);

}  // namespace Halvery::Vantrel::Sparring

/*
 * Holds the heroic trial's game data: its bosses, point and price lists, and weekly prizes. Each
 * type lists its keys in Fields, and a boss is set up by SetDifficulty before its deck and stats
 * are used. The deck is copied at that moment, while the stats are looked up by the stored
 * difficulty whenever they are asked for.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/rules/base_opponent.hpp"

namespace Halvery::ThaumerCore::Models {

/// A boss of the heroic trial. Its lists are indexed by difficulty.
class HeroicOpponent : public Vantrel::BaseOpponent {
public:
    // Caps the index for the stats, not for the decks, which may go on beyond it.
    static constexpr int MaxMinDifficulty = 4;

    std::vector<std::vector<std::string>> Decks;
    std::vector<int> OnyxChance;
    std::vector<int> FusionChance;
    bool IsOptimal = false;

    void SetDifficulty(int difficulty) {
        // Without decks, both the deck and the difficulty stay as they were.
        if (Decks.empty()) return;
        // With 6 decks, a difficulty of 7 becomes 5: the deck is entry 5, while the stats use
        // entry 4.
        difficulty = std::clamp(difficulty, 0, static_cast<int>(Decks.size()) - 1);
        Deck = Decks[difficulty];
        minDifficulty = std::min(difficulty, MaxMinDifficulty);
    }

    int GetStartingHealth() const override { return EntryOr(BossHealth, minDifficulty, 0); }
    int GetOnyxChance() const override { return EntryOr(OnyxChance, minDifficulty, 0); }
    int GetCardLevel() const override { return EntryOr(CardLevel, minDifficulty, 1); }
    int GetComboChance() const override { return EntryOr(ComboChance, minDifficulty, 0); }
    int GetCardChoice() const override { return EntryOr(CardChoice, minDifficulty, 0); }
    int GetFusionChance() const override { return EntryOr(FusionChance, minDifficulty, 0); }

    void Fields(auto& field) {
        BaseOpponent::Fields(field);
        field("Decks", Decks);
        field("OnyxChance", OnyxChance);
        field("FusionChance", FusionChance);
        field("isOptimal", IsOptimal);
    }

private:
    int minDifficulty = 0;
};

}  // namespace Halvery::ThaumerCore::Models

namespace Halvery::Vantrel::Models {

struct HeroicValuesData {
    int HeroicUnlockFusion = 0;
    int HeroicUnlockLevel = 0;
    std::vector<std::string> RewardMessages;
    bool HeroicBonusRewards = false;
    /// By attempt progress; entry 10 also serves every later battle.
    std::vector<int> BossPoints;
    // Paid for each boss beaten in an attempt: at 20, three bosses bring 60.
    int HeroicCoins = 0;
    /// Entry 0 is never chosen.
    std::vector<std::shared_ptr<HeroicOpponent>> Opponents;
    /// One price for each purchase that a day allows.
    std::vector<int> RefillCost;
    std::vector<int> ContinueCost;

    void Fields(auto& field) {
        field("HeroicUnlockFusion", HeroicUnlockFusion);
        field("HeroicUnlockLevel", HeroicUnlockLevel);
        field("RewardMessages", RewardMessages);
        field("HeroicBonusRewards", HeroicBonusRewards);
        field("BossPoints", BossPoints);
        field("HeroicCoins", HeroicCoins);
        field("Opponents", Opponents);
        field("RefillCost", RefillCost);
        field("ContinueCost", ContinueCost);
    }
};

/// The weekly prize of one league.
struct HeroicTierRewardsData {
    int Frags = 0;
    int HeroicCurrency = 0;
    // Codes made of a rarity, optionally with ":Combo" or ":FF", in which case the whole code
    // names a card pool.
    std::vector<std::string> Cards;
    int Coins = 0;
    // When above 0, these are paid in place of the coins.
    int Gems = 0;

    void Fields(auto& field) {
        field("Frags", Frags);
        field("HeroicCurrency", HeroicCurrency);
        field("Card", Cards);
        field("Coins", Coins);
        field("Gems", Gems);
    }
};

}  // namespace Halvery::Vantrel::Models

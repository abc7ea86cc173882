#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/rules/base_opponent.hpp"
#include "cards/model/card_fwd.hpp"

namespace Halvery::Vantrel {

/// A boss of the adventure map. Its lists of five are indexed by mastery tier.
class AdventureOpponent : public BaseOpponent {
public:
    static constexpr int BossesPerLevel = 4;
    static constexpr int DiamondMasteryLevel = 9;
    static constexpr int PrestigeMasteryLevel = 11;
    static constexpr int MaxMasteryLevel = 15;
    static constexpr int LevelsPerMasteryTier = 3;
    static constexpr int MaxMasteryTier = 4;

    struct CurrencyReward {
        std::string Name;
        int Amount = 0;
    };

    std::vector<std::string> Cards;
    std::vector<std::string> AdvancedCards;
    std::vector<std::string> FTUECards;
    std::vector<int> ComboMeter;
    std::vector<int> EnergyCost;
    std::vector<int> Exp;
    std::vector<int> Gold;
    int CardDropChance = 0;
    std::vector<int> RarityChance;
    std::vector<std::string> Awards;
    int FusionChance = 0;
    std::vector<int> LevelStats;
    int LocationNumber = 0;
    int OpponentNumber = 0;
    std::string IPName;

    int Mastery() const { return mastery; }
    /// Also selects the deck and the orb meter of that mastery.
    void SetMastery(int value);
    int MasteryTier() const;
    void SetLocationData(int locationNumber, int opponentNumber, const std::string& worldKey);
    int MissionNumber() const { return LocationNumber * BossesPerLevel + OpponentNumber + 1; }
    /// An independent copy at mastery 0 that plays the tutorial's scripted deck.
    std::shared_ptr<AdventureOpponent> CloneForFTUE() const;

    /// One of the awards that this mastery has opened, by the weights of their tiers. None when the lists allow none.
    std::optional<std::string> DrawAward(int reachedMastery) const;
    /// For an award such as "Gems:25".
    static std::optional<CurrencyReward> GetCurrencyReward(const std::string& rewardItem);
    /// A currency card, an upgrade boost or the card of that name.
    static CardPtr GetRewardCard(const std::string& rewardItem);

    int GetStartingHealth() const override;
    int GetCardLevel() const override;
    int GetComboChance() const override;
    int GetExpReward() const override;
    int GetGoldReward() const override;
    int GetCardChoice() const override;
    int GetEnergyCost() const override;
    int GetFusionChance() const override { return FusionChance; }
    int GetStatsPerLevel() const override;
    /// A boss that is met for the first time is never a healer.
    OpponentProfile GetProfile() const override { return {.ThaumerType = GenerateRandomThaumerType(mastery == 0)}; }

    void Fields(auto& field) {
        BaseOpponent::Fields(field);
        field("Cards", Cards);
        field("AdvancedCards", AdvancedCards);
        field("FTUECards", FTUECards);
        field("ComboMeter", ComboMeter);
        field("EnergyCost", EnergyCost);
        field("Exp", Exp);
        field("Gold", Gold);
        field("CardDropChance", CardDropChance);
        field("RarityChance", RarityChance);
        field("Awards", Awards);
        field("FusionChance", FusionChance);
        field("LevelStats", LevelStats);
        field("LocationNumber", LocationNumber);
        field("OpponentNumber", OpponentNumber);
        field("IPName", IPName);
    }

private:
    int mastery = 0;
};

}  // namespace Halvery::Vantrel

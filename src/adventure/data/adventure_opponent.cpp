#include "adventure/data/adventure_opponent.hpp"

#include "app/data/feature_manager.hpp"
#include "app/data/feature_values.hpp"

namespace Halvery::Vantrel {

void AdventureOpponent::SetMastery(int value) {
    mastery = value;
    Deck = mastery < DiamondMasteryLevel ? Cards : AdvancedCards;
    MaxComboMeter = EntryOr(ComboMeter, MasteryTier(), BaseMaxComboMeter);
}

int AdventureOpponent::MasteryTier() const {
    return std::min(mastery / LevelsPerMasteryTier, MaxMasteryTier);
}

void AdventureOpponent::SetLocationData(int locationNumber, int opponentNumber, const std::string& worldKey) {
    LocationNumber = locationNumber;
    OpponentNumber = opponentNumber;
    if (worldKey == "World1") {
        IPName = "orvy";
    } else if (worldKey == "World2") {
        IPName = "wenk";
    } else if (worldKey == "World3") {
        IPName = "quib";
    } else {
        IPName = "no_ip_for_" + worldKey;
    }
}

std::shared_ptr<AdventureOpponent> AdventureOpponent::CloneForFTUE() const {
    auto clone = std::make_shared<AdventureOpponent>(*this);
    clone->SetMastery(0);
    clone->Deck = FTUECards;
    return clone;
}

int AdventureOpponent::GetStartingHealth() const {
    return EntryOr(BossHealth, MasteryTier(), 0);
}

int AdventureOpponent::GetCardLevel() const {
    return EntryOr(CardLevel, MasteryTier(), 1);
}

int AdventureOpponent::GetComboChance() const {
    return FTUECards.empty() ? EntryOr(ComboChance, MasteryTier(), 0) : 0;
}

int AdventureOpponent::GetExpReward() const {
    return EntryOr(Exp, MasteryTier(), 0);
}

int AdventureOpponent::GetGoldReward() const {
    const auto economy = FeatureManager::Instance().GetFeatureValueForFeature<EconomyOverridesFeatureValue>(
        FeatureNames::EconomyOverride);
    if (economy && economy->StaticGoldPerEnergyEnabled) return GetEnergyCost() * economy->StaticGoldPerEnergy;
    return EntryOr(Gold, MasteryTier(), 0);
}

int AdventureOpponent::GetCardChoice() const {
    return EntryOr(CardChoice, MasteryTier(), 0);
}

int AdventureOpponent::GetEnergyCost() const {
    return EntryOr(EnergyCost, MasteryTier(), 0);
}

int AdventureOpponent::GetStatsPerLevel() const {
    return EntryOr(LevelStats, MasteryTier(), 1);
}

}  // namespace Halvery::Vantrel

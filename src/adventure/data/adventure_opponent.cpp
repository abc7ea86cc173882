/*
 * Turns a boss's mastery into its deck, battle figures and awards. SetMastery refreshes the stored
 * Deck and MaxComboMeter, while the getters look up their lists by MasteryTier at each call.
 * DrawAward works on the mastery it is passed, not on the stored one.
 */
#include "adventure/data/adventure_opponent.hpp"

#include "app/data/feature_manager.hpp"
#include "app/data/feature_values.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Vantrel {

namespace {

constexpr std::string_view UpgradeBoost = "UpgradeBoost";
/// The first tiers open an award with every win; the later ones have one award, for completing them.
constexpr int TiersWithAwardPerWin = 3;
constexpr int WeightScale = 10;

// Accepts the name of a reward type or its number. An empty optional compares below every value,
// so unknown text fails the range check just as a type outside Gems to Coins does.
std::optional<RewardTypes> ParseCurrency(std::string_view text) {
    std::optional<RewardTypes> type = ParseEnum<RewardTypes>(text);
    if (const std::optional<int> number = ParseInt(text)) type = static_cast<RewardTypes>(*number);
    return type >= RewardTypes::Gems && type <= RewardTypes::Coins ? type : std::nullopt;
}

// With 3 wins to a tier, mastery 7 opens one award of tier 2 (7 - 6). Mastery 11 opens none of
// tier 3, as 2 / 3 is 0, and mastery 12 opens its single one.
int OpenAwardsOfTier(int tier, int mastery) {
    constexpr int Wins = AdventureOpponent::LevelsPerMasteryTier;
    const int winsInTier = std::clamp(mastery - tier * Wins, 0, Wins);
    return tier < TiersWithAwardPerWin ? winsInTier : winsInTier / Wins;
}

}  // namespace

void AdventureOpponent::SetMastery(int value) {
    mastery = value;
    Deck = mastery < DiamondMasteryLevel ? Cards : AdvancedCards;
    MaxComboMeter = EntryOr(ComboMeter, MasteryTier(), BaseMaxComboMeter);
}

int AdventureOpponent::MasteryTier() const {
    // The cap matters at the top: mastery 15 would give 5, but the lists end at tier 4.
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
    // SetMastery overwrites Deck, so the tutorial cards have to be put in after it.
    clone->SetMastery(0);
    clone->Deck = FTUECards;
    return clone;
}

std::optional<std::string> AdventureOpponent::DrawAward(int reachedMastery) const {
    int totalWeight = 0;
    // Tiers open in order, so the first one without an open award ends the sum.
    for (int tier = 0; tier < std::ssize(RarityChance) && OpenAwardsOfTier(tier, reachedMastery) > 0; ++tier) {
        totalWeight += RarityChance[tier] * WeightScale;
    }
    if (totalWeight <= 0) return std::nullopt;

    // With chances 70 and 30 at mastery 4 the total is 1000. A roll of 750 passes tier 0 (750 -
    // 700 = 50), which moves index past its 3 awards, and stops in tier 1, whose one open award is
    // Awards[3].
    int roll = RulesRandom().Range(0, totalWeight);
    int tier = 0;
    int index = 0;
    while ((roll -= RarityChance[tier] * WeightScale) >= 0) index += OpenAwardsOfTier(tier++, reachedMastery);
    index += RulesRandom().Range(0, OpenAwardsOfTier(tier, reachedMastery));
    return index < std::ssize(Awards) ? std::optional(Awards[index]) : std::nullopt;
}

auto AdventureOpponent::GetCurrencyReward(const std::string& rewardItem) -> std::optional<CurrencyReward> {
    const std::vector<std::string> parts = Split(rewardItem, ':');
    // An item without a colon is no currency reward; an amount that is not a number counts as 0.
    if (parts.size() < 2 || !ParseCurrency(parts[0])) return std::nullopt;
    return CurrencyReward{parts[0], ParseInt(parts[1]).value_or(0)};
}

CardPtr AdventureOpponent::GetRewardCard(const std::string& rewardItem) {
    // Currencies are tried first, so text that is a currency's number never reaches MakeCard.
    if (const auto currency = ParseCurrency(rewardItem)) return std::make_shared<CurrencyCard>(*currency);
    if (rewardItem == UpgradeBoost) return MakeUpgradeCard(AlchemyCard::CardRarityRare);
    const std::vector<std::string> parts = Split(rewardItem, ':');
    return parts.size() == 2 && parts[0] == UpgradeBoost ? MakeUpgradeCard(parts[1]) : MakeCard(rewardItem);
}

int AdventureOpponent::GetStartingHealth() const {
    return EntryOr(BossHealth, MasteryTier(), 0);
}

int AdventureOpponent::GetCardLevel() const {
    return EntryOr(CardLevel, MasteryTier(), 1);
}

int AdventureOpponent::GetComboChance() const {
    // Tutorial cards switch combos off for the boss itself as well as for its FTUE clone.
    return FTUECards.empty() ? EntryOr(ComboChance, MasteryTier(), 0) : 0;
}

int AdventureOpponent::GetExpReward() const {
    return EntryOr(Exp, MasteryTier(), 0);
}

int AdventureOpponent::GetGoldReward() const {
    const auto economy = FeatureManager::Instance().GetFeatureValueForFeature<EconomyOverridesFeatureValue>(
        FeatureNames::EconomyOverride);
    // The override replaces the Gold list: a cost of 5 at 20 gold per energy pays 100.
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

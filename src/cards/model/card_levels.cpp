/*
 * Computes what a card's level and rarity are worth: its stats, its fusion rank, and the dust and
 * fragments that levels cost or return. Stats are built up and never looked up: the definition's
 * values come first, then a rarity boost, then one bonus for each level from 2 on. That order
 * matters because the level bonus depends on the rarity at the time of the step. Limits, costs and
 * fusion levels come from the game settings, and a missing cost or recycle entry is logged and
 * counts as 0.
 */
#include <algorithm>

#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/net/time_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Vantrel {
namespace {

// Bonuses by the rarity that the card had, Common to Onyx.
using RarityBonus = std::array<int, AlchemyCard::RarityOrder.size()>;
// Indexed by the rarity before the boost: a card at index 0 gains 7 attack and 7 defense, one at
// index 2 gains 3 of each.
constexpr RarityBonus DiamondBonus{7, 5, 3, 0, 0};
constexpr RarityBonus OnyxBonus{4, 3, 2, 3, 0};
constexpr RarityBonus OnyxComboResultBonus{9, 7, 5, 3, 0};

// An unknown rarity has a negative index and gets no bonus; without the test it would read in
// front of the array.
int BonusFor(const RarityBonus& bonus, int rarityIndex) {
    return rarityIndex < 0 ? 0 : bonus[rarityIndex];
}

// Points into the settings table; null when the card's type or its rarity has no row.
const std::vector<int>* FindRow(const auto& table, const AlchemyCard& card) {
    const auto* byRarity = table.Find(card.CardType);
    return byRarity ? byRarity->Find(card.CardRarity) : nullptr;
}

}  // namespace

bool IsFusionLevel(int level) {
    return std::ranges::count(GameSettings().CardLevelSettings.CardFusionLevels, level) > 0;
}

int HighestCardLevel() {
    const auto& levels = GameSettings().CardLevelSettings;
    return std::max(
        {levels.MaxActionCardUpgradeLevel, levels.MaxFinalFormCardUpgradeLevel, levels.MaxChampionCardUpgradeLevel});
}

// Sets the base along with the current power, so after a boost or a level step the two are equal.
void AlchemyCard::SetStats(int attack, int defense) {
    AttackPower = BaseAttackPower = attack;
    DefensePower = BaseDefensePower = defense;
}

// The bonus is added to the current power, not to the base, and becomes part of both.
void AlchemyCard::StepToLevel(int level) {
    CardLevel = level;
    const int bonus = GetUpgradeStatBonusForRarity();
    SetStats(AttackPower + bonus, DefensePower + bonus);
}

void AlchemyCard::StepThroughLevels(int first, int last) {
    for (int level = first; level <= last; ++level) StepToLevel(level);
    // Set after the loop because the rank is read from the new `CardLevel`. It is also refreshed
    // when the range is empty.
    SetFusionRank(GetFusionRankFromLevel());
}

// For a card whose stats are still those of level 1: each step from 2 on is applied, whatever
// `CardLevel` says. Use `IncreaseCardToLevel` for a card that already has its bonuses, or they are
// added twice.
void AlchemyCard::UpgradeToLevel(int newLevel) {
    StepThroughLevels(2, newLevel);
}
void AlchemyCard::IncreaseCardToLevel(int newLevel) {
    StepThroughLevels(CardLevel + 1, newLevel);
}

// Rebuilds the card from its definition, so it can lower a level as well as raise it, and calling
// it twice gives the same stats. A level of 1 or less leaves the card at level 1.
void AlchemyCard::SetCardLevel(int newLevel) {
    const AlchemyCardInfo* info = FindCardInfo(cardName);
    if (!info) {
        // The definition may return with later game data, so the card keeps what a save needs; it has no stats.
        CardLevel = std::max(newLevel, 1);
        SetStats(0, 0);
        return;
    }
    // The rarity goes back to the defined one first, since the boosts below pick their bonus by
    // it. A card defined at index 0 with attack 5 that was Onyx gets 5 + 4 = 9 again; with Onyx
    // still set the bonus would be 0.
    const std::string formerRarity = std::exchange(CardRarity, info->Rarity);
    CardLevel = 1;
    SetStats(info->Attack, info->Defense);
    if (formerRarity == CardRarityOnyx) BoostToOnyx(false);
    if (formerRarity == CardRarityDiamond) BoostToDiamond();
    IncreaseCardToLevel(newLevel);
}

void AlchemyCard::UpgradeCard() {
    if (IsFragmentCard()) {
        Log::Error("Can't call UpgradeCard for fragment card {}", cardName);
    } else if (MaxLevel() >= CardLevel + 1) {
        IncreaseCardToLevel(CardLevel + 1);
    } else {
        Log::Error("Can't Upgrade {} card {} beyond level {}", CardType, cardName, MaxLevel());
    }
}

void AlchemyCard::UpgradeFragmentCard(int fragmentsToAdd) {
    if (!IsFragmentCard()) {
        Log::Error("Can't call UpgradeFragmentCard for non-fragment card {}", cardName);
        return;
    }
    for (int level = CardLevel + 1; level <= MaxLevel(); ++level) {
        if (GetFragmentsNeededForLevel(level) <= fragmentsToAdd) StepToLevel(level);
    }
}

int AlchemyCard::MaxLevel() const {
    return GameSettings().CardLevelSettings.GetCardMaxLevel(CardType);
}
bool AlchemyCard::IsFusionReady() const {
    // Asks about the next level: with a fusion level of 3, a level 2 card is ready. A level 1 card
    // never is, even if 2 is a fusion level.
    return CardLevel >= 2 && IsFusionLevel(CardLevel + 1);
}

int AlchemyCard::GetUpgradeStatBonusForRarity() const {
    const int rarityIndex = RarityIndex();
    return rarityIndex < 0 ? 0 : GameSettings().CardLevelSettings.GetUpgradeStatBonus(CardType, rarityIndex);
}

void AlchemyCard::Boost(const char* rarity, int bonus) {
    SetStats(AttackPower + bonus, DefensePower + bonus);
    CardRarity = rarity;
}

void AlchemyCard::BoostToDiamond() {
    // The bonus is worked out before `Boost` changes the rarity that it depends on.
    Boost(CardRarityDiamond, BonusFor(DiamondBonus, RarityIndex()));
}

void AlchemyCard::BoostToOnyx(bool isComboResult) {
    Boost(CardRarityOnyx, BonusFor(isComboResult ? OnyxComboResultBonus : OnyxBonus, RarityIndex()));
}

// Counts the fusion levels already reached, which needs the list in ascending order. With fusion
// levels 3 and 5, level 2 gives rank 0, level 3 gives 1 and level 5 gives 2.
int AlchemyCard::GetFusionRankFromLevel() const {
    const auto& levels = GameSettings().CardLevelSettings.CardFusionLevels;
    const auto next = std::ranges::find_if(levels, [&](int level) { return level > CardLevel; });
    return static_cast<int>(next - levels.begin());
}

int AlchemyCard::GetDustNeededToReachLevel(int targetLevel) const {
    const std::vector<int>* costs = FindRow(GameSettings().CardUpgradeCosts, *this);
    if (!costs) {
        Log::Error("Upgrade Settings Error - Missing upgrade value settings for {} {} Cards.", CardRarity, CardType);
        return 0;
    }
    const int maxLevel = MaxLevel();
    // The row must have one cost for each level, or the whole result is 0 and not a partial sum.
    if (std::ssize(*costs) != maxLevel) {
        Log::Error("Upgrade Settings Error - Missing upgrade value setting for {} {} cards, {} levels required.",
                   CardRarity, CardType, maxLevel);
        return 0;
    }
    int dust = 0;
    // With costs 10, 20, 30 and a fusion at level 3, level 2 takes 10 + 20 = 30 dust and level 3
    // takes 30 * 2 + 30 = 90. A target above the maximum costs as much as the maximum.
    for (int level = 1; level <= std::min(targetLevel, maxLevel); ++level) {
        // A fusion uses up a second card of the level before.
        if (IsFusionLevel(level)) dust *= 2;
        dust += (*costs)[level - 1];
    }
    return dust;
}

int AlchemyCard::GetDustNeededForUpgrade(int targetLevel) const {
    // A target at or below the present level is taken as the next level. Since both totals count
    // the fused cards, the difference includes the dust for the second card.
    return GetDustNeededToReachLevel(std::max(CardLevel + 1, targetLevel)) - GetDustNeededToReachCurrentLevel();
}

int AlchemyCard::GetDustValue() const {
    const std::vector<int>* values = FindRow(GameSettings().CardRecycleValues, *this);
    if (!values) {
        Log::Error("Recycle Settings Error - Missing recycle value settings for {} {} Cards.", CardRarity, CardType);
        return 0;
    }
    if (CardLevel < 1 || CardLevel > std::ssize(*values)) {
        Log::Error("Recycle Settings Error - Missing recycle value setting for {} {} level {} cards.", CardRarity,
                   CardType, CardLevel);
        return 0;
    }
    // The row starts at level 1. It holds whole values for a level, not steps to add up.
    return (*values)[CardLevel - 1];
}

int UpgradeAlchemyCard::GetDustValue() const {
    if (const int* value = GameSettings().UpgradeCardRecycleValues.Find(CardName())) return *value;
    Log::Error("Recycle Settings Error - Missing recycle value setting for {} Upgrade Cards.", CardRarity);
    return 0;
}

int AlchemyCard::GetFragmentsNeededForLevel(int targetLevel) {
    const auto& needs = GameDataManager::Instance().FragmentData().uVals;
    if (needs.empty()) return 0;
    // A level past the end of the list needs as much as the last entry, and an entry that is no
    // number counts as 0.
    return ParseInt(needs[std::clamp(targetLevel, 1, static_cast<int>(needs.size())) - 1]).value_or(0);
}

int AlchemyCard::GetFragmentsNeededToReachLevel(int targetLevel) {
    int fragments = 0;
    // With needs of 5 and 10, reaching level 3 takes 5 + 10 + 10 = 25.
    for (int level = 1; level <= targetLevel; ++level) fragments += GetFragmentsNeededForLevel(level);
    return fragments;
}

int AlchemyCard::MaximumDuplicates() const {
    const DeckSettingsData& rules = GameSettings().DeckSettings;
    switch (CardType) {
        case AlchemyCardType::Hero: return rules.MaxHeroCardDuplicates;
        case AlchemyCardType::Action: return rules.MaxActionCardDuplicates;
        case AlchemyCardType::FinalForm: return rules.MaxFinalFormCardDuplicates;
        default: return 0;
    }
}

CardPtr AlchemyCard::CopyCard(const CardPtr& card) {
    CardPtr copy = MakeCard(card->CardName());
    if (card->IsRarityOnyx()) copy->BoostToOnyx(!card->IsComboCard());
    copy->UpgradeToLevel(card->CardLevel);
    return copy;
}

void AlchemyCard::OnDeserializedMethod() {
    if (cardFlags.empty()) SetCardFlag(CardAcquireDate, TimeManager::Instance().GetCurrentTime());
    // These corrections come before `rebuild` is worked out: a level put back to 1 rules a rebuild
    // out, while a power put back to 1 on a higher level asks for one.
    if (CardLevel > MaxLevel()) CardLevel = 1;
    if (AttackPower > GameSettings().MaxAttackPower) AttackPower = BaseAttackPower = 1;
    if (DefensePower > GameSettings().MaxDefensePower) DefensePower = BaseDefensePower = 1;
    if (CardNumber.empty()) CardNumber = Constants::Instance().CardNumberLookup.ValueOr(cardName);
    const bool rebuild = (AttackPower == 1 || DefensePower == 1) && CardLevel > 1;
    if (IsUpgrade()) return Log::Info("Restoring Upgrade card");

    const AlchemyCardInfo* info = FindCardInfo(cardName);
    if (!info) return SetStats(0, 0);
    if (rebuild || DisplayName.empty()) {
        CardDescription = info->Description;
        DisplayName = info->DisplayName;
        PrefixName = info->PrefixName;
    }
    if (rebuild) {
        SetStats(info->Attack, info->Defense);
        // `CardLevel` already holds the target, so `IncreaseCardToLevel` would add nothing here.
        // The argument is a copy and does not change while the steps rewrite `CardLevel`.
        UpgradeToLevel(CardLevel);
    }
    if (FusionAbility.empty()) FusionAbility = info->FusionAbility;
}

}  // namespace Halvery::Vantrel

/*
 * Turns a screen's filter data into live settings and narrows card lists by them. ForScreen hands
 * the game data's entry, or a built-in fallback, to the FilterSettings constructor, which sets the
 * selections to their defaults. ToFilteredCollection then applies just the selections that differ
 * from those defaults, each step working on what the last one left. The single filters build on
 * Where, which keeps the input order, while the search reorders its matches. Cards are
 * dereferenced without a null check, so the lists must hold no empty pointers. The research steps
 * also depend on the cards currently chosen in ComboManager.
 */
#include "cards/lists/filter_utils.hpp"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "app/data/game_data_manager.hpp"
#include "battle/rules/power_info.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/lists/sort_utils.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Vantrel {
namespace {

// Takes the ends only from a list of exactly two: {5, 40} gives 5 to 40. An empty list, or one of
// another length, logs a warning and falls back to 0 up to `defaultMax`.
StatRange RangeOrDefault(const std::vector<int>& ends, std::string_view name, float defaultMax) {
    if (ends.size() == 2) return {static_cast<float>(ends[0]), static_cast<float>(ends[1])};
    Log::Warning("Wrong StatsRagesData.{} data. Using default values.", name);
    return {0, defaultMax};
}

// Leaves StatsRages empty, so the FilterSettings constructor logs a warning for each of the three
// ranges and uses 0 to 99 for attack and defence and 0 to 198 for the combined one.
ScreensFilterData OfferEverything(SortAndFilterScreenTypes screen) {
    using enum AlchemyCardType;
    ScreensFilterData data;
    data.ScreenType = screen;
    data.Rarities.assign(AlchemyCard::RarityOrder.begin(), AlchemyCard::RarityOrder.end());
    data.Levels.resize(HighestCardLevel());
    // Levels count from 1, so a highest level of 4 gives 1, 2, 3, 4.
    std::iota(data.Levels.begin(), data.Levels.end(), 1);
    data.CardTypes = {Hero, Action, FinalForm};
    data.Shows = {AlchemyCardIP::QUIB, AlchemyCardIP::Orvyfin, AlchemyCardIP::Wenkora, AlchemyCardIP::Core};
    return data;
}

CardList Where(const CardList& cards, auto predicate) {
    CardList kept;
    std::ranges::copy_if(cards, std::back_inserter(kept), predicate);
    return kept;
}

// `std::invoke` lets `stat` be a data member, such as AttackPower, or a member function, such as
// TotalPower. A value equal to `min` or `max` stays in.
CardList WithinRange(const CardList& cards, auto stat, float min, float max) {
    return Where(cards, [&](const CardPtr& card) {
        const auto value = static_cast<float>(std::invoke(stat, card));
        return value >= min && value <= max;
    });
}

bool Lists(const auto& values, const auto& value) {
    return std::ranges::find(values, value) != values.end();
}

// Level decides before rarity: level 3 beats level 2 whatever their rarities, which count only at
// equal levels. Of two cards equal in both, neither is higher.
bool IsHigherVersion(const CardPtr& card, const CardPtr& other) {
    return std::pair(card->CardLevel, card->RarityIndex()) > std::pair(other->CardLevel, other->RarityIndex());
}

// Compares names, not pointers, so other copies of a chosen card go as well. A selection that is
// still empty is skipped.
void RemoveChosenResearchCards(CardList& cards) {
    const ComboManager& combos = ComboManager::Instance();
    for (const CardPtr& chosen : {combos.ResearchFirstSelected, combos.ResearchSecondSelected}) {
        if (chosen) std::erase_if(cards, [&](const CardPtr& card) { return card->CardName() == chosen->CardName(); });
    }
}

}  // namespace

StatRange StatsRangesFilterData::GetAttackDefaultValues() const {
    return RangeOrDefault(Attack, "Attack", MaxRangeDefaultValue);
}
StatRange StatsRangesFilterData::GetDefenseDefaultValues() const {
    return RangeOrDefault(Defense, "Defense", MaxRangeDefaultValue);
}
// Doubles the limit because two stats of up to 99 add up to 198.
StatRange StatsRangesFilterData::GetCombinedDefaultValues() const {
    return RangeOrDefault(Combined, "Combined", 2 * MaxRangeDefaultValue);
}

FilterSettings::FilterSettings(ScreensFilterData filterData) : FilterDefaultData(std::move(filterData)) {
    // Reads the member, as `filterData` has already been moved from.
    const ScreensFilterData& data = FilterDefaultData;
    // The powers come from the glossary rather than the screen's data. They must be gathered
    // before `Powers` is copied from them below, or every power would count as deselected.
    for (const PowerInfo& power : GameDataManager::Instance().GetPowersListSortedByAlpha()) {
        if (power.ShowInGlossary && (!data.OnlyOrbPower || EqualsIgnoreCase(power.Id, "Orb"))) {
            PowersDefaultValues.push_back(power.Id);
        }
    }
    StatsRangesDefaultValues = {data.StatsRages.GetAttackDefaultValues(), data.StatsRages.GetDefenseDefaultValues(),
                                data.StatsRages.GetCombinedDefaultValues()};
    SearchStr = data.SearchStr;
    Rarities = data.Rarities;
    Levels = data.Levels;
    CardTypes = data.CardTypes;
    Shows = data.Shows;
    Powers = PowersDefaultValues;
    StatsDropdownValue = data.StatsDefaultDropdownValue;
    StatsRanges = StatsRangesDefaultValues;
    RemoveDuplicates = data.RemoveDuplicates;
    RemoveNoCombo = data.RemoveNoCombo;
}

FilterSettings FilterSettings::ForScreen(SortAndFilterScreenTypes screen) {
    const ScreensFilterData* data = GameDataManager::Instance().GetFilterSettingsData(screen);
    return FilterSettings(data ? *data : OfferEverything(screen));
}

// Measures the move of both ends as one distance, so that float rounding does not count as a
// change. Going from 0–99 to 0–98 gives a distance of 1, which does. An index outside 0 to 2
// throws.
bool FilterSettings::IsRangeEqualsToDefault(int index) const {
    const StatRange& range = StatsRanges.at(index);
    const StatRange& initial = StatsRangesDefaultValues.at(index);
    return std::hypot(range.Min - initial.Min, range.Max - initial.Max) < 1e-5f;
}

namespace FilterUtils {

CardList ToFilteredCollection(CardList cards, FilterSettings& filter) {
    filter.IsFilterOn = false;
    // Marks the filter as on even if no card was dropped. The argument is complete before `cards`
    // is overwritten, so the filters may read `cards` by reference.
    const auto narrowTo = [&](CardList kept) {
        cards = std::move(kept);
        filter.IsFilterOn = true;
    };
    // These tests compare sizes, so a selection must stay a subset of the defaults without
    // repeats. With everything selected the step is skipped, and even a card whose value the
    // screen does not offer stays. With all of the offered values deselected, no card passes.
    if (!filter.AreAllRaritiesSelected()) narrowTo(FilteredByRarity(cards, filter.Rarities));
    if (!filter.AreAllLevelsSelected()) narrowTo(FilteredByLevel(cards, filter.Levels));
    if (!filter.AreAllCardTypesSelected()) narrowTo(FilteredByCardType(cards, filter.CardTypes));
    if (!filter.AreAllShowsSelected()) narrowTo(FilteredByIP(cards, filter.Shows));
    if (!filter.AreAllPowersSelected()) narrowTo(FilteredByPower(cards, filter.Powers));
    if (!filter.SearchStr.empty()) narrowTo(FilteredBySearchString(cards, filter.SearchStr));

    // Must follow the order of StatsRanges: attack, defence, combined.
    constexpr std::array RangeFilters{FilteredByAttackRange, FilteredByDefenseRange, FilteredByCombinedRange};
    for (int index = 0; index < FilterSettings::StatsSlidersAmount; ++index) {
        const auto [min, max] = filter.StatsRanges[index];
        if (!filter.IsRangeEqualsToDefault(index)) narrowTo(RangeFilters[index](cards, min, max));
    }

    // Runs after the player's selections, so the best version is sought among the cards that
    // passed them: with levels 3 and 5 of a card and only level 3 selected, level 3 stays. Neither
    // this step nor the combo step sets IsFilterOn.
    if (filter.RemoveDuplicates) {
        cards = FilteredByHighestLevelVersion(cards);
        if (filter.ScreenType() == SortAndFilterScreenTypes::ResearchSecondaryChampion ||
            filter.ScreenType() == SortAndFilterScreenTypes::ResearchSecondaryAction) {
            RemoveChosenResearchCards(cards);
        }
    }
    return filter.RemoveNoCombo ? FilteredByComboAvailability(cards) : cards;
}

bool IsMatchingRarity(const CardPtr& card, const std::vector<std::string>& rarities) {
    return Lists(rarities, card->CardRarity);
}
bool IsMatchingLevel(const CardPtr& card, const std::vector<int>& levels) {
    return Lists(levels, card->CardLevel);
}
bool IsMatchingCardType(const CardPtr& card, const std::vector<AlchemyCardType>& cardTypes) {
    return Lists(cardTypes, card->CardType);
}
bool IsMatchingIP(const CardPtr& card, const std::vector<std::string>& shows) {
    return Lists(shows, card->IP);
}
bool IsMatchingPower(const CardPtr& card, const std::vector<std::string>& powers) {
    return Lists(powers, card->FusionAbility);
}

// The card itself may be in `cards`, as it is not higher than itself. Copies that tie for the top
// all give true, whereas FilteredByHighestLevelVersion keeps one of them.
bool IsHighestLevelCardVersion(const CardPtr& card, const CardList& cards) {
    return std::ranges::none_of(cards, [&](const CardPtr& other) {
        return other->DisplayName == card->DisplayName && IsHigherVersion(other, card);
    });
}

CardList FilteredByRarity(const CardList& cards, const std::vector<std::string>& rarities) {
    return Where(cards, [&](const CardPtr& card) { return IsMatchingRarity(card, rarities); });
}

CardList FilteredByLevel(const CardList& cards, const std::vector<int>& levels) {
    return Where(cards, [&](const CardPtr& card) { return IsMatchingLevel(card, levels); });
}

CardList FilteredByCardType(const CardList& cards, const std::vector<AlchemyCardType>& cardTypes) {
    return Where(cards, [&](const CardPtr& card) { return IsMatchingCardType(card, cardTypes); });
}

CardList FilteredByIP(const CardList& cards, const std::vector<std::string>& shows) {
    return Where(cards, [&](const CardPtr& card) { return IsMatchingIP(card, shows); });
}

CardList FilteredByPower(const CardList& cards, const std::vector<std::string>& powers) {
    return Where(cards, [&](const CardPtr& card) { return IsMatchingPower(card, powers); });
}

// The words may stand anywhere in the name and in any order, and case does not matter because both
// sides are lowered. An empty search returns the list in its given order.
CardList FilteredBySearchString(const CardList& cards, std::string_view searchString) {
    if (searchString.empty()) return cards;
    const std::vector<std::string> words = Split(ToLower(searchString), ' ');
    const CardList matches = Where(cards, [&](const CardPtr& card) {
        const std::string name = SortUtils::GetSortName(card);
        return std::ranges::all_of(words, [&](const std::string& word) { return Contains(name, word); });
    });
    // The first word occurs in each match, so `find` gives a real position. For "fire d", "Fire
    // Dragon" at 0 comes before "Wild Fire Dog" at 5; equal positions go by name.
    return SortUtils::SortedBy(matches, [&](const CardPtr& card) {
        const std::string name = SortUtils::GetSortName(card);
        return std::pair(name.find(words.front()), name);
    });
}

CardList FilteredByAttackRange(const CardList& cards, float min, float max) {
    return WithinRange(cards, &AlchemyCard::AttackPower, min, max);
}
CardList FilteredByDefenseRange(const CardList& cards, float min, float max) {
    return WithinRange(cards, &AlchemyCard::DefensePower, min, max);
}
CardList FilteredByCombinedRange(const CardList& cards, float min, float max) {
    return WithinRange(cards, &AlchemyCard::TotalPower, min, max);
}

CardList FilteredByHighestLevelVersion(const CardList& cards) {
    // The keys view the display names and the values point at slots of `cards`, so both hold only
    // while that list is untouched.
    std::unordered_map<std::string_view, const CardPtr*> best;
    for (const CardPtr& card : cards) {
        const CardPtr*& highest = best[card->DisplayName];
        // Only a strictly higher version takes over, so the first of equals wins: levels 2, 5, 5
        // of one rarity keep the second card.
        if (!highest || IsHigherVersion(card, *highest)) highest = &card;
    }
    // Compares slot addresses rather than card pointers, so a card listed twice still comes out
    // once.
    return Where(cards, [&](const CardPtr& card) { return best[card->DisplayName] == &card; });
}

// Only InvalidCombo drops a card; results such as LearnedCombo or TooFewCardsCombo keep it in the
// list.
CardList FilteredByComboAvailability(const CardList& cards) {
    const ComboManager& combos = ComboManager::Instance();
    return Where(cards, [&](const CardPtr& card) {
        return combos.IsValidComboWithFirstSelected(card) != ComboResults::InvalidCombo;
    });
}

}  // namespace FilterUtils
}  // namespace Halvery::Vantrel

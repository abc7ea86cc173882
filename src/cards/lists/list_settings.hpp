#pragma once

#include <array>
#include <string>
#include <vector>

#include "cards/model/card_fwd.hpp"

namespace Halvery::Vantrel {

/// The screens that keep a filter and a sort order of their own.
NAMED_ENUM(SortAndFilterScreenTypes, Deck, Library, Upgrade, Recycle, Research, ResearchSecondaryChampion,
           ResearchSecondaryAction, ResearchSecondary, Default);

NAMED_ENUM(SortTypes, Default, Alpha, AlphaDescending, Newest, Oldest, RarityAscending, Rarity, InCurrentDeck, Level,
           Attack, Defense, ChampionCards, ActionCards, FinalFormCards, TotalPower);

/// The sort orders that one screen offers.
struct ScreensSortingData {
    SortAndFilterScreenTypes SortScreenType = SortAndFilterScreenTypes::Deck;
    std::vector<SortTypes> SortingOptions;

    static const ScreensSortingData& GetFailsafeSorting();

    void Fields(auto& field) {
        field("SortScreenType", SortScreenType);
        field("SortingOptions", SortingOptions);
    }
};

/// Both ends belong to the range.
struct StatRange {
    float Min = 0;
    float Max = 0;
};

struct StatsRangesFilterData {
    static constexpr float MaxRangeDefaultValue = 99;

    std::vector<int> Attack;
    std::vector<int> Defense;
    std::vector<int> Combined;

    StatRange GetAttackDefaultValues() const;
    StatRange GetDefenseDefaultValues() const;
    StatRange GetCombinedDefaultValues() const;

    void Fields(auto& field) {
        field("Attack", Attack);
        field("Defense", Defense);
        field("Combined", Combined);
    }
};

/// What one screen's filter offers, all of it selected at first.
struct ScreensFilterData {
    SortAndFilterScreenTypes ScreenType = SortAndFilterScreenTypes::Deck;
    std::string SearchStr;
    std::vector<std::string> Rarities;
    std::vector<int> Levels;
    std::vector<AlchemyCardType> CardTypes;
    std::vector<std::string> Shows;
    bool OnlyOrbPower = false;
    int StatsDefaultDropdownValue = 0;
    StatsRangesFilterData StatsRages;
    bool RemoveDuplicates = false;
    bool RemoveNoCombo = false;

    void Fields(auto& field) {
        field("SortScreenType", ScreenType);
        field("SearchStr", SearchStr);
        field("Rarities", Rarities);
        field("Levels", Levels);
        field("CardTypes", CardTypes);
        field("Shows", Shows);
        field("OnlyOrbPower", OnlyOrbPower);
        field("StatsDefaultDropdownValue", StatsDefaultDropdownValue);
        field("StatsRanges", StatsRages);
        field("RemoveDuplicates", RemoveDuplicates);
        field("RemoveNoCombo", RemoveNoCombo);
    }
};

/// The live filter of one screen.
struct FilterSettings {
    static constexpr int StatsSlidersAmount = 3;

    explicit FilterSettings(ScreensFilterData filterData);
    /// The screen's default filter; it offers everything when the game data has no entry to use.
    static FilterSettings ForScreen(SortAndFilterScreenTypes screen);
    FilterSettings GetInitialSettings() const { return FilterSettings(FilterDefaultData); }

    SortAndFilterScreenTypes ScreenType() const { return FilterDefaultData.ScreenType; }
    bool AreAllRaritiesSelected() const { return Rarities.size() == FilterDefaultData.Rarities.size(); }
    bool AreAllLevelsSelected() const { return Levels.size() == FilterDefaultData.Levels.size(); }
    bool AreAllCardTypesSelected() const { return CardTypes.size() == FilterDefaultData.CardTypes.size(); }
    bool AreAllShowsSelected() const { return Shows.size() == FilterDefaultData.Shows.size(); }
    bool AreAllPowersSelected() const { return Powers.size() == PowersDefaultValues.size(); }
    bool IsRangeEqualsToDefault(int index) const;

    ScreensFilterData FilterDefaultData;
    std::vector<std::string> PowersDefaultValues;
    std::array<StatRange, StatsSlidersAmount> StatsRangesDefaultValues;

    std::string SearchStr;
    std::vector<std::string> Rarities;
    std::vector<int> Levels;
    std::vector<AlchemyCardType> CardTypes;
    std::vector<std::string> Shows;
    std::vector<std::string> Powers;
    int StatsDropdownValue = 0;
    /// Attack, defence and both combined.
    std::array<StatRange, StatsSlidersAmount> StatsRanges;
    bool RemoveDuplicates = false;
    bool RemoveNoCombo = false;
    /// Whether a selection of the player's applied in the last filtering.
    bool IsFilterOn = false;
};

}  // namespace Halvery::Vantrel

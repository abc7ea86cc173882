/*
 * Runs the filter panel beside a card list, where every edit goes straight to the list through a
 * callback. The settings inside the parameters are the working copy: init fills the controls from
 * them, each control's handler writes its part back, and Apply passes the whole object on. Search
 * is a mode of its own, during which the back button ends the search before it closes the panel.
 * The slides in and out share one tween target and one input blocker, so both go through the same
 * helper.
 */
#include "app/utility.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/screens/filter_panel_screen_parameters.hpp"
#include "cards/views/filter_views.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "framework/animation/tween_utils.hpp"
#include "framework/screens/screen.hpp"

namespace Halvery::Vantrel {
namespace {

// These values are at once the positions in the dropdown's option list and what StatsDropdownValue
// stores, so they must match the order in which InitSliders fills that list.
constexpr int StatDropdownAttackDefenseIndex = 0;
constexpr int StatDropdownCombinedIndex = 1;

/// "All", "None", or else what `describe` makes of the selection.
std::string Summary(bool all, bool none, const std::function<std::string()>& describe = {}) {
    // Should both flags be true, "All" wins. The describe function runs just for a partial
    // selection, so it never has to deal with an empty one.
    if (all || none) return Localized(all ? "Filter_ToggleAll" : "Filter_ToggleNone");
    return describe ? describe() : Localized("Filter_ToggleCustom");
}

template <class Option>
std::string NamesOf(const std::vector<Option>& options, const auto& nameOf) {
    std::vector<std::string> names;
    for (const Option& option : options) names.push_back(nameOf(option));
    // Keeps the order of the selection: two options named A and B give "A, B".
    return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

/// Slides in beside a card list and reports every change of its filter, so that the list follows live.
class FilterPanelScreen : public Screen {
    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;
    void OnBackButtonPressed() override;

    void InitGroups();
    void InitSliders();
    void InitSearch();
    void OnGroupChanged();
    void ShowSummaries();
    void OnLevelsChanged();
    void OnStatsDropdownChanged(int value);
    void OnStatSliderValueChanged();
    void RefreshSlidersObjects();
    void OnResetButtonPressed();
    void Apply() const;

    void StartSearch();
    void EndSearch();
    void OnCancelSearchPressed();
    void SetSearching(bool value);
    void OnSearchInputChange(const std::string& text);
    void ShowSearchText();

    Tween Slide(const Node& to, const SimpleTweenConfig& config);
    // Despite its name, InitialSettings changes with every edit. The value() call throws when it
    // is empty, so nothing may call this before OnTamberUIInit has filled it.
    FilterSettings& Settings() { return parameters.InitialSettings.value(); }

    Ref<Node> contentPanel, openReference, closeReference, tweenInputBlocker;
    Ref<Node> cancelSearchButton, placeholderElements, backgroundInputBlocker;
    Ref<Button> resetFilterButton;
    Ref<Label> currentSearchText;
    Ref<InputField> textInput;
    Ref<RaritiesFilterView> rarityFilterView;
    Ref<CardTypesFilterView> cardTypeFilterView;
    Ref<ShowsFilterView> showsFilterView;
    Ref<PowersFilterView> powersFilterView;
    Ref<RangedSliderView> levelsSliderView;
    // Index 0 is attack, 1 is defense and 2 is combined, both here and in the matching StatsRanges
    // and StatsRangesDefaultValues.
    std::array<Ref<RangedSliderView>, FilterSettings::StatsSlidersAmount> statsSliders;
    Ref<Dropdown> statsDropdown;
    SimpleTweenConfig openTween{Seconds(0.3), Ease::OutQuad};
    SimpleTweenConfig closeTween{Seconds(0.3), Ease::InQuad};
    FilterPanelScreenParameters parameters;
    bool searching = false;
    // Set once closing begins, and read when the opening slide completes.
    bool slidingOut = false;
};

REGISTER_COMPONENT(FilterPanelScreen);

void FilterPanelScreen::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("sheet", contentPanel);
    bind("openReference", openReference);
    bind("closeReference", closeReference);
    bind("slideBlocker", tweenInputBlocker);
    bind("searchBlocker", backgroundInputBlocker);
    bind("reset", resetFilterButton);
    bind("cancelSearch", cancelSearchButton);
    bind("searchPlaceholder", placeholderElements);
    bind("searchText", currentSearchText);
    bind("searchField", textInput);
    bind("rarities", rarityFilterView);
    bind("cardTypes", cardTypeFilterView);
    bind("shows", showsFilterView);
    bind("powers", powersFilterView);
    bind("levels", levelsSliderView);
    bind("attackRange", statsSliders[0]);
    bind("defenseRange", statsSliders[1]);
    bind("combinedRange", statsSliders[2]);
    bind("statsMode", statsDropdown);
    bind.OnClick("close", &FilterPanelScreen::OnBackButtonPressed);
    bind.OnClick("reset", &FilterPanelScreen::OnResetButtonPressed);
    bind.OnClick("search", &FilterPanelScreen::StartSearch);
    bind.OnClick("cancelSearch", &FilterPanelScreen::OnCancelSearchPressed);
}

void FilterPanelScreen::OnTamberUIInit() {
    if (const auto given = GetParameters<FilterPanelScreenParameters>()) parameters = *given;
    // A caller may leave the settings out; the default screen's settings then take their place, so
    // that Settings() holds a value from here on.
    if (!parameters.InitialSettings)
        parameters.InitialSettings = FilterSettings::ForScreen(SortAndFilterScreenTypes::Default);
    InitSearch();
    InitGroups();
    InitSliders();
    // Normally this lifts the blocker. If closing has already begun when it runs, slidingOut is
    // true and the blocker stays up for the slide out.
    Slide(*openReference, openTween).OnComplete([this] { tweenInputBlocker->SetActive(slidingOut); });
    if (parameters.OnScreenOpenedCallback) parameters.OnScreenOpenedCallback();
}

void FilterPanelScreen::InitGroups() {
    const FilterSettings& settings = Settings();
    const Action changed = WhileAlive([this] { OnGroupChanged(); });
    // Each view gets the full set of options first and the current selection second;
    // OnGroupChanged passes the same pairs to read the selection back.
    rarityFilterView->Populate(settings.FilterDefaultData.Rarities, settings.Rarities, changed);
    cardTypeFilterView->Populate(settings.FilterDefaultData.CardTypes, settings.CardTypes, changed);
    showsFilterView->Populate(settings.FilterDefaultData.Shows, settings.Shows, changed);
    powersFilterView->Populate(settings.PowersDefaultValues, settings.Powers, changed);
    ShowSummaries();
}

void FilterPanelScreen::OnGroupChanged() {
    FilterSettings& settings = Settings();
    // All four groups are read again whichever one changed, since they share a single callback
    // that does not say where it came from.
    rarityFilterView->ReadSelection(settings.FilterDefaultData.Rarities, settings.Rarities);
    cardTypeFilterView->ReadSelection(settings.FilterDefaultData.CardTypes, settings.CardTypes);
    showsFilterView->ReadSelection(settings.FilterDefaultData.Shows, settings.Shows);
    powersFilterView->ReadSelection(settings.PowersDefaultValues, settings.Powers);
    ShowSummaries();
    Apply();
}

void FilterPanelScreen::ShowSummaries() {
    const FilterSettings& settings = Settings();
    rarityFilterView->SetSelectedText(Summary(settings.AreAllRaritiesSelected(), settings.Rarities.empty(), [&] {
        return NamesOf(settings.Rarities, [](const std::string& rarity) { return Localized("CardRarity_" + rarity); });
    }));
    cardTypeFilterView->SetSelectedText(Summary(settings.AreAllCardTypesSelected(), settings.CardTypes.empty(), [&] {
        return NamesOf(settings.CardTypes, Utility::GetCardTypeString);
    }));
    // Shows and powers pass no describe function, so a partial selection reads as the general
    // custom text and not as a list of names.
    showsFilterView->SetSelectedText(Summary(settings.AreAllShowsSelected(), settings.Shows.empty()));
    powersFilterView->SetSelectedText(Summary(settings.AreAllPowersSelected(), settings.Powers.empty()));
}

void FilterPanelScreen::InitSliders() {
    const FilterSettings& settings = Settings();
    // Taking the minimum and maximum of an empty range is undefined, so an empty level list is
    // replaced by a single 0. Levels 3, 5 and 4 would give the handles 3 and 5.
    const auto [lowest, highest] =
        settings.Levels.empty() ? std::ranges::minmax({0}) : std::ranges::minmax(settings.Levels);
    levelsSliderView->Populate({1, static_cast<float>(HighestCardLevel())});
    levelsSliderView->SetSliders({static_cast<float>(lowest), static_cast<float>(highest)});
    // The handles are placed before subscribing, so setting them up does not reach OnLevelsChanged
    // and rewrite the level list.
    levelsSliderView->RangedSliderChanged.Subscribe(this, &FilterPanelScreen::OnLevelsChanged);

    std::vector<std::string> statsModes(2);
    statsModes[StatDropdownAttackDefenseIndex] = Localized("Filter_DropdownAttackDefense");
    statsModes[StatDropdownCombinedIndex] = Localized("Filter_DropdownCombined");
    statsDropdown->SetOptions(statsModes);
    // Set without notifying, as this shows the stored mode and is not a change by the player.
    statsDropdown->SetValueWithoutNotify(settings.StatsDropdownValue);
    statsDropdown->OnValueChanged.Subscribe(this, &FilterPanelScreen::OnStatsDropdownChanged);
    for (std::size_t i = 0; i < statsSliders.size(); ++i) {
        statsSliders[i]->Populate(settings.StatsRangesDefaultValues[i]);
        statsSliders[i]->SetSliders(settings.StatsRanges[i]);
        statsSliders[i]->RangedSliderChanged.Subscribe(this, &FilterPanelScreen::OnStatSliderValueChanged);
    }
    RefreshSlidersObjects();
}

void FilterPanelScreen::OnLevelsChanged() {
    const StatRange range = levelsSliderView->CurrentRange();
    Settings().Levels.clear();
    // The filter stores single levels, not a range, so the list is rebuilt with both ends
    // included: 2 to 4 becomes 2, 3, 4. The casts drop any fraction, so a minimum of 2.9 starts at
    // 2.
    for (int level = static_cast<int>(range.Min); level <= static_cast<int>(range.Max); ++level)
        Settings().Levels.push_back(level);
    Apply();
}

void FilterPanelScreen::OnStatsDropdownChanged(int value) {
    Settings().StatsDropdownValue = value;
    RefreshSlidersObjects();
    for (const auto& slider : statsSliders) slider->ResetSliders();
    // The list keeps its own copy of the settings, so the mode must reach it even when no handle moved.
    Apply();
}

void FilterPanelScreen::OnStatSliderValueChanged() {
    // Copies all the ranges, hidden sliders included, because the handler is not told which one
    // moved.
    for (std::size_t i = 0; i < statsSliders.size(); ++i) Settings().StatsRanges[i] = statsSliders[i]->CurrentRange();
    Apply();
}

void FilterPanelScreen::RefreshSlidersObjects() {
    const bool combined = Settings().StatsDropdownValue == StatDropdownCombinedIndex;
    // Attack and defense appear together, or the combined slider appears alone.
    statsSliders[0]->SetActive(!combined);
    statsSliders[1]->SetActive(!combined);
    statsSliders[2]->SetActive(combined);
}

void FilterPanelScreen::OnResetButtonPressed() {
    // The whole object is replaced before any control is touched, so the steps below read the
    // restored values. The search text is part of it, hence the label update that follows.
    Settings() = Settings().GetInitialSettings();
    ShowSearchText();
    rarityFilterView->Reset();
    cardTypeFilterView->Reset();
    showsFilterView->Reset();
    powersFilterView->Reset();
    levelsSliderView->ResetSliders();
    statsDropdown->SetValueWithoutNotify(Settings().StatsDropdownValue);
    // Called directly because the dropdown was set silently. This way the sliders are switched and
    // reset even if the mode is the same as before.
    OnStatsDropdownChanged(Settings().StatsDropdownValue);
    Apply();
}

void FilterPanelScreen::Apply() const {
    // The receiver gets the complete settings each time, not just the part that changed.
    if (parameters.OnFilterAppliedCallback) parameters.OnFilterAppliedCallback(*parameters.InitialSettings);
}

void FilterPanelScreen::InitSearch() {
    ShowSearchText();
    // Escape puts the field's text back; that is no change of the search, and no end of it either.
    textInput->OnValueChanged.Subscribe(this, [this](const std::string& text) {
        if (!textInput->WasCanceled()) OnSearchInputChange(text);
    });
    textInput->OnEndEdit.Subscribe(this, [this](const std::string&) {
        // Out of the field, the search text shows in its own label again.
        SetActive(textInput, false);
        if (searching && !textInput->WasCanceled()) EndSearch();
    });
}

void FilterPanelScreen::OnCancelSearchPressed() {
    EndSearch();
    Settings().SearchStr.clear();
    ShowSearchText();
    Apply();
}

void FilterPanelScreen::StartSearch() {
    // The search button works as a toggle: pressed during a search, it ends that search and keeps
    // the text.
    if (searching) return EndSearch();
    SetSearching(true);
    if (parameters.OnSearchStartedCallback) parameters.OnSearchStartedCallback();
    // Loads the current text silently, so that opening the field does not count as typing.
    textInput->SetTextWithoutNotify(Settings().SearchStr);
    textInput->Activate();
}

void FilterPanelScreen::EndSearch() {
    SetSearching(false);
    if (parameters.OnSearchEndedCallback) parameters.OnSearchEndedCallback();
}

void FilterPanelScreen::SetSearching(bool value) {
    // The flag changes before the field is hidden. Should hiding it raise OnEndEdit, the handler
    // finds searching false and does not end the search a second time.
    searching = value;
    backgroundInputBlocker->SetActive(value);
    // Reset is out of reach during a search, so the stored text cannot be replaced while the field
    // is open.
    resetFilterButton->SetInteractable(!value);
    SetActive(textInput, value);
}

void FilterPanelScreen::OnSearchInputChange(const std::string& text) {
    // An unchanged text is dropped here, which spares the list a needless update.
    if (text == Settings().SearchStr) return;
    Settings().SearchStr = text;
    ShowSearchText();
    Apply();
}

void FilterPanelScreen::ShowSearchText() {
    const std::string& text = Settings().SearchStr;
    currentSearchText->SetPlainText(text);
    // The cancel button and the placeholder are never shown together: one needs a text, the other
    // an empty one.
    cancelSearchButton->SetActive(!text.empty());
    placeholderElements->SetActive(text.empty());
}

void FilterPanelScreen::OnBackButtonPressed() {
    // During a search the first press just leaves the search; it takes another to close the panel.
    if (searching) return EndSearch();
    // Set before the slide starts, so that a late completion of the opening slide cannot lift the
    // blocker.
    slidingOut = true;
    Slide(*closeReference, closeTween).OnComplete([this] {
        // The owner hears of the closing when the panel has slid out, just before the screen is
        // deactivated.
        if (parameters.OnScreenClosedCallback) parameters.OnScreenClosedCallback();
        Deactivate();
    });
}

// Moves the panel sideways to the x position of a reference node and leaves y alone. Input is
// blocked from the start, and lifting the block is up to the caller's completion handler. Running
// tweens on the panel are killed first, or an unfinished opening slide would pull against the
// closing one.
Tween FilterPanelScreen::Slide(const Node& to, const SimpleTweenConfig& config) {
    tweenInputBlocker->SetActive(true);
    Tweens::KillAll(*contentPanel);
    return Tweens::AnchoredMove(*contentPanel, Tweens::Axis::X, to.AnchoredPosition().x, config.Time)
        .SetEase(config.Easing);
}

}  // namespace Halvery::Vantrel

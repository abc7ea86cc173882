/*
 * Connects a screen's sort dropdown and filter button to their owner. The dropdown turns the
 * chosen entry back into a sort type and reports it through the callback from Populate. The filter
 * button keeps the parameters for the filter panel, and Refresh replaces the settings in them, so
 * the panel is opened with the settings last passed in.
 */
#include "cards/views/list_option_views.hpp"

#include "cards/screens/filter_panel_screen_parameters.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* FilterPanelName = FilterPanelScreenParameters::GUIName;
constexpr Color FilterOnColor{0.44f, 0.84f, 1, 1};

}  // namespace

void CloseFilterPanelIfOpened() {
    // The panel gets a back press instead of being closed directly, so it can leave in its own
    // way.
    if (UIRoot* panel = UI().GetActiveGUI(FilterPanelName)) panel->DispatchBackButtonPressed();
}

namespace Views {

REGISTER_COMPONENT(SortDropdownView);
REGISTER_COMPONENT(FilterButtonView);

void SortDropdownView::Bind(Binder& bind) {
    bind.Self(dropdown);
    if (dropdown) dropdown->OnValueChanged.Subscribe(this, &SortDropdownView::OnSortChanged);
}

void SortDropdownView::Populate(const ScreensSortingData& sortingData, std::function<void(SortTypes)> callback,
                                SortTypes defaultSort) {
    // Kept in the order of the dropdown's texts, as OnSortChanged uses the entry number as an
    // index.
    sortTypes = sortingData.SortingOptions;
    onSortChanged = std::move(callback);
    std::vector<std::string> texts;
    for (const SortTypes sortType : sortTypes) texts.push_back(Localized(fmt::format("UI_Common_Sort_{}", sortType)));
    dropdown->SetOptions(std::move(texts));
    const auto chosen = std::ranges::find(sortTypes, defaultSort);
    // A default that is not offered falls back to entry 0. The silent setter keeps the callback
    // from running while the dropdown is being filled.
    dropdown->SetValueWithoutNotify(chosen == sortTypes.end() ? 0 : static_cast<int>(chosen - sortTypes.begin()));
}

void SortDropdownView::OnSortChanged(int entry) {
    if (onSortChanged) onSortChanged(sortTypes.at(entry));
}

void FilterButtonView::Bind(Binder& bind) {
    bind("funnel", filterIcon);
    Ref<Button> button;
    bind.Self(button);
    if (button) button->OnClick.Subscribe(this, &FilterButtonView::OpenFilterScreen);
}

void FilterButtonView::Populate(FilterPanelScreenParameters filterScreenParameters) {
    parameters = std::move(filterScreenParameters);
    if (parameters.InitialSettings) Refresh(*parameters.InitialSettings);
}

void FilterButtonView::Refresh(const FilterSettings& filterSettings) {
    parameters.InitialSettings = filterSettings;
    filterIcon->SetColor(filterSettings.IsFilterOn ? FilterOnColor : Color::Black);
}

void FilterButtonView::OpenFilterScreen() {
    UI().ActivateGUI(FilterPanelName, parameters);
}

}  // namespace Views
}  // namespace Halvery::Vantrel

#pragma once

#include <functional>
#include <vector>

#include "cards/screens/filter_panel_screen_parameters.hpp"
#include "engine/ui/dropdown.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel::Views {

/// Offers a screen's sort orders in the dropdown on its node.
class SortDropdownView : public BaseComponent {
public:
    void Populate(const ScreensSortingData& sortingData, std::function<void(SortTypes)> callback,
                  SortTypes defaultSort);

private:
    void Bind(Binder& bind) override;
    void OnSortChanged(int entry);

    Ref<Dropdown> dropdown;
    std::vector<SortTypes> sortTypes;
    std::function<void(SortTypes)> onSortChanged;
};

/// Opens the filter panel, and lights up while a filter is on.
class FilterButtonView : public BaseComponent {
public:
    void Populate(FilterPanelScreenParameters filterScreenParameters);
    void Refresh(const FilterSettings& filterSettings);
    void OpenFilterScreen();

private:
    void Bind(Binder& bind) override;

    Ref<Image> filterIcon;
    FilterPanelScreenParameters parameters;
};

}  // namespace Halvery::Vantrel::Views

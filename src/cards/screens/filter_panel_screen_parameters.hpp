#pragma once

#include <functional>
#include <optional>

#include "cards/lists/list_settings.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct FilterPanelScreenParameters : ScreenParameters {
    static constexpr char GUIName[] = "FilterPanelScreen";

    std::optional<FilterSettings> InitialSettings;
    std::function<void(const FilterSettings&)> OnFilterAppliedCallback;
    Action OnSearchStartedCallback;
    Action OnSearchEndedCallback;
    Action OnScreenOpenedCallback;
    Action OnScreenClosedCallback;
};

/// Does to "FilterPanelScreen" what the back key does, if it is open.
void CloseFilterPanelIfOpened();

}  // namespace Halvery::Vantrel

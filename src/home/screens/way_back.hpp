#pragma once

#include <algorithm>
#include <string>

#include "framework/screens/ui_manager.hpp"

namespace Halvery::Vantrel {

/// Closes the screen and shows the one beneath it. A battle closes every screen, so one that was opened after a battle
/// may have none beneath it: the main menu then takes its place.
inline void ReturnToLastScreen(const std::string& guiName) {
    UI().DeactivateGUI(guiName, FlowModeExit::RESTORE_LAST);
    const auto staysOpen = [](const auto& entry) { return entry.second && !entry.second->AlwaysVisible; };
    if (std::ranges::none_of(UI().GetActiveGUIs(), staysOpen)) UI().ActivateGUI("MainMenuScreen");
}

}  // namespace Halvery::Vantrel

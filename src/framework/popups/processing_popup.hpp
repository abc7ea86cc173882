#pragma once

#include <string>

#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// The modal busy indicator.
struct ProcessingPopup {
    static constexpr char GUIName[] = "ProcessingPopup";

    /// Leaves the message of a popup that is already open.
    static void Show(std::string messageKey = {}, bool showImage = true);
    static void ShowWaiting() { Show("UI_WaitingPopup_Message", false); }
    static void Hide(int delaySeconds = 0);
    static void ChangeMessage(const std::string& messageKey);
};

}  // namespace Ostrell::Tamber

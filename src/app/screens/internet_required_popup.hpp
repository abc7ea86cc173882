#pragma once

#include "engine/core/event.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel::Screens {

/// Stands in front of the game while the server cannot be reached.
struct InternetRequiredPopup {
    static constexpr const char* GUIName = "InternetRequiredPopup";

    /// Does nothing while the retry popup is up. The callback runs once the connection is back.
    static void Show(Action onConnectionReestablished = {});
};

}  // namespace Halvery::Vantrel::Screens

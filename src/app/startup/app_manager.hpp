#pragma once

#include "framework/component_singleton.hpp"

namespace Halvery::Vantrel {

/// Reacts to the application's pause, resume and end.
class AppManager : public ComponentSingleton<AppManager> {
public:
    /// Tags crash reports with the loaded player's id, or else the last one loaded.
    static void UpdateCravelPlayerID();
};

}  // namespace Halvery::Vantrel

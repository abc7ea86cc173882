#pragma once

#include "framework/screens/screen.hpp"

namespace Halvery::Vantrel {

/// The home screen.
class MainMenuScreen : public Screen {
public:
    /// Shows the player who has replaced the one it was opened with.
    void OnMigrationCompleted();
};

}  // namespace Halvery::Vantrel

/*
 * Carries the callback that runs after the player declines or cancels the migration.
 */
#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct MigrationPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "MigrationPopup";

    Action MigrationCanceled;
};

}  // namespace Halvery::Vantrel

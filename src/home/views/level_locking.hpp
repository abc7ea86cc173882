#pragma once

#include "framework/popups/popup_parameters.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel {

/// Tells the player at which level a feature opens.
inline void ShowLevelLocking(int unlockLevel, std::string_view featureTitleId) {
    ShowSmallPopup(
        Localized("LevelLocking", {{"level", std::to_string(unlockLevel)}, {"feature", Localized(featureTitleId)}}));
}

}  // namespace Halvery::Vantrel

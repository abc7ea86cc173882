#pragma once

#include <optional>

#include "framework/screens/screen_parameters.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

struct ChooseAccountPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "ChooseAccountPopup";

    /// The defaults ask for a choice between the device's save and the server's.
    std::optional<std::string> Title;
    std::optional<std::string> Message;
    std::optional<std::string> ConfirmButtonText;
    bool ShowBackButton = false;
    bool ShowPlayerId = false;
    PlayerPtr LocalPlayer;
    PlayerPtr ServerPlayer;
    /// Receives null when the player went back.
    std::function<void(PlayerPtr)> PlayerSelected;
};

}  // namespace Halvery::Vantrel

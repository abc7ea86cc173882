/*
 * Tells the invalid account popup whether the account was deleted or suspended, and what its
 * contact and new game buttons run.
 */
#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

enum class InvalidReason { Deleted, Suspended };

struct InvalidAccountPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "InvalidAccountPopup";

    Vantrel::InvalidReason InvalidReason = InvalidReason::Deleted;
    /// Neither closes the popup.
    Action OnContactUs;
    Action OnNewGame;
};

}  // namespace Halvery::Vantrel

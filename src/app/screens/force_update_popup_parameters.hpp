/*
 * Carries an optional message id with which an opener replaces the update popup's default text.
 */
#pragma once

#include <optional>
#include <string>

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct ForceUpdatePopupParameters : ScreenParameters {
    /// A string id.
    std::optional<std::string> Message;
};

}  // namespace Halvery::Vantrel

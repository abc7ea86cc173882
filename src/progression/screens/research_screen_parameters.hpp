#pragma once

#include <optional>

#include "framework/screens/go_to_screen_parameter.hpp"

namespace Halvery::Vantrel {

struct ResearchScreenParameters : ScreenParameters {
    static constexpr char GUIName[] = "ResearchScreen";

    /// Opens on the choice of cards for the first free slot.
    bool GoToResearch = false;
    std::optional<Vantrel::GoToScreenParameter> GoToScreenParameter;
};

}  // namespace Halvery::Vantrel

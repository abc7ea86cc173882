#pragma once

#include <optional>
#include <string>

#include "framework/screens/screen_parameters.hpp"
#include "shop/data/section_config.hpp"

namespace Halvery::Vantrel {

struct TileShopScreenParameters : ScreenParameters {
    std::optional<SectionConfig::Sections> JumpToSection;
    /// The GUI name of the opener.
    std::string OpenedFromGUI;
    Action ArenaTutorialCallback;
};

}  // namespace Halvery::Vantrel

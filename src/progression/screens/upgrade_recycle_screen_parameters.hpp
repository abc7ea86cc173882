/*
 * Carries what a caller hands the upgrade and recycle screen: a starting area, and optionally a
 * card and a go-to parameter.
 */
#pragma once

#include <optional>

#include "cards/model/card_fwd.hpp"
#include "framework/screens/go_to_screen_parameter.hpp"

namespace Halvery::Vantrel {

struct UpgradeRecycleScreenParameters : ScreenParameters {
    static constexpr char GUIName[] = "UpgradeRecycleScreen";
    enum class Area { Upgrade, Recycle };

    Area StartingArea = Area::Upgrade;
    CardPtr CardModelSelectedForUpgrade;
    // The type is qualified because the member has the same name.
    std::optional<Vantrel::GoToScreenParameter> GoToScreenParameter;
};

}  // namespace Halvery::Vantrel

#pragma once

#include <optional>
#include <string>

#include "framework/driving/gui_driver.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Plays the open battle through real input, as a player who follows the hints and keeps every hand.
class BattlePilot {
public:
    explicit BattlePilot(GuiDriver& driver) : driver(driver) {}

    /// Taps whatever the battle asks for now, or else lets a frame pass. Throws when one turn takes too long.
    void Act();

private:
    static std::optional<std::string> NextTarget();

    GuiDriver& driver;
    int turn = -1;
    Seconds turnStart{};
};

}  // namespace Halvery::Vantrel

#pragma once

#include "framework/driving/gui_driver.hpp"
#include "framework/screens/ui_manager.hpp"
#include "support/engine/engine_test.hpp"

namespace Ostrell::Tamber {

/// Brings up the screen manager and the pools in the current application, without the game's start-up, and names the
/// running test as the driver's gallery writer.
void StartInterface(GuiDriver& driver);

/// The interface with the game's strings, and nothing else of the game.
class GuiTest : public EngineTest {
protected:
    GuiTest();

    GuiDriver ui;
};

}  // namespace Ostrell::Tamber

/*
 * Loads the game's strings and brings up its interface for tests, without the rest of the game.
 */
#include "support/framework/gui_test.hpp"

#include "engine/core/files.hpp"
#include "engine/scene/template.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Ostrell::Tamber {

void StartInterface(GuiDriver& driver) {
    driver.SetGalleryWriter(RunningTestName());
    Template::Find("Interface").Instantiate();
    driver.RunUntil("the screen manager", [] { return UI().IsInitialized(); });
}

GuiTest::GuiTest() {
    // Set before the interface is built, so that an id missing there also fails the test, when the
    // base class checks the log.
    log.CountAsError("Missing String ID");
    std::string strings;
    for (const auto& file : Files::List(Files::ContentDirectory() / "strings", ".csv")) strings += Files::Read(file);
    StringsManager::Load(strings);
    StartInterface(ui);
}

}  // namespace Ostrell::Tamber

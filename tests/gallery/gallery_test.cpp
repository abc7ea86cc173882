#include <cstdlib>
#include <set>

#include "engine/scene/blueprint.hpp"
#include "engine/scene/template_library.hpp"
#include "framework/driving/gui_driver.hpp"
#include "framework/screens/screen.hpp"
#include "support/engine/engine_test.hpp"

namespace Halvery::Vantrel {
namespace {

using GalleryCheck = EngineTest;

/// A template that opens as a GUI: its root is a `UIRoot` and carries a screen or popup of its own. The frames that
/// screens are built on carry none.
bool IsGui(const NodeBlueprint& root) {
    bool isRoot = false, isScreen = false;
    for (const ComponentBlueprint& component : root.Components) {
        if (!component.Make) continue;
        const std::unique_ptr<Component> probe(component.Make());
        isRoot = isRoot || dynamic_cast<UIRoot*>(probe.get());
        isScreen = isScreen || dynamic_cast<Screen*>(probe.get());
    }
    return isRoot && isScreen;
}

std::vector<std::string> Guis() {
    auto& library = Global<TemplateLibrary>();
    std::vector<std::string> guis;
    for (const std::string& name : library.Names()) {
        const NodeBlueprint* root = library.FindBlueprint(name);
        if (root && IsGui(*root)) guis.push_back(name);
    }
    return guis;
}

/// Run after every test that writes the gallery: each GUI the game can open has left its own picture there.
TEST_F(GalleryCheck, EveryGuiHasItsOwnPicture) {
    const char* folder = std::getenv("VANTREL_GALLERY");
    if (!folder) GTEST_SKIP() << "VANTREL_GALLERY names no gallery";
    const std::filesystem::path gallery = folder;
    const auto guis = Guis();
    ASSERT_THAT(guis, testing::Contains("MainMenuScreen")) << "the game's GUIs are not known here";

    std::vector<std::string> missing, byHand;
    for (const std::string& name : guis) {
        const bool leftToTests = Global<TemplateLibrary>().FindDefinition(name)->Get("picturedByHand") == "true";
        if (!std::filesystem::exists(gallery / (name + ".png")))
            missing.push_back(name);
        else if (!leftToTests && !GuiDriver::HasOwnPicture(gallery, name))
            byHand.push_back(name);
    }
    EXPECT_THAT(missing, testing::IsEmpty())
        << "No test kept these GUIs on top until they settled, so the gallery has no picture of them: "
        << fmt::format("{}", fmt::join(missing, ", "));
    EXPECT_THAT(byHand, testing::IsEmpty()) << "These GUIs' pictures were taken by hand, not by the gallery: "
                                            << fmt::format("{}", fmt::join(byHand, ", "));
}

}  // namespace
}  // namespace Halvery::Vantrel

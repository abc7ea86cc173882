#include <cstdlib>
#include <optional>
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

/// What keeps the gallery that VANTREL_GALLERY names from being looked at, if anything does.
std::optional<std::string> UnusableGallery(const char* folder) {
    constexpr std::string_view what =
        "set VANTREL_GALLERY to the folder that a run of the tests wrote with it set "
        "(./check writes build/gallery)";
    if (!folder || !*folder) return fmt::format("VANTREL_GALLERY names no gallery: {}", what);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return fmt::format("VANTREL_GALLERY names {}, which is no folder: {}", folder, what);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".png") return std::nullopt;
    return fmt::format("VANTREL_GALLERY names {}, which holds no picture: {}", folder, what);
}

/// Run once every test that writes the gallery has run: each GUI the game can open has left its own picture there.
TEST_F(GalleryCheck, EveryGuiHasItsOwnPicture) {
    const char* folder = std::getenv("VANTREL_GALLERY");
    if (const auto unusable = UnusableGallery(folder)) FAIL() << *unusable;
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

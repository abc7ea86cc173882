#include <cstdlib>

#include "engine/core/files.hpp"
#include "engine/scene/template_library.hpp"
#include "support/framework/gui_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// Drivers made here write a gallery of their own, as tests run side by side by ctest write one.
class Gallery : public GuiTest {
protected:
    Gallery() {
        if (const char* outer = std::getenv("VANTREL_GALLERY")) kept = outer;
        setenv("VANTREL_GALLERY", folder.Path().c_str(), 1);
        Global<TemplateLibrary>().Add(R"(<templates><gui id="FixtureStage"/><gui id="FixturePlain"/>
            <gui id="FixtureSheet" picturedByHand="true"/></templates>)",
                                      "gallery.xml");
    }
    ~Gallery() override {
        if (kept)
            setenv("VANTREL_GALLERY", kept->c_str(), 1);
        else
            unsetenv("VANTREL_GALLERY");
    }

    bool Written(const std::string& name) const { return std::filesystem::exists(folder.Path() / (name + ".png")); }

    TemporaryDirectory folder;
    std::optional<std::string> kept;
};

TEST_F(Gallery, ANamedPictureHasOneWriterWhoMayTakeItAgain) {
    GuiDriver first, second;
    first.SetGalleryWriter("ShopScreens.Packs");
    second.SetGalleryWriter("ShopScreens.Gems");
    first.Picture("ShopScreen-packs");
    EXPECT_NO_THROW(first.Picture("ShopScreen-packs"));
    EXPECT_THAT([&] { second.Picture("ShopScreen-packs"); },
                ThrowsMessage<DriverError>(AllOf(HasSubstr("ShopScreen-packs"), HasSubstr("ShopScreens.Packs"),
                                                 HasSubstr("ShopScreens.Gems"))));
    EXPECT_TRUE(Written("ShopScreen-packs"));
    second.Picture("ShopScreen-gems");
    EXPECT_TRUE(Written("ShopScreen-gems"));
    EXPECT_THAT(Files::List(folder.Path()), testing::SizeIs(2 + 2)) << "two pictures, two claims, nothing partial";
}

TEST_F(Gallery, AGuisOwnPictureIsTakenByTheFirstToShowItAndByNoOneByHand) {
    GuiDriver first, second;
    first.SetGalleryWriter("Stage.First");
    second.SetGalleryWriter("Stage.Second");
    UI().ActivateGUI("FixtureStage");
    first.Wait("FixtureStage");
    first.Run(0.3s);
    EXPECT_FALSE(Written("FixtureStage")) << "a GUI is still filling itself and coming in";
    first.Run(0.7s);
    EXPECT_TRUE(Written("FixtureStage"));
    EXPECT_TRUE(GuiDriver::HasOwnPicture(folder.Path(), "FixtureStage"));
    EXPECT_NO_THROW(second.Run(2s)) << "the next to show the GUI leaves its picture to the first";
    EXPECT_THAT([&] { first.Picture("FixtureStage"); }, ThrowsMessage<DriverError>(HasSubstr("a name of its own")));
    UI().DeactivateGUI("FixtureStage");
    second.WaitUntilClosed("FixtureStage");
    EXPECT_THAT(
        [&] { second.Picture("FixtureStage"); },
        ThrowsMessage<DriverError>(AllOf(HasSubstr("Stage.First (the GUI's own picture)"), HasSubstr("Stage.Second"))));

    second.Picture("FixturePlain");
    EXPECT_FALSE(GuiDriver::HasOwnPicture(folder.Path(), "FixturePlain")) << "a picture by hand under a GUI's name";
    EXPECT_FALSE(GuiDriver::HasOwnPicture(folder.Path(), "FixtureSheet")) << "none at all";
    UI().ActivateGUI("FixturePlain");
    EXPECT_THAT(
        [&] {
            first.Wait("FixturePlain");
            first.Run(2s);
        },
        ThrowsMessage<DriverError>(AllOf(HasSubstr("Stage.Second and Stage.First (the GUI's own picture)"))))
        << "a picture by hand that a GUI's own picture meets later";

    UI().ActivateGUI("FixtureSheet");
    second.Wait("FixtureSheet");
    EXPECT_NO_THROW(second.Picture("FixtureSheet")) << "a GUI pictured by hand leaves its name to the test";
    EXPECT_NO_THROW(first.Run(2s));
}

}  // namespace
}  // namespace Halvery::Vantrel

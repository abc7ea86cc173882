/*
 * Runs pairs of GuiDriver objects against a temporary gallery folder and checks which of them may
 * write a given picture. The tests name their drivers with SetGalleryWriter and let them take
 * pictures, by hand through Picture or at rest through Run and LetRest. They then read the result
 * from disk: the PNG files, and the files under ".claimed" that hold the name of the writer. The
 * folder reaches the drivers through the environment variable VANTREL_GALLERY, so it has to be set
 * before a test makes its drivers.
 */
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
    // The outer value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer hold after the variable changes.
    Gallery() {
        if (const char* outer = std::getenv("VANTREL_GALLERY")) kept = outer;
        setenv("VANTREL_GALLERY", folder.Path().c_str(), 1);
        Global<TemplateLibrary>().Add(R"(<templates><gui id="FixtureStage"/><gui id="FixturePlain"/>
            <gui id="FixtureSheet" picturedByHand="true"/><gui id="FixtureSwatch"><image id="swatch" color="white"/></gui></templates>)",
                                      "gallery.xml");
    }
    // An empty `kept` means that the variable was not set at all, so it is removed again and not
    // left behind as an empty value.
    ~Gallery() override {
        if (kept)
            setenv("VANTREL_GALLERY", kept->c_str(), 1);
        else
            unsetenv("VANTREL_GALLERY");
    }

    bool Written(const std::string& name) const { return std::filesystem::exists(folder.Path() / (name + ".png")); }
    std::string Bytes(const std::string& name) const { return Files::Read(folder.Path() / (name + ".png")); }
    // A claim carries the bare name of the picture, without ".png". Its text is the writer's name,
    // followed by a note in brackets when the picture is the GUI's own.
    std::string Holder(const std::string& name) const { return Files::Read(folder.Path() / ".claimed" / name); }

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
    // The refused attempt of the second driver must leave no file, so exactly two PNG files and
    // their two claims remain.
    EXPECT_THAT(Files::List(folder.Path()), testing::SizeIs(2 + 2)) << "two pictures, two claims, nothing partial";
}

// Both orders in time are played through, as the outcome must depend on the writers' names alone:
// "Stage.Alpha" sorts before "Stage.Beta" and ends up holding the claim in either round.
TEST_F(Gallery, OfTheTestsThatRestAGuiTheFirstInNameOrderKeepsItsPicture) {
    const TemporaryDirectory looks;
    // The reference shot goes to `looks`, outside the gallery, so it does not disturb the count of
    // gallery files at the end of the round.
    const auto paint = [&](GuiDriver& driver, Color color, const std::string& look) {
        GuiDriver::Find("FixtureSwatch/swatch")->GetComponent<Graphic>()->SetColor(color);
        driver.Run(0.1s);
        GuiDriver::Shot(looks.Path() / look);
        return Files::Read(looks.Path() / look);
    };
    for (const bool earlierFirst : {true, false}) {
        SCOPED_TRACE(earlierFirst ? "the earlier in name order rests the GUI first" : "the later rests it first");
        // Each round gets a fresh folder, as a claim left by the round before would decide this
        // one.
        const TemporaryDirectory own;
        setenv("VANTREL_GALLERY", own.Path().c_str(), 1);
        GuiDriver earlier, later;
        earlier.SetGalleryWriter("Stage.Alpha");
        later.SetGalleryWriter("Stage.Beta");
        GuiDriver& first = earlierFirst ? earlier : later;
        GuiDriver& second = earlierFirst ? later : earlier;
        UI().ActivateGUI("FixtureSwatch");
        first.Wait("FixtureSwatch");
        const std::string red = paint(first, Color::Red, "red.png");
        first.LetRest();
        // Comparing inside EXPECT_TRUE keeps a failure from printing the raw bytes of two PNG
        // files, which EXPECT_EQ would do.
        EXPECT_TRUE(Files::Read(own.Path() / "FixtureSwatch.png") == red);
        const std::string green = paint(second, Color::Green, "green.png");
        ASSERT_TRUE(red != green) << "the swatch shows its colour";
        second.LetRest();
        // With Alpha first, its red picture stays. With Beta first, Beta has written red and Alpha
        // then replaces it with its own green one.
        EXPECT_TRUE(Files::Read(own.Path() / "FixtureSwatch.png") == (earlierFirst ? red : green));
        EXPECT_EQ(Files::Read(own.Path() / ".claimed" / "FixtureSwatch"), "Stage.Alpha (the GUI's own picture)");
        EXPECT_TRUE(GuiDriver::HasOwnPicture(own.Path(), "FixtureSwatch"));
        EXPECT_THAT(Files::List(own.Path()), testing::SizeIs(2)) << "one picture, one claim, nothing left beside";
        UI().DeactivateGUI("FixtureSwatch");
        first.WaitUntilClosed("FixtureSwatch");
    }
}

TEST_F(Gallery, AGuisOwnPictureIsTakenAtRestAndNeverOverAPictureByHand) {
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
    // Even the test whose run produced the GUI's own picture may not write over it by hand.
    EXPECT_THAT([&] { first.Picture("FixtureStage"); }, ThrowsMessage<DriverError>(HasSubstr("a name of its own")));
    UI().DeactivateGUI("FixtureStage");
    second.WaitUntilClosed("FixtureStage");
    EXPECT_THAT(
        [&] { second.Picture("FixtureStage"); },
        ThrowsMessage<DriverError>(AllOf(HasSubstr("Stage.First (the GUI's own picture)"), HasSubstr("Stage.Second"))));

    // The GUI is not open here; the name alone is claimed, by hand, before any driver has shown
    // FixturePlain.
    second.Picture("FixturePlain");
    const std::string byHand = Bytes("FixturePlain");
    EXPECT_FALSE(GuiDriver::HasOwnPicture(folder.Path(), "FixturePlain")) << "a picture by hand under a GUI's name";
    EXPECT_FALSE(GuiDriver::HasOwnPicture(folder.Path(), "FixtureSheet")) << "none at all";
    UI().ActivateGUI("FixturePlain");
    EXPECT_THAT(
        [&] {
            // Wait stands inside the lambda too, so the error counts whichever of the two calls
            // raises it.
            first.Wait("FixturePlain");
            first.Run(2s);
        },
        ThrowsMessage<DriverError>(AllOf(HasSubstr("Stage.Second and Stage.First (the GUI's own picture)"))))
        << "a picture by hand that a GUI's own picture meets later, though from a test first in name order";
    // The clash changes nothing on disk: the claim still names the second driver and the picture
    // keeps its bytes.
    EXPECT_EQ(Holder("FixturePlain"), "Stage.Second");
    EXPECT_TRUE(Bytes("FixturePlain") == byHand);

    UI().ActivateGUI("FixtureSheet");
    second.Wait("FixtureSheet");
    // The template sets picturedByHand, so two seconds at rest in the other driver bring no claim
    // of the GUI's own and no clash.
    EXPECT_NO_THROW(second.Picture("FixtureSheet")) << "a GUI pictured by hand leaves its name to the test";
    EXPECT_NO_THROW(first.Run(2s));
}

}  // namespace
}  // namespace Halvery::Vantrel

#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/input/input_injector.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

struct DriverError : std::runtime_error {
    using runtime_error::runtime_error;
};

/// Works the interface as a player would, on a virtual clock. Whatever cannot be done throws `DriverError`.
///
/// A path names a visible node: an optional GUI name, then node names, each anywhere below the one before:
/// "ConfirmationPopup/confirm", "DeckScreen/card[2]". "~Ember Wolf" stands for a label that holds that text.
class GuiDriver {
public:
    static constexpr Seconds FrameLength{1.0 / 60};
    static constexpr Seconds Patience{60};
    /// The gallery pictures the newest GUI once it has had the time to fill itself and come in, and again while it
    /// stays, until it has had the time to finish animating: a results screen brings in its rewards one by one.
    static constexpr std::array PictureFrames{36, 110, 300};

    GuiDriver();
    virtual ~GuiDriver() = default;

    virtual void Step();
    /// Draws every frame from now on, as a window would, through `draw`; none when empty.
    void DrawEachFrame(std::function<void()> draw) { drawing = std::move(draw); }
    void Run(Seconds duration);
    void RunUntil(std::string_view what, const std::function<bool()>& condition, Seconds limit = Patience);

    /// Until the GUI is shown, has entered and takes input.
    void Wait(const std::string& guiName, Seconds limit = Patience);
    /// Keeps playing until the GUI on top, if it stays there, has come to rest and the gallery has its picture.
    void LetRest() { Run(FrameLength * PictureFrames.back()); }
    void WaitUntilClosed(const std::string& guiName, Seconds limit = Patience);
    static bool IsShown(const std::string& guiName);
    /// In the order opened.
    static std::vector<std::string> Guis();

    static Node* Find(std::string_view path);
    static std::vector<Ref<Node>> FindAll(std::string_view path);
    static bool CanTap(std::string_view path);
    /// The text of the first label at or below the path, without its tags.
    static std::string Text(std::string_view path);
    /// The visible nodes with their texts and rectangles, in pixels from the top left.
    static std::string Tree(std::string_view path = {});

    // Each waits a few seconds for its target to become reachable. Pixels count from the top left, as in a picture.
    void Tap(std::string_view path);
    void Tap(const Ref<Node>& node);
    void Tap(Vec2 pixel);
    void Hold(std::string_view path, Seconds duration = Seconds(1));
    void Drag(std::string_view path, Vec2 offset);
    /// Holds first, as for picking up a card.
    void Carry(std::string_view path, Vec2 offset);
    void Type(std::string_view text) { input.Type(text); }
    void PressKey(Key key) { input.PressKey(key); }
    /// As a player would, once no GUI is on its way out: until then the game takes no back key.
    void Back();
    /// Random inputs on whatever takes input; fails when nothing does for a minute.
    void Monkey(int inputs, std::uint64_t seed);

    static void Shot(const std::filesystem::path& file);
    /// Writes <name>.png into the folder that VANTREL_GALLERY names, if it names one. Tests run side by side write one
    /// gallery, so a name has one writer: the first claims it, and a second throws `DriverError` naming both. A shown
    /// GUI's own name is the automatic picture's, unless the GUI is pictured by hand: of all the tests that rest the
    /// GUI, the one first in name order keeps that, whichever ran first, and a picture by hand is never taken over.
    void Picture(const std::string& name) const;
    /// Whether the gallery in `folder` holds the GUI's own picture, as the gallery takes it, not one taken by hand.
    static bool HasOwnPicture(const std::filesystem::path& folder, const std::string& guiName);
    /// Who takes this driver's pictures, as a conflict names them: the running test. The process, when not told.
    void SetGalleryWriter(std::string name) { writer = std::move(name); }
    /// For a run whose pictures would not show its GUIs as a player meets them: at another display size than the
    /// others', or with developer tools laid over them.
    void LeaveGallery() { gallery.reset(); }

private:
    Ref<Node> Reachable(std::string_view path);
    void KeepGallery();
    bool Claim(const std::string& name, bool automatic) const;
    void KeepOwnPicture(const std::string& name);

    InputInjector input;
    std::function<void()> drawing;
    std::optional<std::filesystem::path> gallery;
    std::string writer;
    std::string newestGui;
    int framesAsNewest = 0;
    bool pictureIsOurs = false;
};

}  // namespace Ostrell::Tamber

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/input_event.hpp"
#include "engine/render/window_placement.hpp"

namespace Engine {

class DrawList;
struct Texture;

enum class WindowEvent { CloseRequested, Minimised, Restored, FocusGained, FocusLost };

/// The desktop window. It outlives a restart of the game, so it holds none of the game's state.
class Window {
public:
    struct Options {
        std::string Title;
        /// Shrunk to fit the screen.
        WindowPlacement Placement;
        bool Fullscreen = false;
    };

    /// Throws std::runtime_error when there is no display.
    explicit Window(const Options& options);
    ~Window();

    /// Tells the Display the window's size and what the player did, and returns what happened to the window itself.
    std::vector<WindowEvent> Poll();
    void Present(const DrawList& frame);
    /// Copies the picture to the graphics card now, so that the frame that first draws it need not. Drawing in
    /// software, there is nothing to copy to.
    void Upload(const std::shared_ptr<const Texture>& texture);
    /// Lets go of the card's copies of pictures that earlier frames drew and the last one did not; one drawn again is
    /// copied again. Those copied ahead and not drawn yet stay.
    void LetGoOfTheUnshown();

    glm::ivec2 PixelSize() const;
    bool IsMinimised() const;
    /// How to open the window again as the player left it: the size it last had when it filled nothing, and whether
    /// it is maximised. Filling the screen and minimising change neither.
    WindowPlacement Placement() const;

private:
    struct Native;
    std::unique_ptr<Native> native;
};

/// The desktop's own message box, for a failure that leaves the game no window to say it in. Waits until the player
/// has closed it; does nothing without a display.
void ShowErrorMessage(const std::string& title, const std::string& message);

}  // namespace Engine

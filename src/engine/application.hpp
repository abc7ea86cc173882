#pragma once

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"

namespace Engine {

/// Owns all state and runs the frame. Destroying it ends the game completely; another can then be made.
class Application {
public:
    Application();
    ~Application();

    static Application& Current();

    /// One frame that took `elapsed`. `draw` runs between layout and the end-of-frame waits.
    void Step(Seconds elapsed, const Action& draw = {});
    /// Whether the frame being stepped, or the last one, is drawn: while loading, most are not.
    bool IsFrameDrawn() const { return frameDrawn; }

    /// A paused application must not be stepped; its real time runs on through `Clock::Skip`.
    void SetPaused(bool value);
    bool IsPaused() const { return paused; }
    void SetFocused(bool value);
    bool IsFocused() const { return focused; }
    /// While loading, the main loop steps as often as it can and draws only now and then, so that work spread over many
    /// one-frame waits is not held to sixty steps a second. Off whenever the player is asked anything.
    void SetLoading(bool value) { loading = value; }
    bool IsLoading() const { return loading; }

    /// Asks the main loop to end after this frame.
    void RequestQuit() { quitRequested = true; }
    bool IsQuitRequested() const { return quitRequested; }
    /// Tells the game that it is ending. Skipping this is what a killed process does.
    void Quit();
    /// True while everything is being destroyed.
    bool IsEnding() const { return ending; }

    Event<bool> PauseChanged;
    Event<bool> FocusChanged;
    Event<> Quitting;
    /// The last moment at which all nodes and globals still exist.
    Event<> Ending;

private:
    Globals globals;
    bool paused = false;
    bool focused = true;
    bool loading = false;
    bool frameDrawn = false;
    bool quitRequested = false;
    bool ending = false;
};

}  // namespace Engine

/*
 * Sets up the global state, steps the frame and tears everything down in order. Within a frame,
 * updates and tasks come before tweens and animators, and these before layout, so that drawing
 * sees the results of all of them. Destruction runs last, after the end-of-frame tasks.
 */
#include "engine/application.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/input/event_system.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/scroll_view.hpp"

namespace Engine {
namespace {

struct CurrentApplication {
    Application* Value = nullptr;
};

}  // namespace

Application::Application() {
    // Made first so that they go last.
    Global<CurrentApplication>().Value = this;
    Global<Scheduler>();
    Global<Clock>();
    Global<Scenes>();
}

Application::~Application() {
    // Set first, so that handlers of `Ending` already see `IsEnding` as true.
    ending = true;
    Ending.Raise();
    Global<Scheduler>().DiscardAll();
    Global<Scenes>().DestroyEverything();
    // Once more, for whatever was scheduled while the scenes were being destroyed.
    Global<Scheduler>().DiscardAll();
}

Application& Application::Current() {
    return *Global<CurrentApplication>().Value;
}

void Application::Step(Seconds elapsed, const Action& draw) {
    auto& scenes = Global<Scenes>();
    auto& scheduler = Global<Scheduler>();
    // Set before any game code runs, so that updates can ask whether this frame will be drawn.
    frameDrawn = static_cast<bool>(draw);

    Time().BeginFrame(elapsed);
    Input().Process();

    scenes.RunStarts();
    scenes.RunUpdates();
    scheduler.Run(Scheduler::Phase::Frame);

    Tweens::Update();
    Animator::UpdateAll();

    // What a task or a clip event has just created must not be drawn before it has started.
    scenes.RunStarts();
    scenes.RunLateUpdates();

    Layout::Flush();
    ScrollView::AdvanceAll();
    Layout::Flush();

    if (draw) draw();
    scheduler.Run(Scheduler::Phase::EndOfFrame);
    scenes.RunDestruction();
}

void Application::SetPaused(bool value) {
    // The old value comes back from the exchange, so repeating a state notifies nobody and saves
    // nothing.
    if (std::exchange(paused, value) == value) return;
    Global<Scenes>().NotifyPause(value);
    PauseChanged.Raise(value);
    SuspendAudio(value);
    if (value) {
        // A paused application may never be resumed.
        Prefs().Save();
        Secrets().Flush();
    }
}

void Application::SetFocused(bool value) {
    if (std::exchange(focused, value) == value) return;
    Global<Scenes>().NotifyFocus(value);
    FocusChanged.Raise(value);
}

void Application::Quit() {
    Global<Scenes>().NotifyQuit();
    Quitting.Raise();
}

}  // namespace Engine

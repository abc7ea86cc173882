#include "engine/main_loop.hpp"

#include <chrono>
#include <thread>

#include "engine/application.hpp"
#include "engine/core/global.hpp"
#include "engine/core/no_copies.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/display.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/canvas.hpp"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// A little under a sixtieth, so that a 60 Hz display's vertical sync sets the pace.
constexpr auto ShortestFrame = 16'200us;
constexpr auto PausedPollPeriod = 50ms;
// While loading, the screen is drawn thirty times a second; the steps between go to the loading, as presenting a
// frame (and waiting for the display) would otherwise take most of the time.
constexpr auto LoadingDrawPeriod = 33ms;

void Handle(WindowEvent event, Application& application) {
    switch (event) {
        case WindowEvent::CloseRequested: return application.RequestQuit();
        case WindowEvent::FocusGained: return application.SetFocused(true);
        case WindowEvent::FocusLost: return application.SetFocused(false);
        case WindowEvent::Minimised:
        case WindowEvent::Restored: return application.SetPaused(event == WindowEvent::Minimised);
    }
}

/// Lets the game copy pictures to the window's graphics card while the loop runs.
class WindowUploads : private NoCopies {
public:
    explicit WindowUploads(Window& window) {
        Global<Display>().SetUploader([&window](const TexturePtr& texture) { window.Upload(texture); });
        Global<Display>().SetUnshownReleaser([&window] { window.LetGoOfTheUnshown(); });
    }
    ~WindowUploads() {
        Global<Display>().SetUploader({});
        Global<Display>().SetUnshownReleaser({});
    }
};

}  // namespace

void RunMainLoop(Application& application, Window& window) {
    const WindowUploads uploads(window);
    DrawList frame;
    const Action draw = [&] {
        DrawCanvases(frame);
        window.Present(frame);
    };
    auto drawn = SteadyClock::time_point();
    for (auto last = SteadyClock::now(); !application.IsQuitRequested();) {
        for (const WindowEvent event : window.Poll()) {
            // A minimised game may never come back, and pausing saves the preferences.
            if (event == WindowEvent::Minimised) RememberWindowPlacement(Prefs(), window.Placement());
            Handle(event, application);
        }
        const auto now = SteadyClock::now();
        const Seconds elapsed = now - std::exchange(last, now);
        if (application.IsPaused()) {
            Time().Skip(elapsed);
            std::this_thread::sleep_for(PausedPollPeriod);
        } else if (application.IsLoading() && now < drawn + LoadingDrawPeriod) {
            application.Step(elapsed);
        } else {
            drawn = now;
            application.Step(elapsed, draw);
            if (!application.IsLoading()) std::this_thread::sleep_until(now + ShortestFrame);
        }
    }
    RememberWindowPlacement(Prefs(), window.Placement());
    application.Quit();
}

}  // namespace Engine

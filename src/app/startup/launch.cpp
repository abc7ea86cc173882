#include "app/data/game_data_read_ahead.hpp"
#include "app/startup/startup_art.hpp"
#include "engine/audio/audio.hpp"
#include "engine/net/http.hpp"
#include "engine/render/paint_ahead.hpp"
#include "engine/scene/binder.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr const char* LogoScene = "LogoScene";
constexpr const char* BootScene = "SplashScreenScene";
// Of each frame while the logos stand still; a painting or a file that takes longer only makes that frame longer.
constexpr Seconds PaintingSlice{0.012};
constexpr Seconds ReadingSlice{0.012};
constexpr Seconds FadeStep{0.05};

}  // namespace

/// The first scene's only component. The main loop already keeps to 60 frames a second.
class LaunchHelper : public Component {
    void Start() override { Global<Scenes>().Load(LogoScene); }
};

REGISTER_COMPONENT(LaunchHelper);

/// Fades the two logos in from black and out again, then hands over to the boot scene.
class PelkLogoSplashScreen : public Component {
    /// A logo is an emblem and its lettering.
    using Logo = std::vector<Ref<Graphic>>;

    void Bind(Binder& bind) override {
        bind.All("logo", logoToFade);
        bind.All("secondLogo", secondLogoToFade);
        bind.Attribute("fadeSeconds", fadeSeconds);
        bind.Attribute("holdSeconds", holdSeconds);
        bind.Attribute("endHoldSeconds", endHoldSeconds);
    }

    void Start() override {
        FadeInOutLogo();
        FadeInOut(secondLogoToFade, false);
    }

    Task<> FadeInOutLogo() {
        co_await FadeInOut(logoToFade, true);
        Global<Scenes>().Unload(LogoScene);
        Global<Scenes>().Load(BootScene);
    }

    Task<> FadeInOut(Logo logo, bool paintsAhead) {
        co_await DoFade(logo, 0, 1);
        co_await (paintsAhead ? HoldPaintingAhead(Seconds(holdSeconds)) : Delay(Seconds(holdSeconds)));
        co_await DoFade(logo, 1, 0);
        co_await Delay(Seconds(endHoldSeconds));
    }

    /// Nothing on screen moves while the logos are held, so a long frame goes unseen: the art that the last start
    /// painted after the logos, for the splash and the main menu, is painted then instead of on the way to the menu,
    /// and the cached game data is read and decoded.
    Task<> HoldPaintingAhead(Seconds hold) {
        const Seconds end = Time().GameTime() + hold;
        // The sound device and the HTTP client too: the libraries they load are not needed before the boot scene.
        OpenAudioDevice();
        try {
            Http();
        } catch (const std::exception&) {
            // The start-up chain meets the same failure when it first asks for the client, and reports it.
        }
        PaintAhead ahead(StartupArtFile());
        auto& gameData = Global<GameDataReadAhead>();
        gameData.Start();
        while (Time().GameTime() < end && !(ahead.IsDone() && gameData.IsDone())) {
            const auto frameStart = SteadyClock::now();
            ahead.Paint(PaintingSlice, end - Time().GameTime());
            gameData.Read(ReadingSlice, end - Time().GameTime() - (SteadyClock::now() - frameStart));
            co_await NextFrame();
        }
        if (Time().GameTime() < end) co_await Delay(end - Time().GameTime());
    }

    Task<> DoFade(Logo logo, float startBrightness, float endBrightness) {
        const auto light = [&](float brightness) {
            for (const auto& graphic : logo) graphic->SetTint({brightness, brightness, brightness, 1});
        };
        // In steps of a twentieth of a second, as long as the fade lasts.
        const Seconds end = Time().GameTime() + Seconds(fadeSeconds);
        while (end >= Time().GameTime()) {
            const float left = static_cast<float>((end - Time().GameTime()).count());
            const float done = fadeSeconds > 0 ? std::clamp((fadeSeconds - left) / fadeSeconds, 0.0f, 1.0f) : 1.0f;
            light(std::lerp(startBrightness, endBrightness, done));
            co_await Delay(FadeStep);
        }
        light(endBrightness);
    }

    Logo logoToFade;
    Logo secondLogoToFade;
    float fadeSeconds = 0;
    float holdSeconds = 0;
    float endHoldSeconds = 0;
};

REGISTER_COMPONENT(PelkLogoSplashScreen);

}  // namespace Halvery::Vantrel

#include "app/data/game_data_read_ahead.hpp"
#include "app/screens/splash_screen.hpp"
#include "app/startup/startup_art.hpp"
#include "app/startup/startup_manager.hpp"
#include "engine/audio/audio.hpp"
#include "engine/net/http.hpp"
#include "engine/render/paint_ahead.hpp"
#include "engine/scene/binder.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/template_library.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/namespaces.hpp"
#include "framework/pools/pool_type.hpp"
#include "home/screens/main_menu_screen.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* LogoScene = "LogoScene";
constexpr const char* BootScene = "SplashScreenScene";
// Of each frame while the logos are held: nothing moves, so a long frame goes unseen. Until the cached game data has
// been read, reading it and painting take a shorter slice each, as the start-up chain waits for the data first.
constexpr Seconds HeldPaintingSlice{0.05};
constexpr Seconds ReadingSlice{0.012};
// Of each frame while they fade: with the frame's own little work, within a sixtieth.
constexpr Seconds FadingPaintingSlice{0.008};
constexpr Seconds FadingFrame{1.0 / 60};
// Of the last session's art, ahead of the main menu: the start's memory stays within its bound. The first of it goes
// to the graphics card too, where a copy takes memory of its own.
constexpr std::size_t SessionArtBeforeTheMenuBytes = 16 << 20;
constexpr std::size_t SessionArtOnTheCardBytes = 6 << 20;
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
        FadeInOut(secondLogoToFade);
        PaintAheadWhileShown();
        ExpandMenuScreensWhileHeld();
    }

    Task<> FadeInOutLogo() {
        co_await FadeInOut(logoToFade);
        Global<Scenes>().Unload(LogoScene);
        Global<Scenes>().Load(BootScene);
    }

    Task<> FadeInOut(Logo logo) {
        co_await DoFade(logo, 0, 1);
        co_await Delay(Seconds(holdSeconds));
        co_await DoFade(logo, 1, 0);
        co_await Delay(Seconds(endHoldSeconds));
    }

    /// Little on screen moves while the logos are up, and nothing while they are held: the art that the last start
    /// painted after the logos, for the splash and the main menu, is painted then instead of on the way to the menu,
    /// the cached game data is read and decoded, and the libraries and templates of the way there are loaded. Then,
    /// within a bound, the art of the screens that the last session opened and the glyphs as their text painted them,
    /// so that a tap as soon as the menu takes input finds them ready. A kept painting costs no memory before it is
    /// drawn, as it is mapped from its file. A painting that would likely outlast the logos is left for later, so they
    /// keep their authored time.
    Task<> PaintAheadWhileShown() {
        const Seconds shown = Time().GameTime();
        const Seconds held = shown + Seconds(fadeSeconds), released = held + Seconds(holdSeconds);
        const Seconds gone = released + Seconds(fadeSeconds + endHoldSeconds);
        // None of this is needed to show the logos, so their first frame comes first; reading the lists then takes a
        // frame of its own.
        co_await NextFrame();
        PaintAhead startup(OwnOrTypical(StartupArtFile()), PaintAhead::Pieces::Bands);
        // Not shown before a screen is opened, so not on the graphics card before either, but for the first screens'
        // paintings: copying a large one there would lengthen the first frame that draws it.
        PaintAhead sessionOnCard(OwnOrTypical(SessionArtFile()), PaintAhead::Pieces::Bands, SessionArtOnTheCardBytes,
                                 PaintAhead::Card::AtOnce, PaintAhead::Made::Paintings);
        PaintAhead session(OwnOrTypical(SessionArtFile()), PaintAhead::Pieces::Bands, SessionArtBeforeTheMenuBytes,
                           PaintAhead::Card::WhenDrawn, PaintAhead::Made::GlyphsAndPaintings);
        // Without a list of the way to the menu, that way is painted as it comes, and listed for the next start.
        const bool knowsTheWay = !startup.IsDone();
        std::optional<PaintAhead::Mark> sessionFrom;
        auto& gameData = Global<GameDataReadAhead>();
        gameData.Start();
        int heldFrames = 0;
        for (;;) {
            co_await NextFrame();
            const Seconds now = Time().GameTime();
            const bool isHeld = now >= held && now < released;
            if (now >= held) {
                if (heldFrames == 0) LoadLibraries();
                if (heldFrames == 1) ExpandBlueprints();
                ++heldFrames;
            }
            // All of the hold that is left, and a slice of each frame of the fades.
            const Seconds holding = std::max(released - std::max(now, held), Seconds());
            const Seconds left = holding + (gone - now - holding) * (FadingPaintingSlice / FadingFrame);
            const auto frameStart = WorkTime();
            const Seconds slice = !isHeld ? FadingPaintingSlice : gameData.IsDone() ? HeldPaintingSlice : ReadingSlice;
            if (!startup.IsDone()) {
                startup.Paint(slice, left);
            } else if (knowsTheWay && !(sessionOnCard.IsDone() && session.IsDone())) {
                if (!sessionFrom) sessionFrom = PaintAhead::Reached();
                (sessionOnCard.IsDone() ? session : sessionOnCard).Paint(slice, left);
                Global<ArtPaintedForTheSession>().Made = {*sessionFrom, PaintAhead::Reached()};
            }
            if (isHeld) gameData.Read(ReadingSlice, released - now - (WorkTime() - frameStart));
            const bool sessionDone = sessionOnCard.IsDone() && session.IsDone();
            if ((sessionDone || !knowsTheWay) && startup.IsDone() && (gameData.IsDone() || now >= released)) break;
        }
        if (heldFrames < 1) LoadLibraries();
        if (heldFrames < 2) ExpandBlueprints();
    }

    /// The sound device and the HTTP client: the libraries they load are not needed before the boot scene, and loading
    /// them takes longer than a frame of the fades, so it waits for the hold.
    static void LoadLibraries() {
        OpenAudioDevice();
        try {
            Http();
        } catch (const std::exception&) {
            // The start-up chain meets the same failure when it first asks for the client, and reports it.
        }
    }

    /// A template is expanded once, when first built: those of the boot scene, the main scene and its pools, the
    /// splash and the main menu are expanded here, so that the way to the menu only builds them.
    static void ExpandBlueprints() {
        auto& templates = Global<TemplateLibrary>();
        for (const char* name : {BootScene, StartupManager::GameScene, SplashScreen::GUIName, MainMenuScreen::GUIName})
            templates.FindBlueprint(name);
        for (const PoolType type : EnumValues<PoolType>()) templates.FindBlueprint(ToString(type));
    }

    /// While the logos are held, the templates of the screens that the main menu opens are expanded, a few
    /// milliseconds each, so that a tap as soon as the menu takes input need not wait for it. Those left when the hold
    /// ends are expanded when first opened, as ever.
    Task<> ExpandMenuScreensWhileHeld() {
        const Seconds held = Time().GameTime() + Seconds(fadeSeconds), released = held + Seconds(holdSeconds);
        co_await Delay(held - Time().GameTime());
        for (const MainMenuScreen::OpenedScreen& screen : MainMenuScreen::OpenedScreens) {
            if (Time().GameTime() >= released) break;
            Global<TemplateLibrary>().FindBlueprint(screen.Gui);
            co_await NextFrame();
        }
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

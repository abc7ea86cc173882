/*
 * Plays whole start-ups and what can go wrong in them or soon after: first and later starts, art
 * and data prepared ahead, faulty links, forced updates, maintenance, saves from another device
 * and messages from the server. A test works from both ends, tapping and passing time through the
 * driver while it sets the back end's answers or injects faults into the link. Results are read
 * from the screens, the log, the journal and the number of requests sent. Several waits name a
 * total in the log or compare with a count taken earlier, so such a count has to be read before
 * the action that changes it.
 */
#include <sstream>

#include "app/audio/audio_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/game_data_read_ahead.hpp"
#include "app/messages/messages_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/startup/startup_art.hpp"
#include "app/startup/startup_manager.hpp"
#include "backend/loopback_server.hpp"
#include "battle/scene/battle_screen.hpp"
#include "driver/battle_pilot.hpp"
#include "driver/typical_session.hpp"
#include "engine/application.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/analytics_services.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/journal.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/display.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/template_library.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/storage/file_util.hpp"
#include "home/screens/main_menu_screen.hpp"
#include "support/engine/engine_test.hpp"
#include "support/game/data_fixture.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using Server::Fault;
using testing::AllOf;
using testing::Each;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// Goes where a fault otherwise takes a number of times, such as 1. The fault then lasts until the
// link is healed.
constexpr int Always = Server::FaultyLink::Always;

class Startup : public GameTest {
protected:
    static bool IsInitialized() { return StartupManager::Instance().GameInitialized(); }
    // A running total from the log. Tests name the total they expect, so a second restart in one
    // test is number 2.
    int Restarts() { return game.Log().Count("Transaction Start - StartupManager.InitTask.Restart"); }
    // Counts the requests that match. Most tests take it before and after an action and look at
    // the difference.
    std::size_t Sent(std::string_view what) { return Link().Sent(what).size(); }
    // Built on the game's own clock, so that a maintenance start set from it draws nearer as the
    // driver passes time.
    Server::Time ServerTime(std::chrono::seconds ahead = {}) const {
        return Server::Time(std::chrono::seconds(game.Now().UnixSeconds()) + ahead);
    }

    // Allows the errors first, because failures are logged as soon as the link is down. The cut
    // lasts until Link().Heal().
    void CutNetwork() {
        game.AllowError("");
        Link().Inject(Fault::DropRequest, "", Always);
    }

    // Tries to get round a popup with the back button, with a tap elsewhere on the screen and by
    // waiting five seconds. It also requires that start-up has not finished, so it cannot serve
    // for a popup that comes up during play.
    void ExpectBlockedBy(const std::string& gui) {
        game.Wait(gui);
        game.Back();
        game.Tap(Vec2(20, 400));
        game.Run(5s);
        EXPECT_TRUE(game.IsShown(gui));
        EXPECT_FALSE(IsInitialized());
    }

    /// As another device would leave it.
    void PlayElsewhere(int seconds, int coins, bool forceRestore = false) {
        // Starts from the current player's own save, so it differs from the local one only in play
        // time and coins. More play time makes the server's save the newer one, the coins show
        // afterwards which save won, and forceRestore imposes it even with equal play time.
        JsonObject save = ParseJson(Driver::PlayerJson())->as_object();
        save["totalPlayTime"] = CurrentPlayer().TotalPlayTime + seconds;
        save["currencyBalance"] = coins;
        game.Backend().SetSave(CurrentPlayer().PlayerId, WriteJson(save), forceRestore);
    }

    /// From the main menu to the first hand.
    void EnterBattle() {
        game.Tap("MainMenuScreen/adventure");
        game.Wait("PelkAdventureWorldsScreen");
        game.Tap("MossyGlade/enter");
        // A dialogue may come before the opponents. The condition itself skips it whenever it can
        // be tapped and is met once the battle button is free.
        game.RunUntil("the opponents", [this] {
            if (Driver::CanTap("DialogueScenePopup/skip")) game.Tap("DialogueScenePopup/skip");
            return Driver::CanTap("SelectOpponentScreen/battle");
        });
        game.Tap("SelectOpponentScreen/battle");
        game.RunUntil("the first hand", [] { return Driver::CanTap("keepHand"); });
    }

    // The name of the clip on the music source, which must have one already.
    static std::string Music() { return AudioManager::Instance().MusicSource().Clip()->Name(); }

    // Waits for the log line of the given restart first, so that the wait for start-up concerns
    // the new run and not the one being replaced.
    void WaitForRestart(int count) {
        game.RunUntil("the soft restart", [&] { return Restarts() == count; });
        WaitForStartup();
    }
};

TEST_F(Startup, TheLogosBrightenInTwentiethsOfASecond) {
    game.Start();
    std::set<float> shades;
    for (int frame = 0; frame < 18; ++frame) {
        // The logo may not exist in the first frames, and those are passed over. Eighteen frames
        // at three to a shade give six shades, and the limits of 4 and 8 leave room for such
        // frames and for the edges of the fade.
        if (const Node* logo = game.Find("LogoScene/logo")) shades.insert(logo->GetComponent<Graphic>()->Tint().R);
        game.Run(Seconds(1.0 / 60));
    }
    // Eighteen frames of a fade that changes its shade once every three.
    EXPECT_GE(shades.size(), 4u);
    EXPECT_LE(shades.size(), 8u);
}

TEST_F(Startup, AFreshInstallReachesTheMenuWithMusicAndASecondStartDownloadsNothing) {
    game.Start();
    // By now the start-up manager is ready, and a second later the intro video is playing. The
    // checks that follow depend on this order: first the video, then the splash screen, then the
    // menu.
    game.Run(1.6s);
    ASSERT_TRUE(StartupManager::IsReady());
    game.Run(1s);
    EXPECT_TRUE(StartupManager::Instance().IsVideoPlaying());
    EXPECT_FALSE(Application::Current().IsLoading()) << "the intro video plays at the display's pace";
    EXPECT_THAT(game.Text("debugInfo"), HasSubstr("PlayerID")) << "the version and login show over the video too";
    EXPECT_FALSE(game.Find("videoSkipButton")->WorldRect().Overlaps(game.Find("debugInfo")->WorldRect()))
        << "the version stands clear of Skip";
    EXPECT_TRUE(game.CanTap("videoSkipButton"));
    game.Picture("IntroVideo");
    game.Wait("SplashScreen");
    game.Picture("SplashScreen-freshInstall");
    EXPECT_TRUE(Application::Current().IsLoading());
    WaitForStartup();
    game.Run(0.1s);

    EXPECT_FALSE(Application::Current().IsLoading()) << "the menu is drawn at the display's pace";
    EXPECT_TRUE(game.IsShown("MainMenuScreen"));
    EXPECT_FALSE(game.IsShown("SplashScreen"));
    ASSERT_TRUE(AudioManager::Instance().IsMusicPlaying());
    EXPECT_EQ(Music(), "menu_theme");
    // Two samples of what start-up works out from the downloaded data, to show that the menu did
    // not open on empty constants.
    EXPECT_EQ(Constants::Instance().ReverseCardNumberLookup.at("-5"), "Onyx");
    EXPECT_EQ(Constants::Instance().RarityList.size(), 4);

    // The steps must appear in this order, but other events may lie between them: each search goes
    // on from where the last one ended. A step that came too early is not found and is named in
    // the failure.
    std::vector<std::string> events;
    for (const auto& entry : Journal(AnalyticsJournalName).Entries()) events.push_back(AsText(Member(entry, "event")));
    auto position = events.begin();
    for (const char* step : {"AnalyticsStart", "IntroVideoStart", "StartupGetServerTimeStart", "PreloadGameDataStart",
                             "GameManagerInitializeStart", "HalveryToCorvex", "StartupApplyConsent",
                             "StartupMainMenuScreenStart", "FinishInitTransaction"}) {
        position = std::find(position, events.end(), step);
        ASSERT_NE(position, events.end()) << step;
    }

    const int playerId = CurrentPlayer().PlayerId;
    // Counted after the first start, which must have downloaded something. The second start has to
    // leave the count as it is and keep the same player.
    const auto downloads = Sent("/GameData/");
    EXPECT_GT(downloads, 0);
    RestartToMenu();
    EXPECT_EQ(Sent("/GameData/"), downloads);
    EXPECT_EQ(CurrentPlayer().PlayerId, playerId);
    // Two starts but one video span, so the intro is not played again.
    EXPECT_EQ(game.Log().Count("Span Start - videoPlayer"), 1);
}

/// The paintings made so far, a line each as an art list has them.
std::vector<std::string> Painted() {
    // Writes size and name in the form of the list files, so that both can be compared as plain
    // lines.
    std::vector<std::string> painted;
    for (const SpriteOrder& order : Global<SpriteCache>().Made())
        painted.push_back(fmt::format("{} {} {}", order.Size.x, order.Size.y, order.Name));
    return painted;
}

/// The lines of an art list that name paintings; those of glyphs follow them.
std::vector<std::string> Paintings(const std::string& list) {
    std::vector<std::string> paintings;
    std::istringstream lines(list);
    // Stops at the first line that begins a later section, so nothing after the paintings is taken
    // for one.
    for (std::string line; std::getline(lines, line) && !line.starts_with("glyphs ") && !line.starts_with("painted ");)
        paintings.push_back(line);
    return paintings;
}

/// Whether every line of `some` is in `all`, in the same order.
bool InOrderWithin(const std::vector<std::string>& some, const std::vector<std::string>& all) {
    // Moves past each match, so a line that occurs twice needs two places in the full list. For
    // example b, a is not within a, b: after b is found, no a follows. An empty list is within any
    // other.
    auto next = all.begin();
    for (const std::string& line : some) {
        next = std::find(next, all.end(), line);
        if (next == all.end()) return false;
        ++next;
    }
    return true;
}

TEST_F(Startup, WhatAStartPaintedOnTheWayToTheMenuTheNextPaintsWhileItsLogosStandStill) {
    game.Start();
    game.Wait("SplashScreen");
    const TemporaryDirectory pictures;
    // Nobody looks at the picture; taking it draws the splash screen, so that its paintings are
    // made and can be listed.
    Driver::Shot(pictures.Path() / "splash.png");
    game.Wait("MainMenuScreen");
    game.Run(0.1s);
    // The list that the first start kept on its way to the menu. Both later starts are measured
    // against it.
    const std::string kept = Files::Read(StartupArtFile());
    EXPECT_THAT(kept, HasSubstr(" Landscape/Dusk\n"));
    const std::vector<std::string> listed = Paintings(kept);
    const auto toTheBootScene = [&] {
        game.RunUntil("the boot scene", [] { return Global<Scenes>().Find("SplashScreenScene") != nullptr; });
    };

    // Without a window, a frame's work takes none of the game's time: the logos paint the whole list, in its order,
    // but only once their first frame has been drawn.
    game.Restart();
    game.RunUntil("the logos", [] { return Global<Scenes>().Find("LogoScene") != nullptr; });
    // The logo scene has just appeared and the landscape is not painted yet, as the first frame
    // comes before the work.
    EXPECT_THAT(Painted(), Each(Not(EndsWith(" Landscape/Dusk"))));
    toTheBootScene();
    const std::vector<std::string> painted = Painted();
    // Has to stop the test when too few were painted, because the comparison below reads as many
    // entries of painted as there are in the list.
    ASSERT_GE(painted.size(), listed.size());
    EXPECT_TRUE(std::equal(listed.begin(), listed.end(), painted.begin()))
        << "in the order kept:\n"
        << fmt::format("{}", fmt::join(painted, "\n"));

    // At a pace that the test sets, each reading of the work clock taking half a millisecond, the list takes a slice
    // of many frames and its landscape is painted in bands: what the logos paint is still in the order kept, and
    // nothing more is painted ahead once they are gone.
    game.Restart();
    // The function keeps its own running total and adds half a millisecond at each reading, so the
    // pace does not depend on the machine that runs the test.
    Global<WorkClock>().Now = [work = Seconds()]() mutable { return work += 0.5ms; };
    toTheBootScene();
    const std::vector<std::string> slowly = Painted();
    // Only the order is required here, not the whole list, since the logos may end before the work
    // does.
    EXPECT_TRUE(InOrderWithin(slowly, listed)) << fmt::format("{}", fmt::join(slowly, "\n"));
    // The boot scene has taken over, so a further 0.2 seconds must not add a single painting.
    game.Run(0.2s);
    EXPECT_EQ(Painted(), slowly);
}

TEST_F(Startup, OnceTheMenuHasEnteredTheCardLetsGoOfWhatOnlyTheWayThereShowed) {
    // As a window does, which draws each frame that it shows.
    game.DrawEachFrame([] {});
    StartVeteran();
    game.Restart();
    game.Wait("SplashScreen");
    // Whether the menu stood alone, its entry over, each time the card was told to let go.
    std::vector<bool> menuAlone;
    // Takes the place of the real releaser and notes the state of the menu at each call. The
    // single true expected below therefore checks two things: that there was one call in all, and
    // that it came when the menu had finished entering and stood alone.
    Global<Display>().SetUnshownReleaser([&] {
        const UIRoot* menu = UI().GetActiveGUI(TypicalSession::MainMenu);
        menuAlone.push_back(menu && !menu->IsEntering() && UI().IsTheOnlyGUIActive(TypicalSession::MainMenu));
    });
    game.Wait(TypicalSession::MainMenu);
    game.Run(1s);
    EXPECT_EQ(menuAlone, std::vector{true});
    // The function holds the local list by reference, so it is taken out before that list goes
    // away.
    Global<Display>().SetUnshownReleaser({});
}

TEST_F(Startup, TheLogosAlsoPaintTheLastSessionsScreensAheadButTheStartsOwnListLeavesThemOut) {
    StartVeteran();
    DrawList frame;
    game.DrawEachFrame([&] { DrawCanvases(frame); });
    // The result of the search is used unchecked, so ArenaScreen has to stay among the menu's
    // screens.
    const MenuScreen arena = *std::ranges::find(MenuScreens, std::string_view("ArenaScreen"), &MenuScreen::Gui);
    // Opening the arena once gets its backdrop painted, and so into the session's list, from which
    // a later start can paint it ahead.
    TypicalSession::OpenFromMenu(game, arena);
    TypicalSession::BackToMenu(game, arena.Gui);
    // A start that lists its way to the menu, then one that paints ahead from both lists.
    RestartToMenu();
    game.Wait(TypicalSession::MainMenu);
    game.Restart();
    const std::string backdrop = " Sprites/BattleBackgrounds/Arena\n";
    ASSERT_THAT(Files::Read(SessionArtFile()), HasSubstr(backdrop));
    // The backdrop must be in the session's list and not in the start's own; otherwise the
    // painting found next would not show which list it came from.
    ASSERT_THAT(Files::Read(StartupArtFile()), AllOf(HasSubstr(" Landscape/Dusk\n"), Not(HasSubstr(backdrop))));

    game.RunUntil("the boot scene", [] { return Global<Scenes>().Find("SplashScreenScene") != nullptr; });
    // A reference, so it grows as more is painted. The position kept in before marks off what the
    // second visit to the arena adds, and the backdrop must not be among that.
    const auto& made = Global<SpriteCache>().Made();
    const auto isBackdrop = [](const SpriteOrder& order) { return order.Name == "Sprites/BattleBackgrounds/Arena"; };
    EXPECT_TRUE(std::ranges::any_of(made, isBackdrop));
    game.RunUntil("the menu to take a tap", [&] { return TypicalSession::MenuTakesTap(arena.Button); });
    const std::size_t before = made.size();
    TypicalSession::OpenFromMenu(game, arena);
    EXPECT_TRUE(std::none_of(made.begin() + std::ptrdiff_t(before), made.end(), isBackdrop))
        << "a tap as soon as the menu takes it finds the backdrop painted";
    // Painted by the logos this time, the backdrop must still not slip into the list of the way to
    // the menu.
    EXPECT_THAT(Files::Read(StartupArtFile()), Not(HasSubstr(backdrop)));
}

TEST_F(Startup, TheLogosExpandTheTemplatesOfEveryScreenThatTheMenuOpens) {
    game.Start();
    auto& library = Global<TemplateLibrary>();
    for (const MenuScreen& screen : MenuScreens) {
        // At the start the definitions are known but not yet expanded. Without this half, the
        // check after the logos could pass for templates that were expanded from the beginning.
        EXPECT_TRUE(library.FindDefinition(screen.Gui)) << screen.Gui;
        EXPECT_FALSE(library.IsResolved(screen.Gui)) << screen.Gui;
    }
    game.RunUntil("the boot scene", [] { return Global<Scenes>().Find("SplashScreenScene") != nullptr; });
    for (const MenuScreen& screen : MenuScreens) EXPECT_TRUE(library.IsResolved(screen.Gui)) << screen.Gui;
}

TEST_F(Startup, WhatABattlesResultsPaintedTheNextBattlePaintsWhileThePlayerThinks) {
    StartVeteran();
    game.Tap("MainMenuScreen/adventure");
    game.Wait(TypicalSession::Map);
    TypicalSession::ChooseOpponent(game);
    TypicalSession::StartBattle(game);
    // The first battle is played to its end so that the results are shown; the shot then draws
    // them, and leaving them is followed by the check that their list was written.
    TypicalSession::PlayToResults(game);
    TypicalSession::SettleResults(game);
    game.LetRest();
    const TemporaryDirectory pictures;
    Driver::Shot(pictures.Path() / "results.png");
    TypicalSession::LeaveResults(game);
    EXPECT_THAT(Files::Read(ResultsArtFile()), HasSubstr(" Results/Backdrop\n"));

    TypicalSession::ChooseOpponent(game);
    // Empties the cache between the battles. Otherwise the backdrop left from the first results
    // would be found even if the second battle painted nothing ahead.
    Global<SpriteCache>() = SpriteCache();
    TypicalSession::StartBattle(game);
    // Nothing is tapped for five seconds, which is the player's time to think; the results have
    // not been reached.
    game.Run(5s);
    const auto& painted = Global<SpriteCache>().Made();
    EXPECT_TRUE(std::ranges::find(painted, "Results/Backdrop", &SpriteOrder::Name) != painted.end());
}

TEST_F(Startup, TheLogosReadTheCachedGameDataAheadAndTheChainReadsAgainWhatChangedSince) {
    game.Start();
    WaitForStartup();
    // Finds a cached file by its data type and the dash after it, as the rest of the name varies.
    // If there is none, the test is marked as failed and an empty path comes back.
    const auto cached = [](std::string_view dataType) {
        for (const auto& entry : std::filesystem::directory_iterator(GameDataCacheDirectory())) {
            if (entry.path().filename().string().starts_with(fmt::format("{}-", dataType))) return entry.path();
        }
        ADD_FAILURE() << "no cached " << dataType;
        return std::filesystem::path();
    };
    // Writes a file compressed and encrypted like the cache's own, so that the game can read it
    // back.
    const auto store = [](const std::filesystem::path& file, std::string_view text) {
        FileUtil::WriteFile(file, text, FileFlags::Compressed | FileFlags::SimpleEncryption,
                            Settings::Get("GAME_DATA_FILE_PASSWORD"));
    };
    const std::filesystem::path changed = cached("BattleBackgrounds");
    const std::filesystem::path forged = cached("GoblinData");
    const std::filesystem::path removed = cached("SeasonData");
    const std::filesystem::path unlisted = GameDataCacheDirectory() / "Unlisted-0.json";
    // Adds one key in front of Default. Only a reading of the changed file can bring that key into
    // the game.
    const std::string changedText =
        ReplaceAll(ReadStoredGameData(changed).value(), "\"Default\":", "\"ReadAgain\": \"Arena\", \"Default\":");
    store(unlisted, "{}");
    const auto downloads = Sent("/GameData/");

    game.Restart();
    game.RunUntil("the boot scene", [] { return Global<Scenes>().Find("SplashScreenScene") != nullptr; });
    auto& ahead = Global<GameDataReadAhead>();
    // The moment the test needs: the files have been read ahead, and the chain has not yet asked
    // for them. Changes made now come after the first reading.
    ASSERT_TRUE(ahead.IsDone());
    ASSERT_TRUE(ahead.HoldsAny()) << "the chain has not asked yet";
    // The new text alters the file after it was read ahead, so what was held no longer fits and
    // the chain has to read it again.
    store(changed, changedText);
    // Other bytes of the same size and time: only what was read ahead can still give the old text.
    const auto time = std::filesystem::last_write_time(forged);
    Files::Replace(forged, std::string(std::filesystem::file_size(forged), 'x'));
    // Put back after the write, which would otherwise leave a new time on the file and give the
    // change away.
    std::filesystem::last_write_time(forged, time);
    std::filesystem::remove(removed);
    WaitForStartup();

    // The changed file was read again, the forged one was served from what was held, and the
    // removed one cost a single download. The file that no list names is gone as well.
    EXPECT_NE(GameDataManager::Instance().BattleBackgrounds().Find("ReadAgain"), nullptr);
    EXPECT_EQ(game.Log().Count("is unreadable"), 0) << "the forged file was not read";
    EXPECT_EQ(Sent("/GameData/"), downloads + 1) << "only the file removed is downloaded again";
    EXPECT_TRUE(std::filesystem::exists(removed));
    EXPECT_FALSE(ahead.HoldsAny()) << "nothing the chain did not ask for is kept";
    EXPECT_FALSE(std::filesystem::exists(unlisted));
}

// Stands outside the fixture because the driver needs the server's address when it is built. The
// back end comes first, then the server, then the game, so that each is destroyed before what it
// uses.
TEST(StartupOverHttp, ReachesTheMenu) {
    Server::Backend backend;
    const Server::LoopbackServer server(backend);
    Driver game({.ServerUrl = server.Url(), .ServerKey = server.AccessKey()});
    game.SetGalleryWriter(RunningTestName());
    game.Start();
    game.Tap("videoSkipButton");
    game.RunUntil("the main menu", [] { return Driver::IsShown("MainMenuScreen"); }, 600s);
    EXPECT_GT(CurrentPlayer().PlayerId, 0);
}

TEST_F(Startup, TheOlderDataModeWorksOnAFirstAndASecondStart) {
    // Has to be set before the start, which picks its way of loading data. No manifest may then be
    // asked for, and a localized title shows that the data arrived all the same.
    game.Backend().SetUseNewGameDataManagement(false);
    StartVeteran();
    EXPECT_EQ(Sent("getGameDataManifest"), 0);
    EXPECT_EQ(Localized("PlayerCredit_Title"), "A Gift for You");
}

TEST_F(Startup, WithTheServerDownTheRetryPopupStaysUntilARetrySucceeds) {
    CutNetwork();
    game.Start();
    ExpectBlockedBy("RetryPopup");
    EXPECT_FALSE(Application::Current().IsLoading()) << "a popup waits on the player at the display's pace";
    // The link is still down, so this retry has to fail and leave start-up unfinished. Only the
    // one after Heal gets through.
    game.Tap("RetryPopup/retry");
    game.Run(3s);
    EXPECT_FALSE(IsInitialized());

    Link().Heal();
    game.Tap("RetryPopup/retry");
    WaitForStartup();
}

TEST_F(Startup, AGarbledReplyEndsInTheRetryPopup) {
    game.AllowError("");
    // Each fault spoils one reply. The first gives No Connection, the retry gets as far as the
    // manifest and gives Download Failed, and the second retry meets no more faults.
    Link().Inject(Fault::GarbleReply, "getServerTime");
    Link().Inject(Fault::GarbleReply, "getGameDataManifest");
    game.Start();
    game.Wait("RetryPopup");
    EXPECT_EQ(game.Text("RetryPopup/title"), "No Connection");
    game.Tap("RetryPopup/retry");
    game.Run(2s);
    EXPECT_EQ(game.Text("RetryPopup/title"), "Download Failed");
    game.Tap("RetryPopup/retry");
    WaitForStartup();
}

TEST(StartupWithForgedReplies, EndsInTheRetryPopup) {
    // Filled in by the function below when the driver makes its network. It is declared before the
    // driver because that function refers to it.
    std::shared_ptr<TestNetwork> network;
    Driver game(
        {.MakeNetwork = [&](Server::Backend& backend) { return network = std::make_shared<TestNetwork>(backend); }});
    game.SetGalleryWriter(RunningTestName());
    game.AllowError("failed");
    game.AllowError("is not a plain name");
    game.Start();
    // Changes the first digit of the server's time, so that a year such as 2031 reads 3031, and
    // leaves the rest of the reply as it was. The signature then no longer fits the body.
    network->Tamper = [](const HttpRequest& request, HttpResponse& response) {
        if (Contains(request.Body, "getServerTime"))
            response.Body = ReplaceAll(response.Body, "\"data\":\"2", "\"data\":\"3");
    };
    // The name would lead out of its folder. It must be refused before anything is written, so no
    // file x may appear in the data directory.
    network->AnswerCommand("getGameDataManifest", JsonObject{{"Manifest", JsonObject{{"Settings", "../x"}}}});
    game.Tap("videoSkipButton");
    game.Wait("RetryPopup");
    EXPECT_EQ(game.Log().Count("Signature Check Failed"), 1);

    // With the time left alone, the retry gets past the signature check and reaches the manifest,
    // whose refusal has a title of its own.
    network->Tamper = {};
    game.Tap("RetryPopup/retry");
    game.Run(2s);
    EXPECT_EQ(game.Text("RetryPopup/title"), "Download Failed");
    EXPECT_EQ(game.Log().Count("is not a plain name"), 1);
    EXPECT_FALSE(std::filesystem::exists(game.DataDirectory() / "x"));
}

TEST_F(Startup, ASilentHostTimesOutInsteadOfHangingStartUp) {
    game.AllowError(HttpErrors::Timeout);
    // One reply is held back for an hour, longer than the test runs, so start-up can finish only
    // if the request is given up.
    Link().Inject(Fault::DelayReply, "MaintenanceMode", 1, 1h);
    game.Start();
    game.Tap("videoSkipButton");
    // After 50 seconds the game must still be waiting, and only then is it given the time to get
    // through.
    game.Run(50s);
    EXPECT_FALSE(IsInitialized());
    WaitForStartup();
}

TEST_F(Startup, AVersionThatExpiresDuringPlayBlocksTheGame) {
    StartVeteran();
    game.AllowError("failed");
    game.Backend().SetMinimumVersion("2.0.0");
    // Nothing is tapped: the running game finds out about the new minimum by itself. The popup
    // outlasts the back button and covers the menu.
    game.Wait("ForceUpdatePopup");
    game.Back();
    game.Run(1s);
    EXPECT_TRUE(game.IsShown("ForceUpdatePopup"));
    EXPECT_FALSE(game.CanTap("MainMenuScreen/adventure"));
    // The minimum is kept for later starts, which fall back on it when the check cannot be made.
    EXPECT_EQ(Prefs().GetString(Constants::LastClientMinVersionFromServer), "2.0.0");
}

TEST_F(Startup, AnOldClientIsSentToTheStore) {
    game.AllowError("");
    StartVeteran();
    game.Backend().SetMinimumVersion("2.0.0");
    // The minimum was raised after the veteran had started, so it is this restart that meets it,
    // before start-up is complete.
    game.Restart();
    ExpectBlockedBy("ForceUpdatePopup");
    game.Tap("ForceUpdatePopup/download");
    // The cast is to a reference and throws if another kind of browser is in place. One tap must
    // open one page.
    EXPECT_EQ(dynamic_cast<DetachedBrowser&>(Provided<Browser>()).Opened.size(), 1);
}

TEST_F(Startup, AFailedVersionCheckFallsBackOnTheStoredMinimum) {
    game.AllowError("");
    Link().Inject(Fault::DropRequest, "getMinimumVersion", Always);
    // With the check failing, the stored minimum decides: 1.0.0 lets the game start, soon.0.0
    // cannot be read and lets it start too, and 1.0.1 is above this client and blocks it.
    for (const std::string minimum : {"1.0.0", "soon.0.0", "1.0.1"}) {
        game.Restart();
        game.RunUntil("the version check",
                      [&, sent = Sent("getMinimumVersion")] { return Sent("getMinimumVersion") > sent; });
        Prefs().SetString(Constants::LastClientMinVersionFromServer, minimum);
        minimum == "1.0.1" ? ExpectBlockedBy("ForceUpdatePopup") : WaitForStartup();
    }
}

TEST_F(Startup, ARestartGetsPastAStepThatWaitsBehindTheRetryPopup) {
    game.AllowError("");
    Link().Inject(Fault::DropRequest, "getFeatures", Always);
    game.Start();
    game.Wait("RetryPopup");
    Link().Heal();
    // Two calls in a row while a step waits behind the popup. The link is already healed, so the
    // new run can finish.
    StartupManager::Instance().RestartGame();
    StartupManager::Instance().RestartGame();
    WaitForRestart(1);
    // Two more seconds, in which a second restart would show if the two calls had not been taken
    // as one.
    game.Run(2s);
    EXPECT_EQ(Restarts(), 1) << "a restart asked for while one runs is that one";
    EXPECT_EQ(game.Log().Count("[Startup] Restart Game - "), 1);
}

TEST_F(Startup, ASaveFromANewerClientAsksForAnUpdate) {
    game.AllowError("");
    // The save's version is far above what this client writes, so the game refuses to load it and
    // asks for an update.
    game.StartFrom({{"Version", 99}});
    ExpectBlockedBy("ForceUpdatePopup");
    EXPECT_THAT(game.Text("ForceUpdatePopup/message"), HasSubstr("saved by a newer version"));

    // A restart has to get the chain out from behind the popup. The chain it replaces ends as
    // cancelled, once.
    StartupManager::Instance().RestartGame();
    game.RunUntil("the soft restart", [&] { return Restarts() == 1; });
    EXPECT_EQ(game.Log().Count("Status[Cancelled]"), 1);
}

TEST_F(Startup, AFailureInTheChainIsShownInsteadOfHanging) {
    game.AllowError("");
    // The older way of loading asks for the property lists, and here every such request fails. The
    // popup is a terminal one, not the retry popup of the other link tests.
    game.Backend().SetUseNewGameDataManagement(false);
    Link().Inject(Fault::DropRequest, "getPropertyListFiles", Always);
    game.Start();
    ExpectBlockedBy("TerminalPopup");
    EXPECT_EQ(game.Log().Count("Status[Cancelled]"), 1);
}

TEST_F(Startup, AFailureAmongTheManagersIsShownToo) {
    game.AllowError("");
    game.Start();
    game.Tap("videoSkipButton");
    // The moment matters: the data manager has to be there already, and the faction data must not
    // have been read yet.
    game.RunUntil("the game manager", [&] { return game.Log().Count("GameManager.GenerateRarityList") > 0; });
    // A record that was first read as text cannot be read as a table afterwards.
    GameDataManager::Instance().GetData<std::string>("FactionData");
    ExpectBlockedBy("TerminalPopup");
    EXPECT_EQ(game.Log().Count("Status[Cancelled]"), 1);
}

TEST_F(Startup, ALostConnectionHoldsAnActionUntilARetrySucceeds) {
    StartVeteran();
    CutNetwork();
    // The status changes only when a heartbeat fails, and heartbeats are some way apart, so the
    // wait may last up to 120 seconds.
    game.RunUntil(
        "a failed heartbeat", [] { return ConnectivityManager::Instance().Status() == ConnectionStatus::Disconnected; },
        120s);
    int runs = 0;
    // The action is held back behind the popup. The count shows that neither the back button nor a
    // failed retry lets it run, and that success runs it once.
    UI().DoOrShowInternetRequiredPopup([&] { ++runs; });
    game.Wait("InternetRequiredPopup");
    game.Run(1s);
    game.Back();
    game.Tap("InternetRequiredPopup/retry");
    // Gives the retry time to begin, so that the wait below does not take the button for free as
    // it was before the tap.
    game.Run(0.3s);
    game.RunUntil("the retry to fail", [] { return Driver::CanTap("InternetRequiredPopup/retry"); });
    game.Picture("InternetRequiredPopup-failed");
    EXPECT_EQ(runs, 0);

    Link().Heal();
    game.Tap("InternetRequiredPopup/retry");
    game.WaitUntilClosed("InternetRequiredPopup");
    EXPECT_EQ(runs, 1);
}

TEST_F(Startup, DuringAHeartbeatAnActionAsksForTheInternetAtOnceWhileAContactWaitsForTheCheck) {
    StartVeteran();
    // Holding the answer back for two seconds keeps the heartbeat open long enough to act in the
    // middle of it.
    Link().Inject(Fault::DelayReply, "getServerTime", 1, 2s);
    game.RunUntil("a heartbeat",
                  [] { return ConnectivityManager::Instance().Status() == ConnectionStatus::Connecting; });
    // A contact joins the check that is under way: after one second it shows ProcessingPopup, and
    // after three the answer has come, the task is done and no popup is left.
    const Task<> contact = ConnectivityManager::Instance().CanContactServer();
    game.Run(1s);
    EXPECT_TRUE(game.IsShown("ProcessingPopup"));
    game.Run(2s);
    EXPECT_TRUE(contact.IsDone());
    EXPECT_THAT(game.Guis(), testing::Not(testing::Contains(testing::EndsWith("Popup"))));

    Link().Inject(Fault::DelayReply, "getServerTime", 1, 2s);
    game.RunUntil("the next heartbeat",
                  [] { return ConnectivityManager::Instance().Status() == ConnectionStatus::Connecting; });
    int runs = 0;
    // An action in the same state does not wait. It is not run, and the popup that asks for the
    // internet comes up.
    UI().DoOrShowInternetRequiredPopup([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    game.Wait("InternetRequiredPopup");
}

TEST_F(Startup, MaintenanceInMidBattleFinishesTheTurnSavesAndLeadsHome) {
    StartVeteran();
    EnterBattle();
    game.Tap("keepHand");
    const Server::Time start = ServerTime(8s);
    // The second time is when the warning begins, here at once, and the first is the start eight
    // seconds ahead. The short absence that follows makes the game look at the server again.
    game.Backend().SetMaintenance(start, ServerTime());
    game.Away(1s);
    game.Wait("MaintenanceModeWarningPopup");
    game.Picture("MaintenanceModeWarningPopup-battle");
    game.Tap("MaintenanceModeWarningPopup/ok");
    game.WaitUntilClosed("MaintenanceModeWarningPopup");

    // A value that no earlier save can hold, so finding it on the server proves that the save was
    // made at the lock-out.
    CurrentPlayer().CurrencyBalance = 4321;
    Combatant& opponent = BattleScreen::Current()->CombatOpponent();
    // Raises the maximum first and then the health to it, so that the turn played below cannot end
    // the battle.
    opponent.SetHealth(opponent.MaxHealth = 400);
    game.Tap("handCard0");
    // The cards are played with a second or less to go, so the turn is still running when
    // maintenance begins.
    game.RunUntil("the last second", [&] { return ServerTime(1s) >= start; });
    game.Tap("play");
    game.RunUntil("the lock-out", [] { return ConnectivityManager::Instance().IsInMaintenanceMode(); });
    // The lock-out has begun but the turn is not over, and the popup may come only after the turn
    // has completed. Checking the log on both sides of the wait proves that order.
    EXPECT_EQ(game.Log().Count("PlayCardsTask completed"), 0);
    game.Wait("MaintenanceModePopup");
    EXPECT_EQ(game.Log().Count("PlayCardsTask completed"), 1);
    game.Run(2s);
    game.Picture("MaintenanceModePopup-battle");
    EXPECT_FALSE(BattleScreen::Current());
    EXPECT_FALSE(game.CanTap("MainMenuScreen/adventure"));
    EXPECT_THAT(game.Backend().Save(CurrentPlayer().PlayerId).value(), HasSubstr("\"currencyBalance\":4321"));

    game.Backend().ClearMaintenance();
    game.Away(1s);
    game.WaitUntilClosed("MaintenanceModePopup");
    // Entering a battle once more shows that the lock-out left nothing behind that blocks play.
    EnterBattle();
}

TEST_F(Startup, AResumeInMidBattleRestartsIntoARestoredSave) {
    StartVeteran();
    EnterBattle();
    BattlePilot pilot(game);
    while (game.Log().Count("- PlayCards") == 0) pilot.Act();
    // The play time is no greater than the local one, so it is the forced restore alone that
    // brings about the restart, even in the middle of a battle.
    PlayElsewhere(0, 555, true);
    game.Away(10s);
    WaitForRestart(1);
    EXPECT_FALSE(BattleScreen::Current());
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, 555);
    game.Wait("MainMenuScreen");
    // The battle's music must have given way to the menu's.
    EXPECT_EQ(Music(), "menu_theme");
}

TEST_F(Startup, MaintenanceCountsDownSavesLocksOutAndEnds) {
    StartVeteran();
    game.Backend().SetMaintenance(ServerTime(20s), ServerTime());
    game.Away(1s);
    game.Wait("MaintenanceModeWarningPopup");
    // The start was 20 seconds ahead and a second or more has passed, so 17 to 19 are left. Ten
    // seconds later it is 6 to 9.
    EXPECT_THAT(game.Text("timer"), testing::MatchesRegex("00:1[789]"));
    game.Run(10s);
    EXPECT_THAT(game.Text("timer"), testing::MatchesRegex("00:0[6789]"));

    CurrentPlayer().CurrencyBalance = 4321;
    game.Wait("MaintenanceModePopup");
    game.Run(2s);
    EXPECT_FALSE(game.IsShown("MaintenanceModeWarningPopup"));
    EXPECT_TRUE(game.IsShown("MainMenuScreen"));
    EXPECT_THAT(game.Backend().Save(CurrentPlayer().PlayerId).value(), HasSubstr("\"currencyBalance\":4321"));

    // During maintenance a new start is blocked too. Once maintenance is over, coming back to the
    // game is enough to let start-up go on without a tap.
    game.Restart();
    ExpectBlockedBy("MaintenanceModePopup");
    game.Backend().ClearMaintenance();
    game.Away(1s);
    WaitForStartup();
    game.WaitUntilClosed("MaintenanceModePopup");
}

TEST_F(Startup, TheCountdownStopsAtNoughtWhileTheLockOutWaitsForItsCleanUps) {
    StartVeteran();
    // A clean-up that takes four seconds, tied to the menu's node. The lock-out has to wait for
    // it, so the warning is still on screen after the start has passed.
    ConnectivityManager::Instance().AddCleanupForMaintenanceLockout(game.Find("MainMenuScreen"),
                                                                    [] { return Delay(Seconds(4)); });
    const Server::Time start = ServerTime(6s);
    game.Backend().SetMaintenance(start, ServerTime());
    game.Away(1s);
    game.Wait("MaintenanceModeWarningPopup");
    // Two seconds past the start, in the middle of the four. The time left would be negative here,
    // and the timer has to read 00:00.
    game.RunUntil("the start has passed", [&] { return ServerTime() >= start + 2s; });
    ASSERT_TRUE(game.IsShown("MaintenanceModeWarningPopup"));
    EXPECT_EQ(game.Text("timer"), "00:00");
    game.Wait("MaintenanceModePopup");
}

TEST_F(Startup, ARenewedWarningShowsItsNewStartNoSoonerThanASecondAfterTheLastRefresh) {
    StartVeteran();
    auto& link = ConnectivityManager::Instance();
    // Raises the warning directly, without the server, with a start counted from the reference
    // time that the game itself uses.
    const auto warn = [&link](std::chrono::seconds ahead) {
        MaintenanceModeStatus status;
        status.MaintenanceStart = link.MaintenanceModeReferenceDateTime() + ahead;
        link.WarnMaintenanceMode.Raise(status);
    };
    warn(20s);
    game.Wait("MaintenanceModeWarningPopup");
    const std::string first = game.Text("timer");
    // Lines the test up with the moment just after a refresh. Without that, the next refresh could
    // come at once and the old figure would not be seen.
    game.RunUntil("the next refresh", [&] { return game.Text("timer") != first; });
    // The new start is not shown yet: the timer still has the count from 20 seconds. After 1.1
    // seconds it has been refreshed and shows the 100 seconds less those gone by, between 01:36
    // and 01:39.
    warn(100s);
    EXPECT_THAT(game.Text("timer"), testing::MatchesRegex("00:1[6789]"));
    game.Run(1.1s);
    EXPECT_THAT(game.Text("timer"), testing::MatchesRegex("01:3[6789]"));
}

TEST_F(Startup, AResumeRestartsOnlyForANewerServerSaveAndKeepsOneHeartbeat) {
    StartVeteran();
    // Other coins but the same play time, so the server's save is not newer and nothing restarts.
    // The exit time must still be from this absence: 60 seconds away and 2 of running lie within
    // the 70.
    PlayElsewhere(0, 1);
    game.Away(60s);
    game.Run(2s);
    EXPECT_EQ(Restarts(), 0);
    EXPECT_GT(CurrentPlayer().LastExitTime, game.Now() - 70s);

    // Now the server is 5000 seconds ahead, so the player is asked. The server's save is chosen
    // and confirmed, and the game restarts into it.
    PlayElsewhere(5000, 777);
    game.Away(60s);
    game.Wait("ChooseAccountPopup");
    game.Tap("ChooseAccountPopup/server/select");
    game.Tap("ChooseAccountPopup/choose");
    game.Tap("ConfirmationPopup/confirm");
    WaitForRestart(1);
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, 777);

    game.Run(1s);
    // Three checks in 95 seconds are the work of one heartbeat. If the one from before the restart
    // were still running, there would be more.
    const auto checks = Sent("getServerTime");
    game.Run(95s);
    EXPECT_EQ(Sent("getServerTime") - checks, 3);
}

TEST_F(Startup, ResumeChecksRunAgainAfterAForcedRestoreAndNeverRestartForANetworkError) {
    StartVeteran();
    PlayElsewhere(0, 555, true);
    game.Away(10s);
    WaitForRestart(1);
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, 555);

    game.AllowError("");
    // Counted before the fault is set. The save must really have been asked for again, or the
    // unchanged number of restarts would prove nothing.
    const auto fetches = Sent("getPlayerGameState");
    Link().Inject(Fault::DropRequest, "getPlayerGameState", Always);
    game.Away(10s);
    game.Run(15s);
    EXPECT_GT(Sent("getPlayerGameState"), fetches);
    EXPECT_EQ(Restarts(), 1);
}

TEST_F(Startup, SurvivesTwentySoftRestartsSomeAskedForLateInStartUp) {
    StartVeteran();
    for (int restarts = 1; restarts <= 20; ++restarts) {
        // Taken before the restart, so that the wait for the last steps sees a request of the new
        // run.
        const auto configs = Sent("getCravelConfig");
        StartupManager::Instance().RestartGame();
        game.RunUntil("the soft restart", [&] { return Restarts() == restarts; });
        // Restarts 1, 5, 9, 13 and 17 are not waited out: the next is asked for as soon as the
        // configuration request is sent, near the end of start-up. The twentieth is waited out, so
        // the checks below meet a finished game.
        if (restarts % 4 == 1) {
            game.RunUntil("the last steps", [&] { return Sent("getCravelConfig") > configs; });
        } else {
            WaitForStartup();
        }
    }
    game.Wait("MainMenuScreen");
    EXPECT_EQ(CurrentPlayer().PlayerName, "Wren");
    EXPECT_TRUE(AudioManager::Instance().IsMusicPlaying());
}

TEST_F(Startup, SurvivesASoftRestartAskedForWhileTheFirstMenuEnters) {
    // Loads the veteran's save without waiting for the menu, since the test has to step in while
    // the menu is still entering.
    JsonObject save = Driver::ReadSave(Files::InstallDirectory() / "saves" / "veteran.json");
    game.StartFrom(std::move(save));
    game.RunUntil("the menu's entry", [] {
        const UIRoot* menu =
            UIManager::IsReady() && UI().IsInitialized() ? UI().GetActiveGUI("MainMenuScreen") : nullptr;
        return menu && menu->IsEntering();
    });
    StartupManager::Instance().RestartGame();
    WaitForRestart(1);
    game.Wait("MainMenuScreen");
}

class Messages : public Startup {
protected:
    void Credit(const JsonObject& credit) { game.Backend().PostCredit(CurrentPlayer().PlayerId, credit); }
    // A message that the veteran does get to see, worth 25 gems. Tests change one field at a time
    // and can so put the outcome down to that field.
    static JsonObject Message() {
        return {{"messageKey", "spring"},
                {"version", "1.0.0"},
                {"priority", 0},
                {"title", "Spring Festival"},
                {"message", "The cauldrons are bubbling over. Have some gems on us!"},
                {"image", "drawing/wrapped-gift"},
                {"credit", JsonArray{JsonObject{{"type", "gems"}, {"amount", "25"}}}}};
    }
    /// The veteran's gems before a credit of 40 that the back end holds for them; a faulty link may log errors.
    int StartWithFortyGemsOwed() {
        StartVeteran();
        game.AllowError("");
        // Read before the credit is posted, so that callers can add what they expect to it.
        const int gems = CurrentPlayer().PremiumBalance;
        Credit({{"type", "gems"}, {"amount", "40"}});
        return gems;
    }
    // Starts a check and does not wait for it; the test has to pass time before the answers are
    // in.
    static void CheckMessages() { MessagesManager::Instance().CheckServerMessages(); }
    /// Forty gems owed, the first answer to `call` held back by `delay`, and a second check a second after the first,
    /// which answers before it; the messages then read and closed once `settle` has passed. Returns the gems before.
    int CheckTwiceWhileTheFirstIsHeldBack(const std::string& call, std::chrono::seconds delay,
                                          std::chrono::seconds settle) {
        const int gems = StartWithFortyGemsOwed();
        Link().Inject(Fault::DelayReply, call, 1, delay);
        CheckMessages();
        game.Run(1s);
        CheckMessages();
        game.Run(settle);
        CloseMessages();
        return gems;
    }
    // The messages come one after another, so it taps for as long as there is one to close. With
    // none it does nothing.
    void CloseMessages() {
        while (game.CanTap("ServerMessagePopup/ok")) game.Tap("ServerMessagePopup/ok");
    }
    // Coming back to the game sets off a check, and two seconds are left for its answers. It
    // closes nothing, so a popup that was shown is still open afterwards.
    bool ShowsPopupAfterResume() {
        game.Away(5s);
        game.Run(2s);
        return game.IsShown("ServerMessagePopup");
    }
};

TEST_F(Messages, AMessageAndCreditsAreShownInTurnAndGrantedOnceEvenWhenKilledBeforeTheClaim) {
    StartVeteran();
    const int coins = CurrentPlayer().CurrencyBalance, gems = CurrentPlayer().PremiumBalance;
    game.Backend().SetServerMessage(Message());
    Credit({{"type", "coins"}, {"amount", "300"}, {"message", "for the outage"}});
    game.AllowError("");
    // The claims never reach the server, so it still owes the credit when the game is killed. The
    // player's own save has to remember the grant.
    Link().Inject(Fault::DropRequest, "claimPlayerCredits", Always);

    ASSERT_TRUE(ShowsPopupAfterResume());
    EXPECT_EQ(game.Text("ServerMessagePopup/title"), "Spring Festival");
    game.Tap("ServerMessagePopup/ok");
    game.Run(2s);
    EXPECT_THAT(game.Text("ServerMessagePopup/message"), HasSubstr("300 coins for the outage"));

    game.Kill();
    Link().Heal();
    game.Start();
    WaitForStartup();
    game.Run(2s);
    // The server offers the same 300 coins again and they are not granted twice: the balance is up
    // by 300 and not 600.
    EXPECT_FALSE(ShowsPopupAfterResume());
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins + 300);
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems + 25);

    // A fresh credit still comes through after all this, and a negative one takes coins away: 300
    // - 50 leaves 250 more than at the start.
    Credit({{"type", "coins"}, {"amount", "-50"}});
    EXPECT_TRUE(ShowsPopupAfterResume());
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins + 250);
}

TEST_F(Messages, ACreditsReplyOvertakenByALaterCheckAndItsClaimGrantsNothingMore) {
    // The first answer comes after 10 seconds and the messages are closed after about 16, so by
    // then both checks have reported the same 40 gems. They must count once, not as 80.
    const int gems = CheckTwiceWhileTheFirstIsHeldBack("getPlayerCredits", 10s, 15s);
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems + 40);
    EXPECT_FALSE(ShowsPopupAfterResume());
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems + 40);
}

TEST_F(Messages, AClaimAnsweredAfterALaterGrantLeavesThatGrantOwedUntilItsOwnClaimArrives) {
    // The owed claim is sent again, and its answer arrives first.
    const int gems = CheckTwiceWhileTheFirstIsHeldBack("claimPlayerCredits", 20s, 1s);
    // The claim that was sent again has been answered, so nothing is owed, although the first
    // claim's answer is still to come.
    ASSERT_FALSE(CurrentPlayer().GetUserFlag<bool>(MessagesManager::PlayerCreditsClaimOwed));

    Credit({{"type", "gems"}, {"amount", "500"}});
    // Held back on its way to the server, so for 30 seconds the server goes on owing the 500 gems
    // already granted.
    Link().Inject(Fault::DelayRequest, "claimPlayerCredits", 1, 30s);
    CheckMessages();
    // About 22 seconds after the first claim its answer, delayed by 20, has arrived. It must not
    // be taken as settling the 500.
    game.Run(20s);
    CloseMessages();
    // The first claim's late answer has come; the second grant's claim is still on its way.
    CheckMessages();
    // 20 and 15 seconds pass the 30 of the delay, so the second claim has arrived too. The total
    // is 40 + 500 = 540, although the 500 were offered more than once.
    game.Run(15s);
    CloseMessages();
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems + 540);
    EXPECT_FALSE(ShowsPopupAfterResume());
    EXPECT_FALSE(CurrentPlayer().GetUserFlag<bool>(MessagesManager::PlayerCreditsClaimOwed));
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems + 540);
}

TEST_F(Messages, AMessageForOthersIsNotShown) {
    StartVeteran();
    // Four reasons to leave the message out, one to a round: a newer version, another device, a
    // priority that is not a number and no key.
    const JsonObject changes{
        {"version", "1.0.1"}, {"devices", JsonArray{"iPad"}}, {"priority", "soon"}, {"messageKey", nullptr}};
    for (const auto& [key, value] : changes) {
        JsonObject message = Message();
        message[key] = value;
        game.Backend().SetServerMessage(message);
        EXPECT_FALSE(ShowsPopupAfterResume()) << key;
    }
    // The flag exists but is empty, so messages that were not shown are not noted as seen.
    EXPECT_TRUE(CurrentPlayer().HasUserFlag(MessagesManager::PlayerSeenServerNotifs));
    using Seen = OrderedMap<std::string, bool>;
    EXPECT_TRUE(CurrentPlayer().GetUserFlag<Seen>(MessagesManager::PlayerSeenServerNotifs).empty())
        << "a player who has seen none holds an empty list";
}

TEST_F(Messages, AMessageWithoutATitleOrAKnownPictureShowsNeither) {
    StartVeteran();
    JsonObject message = Message();
    message.erase("title");
    message["image"] = "drawing/unheard-of";
    game.Backend().SetServerMessage(message);
    // Allowed before the message arrives. The one entry checked below shows that the picture is
    // looked for once and not at every frame.
    game.AllowError("Sprite not found in Resources, path: drawing/unheard-of");
    ASSERT_TRUE(ShowsPopupAfterResume());
    EXPECT_EQ(game.Text("ServerMessagePopup/title"), "");
    EXPECT_FALSE(game.Find("ServerMessagePopup/picture")) << "a picture the game lacks is left out";
    EXPECT_EQ(game.Log().Count("Sprite not found in Resources, path: drawing/unheard-of"), 1);
}

TEST_F(Messages, FragmentsAndFreePacksAreGranted) {
    StartVeteran();
    auto& gameData = GameDataManager::Instance();
    const auto cards = CurrentPlayer().Library.size();
    // Takes a name from the game's own pool, which must not be empty, so the credit stays valid
    // when the data changes.
    Credit({{"type", "fragments"}, {"amount", "3"}, {"name", gameData.FragmentData().Pool.at(0)}});
    Credit({{"type", "cardPack"}, {"name", "ApprenticePack"}});

    ASSERT_TRUE(ShowsPopupAfterResume());
    EXPECT_THAT(game.Text("ServerMessagePopup/message"), HasSubstr("3 fragments"));
    // The pack's cards are in the library while the message is still open, so the grant does not
    // wait for the OK.
    EXPECT_GT(CurrentPlayer().Library.size(), cards);
    game.Tap("ServerMessagePopup/ok");
}

TEST_F(Messages, BadCreditsAreListedAndTheOthersStillGranted) {
    game.LeaveGallery();  // Credits for a card and a kind that do not exist are not ones a player meets.
    StartVeteran();
    game.AllowError("Invalid Player Credits");
    const auto cards = CurrentPlayer().Library.size();
    // Five credits at once: a card nobody has, one without a type, a card whose level is too high,
    // 101 fragments shared between two cards, and a share between -2 cards. The bad ones must not
    // hold up the others.
    Credit({{"type", "card"}, {"name", "Nobody"}, {"level", "99"}});
    Credit({{"amount", "5"}});
    Credit({{"type", "card"}, {"name", "Wolf:Onyx"}, {"level", "99"}});
    Credit({{"type", "randomfragments"}, {"amount", "101"}, {"randomCards", "2"}, {"message", "Shards"}});
    Credit({{"type", "randomfragments"}, {"amount", "30"}, {"randomCards", "-2"}, {"message", "None"}});

    ASSERT_TRUE(ShowsPopupAfterResume());
    game.Picture("ServerMessagePopup-credits");
    EXPECT_FALSE(game.IsShown("ErrorPopup"));
    // Wolf's level 99 is cut to 10. The 101 fragments are split as 101 / 2 = 50 for each card, and
    // the odd one is dropped. The card that could not be granted comes last, after the word
    // support.
    EXPECT_THAT(game.Text("ServerMessagePopup/message"),
                testing::ContainsRegex("Wolf \\(level 10\\).*Shards:.*50 fragments.*50 fragments.*support:.Nobody"));
    // An unknown card has no type of its own, so the level given for it is the maximum of a
    // default card type.
    const int defaultMaximum = GameSettings().CardLevelSettings.GetCardMaxLevel(AlchemyCardType{});
    EXPECT_THAT(game.Text("ServerMessagePopup/message"), HasSubstr(fmt::format("Nobody (level {})", defaultMaximum)));
    EXPECT_THAT(game.Text("ServerMessagePopup/message"), HasSubstr("None:"));
    EXPECT_THAT(game.Text("ServerMessagePopup/message"), testing::Not(HasSubstr("None:\n ")))
        << "a negative count draws none";
    // Exactly one card was added, so neither the unknown card nor the credit without a type left
    // anything in the library.
    ASSERT_EQ(CurrentPlayer().Library.size(), cards + 1);
    EXPECT_TRUE(std::ranges::any_of(CurrentPlayer().GetCardsFromLibraryByName("Wolf"), [](const CardPtr& card) {
        return card->IsRarityOnyx() && card->CardLevel == 10 && card->IsFused();
    }));
    game.Tap("ServerMessagePopup/ok");
    // The bad credits are settled along with the good ones; otherwise the same list would come up
    // at each return to the game.
    EXPECT_FALSE(ShowsPopupAfterResume());
}

}  // namespace
}  // namespace Halvery::Vantrel

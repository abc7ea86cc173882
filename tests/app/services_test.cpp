/*
 * Checks the game's services by what they leave behind: analytics events in a journal, sounds and
 * music on a live audio manager, the names of the loaded scenes, notifications handed to the
 * phone, and the debug tools as they appear on screen. The lighter fixtures set up a player or a
 * bare engine and call the service directly, while the later ones drive a whole game by taps and
 * running time. Work that spans frames needs steps or an awaited task between the call and the
 * check. An error that a test provokes is either allowed beforehand or looked up in the log
 * afterwards.
 */
#include "adventure/pelk_goblin_manager.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/analytics/cravel_runtime_configuration.hpp"
#include "app/audio/audio_manager.hpp"
#include "app/debug/battle_editors.hpp"
#include "app/debug/debug_popup.hpp"
#include "app/notifications/game_notifications_manager.hpp"
#include "app/notifications/notification_helper.hpp"
#include "app/scenes/scene_controller.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/rules/combatant.hpp"
#include "battle/rules/effects/status_effects.hpp"
#include "engine/platform/analytics_services.hpp"
#include "engine/platform/journal.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "support/game/game_test.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class AnalyticsEvents : public PlayerFixture {
protected:
    // Reads the journal afresh at each call, so a test can compare its size before and after an
    // event.
    static std::vector<JsonObject> Entries() { return Journal(AnalyticsJournalName).Entries(); }
    // Turns the newest entry's parameters back into text, so a comparison covers the order of the
    // keys as well as their values. Entries must not be empty here, so an event has to be sent
    // first. The list is a temporary, which lives just long enough for the whole expression.
    static std::string LastParameters() { return WriteJson(Member(Entries().back(), "parameters")); }
};

TEST_F(AnalyticsEvents, TypedEventsCarryTheirKeysInOrder) {
    player->CurrentEnergy = 5;
    // The null and empty arguments leave no key in the expected text, while the closing 0 is still
    // written as eventsTier. CurrentEnergy was set to 5, yet the event reports the maximum plus 5,
    // so that field is not itself the figure sent.
    Analytics().SendResourceChangeEvent("gem", "spent", 3, 10, 7, "energy_recharge", nullptr, "", "", 0);
    EXPECT_EQ(LastParameters(), fmt::format(R"({{"resourceType":"gem","resourceCategory":"spent","resourceAmount":3,)"
                                            R"("gameFeature":"energy_recharge","startingBalance":10,"endingBalance":7,)"
                                            R"("currentEnergy":{},"maxEnergy":{},"eventsTier":0}})",
                                            player->GetMaxEnergy() + 5, player->GetMaxEnergy()));

    // The popup event takes its totalAmount from the player and not from an argument: 12 is set
    // here and 12 is expected beside the currencyAmount of 4.
    player->PremiumBalance = 12;
    Analytics().SendPopupEvent("PopupView", "Gift", "Gems", 4);
    EXPECT_EQ(LastParameters(), R"({"popupName":"Gift","rewardType":"Gems","currencyAmount":4,"totalAmount":12})");

    // The reward amount "one" is not a number and has no key in the expected text, whereas a
    // consecutive count of 0 is kept.
    Analytics().SendDailyLoginEvent(DailyLoginRewardsCauldronState::Charging, "View", 1, 2,
                                    {.RewardType = "Card", .RewardAmount = "one"}, 0);
    EXPECT_EQ(LastParameters(), R"({"featureState":"Charging","action":"View","previousStreak":1,"currentStreak":2,)"
                                R"("consecutiveCompletions":0,"rewardType":"Card"})");
}

TEST_F(AnalyticsEvents, APendingChoiceOverridesTheSavedConsent) {
    // The rounds build on each other, since consent stays with the player between them: 2 opts
    // out, after 0 the player is still opted out, and 1 turns tracking on again although the saved
    // choice said otherwise.
    for (const auto& [pending, optedOut] : {std::pair{2, true}, {0, true}, {1, false}}) {
        Prefs().SetInt(CorvexAnalyticProvider::PendingConsentChangeKey, pending);
        // Taken before the consent is applied, so in an opted-out round neither that step nor the
        // probe may add an entry.
        const auto before = Entries().size();
        Analytics().StartupApplyConsent();
        Analytics().SendCustomEvent("Probe");
        EXPECT_EQ(player->HasOptedOutTracking, optedOut);
        EXPECT_EQ(Entries().size() == before, optedOut);
    }
}

TEST_F(AnalyticsEvents, CrashReportSharesComeFromTheServerAndFallBackToAll) {
    using Configuration = CravelRuntimeConfiguration;
    // Puts the same event to the filter a thousand times and counts the times it is let through,
    // each true adding one. The result is random, so the checks on partial rates need a tolerance.
    const auto keptOfThousand = [](const CrashEvent& event) {
        int kept = 0;
        for (int i = 0; i < 1000; ++i) kept += Configuration::OnBeforeSend(event);
        return kept;
    };
    network->AnswerCommand("getCravelConfig", JsonObject{{"sampleRate", 0.5}, {"sampleTransactionRate", 0.1}});
    // The rates apply only once the reply has been read, so the task is awaited before anything is
    // counted.
    Await(Configuration::GetConfig());
    // A plain message falls under sampleRate even though it speaks of the network: half of 1000 is
    // 500, and 60 is nearly four standard deviations of about 16.
    EXPECT_NEAR(keptOfThousand({.Message = "the network is odd"}), 500, 60);
    // Here the words about the network are in the inner exception, and the event falls under
    // sampleTransactionRate instead: a tenth of 1000 is 100.
    EXPECT_NEAR(keptOfThousand({.ExceptionMessage = "No: ", .InnerExceptionMessage = "Network is unreachable"}), 100,
                40);

    // One rate without the other makes the whole reply unreadable. The readable 0.5 is not used
    // either, and all 1000 events pass.
    network->AnswerCommand("getCravelConfig", JsonObject{{"sampleRate", 0.5}});
    Await(Configuration::GetConfig());
    EXPECT_TRUE(log.TakeError("Unreadable sample rates"));
    EXPECT_EQ(keptOfThousand({.Message = "the network is odd"}), 1000);
}

class Sound : public PlayerFixture {
protected:
    // The audio member is initialised before this body runs, although it is declared below, so the
    // step gives the new component its first frame before a test uses it.
    Sound() { Step(); }

    AudioManager& audio = Node::Create("AudioManager").AddComponent<AudioManager>();
};

// One coin and eight gems make nine effects at once, and the coin still plays. The tenth takes the
// place of the oldest, which is why the coin is started first and is the one that stops.
TEST_F(Sound, ATenthEffectReplacesTheFirst) {
    EXPECT_EQ(log.Count("Cannot find the sound"), 0);
    audio.PlaySound(SoundId::Coin);
    for (int i = 0; i < 8; ++i) audio.PlaySound(SoundId::Gem);
    EXPECT_TRUE(audio.IsPlayingSound(SoundId::Coin));
    // Looks the sound up by name; the check on id 76 below shows which id the name leads to.
    audio.PlaySound(SoundList::GetSoundIdByName("FP_POISON_IMPACT"));
    EXPECT_FALSE(audio.IsPlayingSound(SoundId::Coin));
    EXPECT_TRUE(audio.IsPlayingSound(SoundId{76}));

    // Music asked for as an effect does not play as one, and an id that has no sound is logged
    // once instead of failing.
    audio.PlaySound(SoundId::MainMusic);
    EXPECT_FALSE(audio.IsPlayingSound(SoundId::MainMusic));
    audio.PlaySound(SoundId::Hey);
    EXPECT_EQ(log.Count("Cannot find the sound id Hey"), 1);
}

TEST_F(Sound, MusicFadesInRealTimeBeforeTheNextAndObeysThePlayersSwitch) {
    // A reference to the one source that plays all the music here, so its clip and volume can be
    // read again after each change.
    const AudioSource& music = audio.MusicSource();
    audio.PlayMusic(SoundId::MainMusic, true);
    // With the time scale at 0, a fade that followed game time would never move. The switch must
    // therefore finish on real time, as it has to when the game is paused.
    Time().SetTimeScale(0);
    audio.PlayMusic(SoundId::BattleMusic, true);
    // Thirty steps in, the old clip is still the one playing, at part volume. After 32 more the
    // new clip has replaced it and stands at its full 0.6.
    Step(30);
    EXPECT_EQ(music.Clip()->Name(), "menu_theme");
    EXPECT_NEAR(music.Volume(), 0.25, 0.02);
    Step(32);
    EXPECT_EQ(music.Clip()->Name(), "battle_theme");
    EXPECT_FLOAT_EQ(music.Volume(), 0.6f);

    // The switch is stored with the player, and a later request for music must not bring the
    // volume back.
    audio.ToggleMusic(false);
    audio.PlayMusic(SoundId::MainMusic, false);
    EXPECT_FALSE(player->MusicOn);
    EXPECT_EQ(music.Volume(), 0);
}

class SceneStack : public EngineTest {
protected:
    using enum SceneMetaData::ExistingSceneRule;

    // Any template serves as a scene.
    SceneStack() { Global<Scenes>().LoadNow("spacer"); }

    // Queues a scene by its record. The defaults describe a lasting scene that is made anew on top
    // when it is already loaded; a fleeting one goes when another scene comes over it.
    static void Push(std::string name, SceneMetaData::ExistingSceneRule rule = RecreateOnTop, bool fleeting = false) {
        SceneController::Instance().LoadScene(
            std::make_shared<SceneMetaData>(std::move(name), true, fleeting, LoadSceneMode::Additive, rule));
    }
    // Loads and unloads take a few frames, so the stack is stepped four times before the names are
    // read, bottom scene first.
    std::vector<std::string> Settled() {
        Step(4);
        std::vector<std::string> names;
        for (const auto& scene : Global<Scenes>().Loaded()) names.push_back(scene->Name());
        return names;
    }
};

TEST_F(SceneStack, FollowsEachRecordsRules) {
    Push("row");
    Settled();
    // Refers to this very scene object and not to its name. It must turn empty once the row is
    // made anew, which the two equal lists of names could not show.
    const Ref<Scene> first = Global<Scenes>().Find("row");
    Push("column", RecreateOnTop, true);
    EXPECT_THAT(Settled(), ElementsAre("spacer", "row", "column"));
    Push("row");
    EXPECT_THAT(Settled(), ElementsAre("spacer", "row"));
    EXPECT_FALSE(first);

    // This column is not fleeting, so its going can only come from the PopScenesOnTop rule of the
    // row that is asked for next.
    Push("column");
    Settled();
    Push("row", PopScenesOnTop);
    EXPECT_THAT(Settled(), ElementsAre("spacer", "row"));
    EXPECT_TRUE(SceneController::Instance().IsActiveScene("row"));
}

TEST_F(SceneStack, AnUnloadWaitsForItsLoadAndTheLastSceneStays) {
    Push("row");
    // Asked for with no frame in between, while the row is still loading. The request must be kept
    // until the load is over; if it were dropped, the row would stay.
    SceneController::Instance().UnloadScene("row");
    EXPECT_THAT(Settled(), ElementsAre("spacer"));
    // Only the spacer is left, so the pop is refused with an error and the stack stays as it was.
    SceneController::Instance().PopTopScene();
    EXPECT_TRUE(log.TakeError("only one scene"));
    EXPECT_THAT(Settled(), ElementsAre("spacer"));
}

using NotificationTimes = EngineTest;

TEST_F(NotificationTimes, KeepOutOfTheNight) {
    using NotificationHelper::GetDeliveryTimeBasedInMinutes;
    // The clock gives 20:00 and the zone adds two hours, so the delays below count from 22:00 on
    // the device.
    Time().SetDeviceClock([] { return DateTime(2031, 5, 14, 20); }, 2h);
    EXPECT_EQ(GetDeliveryTimeBasedInMinutes(30), DateTime(2031, 5, 14, 22, 30));
    // The same 22:30 moves to six the next morning when the second argument is set.
    EXPECT_EQ(GetDeliveryTimeBasedInMinutes(30, true), DateTime(2031, 5, 15, 6));
    // 310 minutes lead to 03:10, and with the third argument set the result is midnight at the
    // start of that day. 481 minutes lead to 06:01, which is left alone.
    EXPECT_EQ(GetDeliveryTimeBasedInMinutes(310, false, true), DateTime(2031, 5, 15));
    EXPECT_EQ(GetDeliveryTimeBasedInMinutes(481), DateTime(2031, 5, 15, 6, 1));
}

using Notifications = GameTest;

TEST_F(Notifications, EachFocusLossReplacesTheWholeSet) {
    StartVeteran();
    // One point short of full, so that a reminder of full energy falls due; the check on its time
    // below shows that a point takes two hours.
    CurrentPlayer().SetEnergy(CurrentPlayer().GetMaxEnergy() - 1);
    const auto& center = Provided<NotificationCenter>();
    const auto file = game.DataDirectory() / GameNotificationsManager::DefaultFilename;
    const AndroidNotificationsPlatform platform({});

    std::size_t count = 0;
    for (int round = 0; round < 2; ++round) {
        // Losing the focus schedules the reminders and also writes them to the file. The second
        // round must give the same count as the first: leftovers from the earlier round would
        // raise it.
        Application::Current().SetFocused(false);
        auto scheduled = center.Scheduled();
        if (round == 0) count = scheduled.size();
        ASSERT_EQ(scheduled.size(), count);
        EXPECT_EQ(DefaultSerializer(file).Deserialize(platform).size(), count);

        // Sorted by number, the notifications must also be in order of time, so numbers are given
        // out in the order in which they fall due.
        std::ranges::sort(scheduled, {}, [](const auto& posted) { return posted.Record.Number; });
        EXPECT_TRUE(std::ranges::is_sorted(scheduled, {}, [](const auto& posted) { return posted.Record.FireTime; }));
        const auto energy = std::ranges::find(scheduled, NotificationHelper::GetFullEnergyMessage(),
                                              [](const auto& posted) { return posted.Record.Text; });
        ASSERT_NE(energy, scheduled.end());
        EXPECT_EQ(energy->Record.FireTime, Time().LocalNow() + 2h);

        Application::Current().SetFocused(true);
        EXPECT_TRUE(center.Scheduled().empty());
    }
    // With fewer than two, the checks on order and on equal counts would prove nothing.
    EXPECT_GE(count, 2);

    // Cutting three bytes off the end spoils the whole file: the reader gives back an empty list,
    // neither part of it nor an exception.
    const std::string bytes = Files::Read(file);
    Files::Replace(file, bytes.substr(0, bytes.size() - 3));
    EXPECT_TRUE(DefaultSerializer(file).Deserialize(platform).empty());
}

TEST_F(Notifications, TheGoblinIsAnnouncedInTheDevicesOwnZone) {
    StartVeteran();
    // Must be set before the reminders are made, since their delivery times are in the device's
    // zone. The goblin's own time is not, so the two differ by 5 * 3600 = 18000 seconds.
    Time().SetDeviceClock([this] { return game.Now(); }, 5h);
    const auto reminders = NotificationHelper::GetReminders();
    const auto goblin =
        std::ranges::find(reminders, NotificationHelper::GetGoblinSpawnMessage(), &NotificationHelper::Reminder::Body);
    ASSERT_NE(goblin, reminders.end());
    EXPECT_NEAR(TotalSeconds(goblin->DeliveryTime - PelkGoblinManager::Instance().NextGoblinTime()), 5 * 3600, 2);
}

TEST_F(Notifications, RunesAndALongAbsenceAreAnnouncedWhenTheyAreDue) {
    StartVeteran();
    Time().SetDeviceClock([] { return DateTime(2031, 5, 14, 8); }, 0h);
    CurrentPlayer().SetUserFlag(Player::PlayerPVPNotif, true);
    CurrentPlayer().SetPVPEnergy(0);
    const auto reminders = NotificationHelper::GetReminders();
    // Gives an empty date for a reminder that was not made, so the comparison fails with a
    // readable value instead of reading past the end.
    const auto dueOf = [&](const std::string& body) {
        const auto found = std::ranges::find(reminders, body, &NotificationHelper::Reminder::Body);
        return found == reminders.end() ? DateTime() : found->DeliveryTime;
    };
    // With no runes at 08:00 the full set is due two hours later, at 10:00. The absence is
    // announced fourteen days on, at the same hour.
    EXPECT_EQ(dueOf(NotificationHelper::GetPvpFullRunesMessage()), DateTime(2031, 5, 14, 10));
    EXPECT_EQ(dueOf(NotificationHelper::GetNotifXDaysGoneMessage()), DateTime(2031, 5, 28, 8));
}

class DebugTools : public GameTest {
protected:
    // Leaves the game at the main menu, the node under which Show places the tools.
    DebugTools() { StartVeteran(); }

    // The tools are laid over the home screen, whose own picture must show it as a player sees it.
    template <class T>
    T& Show(std::string_view name) {
        game.LeaveGallery();
        return Template::Find(name).Instantiate<T>(game.Find("MainMenuScreen"));
    }
};

TEST_F(DebugTools, ThePopupsOpenByName) {
    // The option template exists only once the popup has been opened, so it must be empty here and
    // is used further down.
    EXPECT_FALSE(DebugPopup::OptionTemplateObject());
    UI().ActivateGUI("DebugPopup");
    game.Wait("DebugPopup");
    game.Run(1s);
    for (const int tab : {0, 1, 2, 3}) {
        game.Tap(fmt::format("DebugPopup/tab[{}]", tab));
        game.Run(0.3s);
        game.Picture(fmt::format("DebugPopup-tab{}", tab));
    }
    bool isOn = false;
    Node& entry = DebugPopup::OptionTemplateObject().Instantiate(game.Find("DebugPopup/page"));
    // The row reads its label through the first function and calls the second on a tap. It is
    // still found under Off after it shows On, so its path does not follow the label. Both
    // functions hold isOn by reference.
    SingleClickToggle([&] { return isOn ? "On" : "Off"; }, [&] { isOn = !isOn; }).SetSceneObject(entry);
    game.Step();
    game.Tap("DebugPopup/Off");
    EXPECT_EQ(game.Text("DebugPopup/Off"), "On");
    game.Back();

    for (const char* gui : {"ShowFeaturesPopup", "DebugEditLibraryScreen"}) {
        UI().ActivateGUI(gui, FlowModeEnter::DISABLE_OTHERS);
        game.Wait(gui);
        game.Run(1s);
    }
}

TEST_F(DebugTools, APowersInformationOpensOnlyWhenThePowerExists) {
    const CardPtr unknown = MakeCard("Owl"), known = MakeCard("Wolf");
    unknown->FusionAbility = "NoSuchPower";
    known->FusionAbility = "Poison";
    Show<DebugCardListView>("DebugCardListView")
        .SetupAsync(std::make_shared<CardList>(CardList{unknown, known}), DebugCardListView::ContentType::ListControls);
    // The first card names a power that does not exist: the error is expected, and half a second
    // without a popup shows that none is coming. The second card proves that the button does work.
    game.AllowError("Could not find power implementation");
    game.Tap("DebugCardRow[0]/powerInfo");
    game.Run(0.5s);
    EXPECT_FALSE(game.IsShown("GenericSmallPopup"));
    game.Tap("DebugCardRow[1]/powerInfo");
    game.Wait("GenericSmallPopup");
}

TEST_F(DebugTools, TheBattleEditorsStayInBounds) {
    const CardPtr wolf = MakeCard("Wolf"), owl = MakeCard("Owl"), fox = MakeCard("Fox");
    const auto cards = std::make_shared<CardList>(CardList{wolf, owl, fox});
    auto& list = Show<DebugCardListView>("DebugCardListView");
    list.SetupAsync(cards, DebugCardListView::ContentType::ListControls);
    // The first card cannot go up nor the last one down, so both calls leave the list alone.
    // Moving row 0 down then gives owl, wolf, fox, and removing row 2 leaves owl, wolf. The view
    // edits the shared list itself, so the test sees the result.
    list.ReorderCardUp(wolf);
    list.ReorderCardDown(fox);
    game.Tap("DebugCardRow[0]/down");
    game.Tap("DebugCardRow[2]/remove");
    EXPECT_THAT(*cards, ElementsAre(owl, wolf));
    EXPECT_EQ(game.Text("DebugCardRow[0]/cardSummary"), "Lv 1 - Owl");
    list.GetNode().Destroy();

    const auto combatant = std::make_shared<Combatant>();
    combatant->MaxHealth = 40;
    Show<DebugCombatantStats>("DebugCombatantStats").Setup(combatant);
    // What is typed is held between 0 and the maximum of 40: 9999 becomes 40 and -5 becomes 0. An
    // empty entry leaves the 40 in place.
    for (const auto& [typed, shown] : {std::pair{"9999", "40/40 HP"}, {"", "40/40 HP"}, {"-5", "0/40 HP"}}) {
        game.Find("healthInput")->GetComponent<InputField>()->SetText(typed);
        game.Tap("DebugCombatantStats/update");
        EXPECT_EQ(game.Text("DebugCombatantStats/health"), shown);
    }
    game.Find("DebugCombatantStats")->Destroy();

    // A status effect that does nothing, so the editor can be tried without a real power's
    // consequences.
    struct Harmless : BattlePowerEffect {
        using BattlePowerEffect::BattlePowerEffect;
        void ActivatePower(Parameters&) override {}
    };
    combatant->StatusEffects.push_back(std::make_shared<Harmless>(BattlePowersHandler::GetPower("Poison"), 1, 2));
    int refreshes = 0;
    Show<DebugStatusEffectListView>("DebugStatusEffectListView").SetupAsync(combatant, [&] { ++refreshes; });
    // The second tap on down meets the floor of 1. Three taps, counting the one on remove, give
    // two refreshes, so a tap that changes nothing is not reported.
    for (int i = 0; i < 2; ++i) game.Tap("DebugStatusEffectRow/down");
    EXPECT_EQ(game.Text("DebugStatusEffectRow/duration"), "Duration [1]");
    game.Tap("DebugStatusEffectRow/remove");
    EXPECT_TRUE(combatant->StatusEffects.empty());
    EXPECT_EQ(refreshes, 2);
}

}  // namespace
}  // namespace Halvery::Vantrel

/*
 * Plays one session through real taps and keys, alternating between an input and a run of the game
 * until its effect can be seen. The steps hand over to each other: each starts from the screen on
 * which the one before it stopped, so they have to be called in the order `Play` uses. Nothing is
 * kept between them here; each reads the state of the game afresh from the driver and the GUIs.
 */
#include "driver/typical_session.hpp"

#include "battle/scene/battle_screen.hpp"
#include "driver/battle_pilot.hpp"
#include "engine/input/event_system.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/screens/ui_root.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::TypicalSession {
namespace {

using namespace std::chrono_literals;

// Cards under the start popup do not count yet, even if one of them could be reached.
bool HandTakesInput() {
    return BattleScreen::Current() && !Driver::IsShown("BattleStartPopup") &&
           (Driver::CanTap("keepHand") || Driver::CanTap("handCard0"));
}

}  // namespace

bool TakesInput(const std::string& guiName) {
    if (!Driver::IsShown(guiName)) return false;
    // The shown check above comes first because this dereferences the active GUI.
    const UIRoot& gui = *UI().GetActiveGUI(guiName);
    return !gui.IsEntering() && !gui.IsClosing() && Input().Enabled();
}

bool MenuTakesTap(const std::string& button) {
    if (!Driver::IsShown(MainMenu) || UI().GetActiveGUI(MainMenu)->IsClosing()) return false;
    return Input().GetPressModule().AcceptsPress() && Driver::CanTap(fmt::format("{}/{}", MainMenu, button));
}

void Settle(Driver& game) {
    game.Run(0.25s);
}

void OpenFromMenu(Driver& game, const MenuScreen& screen) {
    const std::string guiName = screen.Gui;
    game.Tap(fmt::format("{}/{}", MainMenu, screen.Button));
    game.RunUntil(guiName, [&] { return TakesInput(guiName); });
    Settle(game);
}

void BackToMenu(Driver& game, const std::string& guiName) {
    // The first opening may bring a popup over the screen: the back key closes that first.
    for (int presses = 0; presses < 4 && Driver::IsShown(guiName); ++presses) {
        game.Back();
        game.Run(0.5s);
    }
    game.Wait(MainMenu);
}

void ChooseOpponent(Driver& game) {
    // With the opponents already shown, the way over the map is skipped.
    if (!Driver::IsShown(Opponents)) {
        const auto enter = Driver::FindAll(fmt::format("{}/enter", Map));
        const auto open =
            std::ranges::find_if(enter, [](const Ref<Node>& node) { return bool(InputInjector::Reach(*node)); });
        // `open` is an iterator into `enter`, so that list has to live until the tap below.
        if (open == enter.end()) throw DriverError("No location of the map can be entered");
        game.Tap(*open);
        game.Run(2s);
        // The dialogue does not come each time, so it is skipped if it is there after the two
        // seconds and not waited for.
        if (Driver::CanTap("DialogueScenePopup/skip")) game.Tap("DialogueScenePopup/skip");
        game.Wait(Opponents);
    }
    // Goes down from the highest index: with padlocks on 4 and 3, boss 2 is selected. If none can
    // be selected, nothing is tapped and the choice stays as it is.
    for (int boss = 4; boss >= 0; --boss) {
        const std::string path = fmt::format("{}/boss[{}]", Opponents, boss);
        if (Driver::Find(path + "/padlock") || !Driver::CanTap(path + "/select")) continue;
        game.Tap(path + "/select");
        break;
    }
    if (CurrentPlayer().CurrentEnergy < 3) game.Away(1h);
}

void StartBattle(Driver& game) {
    game.Tap(fmt::format("{}/battle", Opponents));
    game.RunUntil("the first hand", HandTakesInput);
    Settle(game);
}

void PlayToResults(Driver& game) {
    BattlePilot pilot(game);
    while (!Driver::IsShown(Results)) pilot.Act();
}

void SettleResults(Driver& game) {
    // `PlayToResults` stops as soon as the results are shown, when they may still be entering and
    // not take input yet.
    game.RunUntil(Results, [] { return TakesInput(Results); });
    Settle(game);
}

void LeaveResults(Driver& game) {
    const Seconds deadline = Time().RealTime() + GuiDriver::Patience;
    const auto alone = [] {
        return Driver::Guis().size() == 1 && (Driver::IsShown(Opponents) || Driver::IsShown(Map));
    };
    // A popup may follow the screen by a moment.
    while (!alone() || (game.Run(3s), !alone())) {
        if (Time().RealTime() > deadline) throw DriverError("Still not back from the results\n" + Driver::Tree());
        // The order is a preference, as the first way that can be tapped is taken: the buttons of
        // the results come before the close button of any GUI. A pass that finds no way just lets
        // another second run.
        std::vector<std::string> ways{"BattleResultsScreen/blue", "BattleResultsScreen/green",
                                      "BattleResultsScreen/topBack", "DialogueScenePopup/skip"};
        for (const std::string& gui : Driver::Guis()) ways.push_back(gui + "/close");
        const auto way = std::ranges::find_if(ways, GuiDriver::CanTap);
        if (way != ways.end()) game.Tap(*way);
        game.Run(1s);
    }
}

void Play(Driver& game) {
    for (const MenuScreen& screen : MenuScreens) {
        OpenFromMenu(game, screen);
        BackToMenu(game, screen.Gui);
    }
    game.Tap(fmt::format("{}/adventure", MainMenu));
    game.Wait(Map);
    ChooseOpponent(game);
    StartBattle(game);
    PlayToResults(game);
    SettleResults(game);
    LeaveResults(game);
}

}  // namespace Halvery::Vantrel::TypicalSession

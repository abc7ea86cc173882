/*
 * Plays a battle by tapping named elements of the interface. PlayBattle repeats Act until the
 * results appear, and each Act checks how long the turn has lasted before it taps or lets a frame
 * pass. NextTarget lists candidates by preference and gives the first that can be tapped, so a
 * blocked one falls through to the next.
 */
#include "driver/battle_pilot.hpp"

#include "battle/scene/battle_hand_view.hpp"
#include "battle/scene/battle_screen.hpp"
#include "driver/driver.hpp"
#include "engine/render/display.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/screens/ui_root.hpp"

namespace Halvery::Vantrel {
namespace {

/// The hinted card first. The others are for a discard, or for a tutorial that lets only one be reached.
std::vector<int> HandChoices(const BattleScreen& screen) {
    const Combatant& player = screen.CombatPlayer();
    // The presence of the confirm button is what marks a discard.
    const bool isDiscarding = GuiDriver::Find("confirmDiscard") != nullptr;
    std::vector<int> choices;
    // The loop may add this index again, which is harmless because the first tappable name wins.
    if (!isDiscarding) choices.push_back(screen.Hand().SuggestedCardIndex());
    for (int index = 0; index < std::ssize(player.Hand); ++index) {
        // A discard skips cards already selected, so each tap goes to a new one; otherwise banned
        // cards are skipped.
        if (isDiscarding ? !player.HandIndexSelections.contains(index) : !player.IsCardBanned(player.Hand[index]))
            choices.push_back(index);
    }
    return choices;
}

}  // namespace

void BattlePilot::Act() {
    const Ref<BattleScreen> screen = BattleScreen::Current();
    const int currentTurn = screen ? screen->GetBattleManager().TurnCount() : 0;
    // Having no battle screen counts as turn 0. A new pilot starts at -1, so its first Act always
    // starts the clock.
    if (std::exchange(turn, currentTurn) != currentTurn) turnStart = Time().RealTime();
    if (Time().RealTime() - turnStart > GuiDriver::Patience)
        throw DriverError(fmt::format("The battle is stuck in turn {}:\n{}", turn, GuiDriver::Tree()));

    if (const auto target = NextTarget()) {
        driver.Tap(*target);
    } else if (GuiDriver::IsShown("TutorialScreen")) {
        // Halfway across and at 4% of the height: pixel (512, 30.72) on a 1024 by 768 display.
        driver.Tap(Vec2(Global<Display>().PixelSize()) * Vec2(0.5f, 0.04f));
    } else {
        driver.Step();
    }
}

std::optional<std::string> BattlePilot::NextTarget() {
    const Ref<BattleScreen> screen = BattleScreen::Current();
    if (!screen) return std::nullopt;

    // The guide may still step in when the popup has entered.
    for (const char* name : {"BattleComboablePopup", "BattleFinalFormPopup"}) {
        if (const UIRoot* popup = UI().GetActiveGUI(name); popup && popup->IsEntering()) return std::nullopt;
    }

    std::vector<std::string> targets;
    if (GuiDriver::IsShown("BattleComboablePopup") || GuiDriver::IsShown("BattleFinalFormPopup")) {
        targets = {"play"};
    } else if (screen->Hand().IsTakingInput()) {
        // These come before the cards, so a discard is confirmed as soon as the button can be
        // tapped.
        targets = {"keepHand", "confirmDiscard"};
        for (const int index : HandChoices(*screen)) targets.push_back(fmt::format("handCard{}", index));
    }
    const auto reachable = std::ranges::find_if(targets, GuiDriver::CanTap);
    // An empty list also ends here, and Act then looks for the tutorial or steps.
    return reachable == targets.end() ? std::nullopt : std::optional(*reachable);
}

void Driver::PlayBattle() {
    static constexpr char ResultsScreen[] = "BattleResultsScreen";
    // The results of the battle before stay for a moment when the next one is started from them.
    if (IsShown("BattleStartPopup")) WaitUntilClosed("BattleStartPopup");
    // A pilot per battle keeps the turn clock of the last one out of this one.
    BattlePilot pilot(*this);
    while (!IsShown(ResultsScreen)) pilot.Act();
}

}  // namespace Halvery::Vantrel

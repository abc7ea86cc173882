#pragma once

#include <span>
#include <string>

#include "driver/driver.hpp"
#include "home/screens/main_menu_screen.hpp"

namespace Halvery::Vantrel {

/// A screen that a main-menu button opens: the menu's own list.
using MenuScreen = MainMenuScreen::OpenedScreen;
inline constexpr std::span<const MenuScreen> MenuScreens = MainMenuScreen::OpenedScreens;

/// The steps of a session of a player who has everything open: each screen of the main menu opened and closed, then a
/// battle on the first map, fought to its results and left. Each step is real input; each runs until what it opened
/// has settled and takes input.
namespace TypicalSession {

inline constexpr char MainMenu[] = "MainMenuScreen";
inline constexpr char Map[] = "PelkAdventureWorldsScreen";
inline constexpr char Opponents[] = "SelectOpponentScreen";
inline constexpr char Results[] = "BattleResultsScreen";

/// Shown, done entering, and the input open.
bool TakesInput(const std::string& guiName);
/// A tap on that button of the main menu would press it now: the menu is up and not closing, and nothing covers the
/// button or holds presses back. Its entry fade need not be over, as the menu answers taps during it.
bool MenuTakesTap(const std::string& button);
/// Lets lists fill and layouts settle over the first frames.
void Settle(Driver& game);

/// From the main menu, until the screen takes input.
void OpenFromMenu(Driver& game, const MenuScreen& screen);
void BackToMenu(Driver& game, const std::string& guiName);

/// On the map or the choice of opponents: the first open location of the first map, and its strongest open boss.
void ChooseOpponent(Driver& game);
/// From the choice of opponents until the first hand takes input.
void StartBattle(Driver& game);
/// Plays the battle until the results are shown.
void PlayToResults(Driver& game);
/// Until the results take input.
void SettleResults(Driver& game);
/// Taps on through whatever follows the results until the choice of opponents or the map is alone.
void LeaveResults(Driver& game);

/// All of it, from the main menu taking input to the map or the choice of opponents.
void Play(Driver& game);

}  // namespace TypicalSession
}  // namespace Halvery::Vantrel

/*
 * Pairs main-menu buttons with the names of the screens they open, in a constant table to loop
 * over.
 */
#pragma once

namespace Halvery::Vantrel::Bench {

/// A screen that a main-menu button opens.
struct MenuScreen {
    const char* Button;
    const char* Gui;
};

// Being inline, the table is one object shared by all the sources that include it.
inline constexpr MenuScreen MenuScreens[] = {
    {"adventure", "PelkAdventureWorldsScreen"},
    {"arena", "ArenaScreen"},
    {"research", "ResearchScreen"},
    {"shop", "TileShopScreen"},
    {"events", "PortalLobbyPopup"},
    {"upgrade", "UpgradeRecycleScreen"},
    {"deck", "PelkEditDeckScreen"},
    {"profile", "ProfileScreen"},
    {"goals", "AchievementScreen"},
    {"options", "OptionsPopup"},
    {"inbox", "InboxPopup"},
};

}  // namespace Halvery::Vantrel::Bench

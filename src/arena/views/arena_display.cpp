/*
 * Turns arena state into the sprites and texts that several views need, and opens the shop at a
 * chosen section. Leagues, remaining plays and the clock are read from their managers on each
 * call, so nothing is cached here.
 */
#include "arena/views/arena_display.hpp"

#include "app/net/time_manager.hpp"
#include "arena/arena_manager.hpp"
#include "framework/assets/asset_utility.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "framework/utility/utility.hpp"
#include "shop/screens/tile_shop_screen_parameters.hpp"

namespace Halvery::Vantrel::ArenaDisplay {

Sprite Insignia(const std::string& spriteName) {
    // The atlas is not asked for an empty name; the caller gets a default sprite.
    return spriteName.empty() ? Sprite() : AssetUtility::LoadSpriteFromAtlas("ArenaAtlas", spriteName);
}

Sprite LeagueInsignia(int league) {
    return Insignia(ArenaManager::Instance().GetImageForLeague(league));
}

std::string TimeUntil(DateTime end) {
    const int seconds = TimeManager::Instance().GetTimeIntervalSinceNow(end);
    // An end that is exactly now already counts as past: 1 second still gives a time, 0 gives the
    // note.
    return seconds > 0 ? Utility::SecondsToString(seconds, false) : Localized("UI_AfterEndOfArenaRound_Calculating");
}

std::string BattleMoreText() {
    const int remaining = ArenaManager::Instance().GetPlaysLeftToBeRanked();
    // Only 1 has its own wording; 3 passes "3" as the amount.
    if (remaining == 1) return Localized("Arena_BattleOnceMore");
    return Localized("Arena_BattleSomeMore", {{"amount", std::to_string(remaining)}});
}

void OpenShop(ShopSections section, std::string openedFromGUI, std::function<void()> tutorialCallback) {
    TileShopScreenParameters shop;
    shop.JumpToSection = section;
    shop.OpenedFromGUI = std::move(openedFromGUI);
    shop.ArenaTutorialCallback = std::move(tutorialCallback);
    UI().ActivateGUI("TileShopScreen", true, shop);
}

}  // namespace Halvery::Vantrel::ArenaDisplay

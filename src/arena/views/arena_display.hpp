#pragma once

#include <string>

#include "engine/core/date_time.hpp"
#include "engine/render/sprite.hpp"
#include "framework/namespaces.hpp"
#include "shop/data/section_config.hpp"

/// Texts, pictures and ways out that several of the arena's screens share.
namespace Halvery::Vantrel::ArenaDisplay {

/// Empty for an empty name.
Sprite Insignia(const std::string& spriteName);
Sprite LeagueInsignia(int league);
/// The time left, or a note that the results are being worked out.
std::string TimeUntil(DateTime end);
/// Asks for the battles that the player still needs to be ranked.
std::string BattleMoreText();
void OpenShop(ShopSections section, std::string openedFromGUI, std::function<void()> tutorialCallback = {});

}  // namespace Halvery::Vantrel::ArenaDisplay

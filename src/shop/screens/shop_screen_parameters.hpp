/*
 * Carries the opening choices and tutorial callbacks of the shop screens, which fall back on
 * defaults when no parameters arrive.
 */
#pragma once

#include <string>

#include "framework/screens/screen_parameters.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {

// The order indexes ShopScreen's pages, and the formatted names form its binding keys.
NAMED_ENUM(ShopTabTypes, Packs, Gems, Armory);

struct ShopScreenParameters : ScreenParameters {
    ShopTabTypes Tab = ShopTabTypes::Packs;
    std::string OpenedFromGUI;
    Action ArenaTutorialCallback;
};

struct ShopGenericScreenParameters : ScreenParameters {
    /// `PVP` is the armory and `Heroic` the vault.
    ShopManager::ShopType Type = ShopManager::ShopType::Normal;
    Action PVPTutorialCallback;
};

struct ArenaArmoryScreenParameters : ScreenParameters {
    Action TutorialCallback;
};

}  // namespace Halvery::Vantrel

/*
 * Names the kinds of view that can be pooled, as values to look pools up by and as text to match
 * against markup.
 */
#pragma once

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

// The spelling of a name matters: PoolManager parses it from an entry's type attribute and uses it
// to find a template, so a rename must be matched there and in ClearPools exceptions.
NAMED_ENUM(PoolType, Unset, ComboRecipeView, EventTierRewardElement, EventTreasureRewardElement, ChestViewElement,
           ShopItemView, ShopSaleItemView, ToolTipView, CardIconView, CardIconViewLocks, CardUIView,
           CardIconSimpleLockView, IconOrbContainer, CardPoolAmountBar, CardFragmentBar, CardHighlightContainer,
           ShopItemViewWithRequirement, CardBossRewardView, BattleStatusEffectIcon, CardCapturedOverlay,
           PowerDescriptionView, RecipeMainEntryView, RecipePowerEntryView, MiniCardEntryView, PowerToggleView,
           CardTypeToggleView, LevelToggleView, RarityToggleView, ShopItemPopupView, GenericMerchandisingCardEntry,
           CarouselItemView, ShopItemPopupViewWithRequirement, AchievementSlot, InboxMessageRewardItemView,
           TileShopItemView_Double, TileShopItemView_Single, TileShopItemView_Half, CardRevealView, ComboOrbDoober,
           StatusEffectDoober);

}  // namespace Ostrell::Tamber

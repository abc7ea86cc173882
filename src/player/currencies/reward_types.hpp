/*
 * Names the kinds of reward, from currencies and cards to boosts and research slots.
 */
#pragma once

#include "engine/core/named_enum.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(RewardTypes, Gems, Dust, Coins, Stars, Fragments, Card, UpgradeBoost, HeroicCurrency, Energy, PortalKey,
           ResearchSlot, Orbs, Skulls, RandomFragments);

}  // namespace Halvery::Vantrel

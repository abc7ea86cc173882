/*
 * Adds loaders and portrait setters that know the game's own types to the framework's asset
 * helpers. The game types are mostly forward-declared, so including this header does not pull in
 * their definitions.
 */
#pragma once

#include <string>

#include "cards/model/card_fwd.hpp"
#include "framework/assets/asset_utility.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::ThaumerCore::Battle {
struct CombatantData;
}

namespace Halvery::Vantrel {

class BaseOpponent;
struct AchievementInfo;
struct SpriteData;

namespace AssetUtility {

Sprite LoadSpriteFromAtlas(const SpriteData& spriteData, std::string_view fallbackPath = {});
/// Both throw `std::invalid_argument` for `ThaumerType::None`.
Sprite LoadIconSpriteForThaumerType(ThaumerType thaumerType);
Sprite LoadGlowIconSpriteForAlchemyType(ThaumerType thaumerType);
Sprite LoadFusionIconSpriteForFusionType(const std::string& fusionType);
Sprite LoadActionCategoryIcon(ActionCategory actionCategory);
// The result is a `#RRGGBB` string.
std::string GetPowerColorHex(ThaumerType thaumerType);

// In all four overloads `ignoreOffsetAndScale` is for places that want the plain, unshifted image.
void SetPortraitImage(const Ref<Image>& image, const CombatantData& combatantData, bool ignoreOffsetAndScale = false);
// `applyFlip` exists only here and is off by default; the other overloads work out the flip from
// their data.
void SetPortraitImage(const Ref<Image>& image, const BaseOpponent& opponent, bool ignoreOffsetAndScale = false,
                      bool applyFlip = false);
void SetPortraitImage(const Ref<Image>& image, const Player& player, bool ignoreOffsetAndScale = false);
void SetPortraitImage(const Ref<Image>& image, const AchievementInfo& achievement, bool ignoreOffsetAndScale = false);

}  // namespace AssetUtility
}  // namespace Halvery::Vantrel

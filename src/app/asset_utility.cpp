/*
 * Turns game types into resource paths for icons, and draws portraits from four kinds of source.
 * The portrait overloads differ in where they find the sprite name, offset, scale and facing; all
 * of them end in `SetPortrait`, which passes the values to the framework's image setter.
 */
#include "app/asset_utility.hpp"

#include <stdexcept>

#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/base_opponent.hpp"
#include "battle/rules/combatant_data.hpp"
#include "cards/model/card_thumbnail_info.hpp"
#include "home/achievements/achievement.hpp"
#include "home/data/achievement_info.hpp"
#include "player/model/player.hpp"
#include "shop/data/sprite_data.hpp"

namespace Halvery::Vantrel::AssetUtility {
namespace {

// The art files use words other than the enumerators, so the type cannot be formatted straight
// into a path. The icon and glow loaders share this table, and a new type needs a case here before
// either can load it.
std::string_view ArtNameOf(ThaumerType thaumerType) {
    switch (thaumerType) {
        case ThaumerType::Healing: return "Heal";
        case ThaumerType::Attack: return "Damage";
        case ThaumerType::Item: return "Enchant";
        default: throw std::invalid_argument(fmt::format("There is no icon for the player type {}", thaumerType));
    }
}

// Ignoring offset and scale means a zero offset and a scale of 1; the flip still applies.
void SetPortrait(const Ref<Image>& image, std::string_view spriteName, Vec2 offset, float scale, bool flip,
                 bool ignoreOffsetAndScale) {
    SetPortraitImage(image, spriteName, ignoreOffsetAndScale ? Vec2(0) : offset, ignoreOffsetAndScale ? 1 : scale,
                     flip);
}

}  // namespace

Sprite LoadSpriteFromAtlas(const SpriteData& spriteData, std::string_view fallbackPath) {
    return LoadSpriteFromAtlas(spriteData.AtlasName, spriteData.SpriteName, fallbackPath);
}

Sprite LoadIconSpriteForThaumerType(ThaumerType thaumerType) {
    // Attack, for example, gives `Sprites/ThaumerType/ThaumerTypeDamageIcon`.
    return LoadSpriteFromResources(fmt::format("Sprites/ThaumerType/ThaumerType{}Icon", ArtNameOf(thaumerType)));
}

Sprite LoadGlowIconSpriteForAlchemyType(ThaumerType thaumerType) {
    return LoadSpriteFromResources(fmt::format("Sprites/ThaumerAbility/{}Glow", ArtNameOf(thaumerType)));
}

Sprite LoadFusionIconSpriteForFusionType(const std::string& fusionType) {
    return LoadFusionIconSpriteByFusionName(Constants::GetIconForFusionAbility(fusionType));
}

Sprite LoadActionCategoryIcon(ActionCategory actionCategory) {
    // The formatted text of the category is the resource name, so renaming one means renaming the
    // other.
    return LoadSpriteFromResources(fmt::format("Card/Icons/ActionCategories/{}", actionCategory));
}

std::string GetPowerColorHex(ThaumerType thaumerType) {
    if (thaumerType == ThaumerType::Healing) return "#2E81D6";
    // Unlike the icon loaders, this does not throw: whatever is neither Healing nor Attack gets
    // the last colour, `ThaumerType::None` included.
    return thaumerType == ThaumerType::Attack ? "#CA38c2" : "#FFF200";
}

void SetPortraitImage(const Ref<Image>& image, const CombatantData& combatantData, bool ignoreOffsetAndScale) {
    // Flips when facing and side disagree, so that both sides look towards the middle: left-facing
    // art is mirrored on the left and left alone on the right, and right-facing art the other way
    // round.
    SetPortrait(image, combatantData.Avatar, combatantData.PortraitOffset, combatantData.PortraitScale,
                combatantData.IsLeftFacingPortrait != combatantData.OnRightSide, ignoreOffsetAndScale);
}

void SetPortraitImage(const Ref<Image>& image, const BaseOpponent& opponent, bool ignoreOffsetAndScale,
                      bool applyFlip) {
    const PortraitData portrait = opponent.GetPortraitData();
    // With `applyFlip`, right-facing art is mirrored and so all opponents look left; without it,
    // the art stays as drawn.
    SetPortrait(image, opponent.Portrait, portrait.Offset, portrait.Scale, applyFlip && !portrait.IsLeftFacing,
                ignoreOffsetAndScale);
}

void SetPortraitImage(const Ref<Image>& image, const Player& player, bool ignoreOffsetAndScale) {
    // The player stores only which portrait is selected; the image and its placing come from the
    // achievement built from that. Left-facing art is flipped, so the portrait looks right.
    const Achievement portrait(player.SelectedPortrait);
    SetPortrait(image, portrait.Image(), portrait.ImageOffset(), portrait.ImageScale(), portrait.IsLeftFacing(),
                ignoreOffsetAndScale);
}

void SetPortraitImage(const Ref<Image>& image, const AchievementInfo& achievement, bool ignoreOffsetAndScale) {
    // The image name serves twice, as the key to the thumbnail data that holds the placing and as
    // the sprite to show.
    const CardThumbnailInfo thumbnail =
        GameDataManager::Instance().GetCardThumbnailInfo(achievement.Image, CardThumbnailType::Portrait);
    SetPortrait(image, achievement.Image, thumbnail.Offset, thumbnail.Scale, thumbnail.IsLeftFacing,
                ignoreOffsetAndScale);
}

}  // namespace Halvery::Vantrel::AssetUtility

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "framework/namespaces.hpp"

/// Paths are names in the art library and never reach the file system. A missing sprite is logged and comes back
/// empty. The loaders that know the game's records are in app/asset_utility.hpp.
namespace Halvery::Vantrel::AssetUtility {

Sprite LoadSpriteFromResources(std::string_view resourcePath, std::string_view fallbackPath = {});
Sprite LoadSpriteFromAtlas(std::string_view atlasName, std::string_view spriteName, std::string_view fallbackPath = {});
Sprite LoadSpriteFromBattlegroundEffectsIcons(std::string_view resourcePath, std::string_view fallbackPath = {});
Sprite LoadCardArtSprite(std::string_view cardArtName);
Sprite LoadFinalFormIconSprite();
Sprite LoadComboIconSprite();
Sprite LoadFusionIconSpriteByFusionName(std::string_view name);
Sprite LoadCardBackgroundByRaritySprite(std::string_view rarity);

/// A `Sprite` or a `Font`, silently none when missing, and so for an absolute path or one with a ".." part. The path
/// is cut at its first dot.
template <class T>
std::optional<T> GetAsset(const std::string& path);

/// The offset is added to where the image is, so a caller that repeats this puts the image back first.
void SetPortraitImage(const Ref<Image>& image, std::string_view spriteName, Vec2 imageOffset, float imageScale,
                      bool flip);

}  // namespace Halvery::Vantrel::AssetUtility

/*
 * Looks up sprites and fonts by library path. The named sprite loaders build a path and pass it to
 * `LoadSpriteFromResources`, which logs a miss and may try a fallback, while `GetAsset` reports a
 * miss only through its empty result and keeps what it finds in a global cache.
 */
#include "framework/assets/asset_utility.hpp"

#include <any>
#include <map>

#include "engine/core/files.hpp"
#include "engine/core/global.hpp"
#include "engine/core/log.hpp"
#include "engine/text/font.hpp"

namespace Halvery::Vantrel::AssetUtility {
namespace {

struct AssetCache {
    std::map<std::string, std::any> CachedIPAssets;
};

Sprite FallBack(const std::string& problem, std::string_view fallbackPath) {
    if (fallbackPath.empty()) {
        Log::Error("{}", problem);
        return {};
    }
    // Called without a fallback of its own, so the search ends after one more try. If that misses
    // too, the result is empty and an error is logged before the warning.
    Sprite fallback = LoadSpriteFromResources(fallbackPath);
    Log::Warning("{}, loading fallback: {}", problem, fallbackPath);
    return fallback;
}

template <class T>
std::optional<T> FindAsset(std::string_view name) {
    if constexpr (std::is_same_v<T, Font>) {
        // "Fonts/Title" becomes "Title". With no slash, `rfind` gives `npos`, which plus 1 wraps
        // to 0 and keeps the whole name.
        return FindFont(name.substr(name.rfind('/') + 1));
    } else {
        const Sprite sprite = Sprite::Find(name);
        return sprite ? std::optional(sprite) : std::nullopt;
    }
}

}  // namespace

Sprite LoadSpriteFromResources(std::string_view resourcePath, std::string_view fallbackPath) {
    if (Sprite sprite = Sprite::Find(resourcePath)) return sprite;
    return FallBack(fmt::format("Sprite not found in Resources, path: {}", resourcePath), fallbackPath);
}

Sprite LoadSpriteFromAtlas(std::string_view atlasName, std::string_view spriteName, std::string_view fallbackPath) {
    if (Sprite sprite = Sprite::Find(fmt::format("Sprites/Atlases/{}/{}", atlasName, spriteName))) return sprite;
    return FallBack(fmt::format("Sprite not found in Resources Atlas: {}, Sprite: {}", atlasName, spriteName),
                    fallbackPath);
}

Sprite LoadSpriteFromBattlegroundEffectsIcons(std::string_view resourcePath, std::string_view fallbackPath) {
    return LoadSpriteFromResources(fmt::format("Sprites/BattlegroundEffectsIcon/{}", resourcePath), fallbackPath);
}

Sprite LoadCardArtSprite(std::string_view cardArtName) {
    return LoadSpriteFromResources(fmt::format("CardsArt/CardImage{}", cardArtName));
}

Sprite LoadFinalFormIconSprite() {
    return LoadSpriteFromResources("Card/Icons/FinalFormIcon");
}

Sprite LoadComboIconSprite() {
    return LoadFusionIconSpriteByFusionName("Orb");
}

Sprite LoadFusionIconSpriteByFusionName(std::string_view name) {
    return LoadSpriteFromResources(fmt::format("Card/Icons/FusionAbilities/{}", name));
}

Sprite LoadCardBackgroundByRaritySprite(std::string_view rarity) {
    return LoadSpriteFromResources(fmt::format("Card/Backgrounds/CardBackground{}", rarity));
}

template <class T>
std::optional<T> GetAsset(const std::string& path) {
    // Fonts are found by their file name alone, so a path that leaves the library must not reach one.
    if (!Files::SafeJoin({}, path)) return std::nullopt;
    auto& cache = Global<AssetCache>().CachedIPAssets;
    // The cache is keyed by the full path, extension included, and `any_cast` throws if the entry
    // holds another type, so a path has to be asked for as one type only.
    if (const auto cached = cache.find(path); cached != cache.end()) return std::any_cast<T>(cached->second);
    // "Art/card.v2.png" is looked up as "Art/card"; a path without a dot is used whole.
    auto asset = FindAsset<T>(std::string_view(path).substr(0, path.find('.')));
    // Misses are not cached, so a later call searches again.
    if (asset) cache.emplace(path, *asset);
    return asset;
}

// The template's body is visible only in this source, so these instantiations are what other
// sources can link against.
template std::optional<Sprite> GetAsset(const std::string&);
template std::optional<Font> GetAsset(const std::string&);

void SetPortraitImage(const Ref<Image>& image, std::string_view spriteName, Vec2 imageOffset, float imageScale,
                      bool flip) {
    if (!image) {
        Log::Warning("Image is null, cannot set portrait");
        return;
    }
    image->SetSprite(LoadCardArtSprite(spriteName));
    image->SetFit(ImageFit::Contain);
    Node& node = image->GetNode();
    node.SetLocalPosition(node.LocalPosition() + Vec3(imageOffset, 0));
    // The scale is replaced, not multiplied. A flip mirrors x alone: 1.5 gives (-1.5, 1.5, 1).
    node.SetLocalScale(flip ? Vec3(-imageScale, imageScale, 1) : Vec3(imageScale));
}

}  // namespace Halvery::Vantrel::AssetUtility

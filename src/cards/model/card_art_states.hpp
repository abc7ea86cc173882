#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cards/model/card_fwd.hpp"
#include "cards/model/card_presets.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

struct SerializedColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const SerializedColor&) const = default;

    void Fields(auto& field) {
        field("r", r);
        field("g", g);
        field("b", b);
        field("a", a);
    }
};

/// The framing of a card's art at one level. The mask values are added to those of the named preset.
struct CharacterArtState {
    int Level = 0;
    std::string MaskPresetName;
    MaskPreset::SerializedVector3 ArtLocalPosition;
    MaskPreset::SerializedVector3 ArtLocalScale;
    MaskPreset::SerializedVector3 ArtLocalScaleMin;
    MaskPreset::SerializedVector3 MaskLocalPosition;
    float MaskRectWidth = 0;
    float MaskRectHeight = 0;
    std::string BackgroundOverride;
    SerializedColor BackgroundTintColor;

    static const CharacterArtState& Default();
    /// From the built-in tables, which end at level 20 for heroes and 10 for the others.
    static std::optional<CharacterArtState> TryGetDefaultStateForLevel(bool isHeroCard, int level, std::string_view ip);
    /// The background of a hero at its highest level; empty for a franchise that has none.
    static std::string GetChampionMaxLevelBackgroundOverride(std::string_view ip);

    void Fields(auto& field) {
        field("Level", Level);
        field("MaskPresetName", MaskPresetName);
        field("ArtLocalPosition", ArtLocalPosition);
        field("ArtLocalScale", ArtLocalScale);
        field("ArtLocalScaleMin", ArtLocalScaleMin);
        field("MaskLocalPosition", MaskLocalPosition);
        field("MaskRectWidth", MaskRectWidth);
        field("MaskRectHeight", MaskRectHeight);
        field("BackgroundOverride", BackgroundOverride);
        field("BackgroundTintColor", BackgroundTintColor);
    }
};

/// The framing of a card's art at its first and last level; the levels between are interpolated.
struct AlchemyCardScalableArtState {
    int MaskStartLevel = 0;
    std::string MaskPresetName;
    MaskPreset::SerializedVector3 MaskStartPosition;
    MaskPreset::SerializedVector3 MaskEndPosition;
    float MaskStartRectWidth = 0;
    float MaskEndRectWidth = 0;
    float MaskStartRectHeight = 0;
    float MaskEndRectHeight = 0;
    MaskPreset::SerializedVector3 ArtStartPosition;
    MaskPreset::SerializedVector3 ArtStartScale;
    MaskPreset::SerializedVector3 ArtEndPosition;
    MaskPreset::SerializedVector3 ArtEndScale;
    int BackgroundOverrideStartLevel = 0;
    std::string BackgroundOverride;
    SerializedColor BackgroundTintColor;

    /// For cards without a record of their own.
    static const AlchemyCardScalableArtState& Default();
    static AlchemyCardScalableArtState TryGetDefaultStateForLevel(AlchemyCardType cardType, int level,
                                                                  std::string_view ip);

    void Fields(auto& field) {
        field("MaskStartLevel", MaskStartLevel);
        field("MaskPresetName", MaskPresetName);
        field("MaskStartPosition", MaskStartPosition);
        field("MaskEndPosition", MaskEndPosition);
        field("MaskStartRectWidth", MaskStartRectWidth);
        field("MaskEndRectWidth", MaskEndRectWidth);
        field("MaskStartRectHeight", MaskStartRectHeight);
        field("MaskEndRectHeight", MaskEndRectHeight);
        field("ArtStartPosition", ArtStartPosition);
        field("ArtStartScale", ArtStartScale);
        field("ArtEndPosition", ArtEndPosition);
        field("ArtEndScale", ArtEndScale);
        field("BackgroundOverrideStartLevel", BackgroundOverrideStartLevel);
        field("BackgroundOverride", BackgroundOverride);
        field("BackgroundTintColor", BackgroundTintColor);
    }
};

}  // namespace Halvery::Vantrel

#include "cards/model/card_art_states.hpp"

namespace Halvery::Vantrel {

const CharacterArtState& CharacterArtState::Default() {
    static const CharacterArtState state{.Level = 1,
                                         .MaskPresetName = "DefaultMask",
                                         .ArtLocalPosition = {0, 20, 0},
                                         .ArtLocalScale = {0.8f, 0.8f, 1},
                                         .ArtLocalScaleMin = {0.8f, 0.8f, 1},
                                         .BackgroundTintColor = {221, 134, 255, 255}};
    return state;
}

std::string CharacterArtState::GetChampionMaxLevelBackgroundOverride(std::string_view ip) {
    if (ip == "wenk") return "Card/Backgrounds/Level10_BG_WENK.png";
    if (ip == "orvy") return "Card/Backgrounds/Level10_BG_VY.png";
    if (ip == "quib") return "Card/Backgrounds/Level10_BG_QUIB.png";
    return {};
}

const AlchemyCardScalableArtState& AlchemyCardScalableArtState::Default() {
    static const AlchemyCardScalableArtState state{.MaskStartLevel = 1,
                                                   .MaskPresetName = "DefaultMask",
                                                   .MaskStartPosition = {-1, -15, 0},
                                                   .MaskStartRectWidth = -20,
                                                   .MaskStartRectHeight = -2,
                                                   .ArtStartPosition = {0, 20, 0},
                                                   .ArtStartScale = {0.8f, 0.8f, 1},
                                                   .ArtEndPosition = {0, 20, 0},
                                                   .ArtEndScale = {0.8f, 0.8f, 1},
                                                   .BackgroundOverrideStartLevel = 1,
                                                   .BackgroundTintColor = {255, 255, 255, 255}};
    return state;
}

}  // namespace Halvery::Vantrel

/*
 * Supplies the built-in framing of card art, both for one given level and as a start and end pair
 * for a whole range of levels. Both forms take their scales from the same two tables, one for
 * heroes and one for the other cards, so a change there shows in both. The maximum level comes
 * from the game settings and decides when a hero gets its franchise's special background.
 */
#include "cards/model/card_art_states.hpp"

#include <array>

#include "app/data/game_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// The last scale of each holds for the levels after it.
constexpr std::array HeroArtScales{0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.0f, 1.1f, 1.15f, 1.2f};
constexpr std::array NonHeroArtScales{0.9f, 1.0f, 1.1f, 1.2f, 1.25f};

MaskPreset::SerializedVector3 Uniform(float scale) {
    return {scale, scale, scale};
}

// Level 1 is index 0. Hero level 12 is past the nine entries, so min(12, 9) - 1 = 8 picks 1.2. The
// level must be at least 1, since 0 would wrap round to an index far outside the array.
float ScaleAt(const auto& scales, int level) {
    return scales[std::min<std::size_t>(level, scales.size()) - 1];
}

}  // namespace

std::optional<CharacterArtState> CharacterArtState::TryGetDefaultStateForLevel(bool isHeroCard, int level,
                                                                               std::string_view ip) {
    // Also keeps levels below 1 away from ScaleAt.
    if (level < 1 || level > (isHeroCard ? 20 : 10)) return std::nullopt;
    const float scale = isHeroCard ? ScaleAt(HeroArtScales, level) : ScaleAt(NonHeroArtScales, level);
    const bool overhangsFrame = level >= (isHeroCard ? 7 : 4);
    // Members not named here stay zero or empty, so they add nothing to the mask preset. The
    // minimum scale equals the scale except for heroes from level 10, where it is 1.1 against 1.2.
    CharacterArtState state{.Level = level,
                            .MaskPresetName = overhangsFrame ? "LeftTopRight" : "DefaultMask",
                            .ArtLocalPosition = {0, -7, 0},
                            .ArtLocalScale = Uniform(scale),
                            .ArtLocalScaleMin = Uniform(isHeroCard && level >= 10 ? 1.1f : scale),
                            .BackgroundTintColor = {255, 255, 255, 255}};
    // Only heroes below level 7 get this mask offset; it matches the mask start values of the
    // scalable default.
    if (isHeroCard && !overhangsFrame) {
        state.MaskLocalPosition = {-1, -15, 0};
        state.MaskRectWidth = -20;
        state.MaskRectHeight = -2;
    }
    if (isHeroCard && level == GameSettings().CardLevelSettings.GetCardMaxLevel(AlchemyCardType::Hero))
        state.BackgroundOverride = GetChampionMaxLevelBackgroundOverride(ip);
    return state;
}

// Unlike the version for a single level this one always returns a state. The level is not checked,
// and serves only to decide on the background.
AlchemyCardScalableArtState AlchemyCardScalableArtState::TryGetDefaultStateForLevel(AlchemyCardType cardType, int level,
                                                                                    std::string_view ip) {
    const bool isHero = cardType == AlchemyCardType::Hero;
    const int maxLevel = GameSettings().CardLevelSettings.GetCardMaxLevel(cardType);
    AlchemyCardScalableArtState state = Default();
    // Lies seven tenths of the way up, rounded down: a maximum of 10 gives 63 / 10 + 1 = 7, one of
    // 5 gives 28 / 10 + 1 = 3. Multiplying first matters, as 7 / 10 alone would be 0 in integers.
    state.MaskStartLevel = (maxLevel - 1) * 7 / 10 + 1;
    state.MaskPresetName = "LeftTopRight";
    // Equal ends keep the art in place while its scale grows.
    state.ArtStartPosition = state.ArtEndPosition = {0, -7, 0};
    state.ArtStartScale = Uniform(isHero ? HeroArtScales.front() : NonHeroArtScales.front());
    state.ArtEndScale = Uniform(isHero ? HeroArtScales.back() : NonHeroArtScales.back());
    if (isHero && level == maxLevel)
        state.BackgroundOverride = CharacterArtState::GetChampionMaxLevelBackgroundOverride(ip);
    return state;
}

// Built on the first call and then shared by all callers, who copy it if they want to change
// something.
const CharacterArtState& CharacterArtState::Default() {
    static const CharacterArtState state{.Level = 1,
                                         .MaskPresetName = "DefaultMask",
                                         .ArtLocalPosition = {0, 20, 0},
                                         .ArtLocalScale = {0.8f, 0.8f, 1},
                                         .ArtLocalScaleMin = {0.8f, 0.8f, 1},
                                         .BackgroundTintColor = {221, 134, 255, 255}};
    return state;
}

// Matches exact lower case only, so "WENK" gives an empty string.
std::string CharacterArtState::GetChampionMaxLevelBackgroundOverride(std::string_view ip) {
    if (ip == "wenk") return "Card/Backgrounds/Level10_BG_WENK.png";
    if (ip == "orvy") return "Card/Backgrounds/Level10_BG_VY.png";
    if (ip == "quib") return "Card/Backgrounds/Level10_BG_QUIB.png";
    return {};
}

// The mask's end values are not named and so stay zero, which means the offset of the start is
// gone at the end.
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

#include "app/data/game_data_manager.hpp"
#include "battle/rules/power_info.hpp"
#include "cards/lists/list_settings.hpp"
#include "cards/model/card_art_states.hpp"
#include "cards/model/card_info.hpp"
#include "cards/model/card_presets.hpp"
#include "cards/model/card_thumbnail_info.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "framework/utility/string_util.hpp"

namespace Halvery::Vantrel {

namespace {

float Mix(float from, float to, float progress) {
    return from + progress * (to - from);
}

MaskPreset::SerializedVector3 Mix(glm::vec3 from, glm::vec3 to, float progress) {
    return MaskPreset::SerializedVector3::From(from + progress * (to - from));
}

float ArtProgress(int level, int maxLevel) {
    if (level < 2) return 0;
    return level < maxLevel ? static_cast<float>(level) / static_cast<float>(maxLevel) : 1;
}

/// The level on the scale that the art is drawn for: 10 steps for a hero, 5 for any other card.
int ArtStage(AlchemyCardType cardType, int level, int maxLevel) {
    const float steps = cardType == AlchemyCardType::Hero ? 10 : 5;
    const float stage = std::floor(steps / static_cast<float>(maxLevel) * static_cast<float>(level));
    return std::clamp(static_cast<int>(stage), 1, maxLevel);
}

/// Until its own mask takes over, a card's art sits in the default mask, which grows toward the card's own.
void FrameMask(CharacterArtState& state, const AlchemyCardScalableArtState& scalable, int stage,
               const OrderedMap<std::string, MaskPreset>& presets) {
    if (stage >= scalable.MaskStartLevel) {
        state.MaskPresetName = scalable.MaskPresetName;
        state.MaskLocalPosition = scalable.MaskEndPosition;
        state.MaskRectWidth = scalable.MaskEndRectWidth;
        state.MaskRectHeight = scalable.MaskEndRectHeight;
        return;
    }
    state.MaskPresetName = AlchemyCardScalableArtState::Default().MaskPresetName;
    const MaskPreset base = presets.ValueOr(state.MaskPresetName, MaskPreset::DefaultPreset());
    const MaskPreset own = presets.ValueOr(scalable.MaskPresetName, MaskPreset::DefaultPreset());
    const float progress =
        std::clamp(static_cast<float>(state.Level) / static_cast<float>(scalable.MaskStartLevel), 0.f, 1.f);
    const auto position =
        Mix(base.LocalPosition + scalable.MaskStartPosition, own.LocalPosition + scalable.MaskEndPosition, progress);
    state.MaskLocalPosition = position - base.LocalPosition;
    state.MaskRectWidth =
        Mix(base.RectWidth + scalable.MaskStartRectWidth, own.RectWidth + scalable.MaskEndRectWidth, progress) -
        base.RectWidth;
    state.MaskRectHeight =
        Mix(base.RectHeight + scalable.MaskStartRectHeight, own.RectHeight + scalable.MaskEndRectHeight, progress) -
        base.RectHeight;
}

void ChooseBackground(CharacterArtState& state, const AlchemyCardScalableArtState& scalable, int stage,
                      const AlchemyCardInfo& card, const CardLevelSettings& levels) {
    constexpr SerializedColor White{255, 255, 255, 255};
    state.BackgroundTintColor = AlchemyCardScalableArtState::Default().BackgroundTintColor;
    if (card.CardType == AlchemyCardType::Hero && state.Level == levels.GetCardMaxLevel(card.CardType)) {
        state.BackgroundOverride = CharacterArtState::GetChampionMaxLevelBackgroundOverride(card.IP);
    } else if (scalable.BackgroundOverrideStartLevel == 1) {
        const bool isUnique = state.Level >= levels.GetCardUniqueBackgroundMinLevel(card.CardType);
        state.BackgroundTintColor = isUnique ? White : scalable.BackgroundTintColor;
    } else if (stage < scalable.BackgroundOverrideStartLevel) {
        state.BackgroundTintColor = scalable.BackgroundTintColor;
    } else {
        state.BackgroundOverride = scalable.BackgroundOverride;
    }
}

}  // namespace

std::optional<CharacterArtState> GameDataManager::TryGetAlchemyCardState(AlchemyCardType cardType,
                                                                         const std::string& cardName, int level) {
    if (Settings().CardLevelSettings.GetCardUseScalableArtState(cardType))
        return GetScalableAlchemyCardState(cardName, level);
    const auto* states = Record<Table<OrderedMap<int, CharacterArtState>>>("AlchemyCardStates").Find(cardName);
    if (!states) return std::nullopt;
    do {
        if (const auto* found = states->Find(level)) return *found;
    } while (--level >= 1);
    return std::nullopt;
}

std::optional<CharacterArtState> GameDataManager::GetScalableAlchemyCardState(const std::string& cardName, int level) {
    const AlchemyCardInfo* card = AlchemyCardData().Find(cardName);
    if (!card) {
        Log::Error("Unknown card state {}", cardName);
        return std::nullopt;
    }
    const auto& levels = Settings().CardLevelSettings;
    const int maxLevel = std::max(1, levels.GetCardMaxLevel(card->CardType));
    const auto scalable = Record<Table<AlchemyCardScalableArtState>>("ScalableCardStates")
                              .ValueOr(cardName, AlchemyCardScalableArtState::Default());

    CharacterArtState art{.Level = level};
    const float progress = ArtProgress(level, maxLevel);
    art.ArtLocalPosition = Mix(scalable.ArtStartPosition, scalable.ArtEndPosition, progress);
    art.ArtLocalScale = art.ArtLocalScaleMin = Mix(scalable.ArtStartScale, scalable.ArtEndScale, progress);
    const int stage = ArtStage(card->CardType, level, maxLevel);
    FrameMask(art, scalable, stage, AlchemyCardGlobalPresets().MaskPresets);
    ChooseBackground(art, scalable, stage, *card, levels);
    return art;
}

CardThumbnailInfo GameDataManager::GetCardThumbnailInfo(const std::string& cardName,
                                                        CardThumbnailType cardThumbnailType) {
    if (auto info = TryGetCardThumbnailInfo(cardName, cardThumbnailType)) return *info;
    return TryGetCardThumbnailInfo(cardName, CardThumbnailType::Default).value_or(CardThumbnailInfo{cardName});
}

std::optional<CardThumbnailInfo> GameDataManager::TryGetCardThumbnailInfo(const std::string& cardName,
                                                                          CardThumbnailType cardThumbnailType) {
    const auto* thumbnails = CardsThumbnailData().Find(cardName);
    const auto* info = thumbnails ? thumbnails->Find(cardThumbnailType) : nullptr;
    return info ? std::optional(*info) : std::nullopt;
}

std::optional<std::string> GameDataManager::TryGetComboCardRarityName(const std::string& cardName,
                                                                      const std::string& ipName,
                                                                      const std::string& rarityName) {
    return FindReplacementName(cardName, ipName, "RarityNames", rarityName);
}

std::optional<std::string> GameDataManager::TryGetComboCardActionName(const std::string& cardName,
                                                                      const std::string& ipName,
                                                                      ActionCategory category) {
    return FindReplacementName(cardName, ipName, "ActionNames", ToString(category));
}

std::optional<std::string> GameDataManager::FindReplacementName(const std::string& cardName, const std::string& ipName,
                                                                const std::string& suffix, const std::string& key) {
    const auto& tables = Record<Table<Table<std::string>>>("CardReplacementNames");
    for (const std::string& owner : {cardName, ToUpper(ipName), std::string("Generic")}) {
        if (const auto* names = tables.Find(owner + suffix)) {
            const std::string* name = names->Find(key);
            return name ? std::optional(*name) : std::nullopt;
        }
    }
    return std::nullopt;
}

ScreensSortingData GameDataManager::GetScreenSortingData(SortAndFilterScreenTypes screenType) {
    const auto& entries = Record<std::vector<ScreensSortingData>>("ScreensSortingData");
    const auto found = std::ranges::find(entries, screenType, &ScreensSortingData::SortScreenType);
    if (found != entries.end()) return *found;
    Log::Warning("[GameDataManager] ScreenSortingData for {} was not found. Returning failsafe sorting instead.",
                 screenType);
    return ScreensSortingData::GetFailsafeSorting();
}

const ScreensFilterData* GameDataManager::GetFilterSettingsData(SortAndFilterScreenTypes screenType) {
    const auto& entries = Record<std::vector<ScreensFilterData>>("ScreensFilterData");
    for (const auto wanted : {screenType, SortAndFilterScreenTypes::Default}) {
        const auto found = std::ranges::find(entries, wanted, &ScreensFilterData::ScreenType);
        if (found != entries.end()) return &*found;
    }
    return nullptr;
}

std::vector<PowerInfo> GameDataManager::GetPowersListSortedByAlpha() {
    std::vector<PowerInfo> powers;
    for (const auto& [id, power] : FusionData()) powers.push_back(power);
    std::ranges::stable_sort(
        powers, [](const std::string& a, const std::string& b) { return StringUtil::Compare(a, b, false) < 0; },
        &PowerInfo::DisplayName);
    return powers;
}

}  // namespace Halvery::Vantrel

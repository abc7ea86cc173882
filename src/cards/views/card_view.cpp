/*
 * Fills a card view from a model and keeps it in step with side, decoration and highlight. The
 * Populate overloads lead to the one taking a ThaumerType, which stores the model and either calls
 * InternalPopulate or, while the node is inactive, leaves that to OnEnable. InternalPopulate
 * writes the texts, loads the art sprite, refreshes the decoration and then frames the art through
 * ApplyCardState. RefreshDecoration and OnSetSide share currentSide, cardBackImage and
 * cardArtSprite, so the order of their steps matters. Decorations and the highlight are borrowed
 * from pools and go back on both OnReturn and OnDestroy.
 */
#include "cards/views/card_view.hpp"

#include "app/asset_utility.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/text.hpp"
#include "engine/scene/template_library.hpp"
#include "framework/pools/pool_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Views {
namespace {

constexpr Color OnyxNameColor{0.8f, 1, 1, 1};

// Turns every second space into a line break and leaves the others, so "Red Dragon of Fire"
// becomes "Red Dragon", then "of Fire" on the next line. A name of one or two words stays as it
// is.
std::string TwoWordsPerLine(std::string name) {
    bool endsLine = false;
    for (char& character : name) {
        if (character != ' ') continue;
        if (endsLine) character = '\n';
        endsLine = !endsLine;
    }
    return name;
}

// Looks the gradient up by rarity in the style library. A negative rarity index, a missing style
// or a value that does not parse gives nullopt; a rarity that is neither common nor rare takes the
// uncommon style.
std::optional<TextGradient> LevelGradient(const AlchemyCard& card) {
    if (card.RarityIndex() < 0) return std::nullopt;
    const std::string name = card.IsRarityCommon() ? "CardLevelCommonGradient"
                             : card.IsRarityRare() ? "CardLevelRareGradient"
                                                   : "CardLevelUnCommonGradient";
    const Markup* preset = Global<TemplateLibrary>().FindStyle("label", "Card/LevelGradients/" + name);
    const MarkupAttribute* colors = preset ? preset->Find("gradient") : nullptr;
    TextGradient gradient;
    if (!colors || !Engine::ParseAttribute(colors->Value, gradient)) return std::nullopt;
    return gradient;
}

/// Whose art states frame a card, and at which level.
struct ArtSource {
    std::string Name;
    int Level = 1;
    CardPtr OverrideCard;
};

// An explicit OverrideCardArtState wins over UseHeroCardArt. Without either, the card's own name
// and level are used and OverrideCard stays null, which tells ApplyIPSettings to take the look
// from the card itself.
ArtSource ArtSourceOf(AlchemyCard& card) {
    if (card.OverrideCardArtState.empty()) {
        const CardPtr hero = card.UseHeroCardArt ? card.GetHeroSource() : nullptr;
        return {hero ? hero->CardName() : card.CardName(), card.CardLevel, hero};
    }
    ArtSource source{card.OverrideCardArtState, card.CardLevel};
    // An override name with no card info still selects the art state by name, but then there is no
    // override card and the level is not doubled.
    if (const AlchemyCardInfo* info = FindCardInfo(source.Name)) {
        source.OverrideCard = std::make_shared<AlchemyCard>(source.Name, info);
        // A hero's art on a card that is not a champion is looked up at twice the card's level:
        // level 3 asks for the hero's state at level 6.
        if (info->CardType == AlchemyCardType::Hero && !card.IsChampionCard()) source.Level *= 2;
    }
    return source;
}

}  // namespace

REGISTER_COMPONENT(CardView);

void CardView::Bind(Binder& bind) {
    BaseCardView::Bind(bind);
    bind("face", frameView);
    bind("comboBanner", comboBanner);
    bind("artMask", artMask);
    bind("art", artImage);
    bind("art", artScaler);
    bind("powerIcon", fusionAbilityIcon);
    bind("cardBack", cardBackImage);
    bind("cardName", nameText);
    bind("attackText", attackText);
    bind("defenseText", defenseText);
    bind("levelText", levelText);
    bind("levelDisc", levelContainer);
    bind("attackContainer", attackContainer);
    bind("attackContainer", attackCanvas);
    bind("defenseContainer", defenseContainer);
    bind("defenseContainer", defenseCanvas);
    bind("decorations", decorationContainer);
    bind("underlay", underlayContainer);
    // Inactive children are included because ornaments may be hidden at this moment and must still
    // be reachable when a later card needs them.
    ipLevelObjects = GetNode().GetComponentsInChildren<IPLevelObject>(Inactive::Include);
    ipLevelMaterials = GetNode().GetComponentsInChildren<IPLevelMaterial>(Inactive::Include);
}

void CardView::Awake() {
    // A placeholder level for a view that has no card yet; with a model present the text is left
    // alone.
    if (!currentModel) SetLevelText(1);
}

void CardView::OnEnable() {
    BaseCardView::OnEnable();
    // The exchange clears the flag before populating, so hiding and showing the view again does
    // not repeat the work.
    if (std::exchange(populateOnEnable, false)) InternalPopulate(lastUsedSettings);
}

void CardView::OnDestroy() {
    ClearDecoration();
    Highlight(false);
    BaseCardView::OnDestroy();
}

void CardView::OnReturn(Ostrell::Tamber::PooledObject& returned) {
    // Borrowed objects go back to their own pools first, so they do not travel with this view to
    // its next user.
    ClearDecoration();
    Highlight(false);
    BaseCardView::OnReturn(returned);
}

void CardView::OnPopulate(const CardPtr& card, int listIndex) {
    Populate(card, CurrentPlayer(), BattlePlayType::None, listIndex);
}

void CardView::Populate(CardPtr card, BattlePlayType type, CardDecorationPtr decoration, const SettingsData* settings) {
    Populate(std::move(card), CurrentPlayer(), type, -1, std::move(decoration), settings);
}

void CardView::Populate(CardPtr card, const Player& player, BattlePlayType type, int listIndex,
                        CardDecorationPtr decoration, const SettingsData* settings) {
    // The index is stored here because the ThaumerType overload does not take one; calling that
    // overload directly keeps the index from before.
    index = listIndex;
    Populate(std::move(card), player.ThaumerType, type, std::move(decoration), settings);
}

void CardView::Populate(CardPtr card, ThaumerType thaumerType, BattlePlayType type, CardDecorationPtr decoration,
                        const SettingsData* settings) {
    currentModel = std::move(card);
    decorationData = std::move(decoration);
    currentThaumerType = thaumerType;
    playType = type;
    frameView->Init(currentModel);
    const bool isShown = GetNode().ActiveInHierarchy();
    // Assigned on every call, so populating with null also cancels a population that was still
    // waiting for OnEnable.
    populateOnEnable = currentModel && !isShown;
    if (currentModel && isShown) InternalPopulate(settings);
}

void CardView::InternalPopulate(const SettingsData* settings) {
    // Remembered after the fallback, so from here on lastUsedSettings is not null and a later
    // ApplyCardState uses the same settings.
    lastUsedSettings = settings ? settings : &GameSettings();
    const AlchemyCard& card = *currentModel;
    SetSide(Side::Front);
    comboBanner->Populate(card);

    attackContainer->SetActive(true);
    SetText(attackText, card.GetAttackModifiedByStatusEffects());
    attackText->SetColor(Color::White);
    defenseContainer->SetActive(true);
    SetText(defenseText, card.GetDefenseModifiedByStatusEffects());
    defenseText->SetColor(Color::White);

    ShowName();
    SetLevelText(card.CardLevel);
    SetActive(levelText, true);
    ShowPower();
    frameView->UpdateFrame();

    // Must be loaded before RefreshDecoration below, which puts this sprite on cardBackImage for
    // an upgrade card.
    cardArtSprite = AssetUtility::LoadCardArtSprite(card.CardImage);
    if (!cardArtSprite) Log::Warning("Card sprite {} could not be loaded", card.CardImage);
    if (!card.IsUpgrade()) artImage->SetSprite(cardArtSprite);

    Highlight(false);
    RefreshDecoration();
    ApplyCardState(lastUsedSettings);
    // An upgrade card has no stats or name to show: its art fills cardBackImage. OnSetSide is
    // called directly, so the front elements that were switched on above are hidden without a turn
    // through SetSide.
    if (card.IsUpgrade()) OnSetSide(Side::Back);
}

void CardView::ShowName() {
    const AlchemyCard& card = *currentModel;
    SetActive(nameText, true);
    nameText->SetText(card.FormattedDisplayName.empty() ? TwoWordsPerLine(card.DisplayName)
                                                        : card.FormattedDisplayName);
    nameText->SetColor(card.IsRarityOnyx() ? OnyxNameColor : Color::White);
}

void CardView::ShowPower() {
    const AlchemyCard& card = *currentModel;
    // The orb power never gets an icon, even when it can be activated.
    const bool isOrb = card.FusionAbility == BattlePowersHandler::OrbPowerName;
    const bool showsIcon = card.CanActivateFusionPower() && !isOrb;
    SetActive(fusionAbilityIcon, showsIcon);
    // Also for a final form that is not fused, which would otherwise wear the icon of the card shown before it.
    if (showsIcon) fusionAbilityIcon->SetSprite(AssetUtility::LoadFusionIconSpriteForFusionType(card.FusionAbility));
    if (isOrb || !card.IsFused()) levelText->SetGradient(LevelGradient(card));
}

void CardView::SetLevelText(int level) {
    levelText->SetText(fmt::format("{}{}", LEVEL_TEXT_PREFIX, level));
}

// Besides the base check, the view must have been populated for the current player's ThaumerType
// and show the card's present level. The level is read back from the label, so a model whose level
// changed after it was drawn no longer matches; with "Lv <size=40px>7" on the label, level 8
// returns false.
bool CardView::RepresentsModel(const CardPtr& card) const {
    if (!BaseCardView::RepresentsModel(card) || currentThaumerType != CurrentPlayer().ThaumerType) return false;
    // With the level text hidden there is nothing to compare, so the earlier checks decide.
    if (!levelText->IsActiveAndEnabled()) return true;
    std::string_view shownLevel = levelText->Text();
    if (shownLevel.starts_with(LEVEL_TEXT_PREFIX)) shownLevel.remove_prefix(LEVEL_TEXT_PREFIX.size());
    return ParseInt(shownLevel) == card->CardLevel;
}

bool CardView::CanActivateFusionPower() const {
    return currentModel && currentModel->CanActivateFusionPower();
}

bool CardView::ShowsUpgradeCard() const {
    return currentModel && currentModel->IsUpgrade();
}

CardView& CardView::Clone(Node* parent) const {
    // Cloned beside the original first and only then moved with Keep::World, so the copy keeps its
    // place on the screen whatever the new parent's transform is.
    Node& node = Engine::Clone(GetNode(), GetNode().Parent());
    node.SetParent(parent, Keep::World);
    CardView& copy = *node.GetComponent<CardView>();
    // These came along as plain copies, which no pool would take back.
    copy.decorationContainer->DestroyChildren();
    copy.underlayContainer->DestroyChildren();
    // Populating again rebuilds what the emptied containers held. This overload applies the
    // current player's ThaumerType, list index -1 and default settings.
    copy.Populate(currentModel, playType, decorationData);
    return copy;
}

// Safe to repeat: a second call with true takes no second object from the pool, and false without
// a highlight does nothing.
void CardView::Highlight(bool on) {
    if (on && !highlight)
        highlight =
            TakeFromPool<Ostrell::Tamber::PooledObject>(PoolType::CardHighlightContainer, underlayContainer.Get());
    if (!on && highlight) std::exchange(highlight, {})->Return();
}

// The object is recorded in decorations so that ClearDecoration can return it. RefreshDecoration
// starts by clearing, so anything loaded here is gone after the next refresh or change of side; do
// not keep the reference beyond that.
Ostrell::Tamber::PooledObject& CardView::LoadDecoration(PoolType poolType) {
    return *decorations.emplace_back(TakeFromPool<Ostrell::Tamber::PooledObject>(poolType, decorationContainer.Get()));
}

void CardView::ClearDecoration() {
    ReturnToPool(decorations);
}

void CardView::SetDecorationData(CardDecorationPtr decoration) {
    decorationData = std::move(decoration);
    RefreshDecoration();
}

// Always wins even without a model, and missing decoration data counts as Never. In the other
// modes a discovered card shows its front. An undiscovered one with a learned count of 2 shows its
// back under CardLearned, but its front in the remaining mode, which needs a count of 0 or less
// for the back.
bool CardView::MustShowBack() const {
    const CardBackMode mode = decorationData ? decorationData->BackMode : CardBackMode::Never;
    if (mode == CardBackMode::Always) return true;
    if (mode == CardBackMode::Never || !currentModel) return false;
    const Player& player = CurrentPlayer();
    const std::string& name = currentModel->CardName();
    if (player.IsCardDiscovered(name)) return false;
    return mode == CardBackMode::CardLearned || player.LearnedComboResults.ValueOr(name) <= 0;
}

void CardView::RefreshDecoration() {
    ClearDecoration();
    // This can force the back but does not bring the front back; that takes a change of side.
    if (MustShowBack()) currentSide = Side::Back;
    const bool showsBack = currentSide == Side::Back;
    const bool showsUpgrade = !showsBack && ShowsUpgradeCard();
    frameView->SetActive(!showsBack && !showsUpgrade);
    if (!showsBack && !showsUpgrade) return;

    // One image serves two purposes: the common card back, or the art of an upgrade card while its
    // front is due.
    cardBackImage->SetSprite(showsBack ? AssetUtility::LoadSpriteFromResources("Card/CardBack") : cardArtSprite);
    SetActive(cardBackImage, true);
    ToggleFrontElements(false);
}

void CardView::OnSetSide(Side side) {
    // Hidden before the refresh, because RefreshDecoration may need to switch it on again for an
    // upgrade card or a forced back.
    if (side == Side::Front) SetActive(cardBackImage, false);
    RefreshDecoration();
    ToggleFrontElements(side == Side::Front && !ShowsUpgradeCard());
}

void CardView::ToggleFrontElements(bool show) {
    SetActive(attackCanvas, show);
    SetActive(defenseCanvas, show);
    SetActive(levelContainer, show);
    SetActive(artImage, show);
    SetActive(comboBanner, show);
    SetActive(nameText, show);
}

void CardView::ApplyCardState(const SettingsData* settings) {
    GameDataManager& data = GameDataManager::Instance();
    AlchemyCard& card = *currentModel;
    const ArtSource source = ArtSourceOf(card);
    // Three steps, from specific to general: the state stored for this name and level, the default
    // for the level and IP, then the plain default. FrameArt therefore always has a state to work
    // with.
    std::optional<CharacterArtState> state = data.TryGetAlchemyCardState(card.CardType, source.Name, source.Level);
    if (!state) state = CharacterArtState::TryGetDefaultStateForLevel(card.IsChampionCard(), source.Level, card.IP);
    if (!state) state = CharacterArtState::Default();
    FrameArt(*state);
    ApplyIPSettings(*state, settings ? *settings : data.Settings(), source.Level, source.OverrideCard);
}

void CardView::FrameArt(const CharacterArtState& state) {
    const auto& presets = GameDataManager::Instance().AlchemyCardGlobalPresets().MaskPresets;
    const MaskPreset mask = presets.ValueOr(state.MaskPresetName, MaskPreset::DefaultPreset());
    // The state's mask values are offsets on top of the preset: a preset width of 200 with a state
    // value of 20 gives a mask 220 wide.
    artMask->SetLocalPosition(mask.LocalPosition + state.MaskLocalPosition);
    artMask->SetSize({mask.RectWidth + state.MaskRectWidth, mask.RectHeight + state.MaskRectHeight});
    artImage->GetNode().SetLocalPosition(state.ArtLocalPosition);
    artImage->GetNode().SetLocalScale(state.ArtLocalScale);
    const auto isZero = [](const Vec3& scale) { return glm::dot(scale, scale) <= 1e-10f; };
    // The test is on squared length, so a scale shorter than about 0.00001 counts as zero. If
    // either limit is zero, the scaler keeps the limits it has.
    if (isZero(Vec3(state.ArtLocalScale)) || isZero(Vec3(state.ArtLocalScaleMin))) return;
    artScaler->MaxSize = state.ArtLocalScale;
    artScaler->MinSize = state.ArtLocalScaleMin;
}

void CardView::ApplyIPSettings(const CharacterArtState& state, const SettingsData& settings, int cardStateLevel,
                               const CardPtr& overrideModel) {
    GameDataManager& data = GameDataManager::Instance();
    const AlchemyCard& card = *currentModel;
    const AlchemyCard& lookCard = overrideModel ? *overrideModel : card;
    // Presets are looked up under lower-case keys, and the IP is that of the override card if
    // there is one.
    const std::string ip = ToLower(lookCard.IP);

    const IPPreset* preset = data.AlchemyCardGlobalPresets().IPPresets.Find(ip);
    if (!preset) preset = data.DefaultIPPreset();
    // Without any preset, background and font stay unchanged, while the ornaments and materials
    // below are still updated.
    if (preset) {
        frameView->SetIPBackground(*preset, state, lookCard, settings, cardStateLevel);
        if (const auto font = AssetUtility::GetAsset<Font>(preset->Font)) nameText->SetFont(*font);
    }
    // Ornaments and materials go by the shown card's own level and type, not by cardStateLevel,
    // which may be doubled for hero art.
    for (const auto& ornament : ipLevelObjects) ornament->ShowOrHide(ip, card.CardLevel, card.CardType);
    for (const auto& material : ipLevelMaterials) material->SwapMaterials(ip, card.CardLevel, card.CardType);
}

}  // namespace Halvery::Vantrel::Views

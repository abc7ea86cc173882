/*
 * Adds overlays, a banner, a level lock, a fusion mark and a fragment bar to the base card view.
 * InternalPopulate first switches its parts off, then lets the base class fill the card;
 * RefreshDecoration turns on what the decoration data asks for and does nothing without data,
 * without a card or on the card's back. Research and combo state comes from ComboManager, and
 * levels are compared with the optional reference card in the data. Since views are pooled,
 * OnReturn clears what must not reach the next user.
 */
#include "cards/views/card_ui_view.hpp"

#include "app/data/game_data_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/animation/tween.hpp"
#include "framework/pools/pool_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Views {
namespace {

// False without a card to compare with or when the two form no combo; true only for an existing
// combo that is still locked.
bool NeedsResearch(const CardPtr& card) {
    const ComboManager& combos = ComboManager::Instance();
    if (!combos.CurrentComboComparableCard) return false;
    const ComboInfo* combo = combos.FindComboFromCards(combos.CurrentComboComparableCard, card);
    return combo && !combos.IsComboUnlocked(*combo);
}

ComboLevelReq ResearchRequirement(const CardPtr& card) {
    const ComboManager& combos = ComboManager::Instance();
    const CardPtr& first = combos.ResearchFirstSelected;
    const CardPtr& second = combos.ResearchSecondSelected;
    // With both cards chosen, each of them gets the requirement of that pair. Any other card is
    // measured against the first one, and the first card alone gets the empty requirement.
    if (first && second && (card == first || card == second)) return combos.GetComboLevelRequirement(first, second);
    if (first && card != first) return combos.GetComboLevelRequirementWithFirstSelected(card);
    return {};
}

}  // namespace

REGISTER_COMPONENT(CardUIView);

CardUIView& CardUIView::Take(Node& parent, float scale) {
    CardUIView& view = *TakeFromPool<CardUIView>(PoolType::CardUIView, &parent);
    view.GetNode().SetLocalScale(scale);
    return view;
}

void CardUIView::Bind(Binder& bind) {
    CardView::Bind(bind);
    bind("clickFeedback", clickFeedback);
    bind("darkOverlay", darkOverlay);
    bind("obtained", obtainedMessage);
    bind("unowned", unownedOverlay);
    bind("featured", featuredBannerContainer);
    bind("banner", banner);
    bind("levelLock", levelLockView);
    bind("fusionAvailable", fusionDecoration);
    bind.Attribute("shakeDuration", shakeDefaultDurationInSeconds);
    bind.Attribute("shakeStrength", shakeDefaultStrength);
    bind.Attribute("shakeVibrato", shakeDefaultVibrato);
}

void CardUIView::InternalPopulate(const SettingsData* settings) {
    // A reused view may still show parts of its last card, and ShowBanner and
    // RefreshFusionAvailable only switch their parts on.
    for (const Ref<Node>& part : {clickFeedback, darkOverlay, obtainedMessage, unownedOverlay}) part->SetActive(false);
    SetActive(banner, false);
    SetActive(levelLockView, false);
    SetActive(fusionDecoration, false);
    featuredBannerContainer->SetActive(currentModel->IsFeatured);
    CardView::InternalPopulate(settings);
    // Without decoration data no refresh would bring it back.
    darkOverlay->SetActive(mustShowDarkOverlay);
}

void CardUIView::OnReturn(Ostrell::Tamber::PooledObject& returned) {
    mustShowDarkOverlay = false;
    // Stops a shake that is still running, so it does not go on moving the node for its next user.
    Tweens::KillAll(GetNode());
    CardView::OnReturn(returned);
}

void CardUIView::SetOnClick(ClickCallback callback, bool showFeedback) {
    CardView::SetOnClick(std::move(callback), showFeedback);
    showClickFeedback = showFeedback;
}

void CardUIView::ShowPressed(bool pressed) {
    // A press shows only if a click would do something and feedback was asked for; a release hides
    // the mark in any case.
    clickFeedback->SetActive(pressed && inputCallbacks.OnClick && showClickFeedback);
}

void CardUIView::OnPointerDown() {
    ShowPressed(true);
    CardView::OnPointerDown();
}

void CardUIView::OnPointerUp() {
    ShowPressed(false);
    CardView::OnPointerUp();
}

void CardUIView::OnSetSide(Side side) {
    CardView::OnSetSide(side);
    // RefreshDecoration returns early for the back, so the banner has to be hidden here.
    if (side == Side::Back) SetActive(banner, false);
}

void CardUIView::RefreshDecoration() {
    CardView::RefreshDecoration();
    if (!decorationData || !currentModel) return;
    if (currentSide == Side::Back) return;

    if (decorationData->ShowFragmentBar) RefreshFragmentBar();
    // Also passed to GetBanner: it stays false when the data does not ask for the obtained mark,
    // and the FusionLevel banner then applies.
    const bool obtained = decorationData->ShowObtained && ReferenceReachesLevel();
    obtainedMessage->SetActive(obtained);
    if (const Banner kind = GetBanner(obtained); kind != Banner::None) ShowBanner(kind);
    if (decorationData->ShowLevelRequirement) RefreshLevelRequirement();
    if (decorationData->ShowFusionAvailable) RefreshFusionAvailable();
    unownedOverlay->SetActive(decorationData->ShowUnowned && currentModel->IsUnowned());
    darkOverlay->SetActive(mustShowDarkOverlay);
}

bool CardUIView::ReferenceReachesLevel() const {
    const CardPtr& reference = decorationData->ReferenceModel;
    // An owned reference of level 3 reaches cards of level 3 and below, but not level 4; an
    // unowned one reaches none.
    return reference && reference->CardLevel >= currentModel->CardLevel && !reference->IsUnowned();
}

void CardUIView::RefreshFragmentBar() {
    const CardPtr& reference = decorationData->ReferenceModel;
    // A reference that is a fragment card takes precedence and asks for level 0. Otherwise the
    // card's own fragments count towards the next level if it is owned, so level 2 aims at 3, or
    // towards its present level if it is not. If neither is a fragment card, no bar is loaded.
    if (reference && reference->IsFragmentCard()) {
        LoadFragmentBar(0, false);
    } else if (currentModel->IsFragmentCard()) {
        LoadFragmentBar(currentModel->CardLevel + (currentModel->IsUnowned() ? 0 : 1), true);
    }
}

void CardUIView::LoadFragmentBar(int targetLevel, bool showAllFragments) {
    LoadDecoration(PoolType::CardFragmentBar)
        .GetComponent<CardFragmentBarView>()
        ->Populate(currentModel, targetLevel, showAllFragments);
}

void CardUIView::RefreshLevelRequirement() {
    const ComboLevelReq requirement = ResearchRequirement(currentModel);
    const int needed = currentModel->IsChampionCard() ? requirement.ChampionLevelReq : requirement.ActionLevelReq;
    // Reaching the level is enough: with 5 needed, a card of level 4 shows the lock with 5 and one
    // of level 5 clears it.
    if (currentModel->CardLevel < needed) {
        ShowLevelReqDecoration(needed);
    } else {
        ClearLevelReqDecoration();
    }
}

void CardUIView::RefreshFusionAvailable() {
    const int nextLevel = currentModel->CardLevel + 1;
    const auto& fusionLevels = GameSettings().CardLevelSettings.CardFusionLevels;
    // With a reference, that card decides; without one, the next level must be among the
    // configured fusion levels. A level 2 card is then marked if 3 is listed.
    const bool available =
        decorationData->ReferenceModel ? ReferenceReachesLevel() : std::ranges::count(fusionLevels, nextLevel) > 0;
    if (!available) return;
    fusionDecoration->SetLevelText(nextLevel);
    SetActive(fusionDecoration, true);
}

CardView::Banner CardUIView::GetBanner(bool isCardLevelObtained) const {
    if (!decorationData || decorationData->Banners.empty()) return Banner::None;
    const Player& player = CurrentPlayer();
    const AlchemyCard& card = *currentModel;
    // Looked up once here, as both the Learned and the NoCombo case use it.
    const ComboResults combo = ComboManager::Instance().IsValidComboWithFirstSelected(currentModel);
    const auto applies = [&](Banner kind) {
        switch (kind) {
            case Banner::Deck: return player.DeckContainsAlchemyCard(currentModel);
            case Banner::Learned: return combo == ComboResults::LearnedCombo || combo == ComboResults::ResearchingCombo;
            case Banner::Starter: return card.IsStarter() && player.Level < GameSettings().StarterCardConsumeLevel;
            case Banner::NoCombo: return combo == ComboResults::InvalidCombo;
            // An unowned card gets the tag only if the data allows it.
            case Banner::New: return ShouldShowNewTag() && (!card.IsUnowned() || decorationData->ShowNewOnUnowned);
            case Banner::FinalForm: return card.IsFinalFormCard();
            case Banner::FusionLevel: return !isCardLevelObtained;
            case Banner::Research: return NeedsResearch(currentModel);
            default: return false;
        }
    };
    // The order of the list is the priority, since the first banner that applies wins. If New
    // comes before Deck and both apply, New is shown.
    const auto first = std::ranges::find_if(decorationData->Banners, applies);
    return first != decorationData->Banners.end() ? *first : Banner::None;
}

bool CardUIView::ShouldShowNewTag() const {
    return CurrentPlayer().IsCardNew(currentModel->CardName());
}

void CardUIView::ShowBanner(Banner kind) {
    banner->Populate(kind);
    SetActive(banner, true);
}

void CardUIView::ShowLevelReqDecoration(int levelReq) {
    levelLockView->Populate(levelReq);
    SetActive(levelLockView, true);
}

void CardUIView::ToggleDarkOverlayImage(bool enable) {
    // The wish is kept so that populating or refreshing the card does not lose the overlay; it
    // lasts until it is switched off or the view returns to its pool.
    mustShowDarkOverlay = enable;
    darkOverlay->SetActive(enable);
}

void CardUIView::ShakeCard() {
    Tweens::Shake(GetNode(), Seconds(shakeDefaultDurationInSeconds), Vec3(shakeDefaultStrength, 0),
                  shakeDefaultVibrato);
}

}  // namespace Halvery::Vantrel::Views

/*
 * Runs the screen where cards are upgraded and fused in one area and recycled in the other. A
 * click in the carousel goes to the controller, which holds the selection and carries out the
 * change; the screen then moves its views and fills the options bar, whose buttons start the next
 * step. Upgrades and fusions are chains of animation callbacks, with input blocked until the
 * result is reached. currentArea tells which area is up and isInFusionView whether fusion has
 * taken the upgrade view's place, so both must change together with the views.
 */
#include "progression/screens/upgrade_recycle_screen.hpp"

#include "app/audio/sound_id.hpp"
#include "app/data/settings_data.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "home/screens/way_back.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "progression/screens/upgrade_popup_parameters.hpp"
#include "progression/views/fusion_content_view.hpp"
#include "progression/views/recycle_content_view.hpp"
#include "progression/views/tutorial_steps.hpp"
#include "progression/views/upgrade_content_view.hpp"

namespace Halvery::Vantrel {
namespace {

using Transition = UpgradeContentView::TransitionType;

// The Deck banner is left out during a tutorial; the Starter banner is there in both cases.
CardDecorationPtr CarouselDecoration(bool inTutorial) {
    const auto decoration = MakeDecoration({.ShowFusionAvailable = true,
                                            .ShowUnowned = true,
                                            .ShowFragmentBar = true,
                                            .Banners = {CardBannerType::Starter}});
    if (!inTutorial) decoration->Banners.push_back(CardBannerType::Deck);
    return decoration;
}

}  // namespace

REGISTER_COMPONENT(UpgradeRecycleScreen);

void UpgradeRecycleScreen::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("back", backButtonLook);
    bind("scenery", backgroundAnimator);
    bind("areas", areaButtonsAnimator);
    bind("upgradeArea", upgradeAreaButton);
    bind("recycleArea", recycleAreaButton);
    // One node is bound twice, as the canvas group that FadeTopLeft fades and as the animator that
    // ShowAreaIndex drives.
    bind("topLeft", topLeftCanvasGroup);
    bind("topLeft", topLeftAnimator);
    bind("dust", dustAmountElement);
    bind("upgradeView", upgradeContentView);
    bind("upgradeView/abilityInfo", abilityInfoTutorialHighlightElement);
    bind("fusionView", fusionContentView);
    bind("recycleView", recycleContentView);
    bind("library", scroller);
    bind("contraption", contraptionView);
    bind("optionsHud", optionsHud);
    bind("result", resultCardContainer);
    bind("resultCardParent", resultCardParent);
    bind("resultCardParent", resultCardTweenSequence);
    bind("resultAbility", resultAbilityPanel);
    bind("whiteFlash", whiteFlashImage);
    bind("shade", overlayImage);
    bind.Attribute("overlayAlpha", overlayAlpha);
    // Both buttons share a handler, which finds the target from currentArea rather than from the
    // button pressed.
    bind.OnClick("upgradeArea", &UpgradeRecycleScreen::OnSwitchAreaButtonClicked);
    bind.OnClick("recycleArea", &UpgradeRecycleScreen::OnSwitchAreaButtonClicked);
}

// The result card is kept when the screen is opened again, so it goes back to the pool only here.
void UpgradeRecycleScreen::OnUIDestroy() {
    ReturnToPool(resultCardView);
}

void UpgradeRecycleScreen::OnTamberUIInit() {
    controller = std::make_unique<UpgradeRecycleController>();
    parameters = GetParameters<Parameters>();
    // Taken only if none is held yet, and before ResetResultCard, which dereferences it.
    if (!resultCardView) resultCardView = TakeFromPool<CardUIView>(PoolType::CardUIView, resultCardParent.Get());
    ResetResultCard();
    backButtonLook->Refresh();
    ShowDustBalance(false);
    upgradeContentView->Initialize(*this);
    fusionContentView->Initialize(*this);
    recycleContentView->Initialize(*this);

    // The tutorial check stands first so that it runs even without parameters. When it returns
    // true, the caller's starting area and card are ignored and the screen opens on the upgrade
    // area.
    const bool followsParameters = !TutorialManager::Instance().CheckUpgradeTutorial() && parameters;
    if (followsParameters && parameters->StartingArea == Area::Recycle) return ShowRecycleView(true);
    ShowUpgradeView(true);
    // Reached only for a start in the upgrade area. The preset card then takes the same path as a
    // click, so it can lead to the upgrade options, the fusion view or the maxed-out message.
    if (followsParameters && parameters->CardModelSelectedForUpgrade) {
        upgradeContentView->SkipTutorialCardSelection = true;
        CardClickedForUpgrade(parameters->CardModelSelectedForUpgrade);
    }
}

// Goes back one layer at a time: an open confirmation is closed and this screen stays, then a
// target given by the caller is used, and failing that the last screen. Nothing happens during a
// tutorial or while input is blocked.
void UpgradeRecycleScreen::OnBackButtonPressed() {
    if (TutorialMode || IsInputBlocked()) return;
    if (UI().IsActive(ConfirmUpgradePopupParameters::GUIName)) {
        UI().DeactivateGUI(ConfirmUpgradePopupParameters::GUIName);
    } else if (const auto next = parameters ? parameters->GoToScreenParameter : std::nullopt) {
        // next holds its own copy of the target, so it stays valid whatever deactivating does to
        // the parameters.
        Deactivate();
        UI().ActivateGUI(next->ScreenGUIName, next->Parameters);
    } else {
        ReturnToLastScreen(GetGUIName());
    }
}

// Takes one count off the block, so a block needs exactly one release. One call too many moves the
// counter from 0 to -1, which is logged.
void UpgradeRecycleScreen::ReleaseInput() {
    if (--inputBlockCounter < 0) Log::Error("To many ReleaseInput calls! Counter: {}", inputBlockCounter);
}

// Meant for handlers of player input, which drop the action on true; each refusal is logged as a
// warning. IsBusy gives the same answer without the log entry.
bool UpgradeRecycleScreen::IsInputBlocked() const {
    if (IsBusy()) Log::Warning("Input attempted but blocked. Counter: {}", inputBlockCounter);
    return IsBusy();
}

// The immediate form jumps to the idle state and is used when the screen opens; the other animates
// the change from recycling. The tutorial check comes before EnterArea, whose carousel and lesson
// depend on whether a tutorial is active.
void UpgradeRecycleScreen::ShowUpgradeView(bool immediate) {
    TutorialManager::Instance().CheckUpgradeTutorial();
    backgroundAnimator->Play(immediate ? BackgroundAnimation_UpgradeIdle : BackgroundAnimation_ToUpgrade);
    upgradeContentView->Show(immediate ? Transition::Immediate : Transition::Recycle);
    recycleContentView->Hide(immediate);
    EnterArea(Area::Upgrade, immediate);
}

void UpgradeRecycleScreen::ShowRecycleView(bool immediate) {
    TutorialManager::Instance().CheckRecycleTutorial();
    backgroundAnimator->Play(immediate ? BackgroundAnimation_RecycleIdle : BackgroundAnimation_ToRecycle);
    upgradeContentView->Hide(immediate ? Transition::Immediate : Transition::Recycle);
    recycleContentView->Show(immediate);
    EnterArea(Area::Recycle, immediate);
}

void UpgradeRecycleScreen::EnterArea(Area area, bool immediate) {
    // Set first, because RefreshScroller, ShowLibrary and the tutorial helpers all choose by it.
    currentArea = area;
    ShowAreaIndex(area == Area::Upgrade ? AreaIndex::Upgrade : AreaIndex::Recycle);
    if (immediate) {
        RefreshScroller();
        if (IsAreaTutorialActive()) {
            StartAreaTutorial();
            if (currentArea == Area::Recycle) RefreshScroller();
        }
        return;
    }
    // Until it is refilled, the carousel's cards still belong to the other area.
    BlockInput();
    scroller->FadeOutAndIn([this] {
        ReleaseInput();
        RefreshScroller();
        if (IsAreaTutorialActive()) StartAreaTutorial();
    });
}

bool UpgradeRecycleScreen::IsAreaTutorialActive() const {
    const TutorialManager& tutorials = TutorialManager::Instance();
    return currentArea == Area::Upgrade ? tutorials.IsUpgradeTutorialActive() : tutorials.IsRecycleTutorialActive();
}

void UpgradeRecycleScreen::StartAreaTutorial() {
    // From here on OnBackButtonPressed does nothing, so the lesson can't be left halfway that way.
    TutorialMode = true;
    if (currentArea == Area::Upgrade) {
        upgradeContentView->ProgressUpgradeTutorialStep();
    } else {
        recycleContentView->ProgressRecycleTutorialStep();
    }
}

// Only the button to the other area can be pressed: at Upgrade that is the recycle button. Fusion
// matches neither test, so both are off and the player leaves through the options bar.
void UpgradeRecycleScreen::ShowAreaIndex(AreaIndex index) {
    upgradeAreaButton->SetInteractable(index == AreaIndex::Recycle);
    recycleAreaButton->SetInteractable(index == AreaIndex::Upgrade);
    for (const Ref<Animator>& animator : {areaButtonsAnimator, topLeftAnimator})
        animator->SetInteger(AreaSwitchingButtonAnimation_AreaIndex, static_cast<int>(index));
}

// On the way to recycling, a card still selected for upgrade is cancelled first, so it doesn't
// stay selected behind the other view. During the upgrade tutorial the press moves the lesson on
// instead of switching directly.
void UpgradeRecycleScreen::OnSwitchAreaButtonClicked() {
    if (IsInputBlocked()) return;
    if (currentArea == Area::Recycle) {
        recycleContentView->ClearCards();
        return ShowUpgradeView(false);
    }
    if (controller->CardModelSelectedForUpgrade) OnCancelUpgrade();
    ResetResultCard();
    if (TutorialManager::Instance().IsUpgradeTutorialActive()) {
        upgradeContentView->ProgressUpgradeTutorialStep();
    } else {
        ShowRecycleView(false);
    }
}

void UpgradeRecycleScreen::RefreshScroller() {
    CardScroller& carousel = Carousel();
    const bool recycling = currentArea == Area::Recycle;
    scroller->Populate(recycling ? SortAndFilterScreenTypes::Recycle : SortAndFilterScreenTypes::Upgrade);
    carousel.Init(CardScroller::CardType::CARD_FULL, CarouselDecoration(IsAreaTutorialActive()));
    carousel.SetMode(CardScroller::ScrollMode::INTERACTABLE);
    // recycling is captured by value, so clicks go to the area the carousel was last filled for
    // until the next refresh, even if currentArea has changed.
    carousel.SetOnCardClickedCallback([this, recycling](const CardPtr& card, BaseCardView&) {
        recycling ? CardClickedForRecycle(card) : CardClickedForUpgrade(card);
    });
    // Dropped on each refresh: otherwise handlers would pile up with every visit, and the recycle
    // highlight would carry over into the upgrade area.
    carousel.OnCardPopulated.Unsubscribe(this);
    if (recycling) {
        carousel.OnCardPopulated.Subscribe(this, [this](const CardPtr& card, BaseCardView& view) {
            // Set for unselected cards too, so that a view which showed a selected card before
            // loses its highlight. The cast requires the carousel's views to be CardView.
            dynamic_cast<CardView&>(view).Highlight(HoldsCard(controller->CardsSelectedForRecycle, card));
        });
    }
    // Comes last, when the click and populate handlers are in place for the cards it sets.
    ShowLibrary();
}

void UpgradeRecycleScreen::ShowLibrary() {
    const CardList& cards =
        currentArea == Area::Recycle ? controller->RecycleFilteredLibrary : controller->UpgradeFilteredLibrary;
    scroller->SetCards(cards, false, IsAreaTutorialActive());
}

void UpgradeRecycleScreen::ShowDustBalance(bool animate) {
    dustAmountElement->SetAmount(CurrenciesManager::Instance().DustBalance(), animate);
}

void UpgradeRecycleScreen::CardClickedForRecycle(const CardPtr& card) {
    if (IsInputBlocked()) return;
    PlaySound(SoundId::ButtonClick);
    // The controller settles the selection first, and its result drives both the view and the
    // lesson: CardSelected moves the lesson on, any other result skips its recycling part.
    const auto result = controller->OnCardClickedForRecycle(card);
    recycleContentView->OnCardClicked(card, result);
    if (result == RecycleContentView::SelectionResult::CardSelected) {
        recycleContentView->ProgressRecycleTutorialStep();
    } else {
        recycleContentView->SkipTutorialRecycling();
    }
}

// Also called for a preset card and by OnUpgradeAgain, which sets upgradingAgain beforehand
// because it is passed on to the view here. Both must call it while input is free, or the card is
// dropped.
void UpgradeRecycleScreen::CardClickedForUpgrade(CardPtr card) {
    if (IsInputBlocked()) return;
    PlaySound(SoundId::ButtonClick);
    controller->OnCardClickedForUpgrade(std::move(card));
    if (TutorialManager::Instance().IsUpgradeTutorialActive()) {
        TutorialSteps::HideOverlay();
        ShowDustBalance(false);
    }
    // Leaves before BlockInput, since nothing on this path would release the block.
    if (controller->IsCardMaxOut) return ShowSmallPopup(Localized("UI_UpgradeScreen_CardMaxedOut"));

    BlockInput();
    if (controller->IsReadyForFusion()) {
        ShowFusionView(false);
    } else {
        upgradeContentView->OnSelectCardForUpgrade(upgradingAgain);
        SetupUpgradeOptions(0);
    }
    ShowOptionsAndRelease();
}

// The caller must already hold a block. It is given back only when the bar has come in and the
// lesson has taken its step.
void UpgradeRecycleScreen::ShowOptionsAndRelease() {
    optionsHud->Show([this] {
        upgradeContentView->ProgressUpgradeTutorialStep();
        ReleaseInput();
    });
}

// Level 0 uses the controller's present figures. A positive level selects the card again for that
// level first, so that the texts and cost read below belong to it. The bar is only filled here,
// not shown.
void UpgradeRecycleScreen::SetupUpgradeOptions(int level) {
    const CardPtr card = controller->CardModelSelectedForUpgrade;
    if (!card) return;
    if (level > 0) controller->OnCardClickedForUpgrade(card, level);
    optionsHud->Populate({.Message = upgradeContentView->TitleBeforeUpgrade(),
                          .ConfirmText = upgradeContentView->ConfirmTextBeforeUpgrade(),
                          .Cost = controller->CardUpgradeCost,
                          .OnConfirm = [this] { OnAcceptUpgrade(); },
                          .OnCancel = [this] { OnCancelUpgrade(); },
                          .ShowFragmentIcon = card->IsFragmentCard()});
}

// If the upgrade can't be afforded, a fragment card keeps its selection and gets a message, while
// any other card is deselected and the player is taken to recycling. The lesson moves on after
// each of these outcomes.
void UpgradeRecycleScreen::OnAcceptUpgrade() {
    if (IsInputBlocked()) return;
    if (TutorialManager::Instance().IsUpgradeTutorialActive()) TutorialSteps::HideOverlay();
    upgradingAgain = false;
    if (controller->CanAffordUpgrade) {
        PerformUpgrade();
    } else if (controller->CardModelSelectedForUpgrade->IsFragmentCard()) {
        ShowSmallPopup(Localized("UI_UpgradeScreen_GetMoreFragments"));
    } else {
        OnCancelUpgrade();
        ShowRecycleView(false);
    }
    upgradeContentView->ProgressUpgradeTutorialStep();
}

// The controller upgrades the card before the animation, so the library and dust balance are
// already up to date while it plays. The block taken here is carried through the callbacks and
// released at the end of ShowUpgradeResult.
void UpgradeRecycleScreen::PerformUpgrade() {
    BlockInput();
    optionsHud->Hide();
    controller->UpgradeSelectedCard();
    ShowLibrary();
    ShowDustBalance(false);
    upgradeContentView->PrepareToPlayUpgrade([this] {
        PlayOverlayTween();
        contraptionView->Show();
        upgradeContentView->PlayUpgradeInProgress([this] { ShowUpgradeResult(); });
    });
}

void UpgradeRecycleScreen::ShowUpgradeResult() {
    DisableOverlay();
    // The fusion lesson starts only if the upgrade has made the card ready to fuse.
    if (TutorialManager::Instance().CheckFusionTutorial() && controller->IsReadyForFusion()) {
        TutorialMode = true;
        upgradeContentView->ProgressFusionTutorialStep();
    }
    ActivateResultContainer(false);
    optionsHud->Populate({.Message = upgradeContentView->TitleAfterUpgrade(),
                          .ConfirmText = upgradeContentView->ConfirmTextAfterUpgrade(),
                          .OnConfirm = [this] { OnUpgradeAgain(); },
                          .OnCancel = [this] { OnCancelUpgrade(); },
                          .ShowFragmentIcon = controller->CardModelSelectedForUpgrade->IsFragmentCard()});
    // Not released earlier: a cancel before the lesson's next step would leave it pointing at a hidden bar.
    ShowOptionsAndRelease();
}

// Serves the confirm button after an upgrade and after a fusion. A card at its top level ends the
// flow, one ready to fuse goes to the fusion view, where the bar already on show is just refilled,
// and any other goes through the click path again.
void UpgradeRecycleScreen::OnUpgradeAgain() {
    if (IsInputBlocked()) return;
    const CardPtr card = controller->CardModelSelectedForUpgrade;
    if (card->IsMaxLevel()) return OnCancelUpgrade();
    if (controller->IsReadyForFusion()) {
        upgradeContentView->ClearSlot();
        return ShowFusionView(true);
    }
    // True only when the card has just been fused; the fusion view has to go before the upgrade
    // view returns.
    if (isInFusionView) LeaveFusionView(true);
    DeactivateResultContainer();
    upgradeContentView->ShowAfterUpgrade();
    upgradingAgain = true;
    CardClickedForUpgrade(card);
}

// Does nothing while input is blocked, so code that wants to cancel must call it before
// BlockInput.
void UpgradeRecycleScreen::OnCancelUpgrade() {
    if (IsInputBlocked()) return;
    upgradingAgain = false;
    controller->OnCancelUpgradeOrFusion();
    upgradeContentView->OnCancelUpgrade();
    optionsHud->Hide();
    scroller->MoveIn();
    ResetResultCard();
}

// Needs a selected card, so it can't be used after the selection has been cancelled.
StringsReplacements UpgradeRecycleScreen::SelectedLevel() const {
    return {{"level", std::to_string(controller->CardModelSelectedForUpgrade->CardLevel)}};
}

void UpgradeRecycleScreen::ShowFusionView(bool upgradeAgainFlow) {
    // Hides the upgrade view only on the first entry. A card that can fuse again right after a
    // fusion comes back here with the flag still set, and the view is already hidden.
    if (!std::exchange(isInFusionView, true)) upgradeContentView->Hide(Transition::Fusion);
    fusionContentView->Show();
    FadeTopLeft(false);
    ShowAreaIndex(AreaIndex::Fusion);
    fusionContentView->OnCardSelectedForFusion(upgradeAgainFlow);

    // Chooses both the title and the button text. Without a second card the view still opens, and
    // PerformFusion then treats the confirm button as a cancel.
    const std::string state = controller->FusionPairCardModel ? "FusionAvailable" : "FusionUnavailable";
    optionsHud->Populate({.Message = Localized("UI_UpgradeScreen_HUDTitle_" + state, SelectedLevel()),
                          .ConfirmText = Localized("UI_UpgradeScreen_HUDConfirmButton_" + state),
                          .OnConfirm = [this] { PerformFusion(); },
                          .OnCancel = [this] { OnCancelFusion(false); }});
}

void UpgradeRecycleScreen::PerformFusion() {
    if (IsInputBlocked()) return;
    if (!controller->FusionPairCardModel) return OnCancelFusion(false);
    // Success alone starts the animation; either limit shows a message and leaves the fusion view
    // and the selection as they are.
    switch (controller->FuseCards()) {
        case UpgradeRecycleController::FusionResult::Success: return PlayFusion();
        case UpgradeRecycleController::FusionResult::DeckLimit: return ShowDeckLimitPopup();
        case UpgradeRecycleController::FusionResult::LibraryLimit:
            // One more than the minimum deck size: with a minimum of 30 this message says 31,
            // while the deck limit popup says 30.
            return ShowSmallPopup(Localized("UI_UpgradeScreen_FusionLibraryLimit",
                                            {{"amount", std::to_string(Player::DeckSettings().MinimumDeckSize + 1)}}));
    }
}

void UpgradeRecycleScreen::ShowDeckLimitPopup() {
    UpgradeDeckLimitPopupParameters popup;
    popup.Message = Localized("UI_UpgradeScreen_FusionDeckLimit",
                              {{"amount", std::to_string(Player::DeckSettings().MinimumDeckSize)}});
    // The popup keeps this callback after the function has returned, hence the WhileAlive wrapper
    // around this. It runs before the deck editor opens, so the fusion view has been left by then.
    popup.OnEditDeckSelected = WhileAlive([this] { OnCancelFusion(false); });
    UI().ActivateGUI(UpgradeDeckLimitPopupParameters::GUIName, std::move(popup));
}

// Called once the cards are fused, so the library is refreshed first. The block lasts through both
// animations until ShowFusionResult.
void UpgradeRecycleScreen::PlayFusion() {
    ShowLibrary();
    BlockInput();
    PlayOverlayTween();
    optionsHud->Hide();
    fusionContentView->PlayFusionStart([this] { contraptionView->Show([this] { ShowFusionResult(); }); });
}

void UpgradeRecycleScreen::ShowFusionResult() {
    PlayWhiteFlash();
    fusionContentView->Cleanup();
    // Returns the block taken in PlayFusion, so the bar shown below needs no callback to release
    // it.
    ReleaseInput();
    DisableOverlay();
    ActivateResultContainer(true);

    UpgradeOptionsHud::Options options{
        .Message = Localized("UI_UpgradeScreen_HUDTitle_FusionCompleted", SelectedLevel()),
        .ConfirmText = upgradeContentView->ConfirmTextAfterUpgrade(),
        .OnConfirm = [this] { OnUpgradeAgain(); },
        .OnCancel = [this] { OnCancelFusion(false); }};
    // A card at its top level has no further upgrade, so confirm closes the result just as cancel
    // does, but tells the fusion view that a fusion took place.
    if (controller->CardModelSelectedForUpgrade->IsMaxLevel()) {
        options.ConfirmText = Localized("UI_UpgradeScreen_HUDConfirmButton_CardMaxedOut");
        options.OnConfirm = [this] { OnCancelFusion(true); };
    }
    optionsHud->Populate(std::move(options));
    optionsHud->Show();
}

// Clearing the flag lets the next ShowFusionView hide the upgrade view again. Bringing that view
// back is left to the callers: OnUpgradeAgain uses ShowAfterUpgrade and OnCancelFusion uses Show.
void UpgradeRecycleScreen::LeaveFusionView(bool wasFusionPerformed) {
    isInFusionView = false;
    FadeTopLeft(true);
    ShowAreaIndex(AreaIndex::Upgrade);
    fusionContentView->Cleanup();
    fusionContentView->Hide(wasFusionPerformed);
}

// Serves a refused fusion as well as a finished one; wasFusionPerformed only affects how the
// fusion view hides.
void UpgradeRecycleScreen::OnCancelFusion(bool wasFusionPerformed) {
    if (IsInputBlocked()) return;
    upgradingAgain = false;
    controller->OnCancelUpgradeOrFusion();
    LeaveFusionView(wasFusionPerformed);
    Carousel().SetMode(CardScroller::ScrollMode::INTERACTABLE);
    DeactivateResultContainer();
    upgradeContentView->Show(Transition::Fusion);
    optionsHud->Hide();
    scroller->MoveIn();
}

// Also puts the card back at the origin with scale 1, which DeactivateResultContainer alone does
// not do.
void UpgradeRecycleScreen::ResetResultCard() {
    DeactivateResultContainer();
    resultCardView->GetNode().SetLocalPosition({});
    resultCardView->GetNode().SetLocalScale(1);
}

void UpgradeRecycleScreen::DeactivateResultContainer() {
    SetActive(resultCardContainer, false);
    resultCardTweenSequence->Stop();
}

// Must run while the controller still has its selected card, which is dereferenced here. The
// ability panel appears only after a fusion, and not for action cards.
void UpgradeRecycleScreen::ActivateResultContainer(bool isFusion) {
    const CardPtr& card = controller->CardModelSelectedForUpgrade;
    SetActive(resultCardContainer, true);
    SetActive(resultCardView, true);
    resultCardView->Populate(card);
    resultAbilityPanel->ConfigureForCard(card);
    SetActive(resultAbilityPanel, isFusion && !card->IsActionCard());
    resultCardTweenSequence->StartSequence();
}

// Running tweens are killed first, so that a quick change of direction doesn't leave two fades
// working on the same alpha. Clicks are switched at once, ahead of the fade.
void UpgradeRecycleScreen::FadeTopLeft(bool shown) {
    Tweens::KillAll(*topLeftCanvasGroup);
    topLeftCanvasGroup->SetInteractable(shown);
    Tweens::Fade(*topLeftCanvasGroup, shown ? 1 : 0, topLeftTween.Time).SetEase(topLeftTween.Easing);
}

// Starts at full white and fades out, then deactivates the image so that it doesn't stay in the
// scene unseen.
void UpgradeRecycleScreen::PlayWhiteFlash() {
    SetActive(whiteFlashImage, true);
    whiteFlashImage->SetAlpha(1);
    PlaySound(SoundId::LevelUp);
    Tweens::Fade(*whiteFlashImage, 0, whiteFlashTween.Time).SetEase(whiteFlashTween.Easing).OnComplete([this] {
        SetActive(whiteFlashImage, false);
    });
}

// Kills a fade-out still under way, which would otherwise work against this one. The alpha is
// zeroed before activation, so the shade doesn't flash at its old strength.
void UpgradeRecycleScreen::PlayOverlayTween() {
    Tweens::KillAll(*overlayImage);
    overlayImage->SetAlpha(0);
    SetActive(overlayImage, true);
    Tweens::Fade(*overlayImage, overlayAlpha, overlayTween.Time).SetEase(overlayTween.Easing);
}

// The shade stays active until the fade has ended; deactivating it at once would cut the fade off.
void UpgradeRecycleScreen::DisableOverlay() {
    Tweens::KillAll(*overlayImage);
    Tweens::Fade(*overlayImage, 0, overlayTween.Time).SetEase(overlayTween.Easing).OnComplete([this] {
        SetActive(overlayImage, false);
    });
}

}  // namespace Halvery::Vantrel

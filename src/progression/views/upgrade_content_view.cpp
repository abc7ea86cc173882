/*
 * Lays out a selected card at every level on a scrolling strip, flies it there from the carousel,
 * and runs the animations, texts and tutorial steps around it. OnSelectCardForUpgrade fills the
 * slot, and each new panel on the strip is reported to the screen as a level. The text methods
 * read cost, target level and card from the screen's controller. PrepareToPlayUpgrade has to come
 * before PlayUpgradeInProgress, because the latter empties the strip that the former scrolls.
 * Tutorial progress is kept in TutorialManager, not here.
 */
#include "progression/views/upgrade_content_view.hpp"

#include <array>

#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/ui/scroll_snap.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "progression/screens/upgrade_recycle_screen.hpp"
#include "progression/views/card_flight.hpp"
#include "progression/views/tutorial_steps.hpp"

namespace Halvery::Vantrel::Views {

/// The selected card at every level; the panel where the strip rests is the level asked for.
class UpgradeGripperSlotView : public BaseComponent {
public:
    void Initialize(UpgradeRecycleScreen& owner) {
        screen = owner;
        levels->OnPanelSelecting.Subscribe(this, &UpgradeGripperSlotView::OnPanelSelecting);
        levels->OnPanelSelected.Subscribe(this, [this] {
            abilityInfoContainer->Show();
            // Panels count from 0, so on a strip of 10 the mark belongs to panel 9.
            SetActive(maxLevelText, levels->CurrentPanel() == levels->PanelCount() - 1);
        });
        levels->OnPanelChanging.Subscribe(this, [this] { SetActive(maxLevelText, false); });
        levels->OnPanelChanged.Subscribe(this, &UpgradeGripperSlotView::OnPanelChanged);
        // Reset leaves the fake card alone, so it is hidden separately.
        HideFakeUpgradeCard();
        Reset();
    }

    const Node& CardTransformReference() const { return *cardTransformReference; }

    void OnCardSelectedForUpgrade(const CardPtr& card, bool upgradingAgain) {
        Reset();
        abilityInfoContainer->RefreshCardData(card);
        SetActive(levels, true);
        const auto& settings = GameSettings().CardLevelSettings;
        // Fragment cards take their top level from the settings, other cards from the model. A top
        // level of 5 adds levels 1 to 5 as panels 0 to 4.
        const int numberOfPanels = card->IsFragmentCard() ? settings.MaxActionCardUpgradeLevel : card->MaxLevel();
        for (int level = 1; level <= numberOfPanels; ++level)
            AddPanel(card, level, std::ranges::count(settings.CardFusionLevels, level) > 0);

        // Level n sits at panel n - 1. For a card at level 3 its own panel is 2, and the target,
        // panel 3, shows level 4.
        cardOriginalPanel = card->CardLevel - 1;
        const int targetPanel = card->CardLevel;
        // A repeated upgrade and the tutorial start right at the next level. Otherwise the strip
        // opens on level 1 and rolls up to the target after a pause.
        if (upgradingAgain || TutorialManager::Instance().IsUpgradeTutorialActive()) {
            levels->JumpToPanel(targetPanel);
        } else {
            levels->JumpToPanel(0);
            ScrollAfterDelay(targetPanel);
        }
    }

    // Brings the strip back to the card's present level before going on. If it already rests
    // there, no scroll follows whose arrival could run the callback, so it is called directly.
    void OnConfirmUpgrade(Action callback) {
        SetActive(maxLevelText, false);
        if (levels->CurrentPanel() == cardOriginalPanel) return callback();
        ScrollTo(cardOriginalPanel, std::nullopt, std::move(callback));
    }

    // Swaps the whole strip for a single card that the animation can play on; it stays until
    // HideFakeUpgradeCard.
    void OnPlayUpgradeInProgress(const CardPtr& card) {
        Reset();
        SetActive(fakeUpgradeCardView, true);
        fakeUpgradeCardView->Populate(card);
    }

    void HideFakeUpgradeCard() { SetActive(fakeUpgradeCardView, false); }

    // Runs before each fill as well as on cancel, so panels of an earlier card don't mix with the
    // new ones. No panel has index -1, so the next OnPanelSelecting is sure to report its level,
    // even for the panel that was reported last.
    void Reset() {
        levels->Clear();
        ReturnToPool(cardViewsList);
        SetActive(levels, false);
        SetActive(maxLevelText, false);
        abilityInfoContainer->Hide();
        lastOnPanelSelectingIndex = -1;
    }

private:
    void Bind(Binder& bind) override {
        bind("levels", levels);
        bind("cardReference", cardTransformReference);
        bind("fakeCard", fakeUpgradeCardView);
        bind("abilityInfo", abilityInfoContainer);
        bind("maxLevel", maxLevelText);
        bind.Attribute("delayToScroll", delayToScroll);
        bind.Attribute("initialScrollSpeed", initialScrollSpeed);
    }

    // The card views are taken from a pool, so they go back to it instead of ending with this
    // component.
    void OnDestroy() override { ReturnToPool(cardViewsList); }

    void AddPanel(const CardPtr& card, int level, bool isFusionLevel) {
        // Level and rank are set on a copy, so the selected card keeps its own. The decoration
        // still refers to the original through ReferenceModel.
        const CardPtr copy = AlchemyCard::CopyCard(card);
        copy->SetCardLevel(level);
        const auto decoration = MakeDecoration({.ShowObtained = true, .ShowFragmentBar = true, .ReferenceModel = card});
        if (isFusionLevel) {
            decoration->Banners = {CardBannerType::FusionLevel};
            if (const int rank = copy->GetFusionRankFromLevel(); rank > 0) copy->SetFusionRank(rank);
        }
        CardUIView& view = CardUIView::Take(levels->Content());
        levels->Add(view.GetNode(), level - 1);
        view.Populate(copy, -1, decoration);
        cardViewsList.emplace_back(view);
    }

    Task<> ScrollAfterDelay(int panel) {
        // Input stays blocked through the pause and the scroll. The release sits in the arrival
        // callback, so it depends on the strip raising OnPanelChanged.
        screen->BlockInput();
        co_await Delay(Seconds(delayToScroll));
        ScrollTo(panel, initialScrollSpeed, [this] { screen->ReleaseInput(); });
    }

    void ScrollTo(int panel, std::optional<float> speed, Action callback) {
        // Stored before the scroll begins, so that the callback is in place however soon the strip
        // arrives.
        onArrived = std::move(callback);
        levels->GoToPanel(panel, speed);
    }

    void OnPanelSelecting(int index) {
        SetActive(maxLevelText, false);
        // Repeated events for the same panel are dropped, and only a change reaches the screen.
        // Panel 4 is passed on as level 5.
        if (std::exchange(lastOnPanelSelectingIndex, index) != index) screen->OnUpgradeCardLevelSelected(index + 1);
    }

    void OnPanelChanged(int index) {
        SetActive(maxLevelText, index == levels->PanelCount() - 1);
        // Taken out before the call, so it runs once and may itself start a scroll with a new
        // callback.
        if (const Action callback = std::exchange(onArrived, {})) callback();
    }

    Ref<UpgradeRecycleScreen> screen;
    Ref<ScrollSnap> levels;
    Ref<Node> cardTransformReference, maxLevelText;
    Ref<CardUIView> fakeUpgradeCardView;
    Ref<UpgradeAbilityInfoContainer> abilityInfoContainer;
    float delayToScroll = 1.5f;
    float initialScrollSpeed = 4;
    std::vector<Ref<CardUIView>> cardViewsList;
    int cardOriginalPanel = 0;
    int lastOnPanelSelectingIndex = -1;
    Action onArrived;
};

namespace {

// By transition type.
constexpr std::array InStates{"UpgradeInFromRecycle", "UpgradeInFromFusion", "UpgradeIdleIn"};
// Both arrays follow the order of TransitionType: Fusion has the value 1 and picks
// UpgradeInFromFusion or UpgradeOutToFusion. A new or moved enumerator needs the same change in
// both.
constexpr std::array OutStates{"UpgradeOutToRecycle", "UpgradeOutToFusion", "UpgradeIdleOut"};
// Step 0 is shown by ShowFirstTutorialStep and steps 1 to 6 by ShowTutorialStep; this one shows
// nothing and closes the tutorial.
constexpr int LastUpgradeTutorialStep = 7;

}  // namespace

REGISTER_COMPONENT(UpgradeGripperSlotView);
REGISTER_COMPONENT(UpgradeContentView);

void UpgradeContentView::Bind(Binder& bind) {
    bind.Self(animator);
    bind("slot", upgradeGripperSlotView);
    // PlayUpgradeInProgress only stores its callback. The end of the animation reaches it through
    // this name, which must stay in step with the animation's event.
    bind.Method("OnUpgradeInProgressCompleted", &UpgradeContentView::OnUpgradeInProgressCompleted);
}

void UpgradeContentView::Initialize(UpgradeRecycleScreen& owner) {
    screen = owner;
    upgradeGripperSlotView->Initialize(owner);
}

UpgradeRecycleController& UpgradeContentView::Controller() const {
    return screen->Controller();
}

void UpgradeContentView::Show(TransitionType transition) {
    animator->Play(InStates[static_cast<std::size_t>(transition)]);
}

void UpgradeContentView::Hide(TransitionType transition) {
    animator->Play(OutStates[static_cast<std::size_t>(transition)]);
}

// Moves the chosen card from the carousel into the slot. With upgradingAgain there is no flight
// and the slot is filled at once. Otherwise input is blocked during the scroll and the flight, and
// both exits after BlockInput have to release it.
Task<> UpgradeContentView::OnSelectCardForUpgrade(bool upgradingAgain) {
    const CardPtr card = Controller().CardModelSelectedForUpgrade;
    screen->Carousel().SetMode(CardScroller::ScrollMode::LOCKED);
    if (upgradingAgain) {
        animator->Play("UpgradeCardSelectedIdle");
        upgradeGripperSlotView->OnCardSelectedForUpgrade(card, true);
        co_return;
    }

    animator->Play("UpgradeCardSelected");
    screen->BlockInput();
    co_await screen->Carousel().ScrollUntilModelIsVisible(card);
    screen->Shelf().MoveOut();
    // Looked up only after the scroll, because a card that is off the screen may have no view.
    // Without one the slot is filled with no flight.
    const Ref<BaseCardView> source = screen->Carousel().GetCardView(card);
    if (!source) {
        upgradeGripperSlotView->OnCardSelectedForUpgrade(card, false);
        co_return screen->ReleaseInput();
    }
    Node& node = source->GetNode();
    // The flight moves the carousel's own view, so its place and scale are noted here and put back
    // afterwards.
    const Vec3 position = node.LocalPosition();
    const Vec3 scale = node.LocalScale();
    auto* cardView = dynamic_cast<CardView*>(source.Get());
    // Later siblings are drawn on top, so the card passes over its neighbours.
    node.SetAsLastSibling();
    if (cardView) cardView->ClearDecoration();
    co_await FlyCard(node, *this, upgradeGripperSlotView->CardTransformReference(), cardTween).Finished();
    upgradeGripperSlotView->OnCardSelectedForUpgrade(card, false);
    // The view may be destroyed while the flight is awaited. The Ref is tested again because node
    // and cardView point into it.
    if (source) {
        node.SetLocalPosition(position);
        node.SetLocalScale(scale);
        if (cardView) cardView->RefreshDecoration();
    }
    screen->ReleaseInput();
}

Task<> UpgradeContentView::OnCancelUpgrade() {
    screen->Carousel().SetMode(CardScroller::ScrollMode::INTERACTABLE);
    animator->Play("UpgradeCardUnselected");
    // Keeps the slot filled while the unselect animation begins, 0.1 seconds by default.
    co_await Delay(cancelUpgradeDelay);
    ClearSlot();
    // Cancelling counts as a move forward in the upgrade tutorial; outside of it the step number
    // makes this call do nothing.
    ProgressUpgradeTutorialStep();
}

void UpgradeContentView::ClearSlot() {
    upgradeGripperSlotView->Reset();
}

void UpgradeContentView::PrepareToPlayUpgrade(Action callback) {
    upgradeGripperSlotView->OnConfirmUpgrade(std::move(callback));
}

void UpgradeContentView::PlayUpgradeInProgress(Action callback) {
    onUpgradeInProgressCompleted = std::move(callback);
    // Shows the card as it was before the upgrade, from the controller's separate original model.
    upgradeGripperSlotView->OnPlayUpgradeInProgress(Controller().OriginalCardModelSelectedForUpgrade);
    animator->Play("UpgradeInProgress");
}

void UpgradeContentView::OnUpgradeInProgressCompleted() {
    // The callback runs while the fake card still fills the slot. It is taken out first, so a
    // second event finds nothing to run.
    if (const Action callback = std::exchange(onUpgradeInProgressCompleted, {})) callback();
    upgradeGripperSlotView->HideFakeUpgradeCard();
}

// Fills in one cost under both currency names, so each text can use the one it needs. A cost of 50
// and target level 4 give fragments 50, dust 50 and level 4.
std::string UpgradeContentView::PricedText(const std::string& stringId) const {
    const std::string cost = std::to_string(Controller().CardUpgradeCost);
    return Localized(stringId,
                     {{"fragments", cost}, {"dust", cost}, {"level", std::to_string(Controller().TargetLevel)}});
}

// Needs a selected card, since the model is dereferenced unchecked. An unowned fragment card is
// crafted; an owned one is upgraded.
std::string UpgradeContentView::TitleBeforeUpgrade() const {
    const AlchemyCard& card = *Controller().CardModelSelectedForUpgrade;
    if (!card.IsFragmentCard()) return PricedText("UI_UpgradeScreen_HUDTitle_Upgrade");
    return PricedText(card.IsUnowned() ? "UI_UpgradeScreen_HUDTitle_CraftFragment"
                                       : "UI_UpgradeScreen_HUDTitle_UpgradeFragment");
}

std::string UpgradeContentView::ConfirmTextBeforeUpgrade() const {
    const AlchemyCard& card = *Controller().CardModelSelectedForUpgrade;
    // Tested before the kind of action, so a card the player can't afford gets an unavailable text
    // without a price, even when it would be a craft.
    if (!Controller().CanAffordUpgrade) {
        return Localized(card.IsFragmentCard() ? "UI_UpgradeScreen_HUDConfirmButton_UpgradeFragmentUnavailable"
                                               : "UI_UpgradeScreen_HUDConfirmButton_UpgradeUnavailable");
    }
    if (!card.IsFragmentCard()) return PricedText("UI_UpgradeScreen_HUDConfirmButton_UpgradeAvailable");
    return PricedText(card.IsUnowned() ? "UI_UpgradeScreen_HUDConfirmButton_CraftFragmentAvailable"
                                       : "UI_UpgradeScreen_HUDConfirmButton_UpgradeFragmentAvailable");
}

// Reads the level from the selected model, so it is right only once the upgrade has been applied
// to that model.
std::string UpgradeContentView::TitleAfterUpgrade() const {
    return Localized("UI_UpgradeScreen_HUDTitle_UpgradeCompleted",
                     {{"level", std::to_string(Controller().CardModelSelectedForUpgrade->CardLevel)}});
}

std::string UpgradeContentView::ConfirmTextAfterUpgrade() const {
    // Fragment cards take this branch whatever their level, so they are not offered a next upgrade
    // or fusion here.
    if (Controller().IsResultCardMaxOut || Controller().CardModelSelectedForUpgrade->IsFragmentCard())
        return Localized("UI_UpgradeScreen_HUDConfirmButton_CardMaxedOut");
    return Localized(Controller().IsReadyForFusion() ? "UI_UpgradeScreen_HUDConfirmButton_NextFusionAvailable"
                                                     : "UI_UpgradeScreen_HUDConfirmButton_NextUpgradeAvailable");
}

// For messages that the player dismisses: continuing moves the tutorial one step on. WhileAlive
// ties the callback, which holds this view, to the view's life.
Action UpgradeContentView::ContinueTutorial() {
    return WhileAlive([this] { ProgressUpgradeTutorialStep(); });
}

// Shows the current step and then stores the next one, so each call moves one step on. At step 0 a
// successful ShowFirstTutorialStep falls through to the last branch, where ShowTutorialStep(0)
// does nothing and the counter becomes 1. If no card can be shown, the tutorial ends there. Step
// numbers outside 0 to 7 are ignored, so callers needn't check whether the tutorial is running.
void UpgradeContentView::ProgressUpgradeTutorialStep() {
    TutorialManager& tutorials = TutorialManager::Instance();
    const int step = tutorials.UpgradeTutorialCurrentStep();
    if (step < 0 || step > LastUpgradeTutorialStep) return;
    if (step == LastUpgradeTutorialStep) {
        EndUpgradeTutorial();
        screen->ShowRecycleView(false);
    } else if (step == 0 && !ShowFirstTutorialStep()) {
        EndUpgradeTutorial();
        screen->RefreshScroller();
    } else {
        ShowTutorialStep(step);
        tutorials.SetUpgradeTutorialCurrentStep(step + 1);
    }
}

/// False when the player has no card that the tutorial could upgrade.
bool UpgradeContentView::ShowFirstTutorialStep() {
    TutorialMessage message{.DialogueID = "UpgradeTutorial_1",
                            .HorizontalPosition = HorizontalPosition::Right,
                            .DialogueType = TutorialDialogueType::Slim};
    // With the card choice skipped there is no card to tap, so the message itself has to lead on
    // to step 1.
    if (SkipTutorialCardSelection) {
        message.ContinueCallback = ContinueTutorial();
        TutorialSteps::Say(std::move(message));
        return true;
    }
    const CardPtr card = Controller().UpgradeTutorialCard();
    // Above the row: lower down the bubble would hide the card it speaks of.
    message.DialogueVerticalPosition = DialogueVerticalPosition::Middle;
    if (!TutorialSteps::PointAtCard(screen->Carousel(), card, std::move(message))) return false;
    if (auto* view = dynamic_cast<CardView*>(screen->Carousel().GetCardView(card))) view->RefreshDecoration();
    return true;
}

// Steps 3 and 5 carry a continue callback and move on by themselves. Steps 1, 2, 4 and 6 have none
// and wait for another call to ProgressUpgradeTutorialStep. Step 2 only clears the highlight from
// the confirm button.
void UpgradeContentView::ShowTutorialStep(int step) {
    switch (step) {
        case 1:
        case 4: TutorialSteps::PointAt(screen->OptionsHud().ConfirmButtonTutorial()); break;
        case 2: TutorialSteps::RestoreHighlights(); break;
        case 3:
            TutorialSteps::Say({.DialogueID = "UpgradeTutorial_2",
                                .ContinueCallback = ContinueTutorial(),
                                .DialogueVerticalPosition = DialogueVerticalPosition::Bottom,
                                .DialogueType = TutorialDialogueType::Slim},
                               screen->ResultCardView().GetNode().Parent());
            break;
        case 5:
            TutorialSteps::Say({.DialogueID = "UpgradeTutorial_3",
                                .HorizontalPosition = HorizontalPosition::Right,
                                .ContinueCallback = ContinueTutorial()},
                               screen->AbilityInfoTutorial());
            break;
        case 6:
            TutorialSteps::PointAt(screen->RecycleButtonTransform(), {.DialogueID = "UpgradeTutorial_4",
                                                                      .HorizontalPosition = HorizontalPosition::Right,
                                                                      .ArrowOrientation = ArrowOrientation::Left});
            break;
        default: break;
    }
}

// The finished step is stored before SaveOnWeb, so that the save contains it.
void UpgradeContentView::EndUpgradeTutorial() {
    TutorialSteps::HideOverlay();
    TutorialManager::Instance().SetUpgradeTutorialCurrentStep(TutorialManager::FTUEStepsCompleted);
    TutorialSteps::SaveOnWeb();
    screen->TutorialMode = false;
}

// Two calls complete it: the first shows the message and stores step 1, and the message's continue
// callback makes the second, which closes the overlay and marks the tutorial as completed.
void UpgradeContentView::ProgressFusionTutorialStep() {
    TutorialManager& tutorials = TutorialManager::Instance();
    if (!tutorials.IsFusionTutorialActive()) return;
    const int step = tutorials.FusionTutorialCurrentStep();
    if (step == 0) {
        TutorialSteps::Say({.DialogueID = "FusionTutorial_1",
                            .ContinueCallback = WhileAlive([this] { ProgressFusionTutorialStep(); })});
    } else if (step == 1) {
        TutorialSteps::HideOverlay();
        screen->TutorialMode = false;
    }
    tutorials.SetFusionTutorialCurrentStep(step == 1 ? TutorialManager::FTUEStepsCompleted : step + 1);
}

}  // namespace Halvery::Vantrel::Views

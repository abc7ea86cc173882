/*
 * Turns taps on cards into a recycle selection, a confirmation or a refusal, and plays the
 * recycling as a chain of animation events. OnRecycleClicked lets the controller recycle, blocks
 * input and starts the animation; StartCardsTweenAnimEvent flies the cards to the gripper and
 * starts the closing animation; FinishRecycleAnimEvent puts the carousel back and releases input.
 * The selection and the refund live in the controller, and ShowSelection brings the area in line
 * with them. A tutorial runs alongside as a step number held by TutorialManager, moved on by these
 * same clicks and events.
 */
#include "progression/views/recycle_content_view.hpp"

#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "progression/screens/upgrade_popup_parameters.hpp"
#include "progression/screens/upgrade_recycle_screen.hpp"
#include "progression/views/card_flight.hpp"
#include "progression/views/tutorial_steps.hpp"

namespace Halvery::Vantrel::Views {

// Shows the refund, a hint and the recycle button. With a count of 0 the hint is on and the button
// off, with 1 or more it is the reverse; HideButton departs from this until the next Refresh.
class RecycleGripperSlotView : public BaseComponent {
public:
    Event<> OnRecycleClicked;

    void Refresh(int dustAmount, int cardsAmount) {
        SetText(dustAmountText, fmt::format("+{}", dustAmount));
        SetActive(recycleButton, cardsAmount > 0);
    }
    // Separate from Refresh: StartCardsTweenAnimEvent calls Refresh alone with a count of 0, so
    // the hint stays hidden until ShowSelection calls both.
    void RefreshMessage(int cardsAmount) { SetActive(messageText, cardsAmount == 0); }
    void HideButton() { SetActive(recycleButton, false); }
    Node& RecycleButton() const { return *recycleButton; }
    const Node& CardTransformReference() const { return *cardTransformReference; }

private:
    void Bind(Binder& bind) override {
        bind("hint", messageText);
        bind("refund", dustAmountText);
        bind("recycle", recycleButton);
        bind("cardReference", cardTransformReference);
        bind.OnClick("recycle", [this] { OnRecycleClicked.Raise(); });
    }

    Ref<Label> dustAmountText;
    Ref<Node> messageText, recycleButton, cardTransformReference;
};

namespace {

// SkipTutorialRecycling jumps to this step, so the number must stay in line with the cases of
// ProgressRecycleTutorialStep.
constexpr int GiftTutorialStep = 3;

/// "2", "1 and 3", "1, 2 and 4".
std::string ListDeckNumbers(const std::vector<int>& deckIndexes) {
    std::string list;
    for (std::size_t i = 0; i < deckIndexes.size(); ++i) {
        // For the indexes 0, 1 and 3, i = 1 still has an entry after it and gets a comma, while i
        // = 2 is the last and gets "and". An empty list gives an empty string.
        if (i > 0) list += i + 1 < deckIndexes.size() ? ", " : " and ";
        // Deck indexes count from 0, the numbers shown to the player from 1.
        list += std::to_string(deckIndexes[i] + 1);
    }
    return list;
}

}  // namespace

REGISTER_COMPONENT(RecycleGripperSlotView);
REGISTER_COMPONENT(RecycleContentView);

void RecycleContentView::Bind(Binder& bind) {
    bind.Self(animator);
    bind("gripper", gripper);
    bind("extraTweenCards", extraTweenCardsParent);
    bind.Attribute("extraTweenCardsAmount", extraTweenCardsAmount);
    bind("clear", clearButton);
    bind("boostCard", tutorialUpgradeBoostCard);
    bind("dustEffect", dustEffect);
    bind("dustHit", dustHitEffect);
    bind("dustOrigin", dustOrigin);
    bind.OnClick("clear", &RecycleContentView::ClearCards);
    bind.Method("StartCardsTweenAnimEvent", &RecycleContentView::StartCardsTweenAnimEvent);
    bind.Method("UpdateDustAnimEvent", &RecycleContentView::UpdateDustAnimEvent);
    bind.Method("FinishRecycleAnimEvent", &RecycleContentView::FinishRecycleAnimEvent);
}

void RecycleContentView::Initialize(UpgradeRecycleScreen& owner) {
    mainScreen = owner;
    // Unsubscribing first leaves a single subscription when Initialize runs again; with two, one
    // click would be handled twice.
    gripper->OnRecycleClicked.Unsubscribe(this);
    gripper->OnRecycleClicked.Subscribe(this, &RecycleContentView::OnRecycleClicked);
    ShowSelection();
    SetActive(tutorialUpgradeBoostCard, false);
    // Spares taken by an earlier Initialize are kept, so a second call does not draw more from the
    // pool.
    if (!extraTweenCards.empty()) return;
    for (int i = 0; i < extraTweenCardsAmount; ++i) {
        // The reference is used only within this turn of the loop, because the next emplace_back
        // may move the vector's elements.
        const Ref<CardUIView>& spare =
            extraTweenCards.emplace_back(TakeFromPool<CardUIView>(PoolType::CardUIView, extraTweenCardsParent.Get()));
        spare->GetNode().SetLocalPosition({});
        spare->GetNode().SetLocalScale(1);
        spare->SetActive(false);
    }
}

void RecycleContentView::OnDestroy() {
    // The spares came from the pool and go back to it. The other list holds the carousel's own
    // views, so only the references are dropped.
    ReturnToPool(extraTweenCards);
    scrollerTweenCards.clear();
}

UpgradeRecycleController& RecycleContentView::Controller() const {
    return mainScreen->Controller();
}

void RecycleContentView::OnCardClicked(const CardPtr& card, SelectionResult result) {
    switch (result) {
        case SelectionResult::CardSelected:
        case SelectionResult::CardDeselected:
            Highlight(card, result == SelectionResult::CardSelected);
            ShowSelection();
            break;
        case SelectionResult::NeedsConfirmation: AskToConfirm(card, Player::ConfirmRecycle); break;
        case SelectionResult::CombosLimit: AskToConfirm(card, Player::ConfirmRecycleComboLimit); break;
        default: ShowSmallPopup(RefusalText(result));
    }
}

void RecycleContentView::Highlight(const CardPtr& card, bool on) {
    // A card that the carousel does not show has no view, and the cast also gives null for other
    // kinds of view; in both cases nothing is highlighted.
    if (auto* view = dynamic_cast<CardView*>(mainScreen->Carousel().GetCardView(card))) view->Highlight(on);
}

void RecycleContentView::ShowSelection() {
    const int count = static_cast<int>(Controller().CardsSelectedForRecycle.size());
    gripper->Refresh(Controller().DustRefund, count);
    gripper->RefreshMessage(count);
    SetActive(clearButton, count > 0);
}

void RecycleContentView::AskToConfirm(const CardPtr& card, std::string confirmType) {
    ConfirmUpgradePopupParameters parameters;
    parameters.CardModel = card;
    parameters.ConfirmType = std::move(confirmType);
    // Confirming asks the controller again with the flag set and sends its answer back through
    // OnCardClicked, so the result may be a selection, a refusal or a further question.
    parameters.OnConfirmCallback =
        WhileAlive([this, card] { OnCardClicked(card, Controller().OnCardClickedForRecycle(card, true)); });
    UI().ActivateGUI(ConfirmUpgradePopupParameters::GUIName, true, std::move(parameters));
}

std::string RecycleContentView::RefusalText(SelectionResult result) const {
    const SettingsData& settings = GameSettings();
    const std::string prefix = "UI_UpgradeScreen_CantSelectRecycle_";
    // The reason completes the text's ID, and the key names the placeholder that the number fills.
    const auto withNumber = [&](const char* reason, const char* key, int number) {
        return Localized(prefix + reason, {{key, std::to_string(number)}});
    };
    switch (result) {
        case SelectionResult::OnyxCardLimit: return Localized(prefix + "FragmentCard");
        case SelectionResult::AmountLimit: return withNumber("RecycleLImit", "amount", settings.RecycleLimit);
        case SelectionResult::StarterCardLimit:
            return withNumber("StarterCardPlayerLevelLimit", "level", settings.StarterCardConsumeLevel);
        case SelectionResult::LibrarySizeLimit:
            return withNumber("LibrarySizeLimit", "amount", settings.DeckSettings.MinimumDeckSize);
        case SelectionResult::DeckSizeLimit:
            return withNumber("DeckSizeLimit", "deck", Controller().GetFirstRecycleDeckLimited());
        case SelectionResult::ChampionInDeck:
            // Without unlocked deck slots the message names no deck number.
            if (!CurrentPlayer().DeckSlotsUnlocked) return Localized(prefix + "ChampionInDeck_Single");
            return Localized(prefix + "ChampionInDeck",
                             {{"deck", ListDeckNumbers(Controller().ChampionDecksLimited())}});
        // A result without a case of its own is also reported as the dust limit.
        default: return Localized(prefix + "DustLimit");
    }
}

void RecycleContentView::ClearCards() {
    if (mainScreen->IsInputBlocked()) return;
    // The loop reads the controller's selection, so it has to run before ClearRecycleCards.
    for (const CardPtr& card : Controller().CardsSelectedForRecycle) Highlight(card, false);
    Controller().ClearRecycleCards();
    ShowSelection();
}

void RecycleContentView::OnRecycleClicked() {
    if (mainScreen->IsInputBlocked()) return;
    // In the tutorial this click follows the step that points at the button, and so runs the one
    // that hides the overlay.
    ProgressRecycleTutorialStep();
    // The copy is taken before RecycleCards, so the flights have their list whatever that call
    // does to the selection.
    cardListForAnimations = Controller().CardsSelectedForRecycle;
    const auto result = Controller().RecycleCards();
    gripper->HideButton();
    SetActive(clearButton, false);
    // This path leaves before input is blocked or the carousel locked, so there is nothing to
    // undo; ShowSelection brings the buttons back if cards are still selected.
    if (result == UpgradeRecycleController::RecycleResult::Error) {
        ShowSmallPopup(Localized("UI_UpgradeScreen_RecycleError"));
        mainScreen->ShowLibrary();
        mainScreen->ShowDustBalance(false);
        ShowSelection();
        return;
    }
    // Input stays blocked and the carousel locked until FinishRecycleAnimEvent, so "RecycleStart"
    // and what follows it must lead there.
    mainScreen->BlockInput();
    mainScreen->Carousel().SetMode(CardScroller::ScrollMode::LOCKED);
    animator->Play("RecycleStart");
    mainScreen->Shelf().HalfMoveOut();
}

Task<> RecycleContentView::StartCardsTweenAnimEvent() {
    // One counter spans all the flights, so that the spares are handed out in turn.
    int nextExtraCard = 0;
    const Sequence flights(*this);
    // Taking the list out leaves the member empty, so no card flies twice if the event comes
    // again.
    for (const CardPtr& card : std::exchange(cardListForAnimations, {})) FlyToGripper(flights, card, nextExtraCard);
    co_await flights.Finished();
    // The button stays hidden because the count is 0; the refund is read afresh from the
    // controller now that the cards have landed.
    gripper->Refresh(Controller().DustRefund, 0);
    animator->Play("RecycleFinish");
    mainScreen->Shelf().FadeOutScroll();
    mainScreen->PlayOverlayTween();
    for (const Ref<CardUIView>& spare : extraTweenCards) spare->SetActive(false);
}

/// The carousel's view of the card flies when it is on screen, and else a spare one from the nearest card that is.
void RecycleContentView::FlyToGripper(const Sequence& flights, const CardPtr& card, int& nextExtraCard) {
    Ref<BaseCardView> view = mainScreen->Carousel().GetCardView(card);
    const bool isSpare = !view;
    if (view) {
        scrollerTweenCards.push_back(view);
    } else if (!extraTweenCards.empty()) {
        // With 3 spares, the first three cards without a view take spares 0, 1 and 2, and the
        // fourth takes 3 % 3 = 0 again. That works because the flights are appended one after
        // another, so spare 0 has landed before it is needed a second time.
        view = extraTweenCards[nextExtraCard++ % extraTweenCards.size()];
    } else {
        // With neither a view nor a spare the card is left out of the animation.
        return;
    }
    Node& node = view->GetNode();
    const Node& target = gripper->CardTransformReference();
    // This runs when the card's turn comes, not while the sequence is built. A spare shared by two
    // cards must keep showing the first until that flight is over.
    flights.AppendCallback(WhileAlive([this, view, card, isSpare] {
        if (isSpare) {
            const Node* closest = mainScreen->Carousel().GetClosestVisibleCardTransform(card);
            // If no card is visible the spare is mirrored onto its own node, which leaves its
            // place and size as they are. The cast holds because a spare view always comes from
            // extraTweenCards.
            MirrorCard(static_cast<CardUIView&>(*view), card, closest ? *closest : view->GetNode());
        }
        if (auto* cardView = dynamic_cast<CardView*>(view.Get()); cardView && !card->IsUpgrade()) {
            cardView->ClearDecoration();
        }
        view->GetNode().SetAsFirstSibling();
    }));
    // The end scale is worked out while the sequence is built. ScaleToMatch uses the node's height
    // and its parent's scale, not the node's own, so MirrorCard's later rescaling does not upset
    // it.
    flights.Append(Tweens::Move(node, target.WorldPosition(), cardTween.Time).SetEase(cardTween.Easing))
        .Join(Tweens::Scale(node, ScaleToMatch(node, target), cardTween.Time).SetEase(cardTween.Easing));
}

void RecycleContentView::UpdateDustAnimEvent() {
    const Vec3 counter = mainScreen->DustAmountElement().IconTransform().WorldPosition();
    dustEffect->SetWorldPosition(dustOrigin->WorldPosition());
    dustHitEffect->SetWorldPosition(counter);
    SetActive(dustEffect, true);
    // X and Y run as separate tweens of equal length but different easing, which bends the path: Y
    // first pulls back a little, then rushes in. Only the Y tween reports the arrival.
    Tweens::Move(*dustEffect, Tweens::Axis::X, counter.x, dustTweenDuration).SetEase(Ease::InOutQuad);
    Tweens::Move(*dustEffect, Tweens::Axis::Y, counter.y, dustTweenDuration).SetEase(Ease::InBack).OnComplete([this] {
        OnDustArrived();
    });
    PlaySound(SoundId::OrbMagic);
}

// The balance changes here rather than at the start of the flight, so that the counter moves when
// the dust reaches it.
void RecycleContentView::OnDustArrived() {
    SetActive(dustEffect, false);
    SetActive(dustHitEffect, true);
    PlaySound(SoundId::GainLife);
    mainScreen->ShowDustBalance(true);
}

void RecycleContentView::FinishRecycleAnimEvent() {
    ShowSelection();
    // The list is emptied as it is read, so the next recycling starts with none; a reference that
    // no longer holds a view is skipped.
    for (const Ref<BaseCardView>& view : std::exchange(scrollerTweenCards, {})) {
        if (!view) continue;
        const Vec3 position = view->GetNode().LocalPosition();
        // Only the height in the row is reset: a local position of (120, -300, 0) becomes (120, 0,
        // 0).
        view->GetNode().SetLocalPosition({position.x, 0, position.z});
        view->SetActive(true);
    }
    SetActive(dustEffect, false);
    SetActive(dustHitEffect, false);
    // The calls from here on undo OnRecycleClicked: the input block, the shelf's half move out and
    // the carousel's lock each have their counterpart.
    mainScreen->ReleaseInput();
    mainScreen->ShowLibrary();
    mainScreen->Shelf().HalfMoveIn();
    mainScreen->DisableOverlay();
    mainScreen->Carousel().SetMode(CardScroller::ScrollMode::INTERACTABLE);
    // Comes last so that the tutorial's gift appears once the screen is usable again.
    ProgressRecycleTutorialStep();
}

// Runs the action of the current step and then stores the next number, so each call moves the
// tutorial on by one. Callers need no check of their own, as nothing happens when the tutorial is
// not active.
void RecycleContentView::ProgressRecycleTutorialStep() {
    TutorialManager& tutorials = TutorialManager::Instance();
    if (!tutorials.IsRecycleTutorialActive()) return;
    const int step = tutorials.RecycleTutorialCurrentStep();
    switch (step) {
        case 0: {
            const CardPtr card = Controller().RecycleTutorialCard();
            // The early return matters: skipping runs step 3 and leaves the counter at 4, which
            // the last line here would overwrite with 0 + 1 = 1.
            if (!TutorialSteps::PointAtCard(mainScreen->Carousel(), card,
                                            {.DialogueID = "RecycleTutorial_1",
                                             .DialogueVerticalPosition = DialogueVerticalPosition::Bottom,
                                             .DialogueType = TutorialDialogueType::Compact}))
                return SkipTutorialRecycling();
            if (auto* view = dynamic_cast<CardView*>(mainScreen->Carousel().GetCardView(card)))
                view->RefreshDecoration();
            break;
        }
        case 1: TutorialSteps::PointAt(gripper->RecycleButton()); break;
        case 2: TutorialSteps::HideOverlay(); break;
        case GiftTutorialStep:
            SetActive(tutorialUpgradeBoostCard, true);
            TutorialSteps::Say({.DialogueID = "RecycleTutorial_2",
                                .ContinueCallback = WhileAlive([this] { ProgressRecycleTutorialStep(); }),
                                .DialogueVerticalPosition = DialogueVerticalPosition::Bottom,
                                .DialogueType = TutorialDialogueType::Compact},
                               tutorialUpgradeBoostCard);
            PlaySound(SoundId::PoofAppear);
            break;
        // The flight ends later, when 5 has been stored, so its completion lands in EndTutorial.
        case 4: FlyBoostCard(); break;
        case 5: return EndTutorial();
        default: break;
    }
    tutorials.SetRecycleTutorialCurrentStep(step + 1);
}

// Jumps over the steps for the button and the overlay and runs the gift step at once, which then
// stores 4.
void RecycleContentView::SkipTutorialRecycling() {
    if (!TutorialManager::Instance().IsRecycleTutorialActive()) return;
    TutorialManager::Instance().SetRecycleTutorialCurrentStep(GiftTutorialStep);
    ProgressRecycleTutorialStep();
}

void RecycleContentView::FlyBoostCard() {
    const BaseCardView* first = mainScreen->Carousel().GetFirstVisibleCard(CardScroller::ScrollDirection::LEFT);
    // With no visible card the boost card heads for the carousel itself.
    const Vec3 target = (first ? first->GetNode() : mainScreen->Carousel().GetNode()).WorldPosition();
    Node& boost = *tutorialUpgradeBoostCard;
    Sequence(*this)
        .Append(Tweens::Move(boost, target, boostCardTween.Time).SetEase(boostCardTween.Easing))
        .Join(Tweens::Scale(boost, boostCardTargetScale, boostCardTween.Time).SetEase(boostCardTween.Easing))
        .OnComplete([this] { ProgressRecycleTutorialStep(); });
}

void RecycleContentView::EndTutorial() {
    SetActive(tutorialUpgradeBoostCard, false);
    TutorialSteps::HideOverlay();
    // The step and the boost cards are set before SaveOnWeb, and TutorialMode is off before the
    // scroller is refreshed; keep this order so that both calls work on the final state.
    TutorialManager::Instance().SetRecycleTutorialCurrentStep(TutorialManager::FTUEStepsCompleted);
    Controller().AddPostRecycleFTUEUpgradeBoostCards();
    TutorialSteps::SaveOnWeb();
    mainScreen->TutorialMode = false;
    mainScreen->RefreshScroller();
}

}  // namespace Halvery::Vantrel::Views

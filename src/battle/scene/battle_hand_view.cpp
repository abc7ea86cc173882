/*
 * Keeps a row of card views in step with the player's hand and runs two smaller panels, the
 * discard prompt and the reveal of taken cards. A fixed set of views circulates between freeCards
 * and handCards: DrawCards takes them from the queue and Free puts them back. A view's place in
 * handCards has to equal its card's place in the combatant's Hand, because clicks and suggestions
 * are passed on as that index. After a play the calls build on each other: RemoveCardsFromHand,
 * MoveCardsAfterPlay, DrawCards, then EnableInput with the new places.
 */
#include "battle/scene/battle_hand_view.hpp"

#include "app/audio/sound_id.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/card_battle_view.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/pools/pool_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

constexpr const char* SuggestedPulseCardAnimationName = "CardSuggestedPulse";
// With no press, the pulses come about 3, 9 and 15 seconds after input was enabled.
constexpr Seconds InitialIdleSuggestionPulseTime{3};
constexpr Seconds AdditionalIdleSuggestionPulseTime{6};

}  // namespace

REGISTER_COMPONENT(BattleHandView);
REGISTER_COMPONENT(BattleDiscardHandView);
REGISTER_COMPONENT(BattleLobotomizerView);

void BattleHandView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(handCanvasGroup);
    bind.All("handCard", allCards);
    bind.Attribute("handFadeTweenConfig", handFadeTweenConfig);
    bind.Attribute("handMoveTweenConfig", handMoveTweenConfig);
    bind.Attribute("drawMoveTweenConfig", drawMoveTweenConfig);
    bind.Attribute("drawFirstHalfFlipTweenConfig", drawFirstHalfFlipTweenConfig);
    bind.Attribute("drawSecondHalfFlipTweenConfig", drawSecondHalfFlipTweenConfig);
    bind.Attribute("drawSingleCardDelay", drawSingleCardDelay);
    bind.Attribute("cardDrawStartTurningTime", cardDrawStartTurningTime);
    bind.Attribute("drawHandFactorSpeed", drawHandFactorSpeed);
    bind.Attribute("drawRefillFactorSpeed", drawRefillFactorSpeed);
    bind.Attribute("cardSpacing", cardSpacing);
}

void BattleHandView::Initialize(Ref<BattleManager> manager, float speed, Ref<Node> drawPoint) {
    battleManager = std::move(manager);
    cardDrawReferencePoint = std::move(drawPoint);
    SetSpeed(speed);
    // This fills freeCards, so it must come before the first draw. Run it once per view: Free
    // queues a view without checking whether it is already waiting there.
    for (const auto& view : allCards) Free(view);
    handCanvasGroup->SetAlpha(0);
    ShowHand(true);
}

void BattleHandView::ShowHand(bool show) {
    // Without this check, hiding a hidden hand would switch it on for the length of the fade.
    if (!show && !GetNode().ActiveSelf()) return;
    SetActive(true);
    // A hide that is still fading would otherwise finish later and deactivate the hand that was
    // just shown.
    fade.Kill();
    fade = Tweens::Fade(*handCanvasGroup, show ? 1 : 0, handFadeTweenConfig.Time)
               .SetEase(handFadeTweenConfig.Easing)
               .SetTimeScale(battleSpeed)
               .OnComplete([this, show] { SetActive(show); });
}

void BattleHandView::SetSpeed(float speed) {
    battleSpeed = speed;
    for (const auto& view : allCards) view->SetSpeed(speed);
}

// Gives the x position of a place in a row centred on 0. With a cardSpacing of 150 and room for
// 1000, five cards keep 150 and run from -300 to 300, while eleven close up to 100 and run from
// -500 to 500. A single card lands on 0, and its separate case avoids a division by zero.
float BattleHandView::PlaceOf(int index, int cardCount) const {
    // Cards beyond the edges could not be pressed, so a row too long for the screen closes up.
    const float room = GetNode().Width() - allCards.front()->GetNode().Width();
    const float spacing = cardCount > 1 ? std::min(cardSpacing, room / static_cast<float>(cardCount - 1)) : cardSpacing;
    return spacing * static_cast<float>(index) - spacing * static_cast<float>(cardCount - 1) / 2;
}

// The combatant's Hand must already hold the new cards at its front, since the end places are
// worked out for its full size. The loop runs backwards and inserts at the front, so handCards
// ends in the same order as Hand. For three cards, index 2 leaves first, then 1, then 0, each
// drawSingleCardDelay later than the one before.
Task<> BattleHandView::DrawCards(bool firstDraw, int amountToDraw) {
    const CardList& hand = battleManager->CombatPlayer.Hand;
    const int handSize = static_cast<int>(hand.size());
    const float startX = GetNode().FromWorld(cardDrawReferencePoint->WorldPosition()).x;

    std::vector<Task<>> draws;
    for (int index = std::min(amountToDraw, handSize) - 1; index >= 0; --index) {
        // Throws std::out_of_range when no view is free, so the hand can't grow beyond the number
        // of bound card views.
        const Ref<CardBattleView> view = freeCards.at(0);
        freeCards.pop_front();
        handCards.insert(handCards.begin(), view);

        Node& node = view->GetNode();
        node.SetAsLastSibling();
        node.SetActive(true);
        node.SetLocalPosition({startX - cardSpacing * static_cast<float>(draws.size()), 0, 0});
        view->Populate(hand[index], BattlePlayType::None);
        // A reused view may still carry the click handler of its last card, as Free leaves it in
        // place. The new card stays deaf until EnableInput.
        view->SetOnClick({});
        view->SetSide(BaseCardView::Side::Back);
        draws.push_back(DrawTween(*view, drawSingleCardDelay * draws.size(), PlaceOf(index, handSize))
                            .SetTimeScale(firstDraw ? drawHandFactorSpeed : drawRefillFactorSpeed)
                            .Finished());
    }
    co_await WhenAll(std::move(draws));
}

// Builds one timeline of a slide and a two-part flip that overlap. With a delay of 0.4 and a
// turning time of 0.8, the flip starts at 1.2 seconds, before the caller's time scale is applied.
Tween BattleHandView::DrawTween(CardBattleView& view, Seconds delay, float endX) {
    Node& node = view.GetNode();
    const Seconds turnStart = delay + cardDrawStartTurningTime;
    const Seconds edgeOn = turnStart + drawFirstHalfFlipTweenConfig.Time;
    return Sequence(node)
        .Insert(delay, Tweens::LocalMove(node, Tweens::Axis::X, endX, drawMoveTweenConfig.Time)
                           .SetEase(drawMoveTweenConfig.Easing))
        .Insert(turnStart, Tweens::Rotate(node, {0, 90, 0}, drawFirstHalfFlipTweenConfig.Time)
                               .SetEase(drawFirstHalfFlipTweenConfig.Easing))
        .InsertCallback(edgeOn,
                        [this, card = Ref<CardBattleView>(view)] {
                            // At this moment the card is turned by 90 degrees and seen edge on, so
                            // the change from back to front doesn't show.
                            PlaySound(SoundId::Card);
                            card->SetSide(BaseCardView::Side::Front);
                            UpdateHandCardStatusEffectsVisuals(*card);
                        })
        .Insert(edgeOn, Tweens::Rotate(node, {0, 0, 0}, drawSecondHalfFlipTweenConfig.Time)
                            .SetEase(drawSecondHalfFlipTweenConfig.Easing));
}

// Call it after the played cards are removed, as it counts the views that are left. With three
// left and two upcoming, they move to places 2, 3 and 4 of five, and DrawCards then fills 0 and 1.
void BattleHandView::MoveCardsAfterPlay(int upcomingCardCount) {
    for (int place = upcomingCardCount; const auto& view : handCards) {
        // Ends an unfinished move first, so that two tweens don't pull the same card to different
        // places.
        Tweens::CompleteAll(view->GetNode());
        Tweens::LocalMove(view->GetNode(), Tweens::Axis::X, PlaceOf(place++, upcomingCardCount + CardViewCount()),
                          handMoveTweenConfig.Time)
            .SetEase(handMoveTweenConfig.Easing)
            .SetTimeScale(battleSpeed);
    }
}

void BattleHandView::RemoveCardsFromHand(const std::vector<int>& cardIndexes) {
    // All views are looked up before the first is freed, because Free shifts the places behind it.
    // For places 1 and 3, freeing 1 at once would leave the other card at 2.
    std::vector<Ref<CardBattleView>> leaving;
    for (const int index : cardIndexes) {
        if (const auto view = GetCardView(index)) leaving.push_back(view);
    }
    for (const auto& view : leaving) Free(view);
}

void BattleHandView::ResetHand() {
    // Both loops walk over copies: Free erases from handCards, and an effect may change the card's
    // list while it is being told.
    for (const auto& view : std::vector(handCards)) {
        const CardPtr card = view->CurrentModel();
        for (const auto& effect : std::vector(card->StatusEffects)) effect->OnHandCardPlayed(card);
        card->OnRemovedFromHand();
        Free(view);
    }
}

// Also works for a view that isn't in the hand, since the erase then finds nothing; Initialize
// relies on that. The name goes back to the plain one because EnableInput adds the place to it.
void BattleHandView::Free(const Ref<CardBattleView>& view) {
    Tweens::CompleteAll(view->GetNode());
    view->ResetBuffColoringWeights();
    view->ResetPowerEffectAnimator();
    view->Highlight(false);
    view->GetNode().SetActive(false);
    view->GetNode().SetName("handCard");
    std::erase(handCards, view);
    freeCards.push_back(view);
}

// Each handler keeps the index that its card has now, so this must be called again whenever cards
// are drawn, removed or moved to other places.
void BattleHandView::EnableInput(std::function<void(int)> onCardClicked, bool persistShowingHandOnClick) {
    nextSuggestionTime = Time().RealTime() + InitialIdleSuggestionPulseTime;
    isIdling = true;
    for (int index = 0; index < CardViewCount(); ++index) {
        CardBattleView& view = *handCards[index];
        view.GetNode().SetName(fmt::format("handCard{}", index));
        if (battleManager->CombatPlayer.IsCardBanned(view.CurrentModel())) {
            // Clears a handler from an earlier call, when the card may not have been banned yet.
            view.SetOnClick({});
            continue;
        }
        view.SetOnClick([=, this](const CardPtr&) {
            if (battleManager->IsTutorialBattle()) TutorialScreen::Hide();
            onCardClicked(index);
            if (!persistShowingHandOnClick) ShowHand(false);
        });
    }
}

void BattleHandView::DisableInput() {
    isIdling = false;
    // Goes through all views and not just the hand, so that waiting ones lose their handlers too.
    for (const auto& view : allCards) view->SetOnClick({});
}

Ref<CardBattleView> BattleHandView::GetCardView(int index) const {
    return index >= 0 && index < CardViewCount() ? handCards[index] : nullptr;
}

void BattleHandView::UpdateCardStats() {
    for (const auto& view : handCards) {
        view->UpdateStats(view->CurrentModel());
        view->UpdateBuffColoringWeights();
    }
}

void BattleHandView::UpdatePlayerHandStatusEffectsVisuals() {
    for (const auto& view : handCards) UpdateHandCardStatusEffectsVisuals(*view);
}

// The first ban that matches decides the number shown, even if a later one lasts longer. Negative
// remaining turns are shown as 0.
void BattleHandView::UpdateHandCardStatusEffectsVisuals(CardBattleView& cardView) const {
    for (const auto& ban : battleManager->CombatPlayer.GetCardBanEffects()) {
        if (ban->IsCardBanned(cardView.CurrentModel()))
            return cardView.UpdateStatusEffectsVisuals(true, std::max(ban->TurnsRemaining(), 0));
    }
    cardView.UpdateStatusEffectsVisuals(false, 0);
}

void BattleHandView::Update() {
    if (!isIdling || Time().RealTime() < nextSuggestionTime) return;
    // Leaves the due time untouched, so a suggestion held back here pulses in the first update
    // after suggestions are allowed again.
    if (TutorialManager::Instance().IsCardSuggestionDisabled()) return;
    nextSuggestionTime = Time().RealTime() + AdditionalIdleSuggestionPulseTime;
    PulseSuggestedCard();
}

// A tutorial's scripted pair takes precedence over the battle mode's best play. For the pair 0 and
// 2, the answer is 2 if that card is a champion and 0 otherwise. A second place outside the hand
// has no view, so the first is used.
int BattleHandView::SuggestedCardIndex() const {
    const auto scripted = TutorialManager::Instance().GetSuggestedCardIndices();
    const CardPlay play = scripted ? CardPlay{(*scripted)[0], (*scripted)[1]}
                                   : battleManager->BattleMode().GetPlayerBestCardPlayFromHand();
    const auto second = GetCardView(play.Second);
    return second && second->CurrentModel()->IsChampionCard() ? play.Second : play.First;
}

Task<> BattleHandView::PulseSuggestedCard() {
    const int index = SuggestedCardIndex();
    const auto view = GetCardView(index);
    if (!view) co_return;
    const CardList& hand = battleManager->CombatPlayer.Hand;
    // The size is tested first so that hand[index] is never read past the end. A mismatch is only
    // logged, and the pulse goes on.
    if (index >= std::ssize(hand) || hand[index] != view->CurrentModel())
        Log::Warning("BattleHandView is out of sync with Combatant card hand model!");

    co_await view->WaitUntilIdleEffectAnimationBegins();
    view->ResetPowerEffectAnimator();
    UpdateHandCardStatusEffectsVisuals(*view);
    co_await view->PlayPowerEffectAnimationAsync(SuggestedPulseCardAnimationName);
}

void BattleDiscardHandView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("discardMessage", discardMessageText);
    bind("confirmDiscard", discardConfirmButton);
    bind.OnClick("confirmDiscard", [this] {
        // A copy: the action hides the prompt, which forgets it.
        if (const Action confirm = ConfirmDiscardAction) confirm();
    });
}

void BattleDiscardHandView::Show(int cardsToDiscard) {
    SetActive(true);
    // Show(2) locks the button and asks for two more cards; Show(0) unlocks it and asks for
    // confirmation.
    discardConfirmButton->SetInteractable(cardsToDiscard <= 0);
    if (cardsToDiscard <= 0) return SetTextForID(discardMessageText, "UI_BattleDiscardHandView_DiscardConfirmMessage");
    SetTextForID(discardMessageText, "UI_BattleDiscardHandView_DiscardCountMessage",
                 {{"count", std::to_string(cardsToDiscard)}});
}

void BattleDiscardHandView::Hide() {
    SetActive(false);
    // The action lasts for one prompt, so it has to be set again after each Hide. Until then a
    // press does nothing.
    ConfirmDiscardAction = {};
}

void BattleLobotomizerView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(canvasGroup);
    bind.Attribute("moveInTweenConfig", moveInTweenConfig);
    bind.Attribute("fadeOutTweenConfig", fadeOutTweenConfig);
    bind.Attribute("moveInDeltaY", moveInDeltaY);
    bind.Attribute("cardSeparationFactor", cardSeparationFactor);
}

void BattleLobotomizerView::OnDestroy() {
    // The views belong to the pool but hang under this panel, so they are handed back when it
    // goes.
    ReturnToPool(cardViews);
}

// The speed divides the tween time and must be above zero: 0.5 seconds at speed 2 gives 0.25. An
// empty list still moves the panel in.
Seconds BattleLobotomizerView::ActivateSequence(const CardList& cards, ThaumerType defenderThaumerType,
                                                float battleSpeed) {
    Node& panel = GetNode();
    // Finishes an earlier move before the start position is read below, so that a halfway point
    // isn't taken for the panel's resting place.
    Tweens::CompleteAll(panel);
    SetActive(true);
    canvasGroup->SetAlpha(1);

    const Seconds duration = moveInTweenConfig.Time / battleSpeed;
    // The move-in rises from the panel's world height and, once done, is rewound to where the panel stood.
    const Vec3 start = panel.LocalPosition();
    Tweens::LocalMove(panel, Tweens::Axis::Y, panel.WorldPosition().y - moveInDeltaY, duration)
        .SetEase(moveInTweenConfig.Easing)
        .OnComplete([&panel, start] { panel.SetLocalPosition(start); });

    const auto count = static_cast<float>(cards.size());
    const Vec2 centre = panel.LocalRect().Center();
    // Places are counted from the middle: three cards get -1, 0 and 1, and four get -1.5 to 1.5.
    // All start at the centre and spread out.
    for (float place = -(count - 1) / 2; const CardPtr& card : cards) {
        const auto& view = cardViews.emplace_back(TakeFromPool<CardView>(PoolType::CardUIView, &panel));
        view->Populate(card, defenderThaumerType, BattlePlayType::None);
        Node& node = view->GetNode();
        const float scale = panel.Height() / node.Height();
        // The second value caps the step so that the row fits. In a panel 1000 wide, three cards
        // are at most 200 apart and eight at most 100.
        const float step = std::min(node.Width() * scale * cardSeparationFactor, panel.Width() / (count + 2));
        node.SetLocalScale(scale);
        node.SetLocalPosition({centre, 0});
        Tweens::LocalMove(node, Tweens::Axis::X, centre.x + place++ * step, duration).SetEase(moveInTweenConfig.Easing);
    }
    return duration;
}

// The caller sets the duration; only the easing comes from the config. The cards go back to the
// pool after the fade, so they vanish together with the panel.
void BattleLobotomizerView::Hide(Seconds time) {
    Tweens::Fade(*canvasGroup, 0, time).SetEase(fadeOutTweenConfig.Easing).OnComplete([this] {
        ReturnToPool(cardViews);
        SetActive(false);
    });
}

}  // namespace Halvery::ThaumerCore::Battle

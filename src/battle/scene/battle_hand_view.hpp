#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "battle/scene/scene_fwd.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/animation/tween.hpp"
#include "framework/animation/tween_utils.hpp"
#include "framework/base_component.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel::Views {
class CardView;
}

namespace Halvery::ThaumerCore::Battle {

/// The player's hand. It never changes the battle: the screen does that, then says what to show.
class BattleHandView : public BaseComponent {
public:
    void Initialize(Ref<BattleManager> manager, float speed, Ref<Node> drawPoint);
    void ShowHand(bool show);
    void SetSpeed(float speed);

    /// Shows the first `amountToDraw` cards of the combatant's hand arriving at the left end.
    Task<> DrawCards(bool firstDraw, int amountToDraw);
    /// Closes the gaps and leaves room at the left end.
    void MoveCardsAfterPlay(int upcomingCardCount);
    /// By their places before the removal; negative ones are skipped.
    void RemoveCardsFromHand(const std::vector<int>& cardIndexes);
    /// Before the whole hand is redrawn.
    void ResetHand();

    /// Banned cards take no press. With `persistShowingHandOnClick` the hand stays shown after a press, as it does
    /// while cards are picked to discard.
    void EnableInput(std::function<void(int)> onCardClicked, bool persistShowingHandOnClick);
    void DisableInput();
    bool IsTakingInput() const { return isIdling; }
    /// The place of the card that the game suggests, or -1.
    int SuggestedCardIndex() const;

    /// Missing for a place outside the hand.
    Ref<CardBattleView> GetCardView(int index) const;
    int CardViewCount() const { return static_cast<int>(handCards.size()); }
    void UpdateCardStats();
    void UpdatePlayerHandStatusEffectsVisuals();
    void UpdateHandCardStatusEffectsVisuals(CardBattleView& cardView) const;

private:
    void Bind(Binder& bind) override;
    void Update() override;
    float PlaceOf(int index, int cardCount) const;
    Tween DrawTween(CardBattleView& view, Seconds delay, float endX);
    void Free(const Ref<CardBattleView>& view);
    Task<> PulseSuggestedCard();

    Ref<CanvasGroup> handCanvasGroup;
    std::vector<Ref<CardBattleView>> allCards;
    SimpleTweenConfig handFadeTweenConfig, handMoveTweenConfig, drawMoveTweenConfig;
    SimpleTweenConfig drawFirstHalfFlipTweenConfig, drawSecondHalfFlipTweenConfig;
    Seconds drawSingleCardDelay{0.2};
    Seconds cardDrawStartTurningTime{0.8};
    float drawHandFactorSpeed = 1;
    float drawRefillFactorSpeed = 2;
    float cardSpacing = 0;

    /// Left to right, as the combatant's hand.
    std::vector<Ref<CardBattleView>> handCards;
    std::deque<Ref<CardBattleView>> freeCards;
    Ref<BattleManager> battleManager;
    Ref<Node> cardDrawReferencePoint;
    Tween fade;
    float battleSpeed = 1;
    Seconds nextSuggestionTime{};
    bool isIdling = false;
};

/// Counts the cards that the player must still pick for discarding.
class BattleDiscardHandView : public BaseComponent {
public:
    Action ConfirmDiscardAction;

    void Show(int cardsToDiscard);
    void Hide();

private:
    void Bind(Binder& bind) override;

    Ref<Label> discardMessageText;
    Ref<Button> discardConfirmButton;
};

/// Reveals the cards that the Lobotomizer took from the rival's draw pile.
class BattleLobotomizerView : public BaseComponent {
public:
    void Initialize() { SetActive(false); }
    /// Answers how long the cards take to move in.
    Seconds ActivateSequence(const CardList& cards, ThaumerType defenderThaumerType, float battleSpeed);
    void Hide(Seconds time);

private:
    void Bind(Binder& bind) override;
    void OnDestroy() override;

    SimpleTweenConfig moveInTweenConfig, fadeOutTweenConfig;
    float moveInDeltaY = 750;
    float cardSeparationFactor = 1;
    Ref<CanvasGroup> canvasGroup;
    std::vector<Ref<CardView>> cardViews;
};

}  // namespace Halvery::ThaumerCore::Battle

/*
 * Fills reward entries with pooled card views and runs one deck optimisation for the won cards of
 * a results screen. Populate shows a card and may check whether the deck being edited holds it;
 * the content animation's reveal then plays the offer, or its acceptance at once when the
 * optimisation is forced. A press on one offer raises a shared event that plays the acceptance on
 * the subscribed entries. Populate has to come before the reward sequence, because the reveal
 * reads the flags it sets.
 */
#include "battle/results/views/card_reward_views.hpp"

#include "app/data/game_data_manager.hpp"
#include "battle/results/post_battle_suggestions.hpp"
#include "cards/decks/edit_deck_manager.hpp"
#include "cards/screens/card_info_popup_parameters.hpp"
#include "engine/core/global.hpp"
#include "framework/pools/pool_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

/// One optimisation serves all the card entries of a results screen.
struct SharedDeckOptimization {
    // The first entry to check sets this, and later ones reuse the deck it previewed. Destroying a
    // won-card entry clears it, so the next results screen runs its own preview.
    bool DeckAlreadyOptimized = false;
    Event<> Taken;
};

}  // namespace

void BattleRewardWithCardsView::Bind(Binder& bind) {
    BattleRewardBaseView::Bind(bind);
    bind("cardContainer", cardContainer);
    bind.Attribute("cardScale", cardScale);
    bind.Attribute("cardRotation", cardRotation);
}

void BattleRewardWithCardsView::ShowCard(const CardPtr& card, Node& container) {
    CardUIView& view = CardUIView::Take(container, cardScale);
    view.GetNode().SetAsFirstSibling();
    view.GetNode().SetLocalEulerAngles({0, 0, cardRotation});
    view.Populate(card, BattlePlayType::None);
    view.SetOnClick(WhileAlive([this](const CardPtr& clicked) { OnCardClicked(clicked); }));
    cardViews.emplace_back(&view);
}

void BattleRewardWithCardsView::RefreshCards() {
    for (const auto& view : cardViews) view->Populate(view->CurrentModel(), BattlePlayType::None);
}

void BattleRewardWithCardsView::ReturnCards() {
    ReturnToPool(cardViews);
}

// Both tests come before the sound, so a tap that opens nothing is also silent.
void BattleRewardWithCardsView::OnCardClicked(const CardPtr& card) const {
    if (!interactionEnabled || card->IsUpgrade()) return;
    if (const SoundId sound = CardTapSound(); sound != SoundId::None) PlaySound(sound);
    ShowCardInfo(card);
}

REGISTER_COMPONENT(BattleRewardCardView);

void BattleRewardCardView::Bind(Binder& bind) {
    BattleRewardWithCardsView::Bind(bind);
    bind("lucky", luckyIcon);
    bind("description", titleText);
    bind("earned", earnedAmountText);
    bind("offer", optimizeAnimator);
    bind.OnClick("action", &BattleRewardCardView::OnOptimizeDeckPressed);
}

void BattleRewardCardView::OnDestroy() {
    Global<SharedDeckOptimization>().DeckAlreadyOptimized = false;
    BattleRewardWithCardsView::OnDestroy();
}

void BattleRewardCardView::Populate(const CardPtr& cardModel, bool showOptimize, bool showLuckyIcon, int earnedAmount) {
    SetActive(luckyIcon, showLuckyIcon);
    SetText(earnedAmountText, earnedAmount > 0 ? fmt::format("+{}", earnedAmount) : "");
    ShowCard(cardModel, *cardContainer);
    if (showOptimize && !cardModel->IsUpgrade() && TutorialManager::Instance().AreRiskyTutorialsFinished()) {
        CheckDeckOptimization(cardModel);
    }
}

void BattleRewardCardView::CheckDeckOptimization(const CardPtr& card) {
    auto& shared = Global<SharedDeckOptimization>();
    // The exchange answers the old value, so of three entries only the first previews, and it does
    // so before EditingDeck is read below.
    if (!std::exchange(shared.DeckAlreadyOptimized, true)) PreviewOptimizedDeck();

    EditDeckManager& editor = EditDeckManager::Instance();
    showDeckOptimization = HoldsCard(editor.EditingDeck(), card);
    if (showDeckOptimization) shared.Taken.Subscribe(this, &BattleRewardCardView::PlayOptimizeAnimation);

    const int firstBattles = GameSettings().PostBattleSettings.AutoOptimizeBattlesAmount;
    // Inclusive: with a setting of 5, a player with 5 games is still forced and one with 6 is not.
    // The deck is then saved here, without a press.
    optimizationForced = CurrentPlayer().TotalPVEGamesPlayed() <= firstBattles;
    if (optimizationForced) editor.SaveDeck();
}

void BattleRewardCardView::StartRewardSequence() {
    // Set before the base call below, which starts the animation that may invoke it.
    contentAnimation->RevealAction = WhileAlive([this] {
        if (optimizationForced) {
            PlayOptimizeAnimation();
        } else if (showDeckOptimization && !optimizationApplied) {
            optimizeAnimator->Play("CardOptimizeEnabled");
        }
    });
    BattleRewardWithCardsView::StartRewardSequence();
}

// A subscribed entry gets its own applied flag and animation through the shared event, just as the
// other subscribers do.
void BattleRewardCardView::OnOptimizeDeckPressed() {
    if (!interactionEnabled || optimizationApplied) return;
    AcceptOptimizedDeck();
    Global<SharedDeckOptimization>().Taken.Raise();
}

void BattleRewardCardView::PlayOptimizeAnimation() {
    optimizationApplied = true;
    optimizeAnimator->Play("CardOptimizeActivate");
}

}  // namespace Halvery::Vantrel

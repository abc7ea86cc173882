#pragma once

#include "battle/results/views/battle_reward_base_view.hpp"
#include "cards/views/card_ui_view.hpp"

namespace Halvery::Vantrel {

/// An entry that shows pooled cards, which open their details once every entry has finished.
class BattleRewardWithCardsView : public BattleRewardBaseView {
protected:
    void Bind(Binder& bind) override;
    void OnDestroy() override { ReturnCards(); }
    void StartRewardSequence() override { contentAnimation->ActivateRewardAnimation(Finisher()); }

    void ShowCard(const CardPtr& card, Node& container);
    /// After they have changed.
    void RefreshCards();
    void ReturnCards();
    /// What a tap on a shown card sounds like; a suggestion's card is silent.
    virtual SoundId CardTapSound() const { return SoundId::None; }

    Ref<Node> cardContainer;

private:
    void OnCardClicked(const CardPtr& card) const;

    std::vector<Ref<CardUIView>> cardViews;
    float cardScale = 0.6f;
    float cardRotation = 0;
};

/// A card that was won, with the offer to optimise the deck when the card would then be in it.
class BattleRewardCardView : public BattleRewardWithCardsView {
public:
    void Populate(const CardPtr& cardModel, bool showOptimize, bool showLuckyIcon = false, int earnedAmount = 0);
    bool IncludesDecksOptimization() const { return showDeckOptimization || optimizationForced; }
    int SortPriority() const override { return SortPriorityCards; }

private:
    SoundId CardTapSound() const override { return SoundId::Card; }
    void Bind(Binder& bind) override;
    void OnDestroy() override;
    void StartRewardSequence() override;

    void CheckDeckOptimization(const CardPtr& card);
    void OnOptimizeDeckPressed();
    void PlayOptimizeAnimation();

    Ref<Node> luckyIcon;
    Ref<Label> titleText, earnedAmountText;
    Ref<Animator> optimizeAnimator;
    bool showDeckOptimization = false;
    bool optimizationForced = false;
    bool optimizationApplied = false;
};

}  // namespace Halvery::Vantrel

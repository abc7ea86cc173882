/*
 * Declares the results entries for experience or event tiers, arena rank and heroic score, along
 * with the bar that the first of them drives. The box and arena entries keep a copy of their data,
 * because the reward sequence runs later than Populate and still needs it.
 */
#pragma once

#include "battle/results/progress_reward_data.hpp"
#include "battle/results/views/battle_reward_base_view.hpp"
#include "cards/views/card_icon_view.hpp"
#include "events/data/heroic_records.hpp"

namespace Halvery::Vantrel {

/// A bar whose pale fill jumps to a new value, which the solid fill then runs up to.
class ProgressBarView : public BaseComponent {
public:
    // Resets both fills to the starting value and hides the bonus and the spark; call it before
    // asking for a sequence.
    void Populate(const ProgressBarData& data);
    void SetInfoText(std::string text) { SetText(infoText, std::move(text)); }
    // The steps refer back to this bar, and the caller can append its own after them.
    Sequence GetProgressSequence(float newPercent, int diffAmount, int bonusAmount);

private:
    void Bind(Binder& bind) override;
    void ShowGain(int diffAmount, int bonusAmount);

    Ref<Image> immediateFill, progressiveFill;
    Ref<Label> infoText, diffText, bonusText;
    Ref<Node> bonusContainer, spark;
    // Time for a run from empty to full; shorter runs take their share of it.
    Seconds fullBarDuration{1};
    std::string diffAppend;
};

/// Experience, or an event's tier: a bar, and the reward for filling it.
class ProgressBoxRewardView : public BattleRewardBaseView {
public:
    void Populate(ProgressBoxRewardData rewardData);
    int SortPriority() const override { return SortPriorityXpLevel; }
    // Replaces the base version without calling it, so interactionEnabled stays false here. This
    // view opens its card through the button's own state instead.
    void EnableInteraction() override { EnableCardInfoPopup(); }
    void EnableCardInfoPopup() { cardButton->SetInteractable(true); }

private:
    void Bind(Binder& bind) override;
    void OnDestroy() override;
    void StartRewardSequence() override;

    /// Answers the sound of receiving it.
    SoundId ShowReward(RewardTypes type, const std::string& value);
    void ShowCardIcon(CardPtr rewardCard, bool faceDown);
    void OnBarFilled();
    void RollUpRewards();
    void RollUp(int amount, int balance);
    void OnCardClicked() const;

    Ref<Label> descriptionText, boxMessageText, earnedAmountText, totalAmountText;
    Ref<ProgressBarView> progressBar;
    Ref<Node> boxContainer, cardContainer, researchSlotIcon, gemsIcon, coinsIcon, energyIcon, portalKeyIcon;
    Ref<Button> cardButton;
    // On loan from the pool, and unset until a card or an upgrade boost is among the rewards.
    Ref<CardIconLocksView> cardIcon;
    float cardScale = 0.4f;
    CurrencyRollup rollup;
    ProgressBoxRewardData data;
};

// Ends with its league or rank animation, or after a fixed wait when neither changed.
class ArenaProgressRewardView : public BattleRewardBaseView {
public:
    void Populate(ArenaProgressRewardData rewardData);
    int SortPriority() const override { return SortPriorityArenaProgress; }

private:
    void Bind(Binder& bind) override;
    void StartRewardSequence() override;

    Ref<Label> descriptionText, battleMoreText, oldRankText, newRankText, rankText, nextLeagueText, nextRankUpText;
    Ref<Node> rankedContainer, unrankedContainer;
    Ref<Image> leagueIcon;
    ArenaProgressRewardData data;
};

// Keeps no data: Populate writes straight to the labels, and the sequence is only a wait.
class HeroicProgressRewardView : public BattleRewardBaseView {
public:
    void Populate(const HeroicProgressRewardData& data);

private:
    void Bind(Binder& bind) override;
    void StartRewardSequence() override;

    Ref<Label> currentScoreText, dailyHighScoreText, newRankText, newRankTierText;
    Ref<Node> dailyHighScoreContainer, newRankContainer;
};

}  // namespace Halvery::Vantrel

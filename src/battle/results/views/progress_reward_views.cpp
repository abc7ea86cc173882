/*
 * Animates progress made in a battle: a bar with a reward box, an arena rank, and a heroic score.
 * The box entry stores its data in Populate, runs the bar, and on a full bar triggers the level-up
 * animation, whose roll-up event reveals the reward amounts or flips the card. The arena entry
 * picks one animation by outcome, and entries with nothing to animate just wait before they
 * finish. Each Populate comes before its reward sequence, which for the box and arena entries
 * reads the stored data.
 */
#include "battle/results/views/progress_reward_views.hpp"

#include "cards/model/alchemy_card.hpp"
#include "cards/screens/card_info_popup_parameters.hpp"
#include "engine/core/text.hpp"
#include "framework/pools/pool_manager.hpp"
#include "player/currencies/currencies_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// How long an entry stays on show when no animation reports its end: a heroic score, or an arena
// result without a change of rank.
constexpr Seconds ShowingScoreDuration{1};

}  // namespace

REGISTER_COMPONENT(ProgressBarView);
REGISTER_COMPONENT(ProgressBoxRewardView);
REGISTER_COMPONENT(ArenaProgressRewardView);
REGISTER_COMPONENT(HeroicProgressRewardView);

void ProgressBarView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("immediateFill", immediateFill);
    bind("progressiveFill", progressiveFill);
    bind("info", infoText);
    bind("diff", diffText);
    bind("bonus", bonusContainer);
    bind("bonusAmount", bonusText);
    bind("spark", spark);
}

// Both fills start level, so the gap that opens later is exactly the gain. The suffix is kept
// because ShowGain needs it only once the sequence runs.
void ProgressBarView::Populate(const ProgressBarData& data) {
    diffAppend = data.DiffAppendStr;
    immediateFill->SetFillAmount(data.CurrentPercent);
    progressiveFill->SetFillAmount(data.CurrentPercent);
    SetInfoText(data.InfoStr);
    SetActive(bonusContainer, false);
    SetActive(spark, false);
}

// The pale fill jumps as soon as this is called, while the text, the solid fill and the spark wait
// for the returned sequence to play. The solid fill starts from where it stands now, so Populate
// must have set it.
Sequence ProgressBarView::GetProgressSequence(float newPercent, int diffAmount, int bonusAmount) {
    const float start = std::clamp(progressiveFill->FillAmount(), 0.0f, 1.0f);
    // Progress past the end counts as a full bar: 1.3 becomes 1, which also sets off the spark
    // below.
    const float end = std::clamp(newPercent, 0.0f, 1.0f);
    immediateFill->SetFillAmount(end);

    const auto fillTo = [this](float fill) { progressiveFill->SetFillAmount(fill); };
    return Sequence(*this)
        .AppendCallback([=, this] { ShowGain(diffAmount, bonusAmount); })
        .Append(Tweens::Value(*this, start, end, fullBarDuration * std::max(end - start, 0.0f), fillTo)
                    .SetEase(Ease::InSine))
        .AppendCallback([this, end] {
            // Comparing floats directly works here, because the clamp yields exactly 1 for
            // anything at or above it.
            if (end < 1) return;
            SetActive(spark, true);
            PlaySound(SoundId::LevelUp);
        });
}

void ProgressBarView::ShowGain(int diffAmount, int bonusAmount) {
    SetActive(diffText, true);
    // The space depends on the suffix: 25 with "XP" reads "+25 XP", and without a suffix "+25" has
    // no trailing space.
    SetText(diffText, fmt::format("+{}{}{}", diffAmount, diffAppend.empty() ? "" : " ", diffAppend));
    SetActive(bonusContainer, bonusAmount > 0);
    SetText(bonusText, fmt::format("+{}", bonusAmount));
}

void ProgressBoxRewardView::Bind(Binder& bind) {
    BattleRewardBaseView::Bind(bind);
    bind("description", descriptionText);
    bind("boxMessage", boxMessageText);
    bind("earned", earnedAmountText);
    bind("total", totalAmountText);
    bind("progressBar", progressBar);
    bind("box", boxContainer);
    bind("cardContainer", cardContainer);
    bind("cardButton", cardButton);
    bind("researchSlotIcon", researchSlotIcon);
    bind("gemsIcon", gemsIcon);
    bind("coinsIcon", coinsIcon);
    bind("energyIcon", energyIcon);
    bind("portalKeyIcon", portalKeyIcon);
    bind.Attribute("cardScale", cardScale);
    bind.OnClick("cardButton", &ProgressBoxRewardView::OnCardClicked);
}

// The icon is borrowed from the pool, so it goes back before the entry disappears.
void ProgressBoxRewardView::OnDestroy() {
    ReturnToPool(cardIcon);
}

void ProgressBoxRewardView::Populate(ProgressBoxRewardData rewardData) {
    // The argument is empty after this move, so everything below reads the member, as do the later
    // steps of the sequence.
    data = std::move(rewardData);
    SetText(descriptionText, data.InitialDescriptionStr);
    SetText(boxMessageText, data.InitialBoxMessageStr);
    progressBar->Populate(data.InitialProgressBarData);
    contentAnimation->NumberRollupAction = WhileAlive([this] { RollUpRewards(); });

    SoundId rewardSound = SoundId::None;
    SetActive(boxContainer, data.RewardsDict.has_value());
    if (data.RewardsDict) {
        // One reward sound is kept: with several rewards, the last one that has a sound wins. It
        // plays second, after the level-up sound.
        for (const auto& [type, value] : *data.RewardsDict)
            if (const SoundId sound = ShowReward(type, value); sound != SoundId::None) rewardSound = sound;
    }
    contentAnimation->SoundIds = {SoundId::LevelUp, rewardSound};
}

// Turns on the picture for one reward. A type without a picture answers None, which leaves the
// sound of an earlier reward in place.
SoundId ProgressBoxRewardView::ShowReward(RewardTypes type, const std::string& value) {
    const auto show = [](const Ref<Node>& icon, SoundId sound) {
        SetActive(icon, true);
        return sound;
    };
    switch (type) {
        case RewardTypes::Gems: return show(gemsIcon, SoundId::Gem);
        case RewardTypes::Coins: return show(coinsIcon, SoundId::Coin);
        case RewardTypes::Energy: return show(energyIcon, SoundId::GainLife);
        case RewardTypes::PortalKey: return show(portalKeyIcon, SoundId::WandWave);
        case RewardTypes::ResearchSlot: return show(researchSlotIcon, SoundId::Discovery);
        // A won card lies face down until RollUpRewards flips it. An upgrade boost is shown face
        // up, as nothing turns it later.
        case RewardTypes::Card: ShowCardIcon(MakeCard(value), true); return SoundId::CardUnwrap;
        case RewardTypes::UpgradeBoost: ShowCardIcon(MakeUpgradeCard(value), false); return SoundId::CardUnwrap;
        default: return SoundId::None;
    }
}

void ProgressBoxRewardView::ShowCardIcon(CardPtr rewardCard, bool faceDown) {
    SetActive(cardContainer, true);
    // An icon from an earlier call goes back first, so the entry holds one at most and leaks none.
    ReturnToPool(cardIcon);
    cardIcon = TakeFromPool<CardIconLocksView>(PoolType::CardIconViewLocks, &*cardContainer);
    cardIcon->GetNode().SetAsFirstSibling();
    cardIcon->GetNode().SetLocalScale(cardScale);
    cardIcon->Populate(std::move(rewardCard));
    cardIcon->SetLocked(false);
    cardIcon->SetSide(faceDown ? BaseCardView::Side::Back : BaseCardView::Side::Front);
}

// The bar runs first and the end is reported right after it. The level-up animation is triggered
// without a callback, so the entry's end does not wait for it. Whether the bar counts as filled
// comes from the data, not from the fill on screen.
void ProgressBoxRewardView::StartRewardSequence() {
    PlaySound(SoundId::UpgradeAnimation);
    Sequence(*this)
        .Append(progressBar->GetProgressSequence(data.BarEndingPercentage, data.BarDiffAmount, data.BarBonusAmount))
        .AppendCallback([this] {
            if (data.BarFullyFilled) OnBarFilled();
            AnimationEventRewardSequenceFinished();
        });
}

void ProgressBoxRewardView::OnBarFilled() {
    SetText(descriptionText, data.FullBarDescriptionStr);
    SetText(boxMessageText, "");
    // Just the caption moves on to the next stage; the fill stays where the sequence left it.
    if (data.FinalProgressBarData) progressBar->SetInfoText(data.FinalProgressBarData->InfoStr);
    if (!data.IgnoreLevelUpAnimation) contentAnimation->TriggerParameterAnimation("LevelUp");
}

// Called by the content animation's roll-up event. Coins and gems count up, a card is turned over,
// and other rewards have nothing more to show than their picture.
void ProgressBoxRewardView::RollUpRewards() {
    if (!data.RewardsDict) return;
    const CurrenciesManager& currencies = CurrenciesManager::Instance();
    for (const auto& [type, value] : *data.RewardsDict) {
        // An amount that does not parse as a number counts as 0, so the label shows the plain
        // balance.
        if (type == RewardTypes::Coins) RollUp(ParseInt(value).value_or(0), currencies.CurrencyBalance());
        if (type == RewardTypes::Gems) RollUp(ParseInt(value).value_or(0), currencies.PremiumBalance());
        if (type == RewardTypes::Card) {
            // The name is held back until the flip, so it does not give away the hidden card. The
            // icon was made in ShowReward from the same rewards, so it exists here.
            SetText(totalAmountText, cardIcon->CurrentModel()->DisplayName);
            SetActive(cardButton, true);
            cardIcon->Flip();
        }
    }
}

void ProgressBoxRewardView::RollUp(int amount, int balance) {
    SetText(earnedAmountText, fmt::format("+{}", amount));
    // The balance must already include the reward: 50 coins and a balance of 250 count from 200 to
    // 250.
    rollup.StartCurrencyTween(balance - amount, balance, *totalAmountText);
}

void ProgressBoxRewardView::OnCardClicked() const {
    PlaySound(SoundId::Card);
    ShowCardInfo(cardIcon->CurrentModel());
}

void ArenaProgressRewardView::Bind(Binder& bind) {
    BattleRewardBaseView::Bind(bind);
    bind("description", descriptionText);
    bind("ranked", rankedContainer);
    bind("unranked", unrankedContainer);
    bind("battleMore", battleMoreText);
    bind("oldRank", oldRankText);
    bind("newRank", newRankText);
    bind("rank", rankText);
    bind("nextLeague", nextLeagueText);
    bind("nextRankUp", nextRankUpText);
    bind("leagueIcon", leagueIcon);
}

void ArenaProgressRewardView::Populate(ArenaProgressRewardData rewardData) {
    data = std::move(rewardData);
    SetTextForID(descriptionText, "UI_BattleFinishPopup_ArenaProgress");
    SetActive(rankedContainer, data.IsRanked);
    SetActive(unrankedContainer, !data.IsRanked);
    // An unranked player has no ranks to fill in, so the method ends here and leaves the ranked
    // texts untouched.
    if (!data.IsRanked) {
        // One remaining battle has its own wording; any other count uses the text with the amount
        // in it.
        SetTextForID(battleMoreText, data.PlaysRequiredToRank == 1 ? "Arena_BattleOnceMore" : "Arena_BattleSomeMore",
                     {{"amount", std::to_string(data.PlaysRequiredToRank)}});
        SetText(rankText, "");
        return;
    }
    SetTextForID(oldRankText, "Arena_Rank", {{"rank", std::to_string(data.PreMatchArenaRank)}});
    SetTextForID(newRankText, "Arena_NewRank", {{"rank", std::to_string(data.ArenaRank)}});
    // Copies the finished, localised text, so it has to follow the line that sets newRankText.
    SetText(rankText, newRankText->Text());
    SetTextForID(nextRankUpText, data.ReachedMaxTier ? "UI_BattleFinishPopup_ArenaCurrentRank"
                                                     : "UI_BattleFinishPopup_ArenaNextRankUp");
    SetText(nextLeagueText, data.ArenaNextLeague);
    SetSprite(leagueIcon, Sprite::Load("Sprites/Atlases/ArenaAtlas/" + data.ArenaNextLeagueImage));
}

void ArenaProgressRewardView::StartRewardSequence() {
    // Promotion is tested first, so a battle that brings both a new league and a new rank plays
    // only the league animation. Exactly one branch runs, and each arranges the entry's end.
    if (data.LeaguePromoted) {
        contentAnimation->SoundIds = {SoundId::LevelUp};
        contentAnimation->TriggerParameterAnimation("LeagueUp", Finisher());
    } else if (data.ArenaRankChanged) {
        contentAnimation->TriggerParameterAnimation("RankUp", Finisher());
    } else {
        FinishAfter(ShowingScoreDuration);
    }
}

void HeroicProgressRewardView::Bind(Binder& bind) {
    BattleRewardBaseView::Bind(bind);
    bind("score", currentScoreText);
    bind("highScore", dailyHighScoreText);
    bind("highScoreContainer", dailyHighScoreContainer);
    bind("newRank", newRankText);
    bind("newRankTier", newRankTierText);
    bind("newRankContainer", newRankContainer);
}

// The daily high score and the new rank take turns: a new high score hides the first and shows the
// second. Hidden texts are filled in as well.
void HeroicProgressRewardView::Populate(const HeroicProgressRewardData& data) {
    SetText(currentScoreText, data.CurrentScore);
    SetActive(dailyHighScoreContainer, !data.IsNewHighScore);
    SetText(dailyHighScoreText, data.HighScore);
    SetActive(newRankContainer, data.IsNewHighScore);
    SetText(newRankText, fmt::format("New Rank: {}", data.Rank));
    SetActive(newRankTierText, data.ShowNextTierInfo);
    SetText(newRankTierText, fmt::format("Reach Tier {} at\nRank {}", data.NextLeague, data.NextRank));
}

void HeroicProgressRewardView::StartRewardSequence() {
    FinishAfter(ShowingScoreDuration);
}

}  // namespace Halvery::Vantrel

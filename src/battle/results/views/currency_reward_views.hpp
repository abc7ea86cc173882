#pragma once

#include "battle/results/views/battle_reward_base_view.hpp"
#include "player/currencies/reward_types.hpp"

namespace Halvery::Vantrel {

struct CurrencyRewardViewData {
    RewardTypes RewardType = RewardTypes::Coins;
    /// May be negative.
    int AmountEarned = 0;
    int BonusEarned = 0;
    std::string DescriptionStr;
};

/// One currency: what was earned, and the balance that it rolls up to.
class CurrencyRewardCellView : public BaseComponent {
public:
    /// The total ends at the balance as it is now.
    void Populate(const CurrencyRewardViewData& data);
    void Populate(RewardTypes type, int earned, int bonus, int endTotal, std::string description);
    /// Plays the cell's content animation with its roll-up and sound.
    void Activate(Action showNextReward);

private:
    void Bind(Binder& bind) override;

    Ref<RewardContentAnimation> animation;
    Ref<Label> descriptionText, totalAmountText, earnedAmountText, bonusAmountText;
    Ref<Image> currencyImage;
    Ref<Node> bonusContainer;
    Color negativeColor;
    CurrencyRollup rollup;
    SoundId soundIdType = SoundId::None;
    RewardTypes rewardType = RewardTypes::Coins;
    int initialAmount = 0, endAmount = 0;
};

class CurrencyRewardView : public BattleRewardBaseView {
public:
    void Populate(const CurrencyRewardViewData& data);
    void Populate(RewardTypes type, int earned, int bonus, int endTotal, std::string description);
    int SortPriority() const override;
    CurrencyRewardCellView& Cell() const { return *cellView; }

private:
    void Bind(Binder& bind) override;
    void StartRewardSequence() override { cellView->Activate(Finisher()); }

    Ref<CurrencyRewardCellView> cellView;
    RewardTypes rewardType = RewardTypes::Coins;
};

/// Several currencies in one entry.
class CurrencyTilesRewardView : public BattleRewardBaseView {
public:
    void Populate(const std::vector<CurrencyRewardViewData>& currencies);
    const std::vector<Ref<CurrencyRewardCellView>>& Cells() const { return shownCells; }

private:
    void Bind(Binder& bind) override;
    void StartRewardSequence() override;

    Ref<CurrencyRewardCellView> singleCell;
    std::vector<Ref<CurrencyRewardCellView>> tiles, shownCells;
};

}  // namespace Halvery::Vantrel

#pragma once

#include <vector>

#include "adventure/data/adventure_opponent.hpp"
#include "adventure/views/card_boss_reward_view.hpp"
#include "framework/widgets/tool_tip_view.hpp"

namespace Halvery::Zelvora::Views {

/// A boss's eleven prizes. Each of the first nine opens with one win, and each of the last two with three.
class PrizePoolView : public BaseComponent {
public:
    static constexpr int MaxCardUnlocks = 11;

    /// With `holdsNewestStar`, the star of the last win stays on its card until `FlyNewestStar`.
    void Populate(const AdventureOpponent& boss, bool holdsNewestStar);
    /// Calls back when the star has landed, or at once when its card is not on show.
    void FlyNewestStar(Node& endPoint, Action landed);
    /// Whether the last win was the one that opened its card.
    bool NewestStarOpensCard() const;

    /// False when none was shown.
    bool ReleaseTooltip();
    /// Before the screen is destroyed: the cards and the tooltip are pooled.
    void ReturnPooledViews();

private:
    void Bind(Binder& bind) override;
    void ShowPrize(int index, const std::string& award);
    void OnPrizeClicked(int index, const std::string& award);
    void ExplainLockedPrize(int index);
    void OnMasteryTooltipButtonPressed();
    ToolTipView& TakeTooltip();

    std::vector<Ref<Node>> containers;
    Ref<Button> masteryTooltipButton;
    Vec2 masteryTooltipSize{};
    float masteryTooltipTime = 15;
    PelkBossRewardStarsCurveData starsCurveData;

    std::vector<Ref<CardBossRewardView>> cardViews;
    int shownCards = 0;
    int mastery = 0;
    Ref<ToolTipView> tooltip;
    Subscription tooltipClosed = Subscription::None;
    /// A tooltip closes at any press, so before the click of the button that is meant to close it.
    bool closedByThisPress = false;
};

}  // namespace Halvery::Zelvora::Views

#pragma once

#include "battle/results/views/battle_reward_base_view.hpp"
#include "battle/rules/battle_manager.hpp"
#include "cards/views/card_icon_view.hpp"

// Compact forms of what the results screen shows entry by entry. That screen shows the outcome alone when a battle
// brought nothing to show.

namespace Halvery::Vantrel {

/// All of a goblin's loot in one entry.
class GoblinRewardsView : public BattleRewardBaseView {
public:
    void Populate(const JsonObject& rewards);

private:
    void Bind(Binder& bind) override;
    void OnDestroy() override;
    void StartRewardSequence() override { FinishAfter(Seconds(0.1)); }

    void AddIcon(const CardPtr& card);

    Ref<Node> fragmentsContainer, cardsContainer;
    Ref<Label> gemsText, coinsText, fragmentCountText;
    Ref<CardIconView> fragmentCard;
    std::vector<Ref<CardIconLocksView>> cardIcons;
};

/// The two portraits, and a line on how the battle ended.
class ResultsElementsView : public BaseComponent {
public:
    void Show(const BattleManager& battle);
    void Hide();

private:
    void Bind(Binder& bind) override;

    Ref<Animator> animator;
    Ref<Image> playerPortrait, opponentPortrait;
    Ref<Label> messageText;
    ResultTags result = ResultTags::Tied;
};

}  // namespace Halvery::Vantrel

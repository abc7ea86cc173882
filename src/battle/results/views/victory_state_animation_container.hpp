#pragma once

#include "battle/results/views/battle_reward_base_view.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/progressive_fill.hpp"

namespace Halvery::Vantrel {

/// The two sides face to face: their health runs down to where the battle left it, and the loser is crossed out.
class VictoryStateAnimationContainer : public BaseComponent, public ISkippableRewardAnimation {
public:
    void InitializeWithMatchResult(const BattleManager& battleManager);
    void StartVictoryStateAnimations(Action onFinished);
    void SkipToEnd() override;

private:
    struct Side {
        Ref<Label> NameText;
        Ref<Image> Portrait;
        Ref<ProgressiveFill> HealthBar;
        Ref<Animator> Heart;
        int EndHealth = 0;

        void Bind(Binder& bind, const std::string& id);
        void Show(const Combatant& combatant);
    };

    void Bind(Binder& bind) override;
    void AnimationEventRevealMatchEndHealth();
    void AnimationEventFinished();
    void OnBarDrained(const Side& side);

    Ref<Animator> animator;
    Side player, opponent;
    int pendingDrainedBars = 0;
    Action finished;
};

}  // namespace Halvery::Vantrel

#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "framework/animation/tween_utils.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel {

class AdventureOpponent;
class EnergyCounterView;
class ThaumerTypeIcon;

}  // namespace Halvery::Vantrel

namespace Halvery::Zelvora::Views {

/// A boss's mastery: the star of its tier and the count of wins.
class PelkBossMasteryStar : public BaseComponent {
public:
    /// With an animation to follow, it shows one win less until `PlayProgressAnimation`.
    void Populate(const AdventureOpponent& opponent, bool mustPlayUnlockAnimation);
    void PlayProgressAnimation(Action callback);

private:
    void Bind(Binder& bind) override;
    void RefreshProgress(int shownMastery);

    Ref<Image> starImage;
    Ref<Label> progressText;
    std::vector<Sprite> starsImages;
    float startingScale = 1.3f;
    float scaleDown = 0.7f;
    float scaleUp = 1.3f;
    SimpleTweenConfig starScaleDownTweenConfig, starScaleUpTweenConfig, starScaleToOneTweenConfig;
    int mastery = 0;
};

class PelkAdventureOpponentPortraitView : public BaseComponent {
public:
    void Populate(const AdventureOpponent& opponent, Action onButtonClicked);
    void SetSelected(bool value) { animator->SetBool("Selected", value); }
    void SetLocked(bool value) { animator->SetBool("Locked", value); }
    /// Bursts the lock, and calls back once the portrait has its selected look.
    Task<> AnimateLock(Action callback);

    PelkBossMasteryStar& BossMasteryProgress() const { return *masteryStar; }
    Node& StarFlyEndReference() const { return *starFlyEnd; }

private:
    void Bind(Binder& bind) override;

    Ref<Image> portrait;
    Ref<Animator> animator;
    Ref<Node> starFlyEnd;
    Ref<PelkBossMasteryStar> masteryStar;
    Action clicked;
};

/// The player's side of the boss selection. The coin and gem counters beside it keep themselves up to date.
class PlayerStatsView : public BaseComponent {
public:
    void Populate(const std::string& buyEnergyContext);
    void PlayEnergyRechargeAnimation();

private:
    void Bind(Binder& bind) override;

    Ref<Image> portrait;
    Ref<ThaumerTypeIcon> typeIcon;
    Ref<EnergyCounterView> energyCounter;
};

}  // namespace Halvery::Zelvora::Views

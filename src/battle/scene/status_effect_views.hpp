#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/scene/scene_fwd.hpp"
#include "framework/animation/animator_doober.hpp"
#include "framework/base_component.hpp"
#include "framework/widgets/tool_tip_view.hpp"

namespace Halvery::ThaumerCore::Battle {

/// The views that an icon's clips may reach, as the effect's owner sees them.
struct StatusEffectAnimationContext {
    bool IsPlayer = false;
    Ref<BattleCombatantHUD> OwnerHUD, RivalHUD;
    Ref<Combatant> OwnerCombatant, RivalCombatant;
    Ref<Battle::BattleScreen> BattleScreen;
    Ref<IBattleAnimationSkipper> BattleAnimationSkipper;
    Ref<Battle::BattleHandView> BattleHandView;
    Ref<CardBattleView> OwnerVsCardView, RivalVsCardView;
};

/// One status effect of a combatant or, without an effect, the empty slot that the next one lands on.
class BattleStatusEffectIcon : public BaseComponent {
public:
    using AnimationContext = StatusEffectAnimationContext;

    Ref<Node> ToolTipContainer;

    const StatusEffectPtr& StatusEffect() const { return statusEffect; }
    void SetStatusEffect(StatusEffectPtr effect);
    void RefreshIcon();
    Image& ImageIcon() const;
    void SetSpeed(float speed);
    /// Without a name, the effect's trigger. Also waits for the animations that the clip's events start.
    Task<> PlayEffectAnimationAsync(AnimationContext animationContext, std::string effectAnimationName = {});

private:
    void Bind(Binder& bind) override;
    void BindAwaitedEvents(Binder& bind);
    void BindRefreshEvents(Binder& bind);
    void OnDisable() override;
    void TriggerHandCardsPowerEffect(const std::string& name);
    void DrawExtraCards();
    void ShowToolTip();

    Ref<Image> statusEffectImageIcon;
    Ref<Label> turnsRemainingText;
    Ref<Node> buffVFXContainer, debuffVFXContainer;
    Ref<Animator> animator;
    /// Shown until it says it has closed.
    Ref<ToolTipView> toolTip;
    StatusEffectPtr statusEffect;
    AnimationContext context;
    std::vector<Task<>> additionalAwaitedAnimations;
    bool showTurnsRemaining = true;
};

/// A combatant's status effects in their order, always followed by one empty slot.
class BattleStatusEffectsDisplayGrid : public BaseComponent {
public:
    static constexpr const char* NextKey = "next";

    void SetStatusEffects(std::vector<StatusEffectPtr> effects);
    void RefreshGridLayout();
    void SetSpeed(float value);
    /// Missing for an effect that is not shown.
    Ref<BattleStatusEffectIcon> GetStatusEffectIcon(const std::string& effectName) const;
    /// The effect's icon, or else the empty slot.
    Node& GetNextOpenStatusEffectIconSlot(const std::string& effectName) const;
    /// The icons stay until the next layout.
    Task<> AnimateRemovedStatusEffects(const std::vector<StatusEffectPtr>& updatedEffects,
                                       const StatusEffectAnimationContext& animationContext);

private:
    void Bind(Binder& bind) override;
    void Start() override { RefreshGridLayout(); }
    void OnDestroy() override;

    Ref<Node> toolTipContainer;
    std::vector<StatusEffectPtr> statusEffects;
    std::vector<Ref<BattleStatusEffectIcon>> icons;
    std::map<std::string, Ref<BattleStatusEffectIcon>> effectNameToStatusEffect;
    float speed = 1;
};

/// A copy of an effect's icon on its way to a grid.
class StatusEffectDoober : public AnimatorDoober {
public:
    void Initialize(const std::string& statusEffectName, const Node& startReference,
                    const BattleStatusEffectIcon& endStatusEffectIcon, float speed);

private:
    void Bind(Binder& bind) override;

    Ref<Image> statusEffectImage;
};

}  // namespace Halvery::ThaumerCore::Battle

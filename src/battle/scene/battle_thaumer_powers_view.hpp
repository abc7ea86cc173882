/*
 * Declares a component that is driven from two sides: the owner starts a run with Play, and the
 * clip's events then raise the callbacks and launch the icon. Progress reaches the owner through
 * those callbacks and through StatusEffectTweenDidComplete, which can be polled.
 */
#pragma once

#include "battle/scene/battle_effects_handler.hpp"
#include "battle/scene/scene_fwd.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/animation/tween.hpp"
#include "framework/animation/tween_utils.hpp"

namespace Halvery::ThaumerCore::Battle {

/// The banner that announces a power, whose icon then flies to what the power affects.
class BattleThaumerPowersView : public BaseComponent {
public:
    // Raised by animation events, so the clip decides when they come. All three must be set before
    // a clip that fires them plays.
    struct Callbacks {
        Action OnActivatePlayerThaumerAbility;
        Action OnActivateOpponentThaumerAbility;
        Action OnThaumerAbilityCompleted;
    };

    void Initialize(Ref<BattleScreen> screen, Callbacks bannerCallbacks);
    void Play(const BattlePower* shownPower, const PowerActivationParameters& parameters);
    /// Answers how long that takes.
    Seconds FadeOutPowersOverlay() { return FadeOverlay(0); }
    void SetSpeed(float speed);
    Vec3 GetAttackSourcePosition(bool isPlayerAttack) const;
    void ActivatePVPPowerParticles(BattleFX effect, bool isPlayerAttack) const;
    // Goes back to false at each Play and turns true once the icon has landed and its hit effect
    // has been started.
    bool StatusEffectTweenDidComplete() const { return statusEffectTweenDidComplete; }
    const Ref<Animator>& GetAnimator() const { return animator; }

private:
    void Bind(Binder& bind) override;
    Seconds FadeOverlay(float alpha);
    const Node& IconDestination() const;
    Task<> AnimationEventTweenStatusEffectDoober(std::string onCompleteAction);

    Ref<Image> powersOverlayImage, playerImage, opponentImage;
    /// Either may be left out.
    Ref<Image> powerIconImage, powerIconImageAdditive;
    float powersOverlayMaxAlpha = 1;
    SimpleTweenConfig powersOverlayFadeTweenConfig;
    Ref<Node> attackSourcePlayer, attackSourceOpponent;
    Ref<Label> thaumerAbilityText, thaumerAbilityTextShadow;
    Font fusionAbilityElementalistFont = Font::Heading;
    Ref<Node> bannerElementalist, bannerEnchanter, bannerHealer;
    Ref<Node> powerIconHitVfx, powerIconTweenContainer;
    Ref<Node> powerIconDestinationLeftCardIcon, powerIconDestinationRightCardIcon;
    SimpleTweenConfig powerIconTweenToHUDConfigX, powerIconTweenToHUDConfigY;
    SimpleTweenConfig powerIconTweenToCardIconConfigX, powerIconTweenToCardIconConfigY;
    Ref<Animator> animator;

    Ref<BattleScreen> battleScreen;
    Callbacks callbacks;
    // Local to the container's parent, unlike the flight's target, which is a world position.
    Vec3 iconHome{};
    Tween overlayFade;
    // Not owned. It is read again when the icon takes off and lands, so the power has to live
    // until then. Null means that no power is named.
    const BattlePower* power = nullptr;
    // Also a divisor for the overlay's fade time, so it must not be zero when a fade starts.
    float battleSpeed = 1;
    bool isPlayerPerformer = false;
    bool statusEffectTweenDidComplete = false;
};

}  // namespace Halvery::ThaumerCore::Battle

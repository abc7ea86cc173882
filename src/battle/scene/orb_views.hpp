#pragma once

#include <vector>

#include "battle/rules/battle_types.hpp"
#include "battle/scene/scene_fwd.hpp"
#include "cards/model/card_fwd.hpp"
#include "framework/base_component.hpp"

namespace Halvery::ThaumerCore::Battle {

/// One orb: in a HUD's meter, on a card, or in flight between the two.
class ComboOrbMarker : public BaseComponent {
public:
    void SetupForCombo();
    void SetupForFinalForm();
    void ShowComboOrb();
    void HideComboOrb();
    void ShowFinalForm();
    void DisableOrb();
    void ComboLost();
    void ActivateOrb();
    void ActivateComboMasterPower();
    Task<> ActivateMasterEnchanterPower();
    Task<> ComboLostCard(float battleSpeed, Ref<IBattleAnimationSkipper> skipper);
    /// Draws it above the battle's overlay.
    void Highlight(bool value);
    void SetSpeed(float speed);
    Node& Icon() const;

private:
    void Bind(Binder& bind) override;

    Ref<Image> iconImage;
    Ref<Canvas> canvas;
    Ref<Animator> animator;
};

/// The orb on a played card, from which orbs fly to the meter.
class CardOrbView : public BaseComponent {
public:
    void Populate(const CardPtr& model, BattlePlayType playType);
    Task<> AnimateComboOrbDoobersToHUD(std::vector<Ref<ComboOrbMarker>> targets, Seconds comboOrbDelay,
                                       float battleSpeed, Ref<IBattleAnimationSkipper> skipper, bool isFinalFormOrb);
    /// Until the orb arrives.
    Task<> AnimateSingleComboOrbDooberToHUD(Ref<Node> startReference, Ref<Node> endReference, float battleSpeed,
                                            Ref<IBattleAnimationSkipper> skipper, bool isFinalFormOrb);
    Task<> ComboLost(float battleSpeed, Ref<IBattleAnimationSkipper> skipper);

private:
    void Bind(Binder& bind) override;
    void Awake() override;

    Ref<ComboOrbMarker> iconOrb;
    /// Holds the icon, and every orb sets off from it.
    Ref<Node> iconOrbContainer;
    Vec3 containerPosition{}, containerScale{1};
};

}  // namespace Halvery::ThaumerCore::Battle

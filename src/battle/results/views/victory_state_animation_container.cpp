/*
 * Plays the face-off between the two sides after a battle. InitializeWithMatchResult must come
 * first, as it fills both sides and tells the animator the outcome; StartVictoryStateAnimations
 * then stores the callback and sets the animation going. From there animation events take over:
 * one moves the health bars, and the last one runs the callback. SkipToEnd reaches that same
 * callback by a shorter way.
 */
#include "battle/results/views/victory_state_animation_container.hpp"

#include "app/asset_utility.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(VictoryStateAnimationContainer);

void VictoryStateAnimationContainer::Side::Bind(Binder& bind, const std::string& id) {
    bind(id + "/name", NameText);
    bind(id + "/portrait", Portrait);
    bind(id + "/healthBar", HealthBar);
    bind(id + "/heart", Heart);
}

void VictoryStateAnimationContainer::Side::Show(const Combatant& combatant) {
    SetText(NameText, combatant.Data.Name);
    AssetUtility::SetPortraitImage(Portrait, combatant.Data, true);
    const auto maxHealth = static_cast<float>(combatant.MaxHealth);
    HealthBar->Initialize(maxHealth);
    // Only stored here, for the reveal event to use later. Damage beyond the last point is cut
    // off, so -3 becomes 0.
    EndHealth = std::max(combatant.Health(), 0);
}

void VictoryStateAnimationContainer::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    player.Bind(bind, "player");
    opponent.Bind(bind, "opponent");
    bind.Method("AnimationEventRevealMatchEndHealth",
                &VictoryStateAnimationContainer::AnimationEventRevealMatchEndHealth);
    bind.Method("AnimationEventPlayCrossedOutSound", [](const Message&) { PlaySound(SoundId::AttackSword); });
    bind.Method("AnimationEventFinished", &VictoryStateAnimationContainer::AnimationEventFinished);
}

void VictoryStateAnimationContainer::InitializeWithMatchResult(const BattleManager& battleManager) {
    // The animator compares plain integers, so renumbering ResultTags would change which animation
    // an outcome selects.
    animator->SetInteger("VictoryState", static_cast<int>(battleManager.Result));
    player.Show(battleManager.CombatPlayer);
    opponent.Show(battleManager.CombatOpponent);
}

void VictoryStateAnimationContainer::StartVictoryStateAnimations(Action onFinished) {
    finished = std::move(onFinished);
    animator->SetTrigger("Start");
}

void VictoryStateAnimationContainer::SkipToEnd() {
    SetActive(false);
    // Drops drain callbacks still waiting, so no heart or sound plays once the view is hidden.
    Tweens::KillAll(*this);
    AnimationEventFinished();
}

void VictoryStateAnimationContainer::AnimationEventRevealMatchEndHealth() {
    Tweens::KillAll(*this);
    // Reset together with the killed timers, so a repeated event cannot count a bar twice.
    pendingDrainedBars = 0;
    for (const Side* side : {&player, &opponent}) {
        side->HealthBar->SetCurrentPoints(static_cast<float>(side->EndHealth));
        // Only a side that ends at 0 has a heart to empty. With end values 12 and 0 one bar is
        // counted; with 0 and 0 both are, and BarsFinished waits for the slower.
        if (side->EndHealth > 0) continue;
        ++pendingDrainedBars;
        Tweens::After(*this, side->HealthBar->GetTimeToTarget(0), [this, side] { OnBarDrained(*side); });
    }
}

void VictoryStateAnimationContainer::OnBarDrained(const Side& side) {
    side.Heart->Play("BattleResults_Healthbar_Heart_Empty");
    PlaySound(SoundId::AttackShield);
    if (--pendingDrainedBars == 0) animator->SetBool("BarsFinished", true);
}

void VictoryStateAnimationContainer::AnimationEventFinished() {
    // Empties the stored callback before calling it, so an animation event arriving after
    // SkipToEnd finds nothing to run a second time.
    if (const Action callback = std::exchange(finished, {})) callback();
}

}  // namespace Halvery::Vantrel

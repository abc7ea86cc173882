/*
 * Extends the parameters that a power runs with by the power's name and the animation context for
 * its views, so one value can serve both the rule and its display. The static factories build such
 * a value from a battle screen, and nearly all of them take a flag for the side that acts.
 * AnimationName() then derives the animation's name from the stored power name.
 */
#pragma once

#include <string>

#include "battle/rules/powers/battle_power.hpp"

namespace Halvery::Vantrel {

/// One activation as the battle screen asks for it: which power, and the views that it may animate.
struct PowerActivationParameters : PowerParameters {
    PowerActivationParameters(std::string powerName, BattlePowerAnimationContext animationContext,
                              Ref<Combatant> performer, Ref<Combatant> receiver, bool isFactionContext,
                              PowerResolveStep resolveStep);
    // Takes a side flag in place of two combatants and a ready context, for callers that hold only
    // the screen.
    PowerActivationParameters(std::string powerName, const Ref<IBattleScreen>& battleScreen, bool isPlayer,
                              bool isFactionContext, PowerResolveStep resolveStep);

    std::string PowerName;
    BattlePowerAnimationContext AnimationContext;

    // A PowerName of "Shell" gives "FusionPowerShell". The prefix is added for every instance,
    // whichever factory made it.
    std::string AnimationName() const { return "FusionPower" + PowerName; }

    static BattlePowerAnimationContext CreateAnimationContext(const Ref<IBattleScreen>& battleScreen, bool isPlayer);
    // Hands back a reference, so callers have no null to test for.
    static Combatant& GetCombatant(const Ref<IBattleScreen>& battleScreen, bool isPlayer);

    /// The power of the side's played card, or the one it has taken from its rival.
    static PowerActivationParameters CreatePreDamageFusionParameters(const Ref<IBattleScreen>& screen, bool isPlayer,
                                                                     bool isYoinked);
    static PowerActivationParameters CreatePostDamageFusionParameters(const Ref<IBattleScreen>& screen, bool isPlayer,
                                                                      bool isYoinked);
    static PowerActivationParameters CreatePreDamageFactionParameters(const Ref<IBattleScreen>& screen, bool isPlayer);
    static PowerActivationParameters CreatePostDamageFactionParameters(const Ref<IBattleScreen>& screen, bool isPlayer);
    // Works from an existing activation's parameters in place of a side flag.
    static PowerActivationParameters CreatePowerEffectParameters(std::string effectName,
                                                                 const Ref<IBattleScreen>& screen,
                                                                 const PowerParameters& parameters);
    static PowerActivationParameters CreateDamageAlteringParameters(const IBattleStatusEffect& damageStatusEffect,
                                                                    const Ref<IBattleScreen>& screen, bool isPlayer);
};

}  // namespace Halvery::Vantrel

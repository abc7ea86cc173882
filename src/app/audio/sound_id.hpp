/*
 * Names the sounds that the game can ask for and declares the free function that plays one. The
 * names are more than labels: the sound table takes the clip names of the fp_ sounds from them,
 * and a look-up by text compares against them, so a spelling here reaches both the audio assets
 * and whatever text names a sound.
 */
#pragma once

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

// Renaming an fp_ entry also changes the clip that its row loads: fp_whoosh, for example, loads
// Audio/Sound/fp_whoosh. The look-up by name ignores case and stops at the first match, so two
// entries must differ by more than case.
NAMED_ENUM(SoundId, None, MainMusic, BattleMusic, ButtonClick, BuffCard, CardScroll, Card, CardUnwrap, Gem, Coin,
           UpgradeAnimation, Achievement, AttackShield, AttackSword, Discovery, Error, GainLife, LevelUp, LocationCaste,
           LocationChurch, LocationComic, LocationDocks, LocationFactory, LocationForest, LocationGraveyard,
           LocationPet, loc_orvy_prehistoric, loc_orvy_shore, loc_orvy_diner, loc_orvy_meadow, loc_orvy_home, OrbMagic,
           OrbMeter, OrbUse, PathAnimate, PoofAppear, WandWave, BattleIntro, DefeatThemePart1, DefeatThemePart2,
           VictoryThemePart1, VictoryThemePart2, Portal, Hey, NeedCards, Oooh, Giggle, Wow, Perfect, Awesome, Extreme,
           Good, Great, Marvelous, Masterful, Outstanding, ImStick, fp_atrophy_impact, fp_capture_impact,
           fp_corrode_impact, fp_echo_impact, fp_leadership_impact, fp_pierce_impact, fp_powerful_strike_impact,
           fp_shell_impact, fp_threaten_impact, fp_weaken_impact, fp_balm_impact, fp_disadvantaged_defense_impact,
           fp_dodge_impact, fp_extra_impact, fp_healer_impact, fp_inspire_impact, fp_leech_impact, fp_mockery_impact,
           fp_momentum_impact, fp_poison_impact, fp_referral_impact, fp_reflect_impact, fp_reinforce_impact,
           fp_sacrificial_armor_impact, fp_sacrificial_strength_impact, fp_warmed_up_impact, fp_wild_swing_impact,
           fp_wither_impact, fp_whoosh, fp_corrode_debuff, fp_echo_debuff, fp_leadership_powerup, fp_pierce_debuff,
           fp_powerful_strike_powerup, fp_shell_powerup, fp_threaten_debuff, fp_weaken_debuff, fp_poison_debuff,
           fp_echo_deck_debuff, fp_leadership_deck_powerup, fp_threaten_deck_debuff, fp_extra_deck_powerup,
           fp_referral_deck_powerup, fp_default_powerup, fp_default_debuff, fp_default_deck_powerup,
           fp_default_deck_debuff, fp_dodge_trigger, fp_reflect_trigger, Length);

/// Plays an effect; silent until start-up has made the `AudioManager`.
void PlaySound(SoundId sndId);

}  // namespace Halvery::Vantrel

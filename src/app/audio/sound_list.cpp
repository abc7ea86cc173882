/*
 * Builds the table of sounds, loads their clips and answers look-ups. LoadAudioClips asks the
 * virtual GetSoundProperties for the rows, stores them and attaches a clip to each; the look-ups
 * by id and by clip name search those stored rows. Small helpers shape the rows and settle the
 * type that later picks the asset folder. The look-up by enum name stands apart: it reads the
 * enum's own table and works without any load.
 */
#include "app/audio/sound_list.hpp"

#include "engine/core/log.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Vantrel {
namespace {

using enum SoundId;

// Marks the row as music, which sends its clip to the music folder on load. Looping is left to the
// caller, because the menu and battle themes repeat while the intro and the end-of-battle pieces
// play once. Priority stays at its default of 1.
SoundProperties Music(SoundId id, std::string clipName, bool loop, int volume) {
    // Designated initialisers must follow the order in which the struct declares its members, so
    // reordering SoundProperties means reordering them here too.
    return {.Id = id, .ClipName = std::move(clipName), .Loop = loop, .Type = SoundType::SoundMusic, .Volume = volume};
}

// Leaves type, loop and priority at the struct's defaults: a sound effect that plays once, with
// priority 1.
SoundProperties Effect(SoundId id, std::string clipName, int volume) {
    return {.Id = id, .ClipName = std::move(clipName), .Volume = volume};
}

// The enum name doubles as the clip name, so the asset must be named exactly like the entry. The
// volume is the full 100 per cent.
SoundProperties Power(SoundId id) {
    return Effect(id, ToString(id), 100);
}

}  // namespace

// Replaces the whole table, so a second call invalidates the row pointers that earlier look-ups
// returned. A missing clip costs a warning but not the row: look-ups still return it, with a null
// AudioClip that the caller has to expect.
void SoundListBase::LoadAudioClips() {
    rows = GetSoundProperties();
    if (rows.empty()) {
        Log::Error("SoundManager. You should define a SoundProperties vector at SoundList... class.");
        return;
    }
    for (SoundProperties& row : rows) {
        // The type alone decides the folder: menu_theme becomes Audio/Music/menu_theme, and qv_gem
        // becomes Audio/Sound/qv_gem.
        const char* folder = row.Type == SoundType::SoundMusic ? "Audio/Music/" : "Audio/Sound/";
        row.AudioClip = AudioClip::Load(folder + row.ClipName);
        if (!row.AudioClip) Log::Warning("Cannot find the sound {} in Resources", row.ClipName);
    }
}

// Searches from the front, so the first row with the id wins. The pointer leads into the table,
// which keeps ownership, and holds until the next load. An id without a row gives null.
const SoundProperties* SoundListBase::GetSoundPropertiesById(SoundId id) const {
    const auto found = std::ranges::find(rows, id, &SoundProperties::Id);
    return found == rows.end() ? nullptr : &*found;
}

// Compares the clip name exactly, case included, unlike the look-up by enum name: "qv_card" finds
// the row of Card, while "Card" gives null.
const SoundProperties* SoundListBase::GetSoundPropertiesByName(std::string_view clipName) const {
    const auto found = std::ranges::find(rows, clipName, &SoundProperties::ClipName);
    return found == rows.end() ? nullptr : &*found;
}

// Searches the enum names, not the rows or clip names, so the id it returns need not have a row.
// For example, "buttonclick" gives ButtonClick, while "qv_ui_button_rev2" gives None.
SoundId SoundList::GetSoundIdByName(std::string_view name) {
    for (const auto& entry : EnumTableOf<SoundId>().Entries()) {
        if (EqualsIgnoreCase(entry.Name, name)) return static_cast<SoundId>(entry.Value);
    }
    Log::Warning("No SoundId matching {}, check the SoundId list that the sound you're looking for exists.", name);
    return None;
}

// The rows may stand in any order, but an id or clip name should appear only once, since the
// look-ups stop at the first match. An enum entry is not found by id until it has a row here.
std::vector<SoundProperties> SoundList::GetSoundProperties() const {
    return {
        Music(MainMusic, "menu_theme", true, 50),
        Music(BattleMusic, "battle_theme", true, 60),
        Music(BattleIntro, "battle_intro", false, 35),
        Music(DefeatThemePart1, "battle_defeat_theme", false, 40),
        Music(VictoryThemePart1, "battle_victory_theme", false, 40),
        Effect(ButtonClick, "qv_ui_button_rev2", 40),
        Effect(BuffCard, "qv_buffcard_rev4", 100),
        Effect(CardScroll, "qv_cardscroll_rev2", 100),
        Effect(Card, "qv_card", 100),
        Effect(CardUnwrap, "qv_cardunwrap", 100),
        Effect(Gem, "qv_gem", 60),
        Effect(Coin, "qv_money_rev2", 60),
        Effect(UpgradeAnimation, "qv_meterfilling_rev4", 80),
        Effect(Achievement, "qv_acheive_rev4", 100),
        Effect(AttackShield, "qv_attack_shieldblock_rev1", 100),
        Effect(AttackSword, "qv_attack_swordhit", 100),
        Effect(Discovery, "qv_discovery", 60),
        Effect(Error, "qv_error_rev3", 60),
        Effect(GainLife, "qv_gainlife_rev3", 100),
        Effect(LevelUp, "qv_levelup", 100),
        Effect(LocationCaste, "qv_loc_castle_rev2", 100),
        Effect(LocationChurch, "qv_loc_church_rev3b", 100),
        Effect(LocationComic, "qv_loc_comic_rev3", 100),
        Effect(LocationDocks, "qv_loc_docks_rev2", 100),
        Effect(LocationFactory, "qv_loc_factory_rev2", 100),
        Effect(LocationForest, "qv_loc_forest", 100),
        Effect(LocationGraveyard, "qv_loc_graveyard_rev3", 100),
        Effect(LocationPet, "qv_loc_pet_rev1", 100),
        Effect(loc_orvy_prehistoric, "loc_orvy_prehistoric", 100),
        Effect(loc_orvy_shore, "loc_orvy_shore", 100),
        Effect(loc_orvy_diner, "loc_orvy_diner", 100),
        Effect(loc_orvy_meadow, "loc_orvy_meadow", 100),
        Effect(loc_orvy_home, "loc_orvy_home", 100),
        Effect(OrbMagic, "qv_orbmagic_rev3", 100),
        Effect(OrbMeter, "qv_orbmeter_rev2", 100),
        Effect(OrbUse, "qv_orbuse_rev3b", 100),
        Effect(PathAnimate, "qv_pathanimate", 100),
        Effect(PoofAppear, "qv_poofappear_rev3b", 40),
        Effect(WandWave, "qv_wandwave", 100),
        Effect(Portal, "LTE", 70),
        Effect(Wow, "combo_rating_1", 100),
        Effect(Good, "combo_rating_2", 100),
        Effect(Great, "combo_rating_3", 100),
        Effect(Awesome, "combo_rating_4", 100),
        Effect(Outstanding, "combo_rating_5", 100),
        Effect(Perfect, "combo_rating_6", 100),
        Effect(Marvelous, "combo_rating_7", 100),
        Effect(Extreme, "combo_rating_8", 100),
        Effect(Masterful, "combo_rating_9", 100),
        Power(fp_atrophy_impact),
        Power(fp_capture_impact),
        Power(fp_corrode_impact),
        Power(fp_echo_impact),
        Power(fp_leadership_impact),
        Power(fp_pierce_impact),
        Power(fp_powerful_strike_impact),
        Power(fp_shell_impact),
        Power(fp_threaten_impact),
        Power(fp_weaken_impact),
        Power(fp_balm_impact),
        Power(fp_disadvantaged_defense_impact),
        Power(fp_dodge_impact),
        Power(fp_extra_impact),
        Power(fp_healer_impact),
        Power(fp_inspire_impact),
        Power(fp_leech_impact),
        Power(fp_mockery_impact),
        Power(fp_momentum_impact),
        Power(fp_poison_impact),
        Power(fp_referral_impact),
        Power(fp_reflect_impact),
        Power(fp_reinforce_impact),
        Power(fp_sacrificial_armor_impact),
        Power(fp_sacrificial_strength_impact),
        Power(fp_warmed_up_impact),
        Power(fp_wild_swing_impact),
        Power(fp_wither_impact),
        Power(fp_corrode_debuff),
        Power(fp_echo_debuff),
        Power(fp_leadership_powerup),
        Power(fp_pierce_debuff),
        Power(fp_powerful_strike_powerup),
        Power(fp_shell_powerup),
        Power(fp_threaten_debuff),
        Power(fp_weaken_debuff),
        Power(fp_poison_debuff),
        Power(fp_echo_deck_debuff),
        Power(fp_leadership_deck_powerup),
        Power(fp_threaten_deck_debuff),
        Power(fp_extra_deck_powerup),
        Power(fp_referral_deck_powerup),
        Power(fp_reflect_trigger),
        Power(fp_dodge_trigger),
        Power(fp_default_powerup),
        Power(fp_default_debuff),
        Power(fp_default_deck_powerup),
        Power(fp_default_deck_debuff),
        Power(fp_whoosh),
    };
}

}  // namespace Halvery::Vantrel

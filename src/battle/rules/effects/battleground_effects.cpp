/*
 * Builds battleground effects from a class name and JSON parameters, and carries out the three
 * kinds it knows: changed level and orb cost, boosted stats, and a damage debuff for the rival.
 * One JSON object feeds both the shared EffectParameters and the kind's own Values. Two kinds mark
 * matching hand cards through ActivatePower and Reach and also answer modifier calls; the third
 * waits for a matching played card and gives the receiver a ResonanceDebuff.
 */
#include "battle/rules/effects/battleground_effects.hpp"

#include <algorithm>
#include <map>

#include "app/audio/sound_list.hpp"
#include "app/data/constants.hpp"
#include "battle/rules/powers/power_catalogue.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/render/sprite.hpp"
#include "framework/assets/asset_utility.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* CardEffectIcon = "Card/Icons/FusionAbilities/fusion_swiper";
constexpr const char* ResonanceIcon = "Card/Icons/FusionAbilities/fusion_resonance";

/// Absent parameters leave the defaults.
template <class Values>
Values ReadParameters(const Json& parameters) {
    // A value that is not an object, such as the null Json used for text that does not parse,
    // yields the plain defaults.
    Values values;
    if (parameters.is_object()) ReadInto(parameters, values);
    return values;
}

/// Reaches the matching cards of its owner's hand at each start of turn.
class BattlegroundCardEffect : public BaseBattlegroundStatusEffect, public IBattleCardStatusEffect {
public:
    using BaseBattlegroundStatusEffect::BaseBattlegroundStatusEffect;

    // Fixed here, so an IsDebuff in the configuration changes nothing for these kinds, the choice
    // of default sound included.
    bool IsDebuff() const override { return false; }
    bool ShouldTriggerLastInPhase() const override { return true; }
    // A redraw brings new cards into the hand, so the effect fires again to reach them. Cards that
    // stayed are visited a second time, and a Reach override has to allow for that.
    bool ShouldTriggerOnRedraw() const override { return true; }
    void OnHandCardPlayed(const CardPtr& card) override { CardsAffectedByAnimation.erase(card); }

    void ActivatePower(Parameters& parameters) override {
        for (const CardPtr& card : parameters.Performer->Hand) {
            if (DoesCardMatchTargetedTraits(card)) Reach(card);
        }
    }

protected:
    virtual void Reach(const CardPtr& card) { PlaceOn(*card); }
    std::string FallbackIconSpritePath() const override { return CardEffectIcon; }
};

class BattlegroundModifyCards : public BattlegroundCardEffect, public IBattleOrbCostModifier {
public:
    explicit BattlegroundModifyCards(const Json& parameters)
        : BattlegroundCardEffect(parameters), values(ReadParameters<Values>(parameters)) {}

    std::string Name() const override { return "BattlegroundModifyCards"; }

    // A matching cost is kept between 0 and StandardMaxOrbs: cost 2 with a delta of -3 gives 0,
    // not -1. A card that does not match gets its cost back without the clamp.
    int ModifyOrbCost(const CardPtr& card, int cost) const override {
        if (!DoesCardMatchTargetedTraits(card)) return cost;
        return std::clamp(cost + values.OrbCostDelta, 0, Constants::StandardMaxOrbs);
    }

    void OnHandCardPlayed(const CardPtr& card) override {
        BattlegroundCardEffect::OnHandCardPlayed(card);
        ResetCard(card);
    }

    std::string GetTooltipDescription() const override {
        return FillDescription(TooltipDescriptionOrFallback(), std::to_string(values.LevelDelta),
                               std::to_string(values.OrbCostDelta));
    }

    struct Values {
        int LevelDelta = 0;
        int OrbCostDelta = 0;

        void Fields(auto& field) {
            field("LevelDelta", LevelDelta);
            field("OrbCostDelta", OrbCostDelta);
        }
    };

private:
    struct CardStats {
        int Level;
        int Attack;
        int Defense;
    };

    std::string FallbackDisplayName() const override { return Localized("BGE_Power_Name_ModifyCards"); }
    std::string FallbackTooltipDescription() const override { return Localized("BGE_Power_Description_ModifyCards"); }

    void Reach(const CardPtr& card) override {
        // Without this check each new activation would raise the card again: with LevelDelta 2, a
        // level 3 card would go to 5, then 7.
        if (IsOn(*card)) return;
        PlaceOn(*card);
        // Saved before the raise, so that ResetCard can bring back the old level and base powers
        // when the card is played. An existing record is kept, not overwritten.
        originalCardStats.try_emplace(card, CardStats{card->CardLevel, card->BaseAttackPower, card->BaseDefensePower});
        // A negative LevelDelta counts as 0: this effect can raise a level but not lower it.
        card->IncreaseCardToLevel(card->CardLevel + std::max(0, values.LevelDelta));
    }

    void ResetCard(const CardPtr& card) const {
        const auto saved = originalCardStats.find(card);
        if (saved == originalCardStats.end()) return;
        card->CardLevel = saved->second.Level;
        card->AttackPower = card->BaseAttackPower = saved->second.Attack;
        card->DefensePower = card->BaseDefensePower = saved->second.Defense;
    }

    Values values;
    // Weak keys do not keep a card alive. owner_less orders them by ownership, which stays the
    // same after the card is gone, and its transparent form lets find take a CardPtr directly.
    std::map<std::weak_ptr<AlchemyCard>, CardStats, std::owner_less<>> originalCardStats;
};

// The two modifier interfaces name their method alike. These let one effect answer them differently.

class AttackModifier : public IBattleAttackValueModifier {
    // Final, so a class that joins both modifiers cannot replace this with one ModifyValue serving
    // attack and defense at once.
    int ModifyValue(int value) const final { return ModifyAttack(value); }
    virtual int ModifyAttack(int attack) const = 0;
};

class DefenseModifier : public IBattleDefenseValueModifier {
    int ModifyValue(int value) const final { return ModifyDefense(value); }
    virtual int ModifyDefense(int defense) const = 0;
};

// Leaves the card's own stats alone: ActivatePower only marks matching cards, and the boost is
// computed when a modifier is asked. The value arrives without its card, so no trait is tested at
// that point.
class BattlegroundStatBonus : public BattlegroundCardEffect, public AttackModifier, public DefenseModifier {
public:
    explicit BattlegroundStatBonus(const Json& parameters)
        : BattlegroundCardEffect(parameters), values(ReadParameters<Values>(parameters)) {}

    std::string Name() const override { return "BattlegroundStatBonus"; }

    std::string GetTooltipDescription() const override {
        return FillDescription(TooltipDescriptionOrFallback(), GetStatPrettyString(true), GetStatPrettyString(false));
    }

    struct Values {
        float AttackBoost = 0;
        float DefenseBoost = 0;
        /// The boosts are factors: 1.2 raises by a fifth.
        bool IsPercent = false;

        void Fields(auto& field) {
            // The keys end in Delta although the value may be a factor. With IsPercent, a boost
            // left at its default 0 turns the stat into 0, and 1 leaves it unchanged.
            field("AttackDelta", AttackBoost);
            field("DefenseDelta", DefenseBoost);
            field("IsPercent", IsPercent);
        }
    };

private:
    std::string FallbackDisplayName() const override { return Localized("BGE_Power_Name_StatBonus"); }
    std::string FallbackTooltipDescription() const override { return Localized("BGE_Power_Description_StatBonus"); }

    int ModifyAttack(int attack) const override { return Boosted(static_cast<float>(attack), values.AttackBoost); }
    int ModifyDefense(int defense) const override { return Boosted(static_cast<float>(defense), values.DefenseBoost); }

    int Boosted(float stat, float boost) const {
        // Rounds up: 15 with a factor of 1.5 is 22.5 and becomes 23, while a flat 3 gives 18. A
        // flat -2.5 turns 10 into 7.5 and then 8.
        return static_cast<int>(std::ceil(values.IsPercent ? boost * stat : boost + stat));
    }

    std::string GetStatPrettyString(bool isAttackStat) const {
        const float boost = isAttackStat ? values.AttackBoost : values.DefenseBoost;
        // Shows the whole factor, not the gain: 1.5 reads as 150%.
        return values.IsPercent ? fmt::format("{}%", static_cast<int>(boost * 100))
                                : std::to_string(static_cast<int>(boost));
    }

    Values values;
};

class ResonanceDebuff : public SelfCountingPowerEffect {
public:
    // The base class is built first, so get() runs before the pointer is moved into the member.
    // The member then keeps the parent alive behind the raw pointer given to the base.
    ResonanceDebuff(std::shared_ptr<const BattlePower> resonance, int turns, int damage)
        : SelfCountingPowerEffect(resonance.get(), 0, turns), resonance(std::move(resonance)), damage(damage) {}

    std::string PowerEffectName() const override { return "Resonance"; }
    std::string TriggerEffectName() const override { return "TriggerEffectResonance"; }
    bool IsDebuff() const override { return true; }
    bool IsCleansable() const override { return true; }
    SoundId GetStatusEffectActivatedSoundId() const override { return SoundId::fp_echo_debuff; }
    Sprite GetIcon() const override { return Sprite::Load(ResonanceIcon); }

    std::string GetTooltipDescription() const override {
        return Localized("BGE_Power_Description_StatusEffect_Resonance", {{"x", std::to_string(damage)}});
    }

    void ActivatePower(Parameters& parameters) override {
        // The Performer here is the side that bears the debuff. The text is made from what reached
        // health, after guards and armor, not from the full damage.
        parameters.Performer->DisplayedEffectDamage = Powers::LossText(parameters.Performer->TakeDamage(damage));
        SpendTurn();
    }

private:
    /// Its parent, which unlike a card's power is not kept by the registry.
    std::shared_ptr<const BattlePower> resonance;
    int damage;
};

/// A matching played card leaves damage over time on the rival.
class BattlegroundResonance : public BaseBattlegroundStatusEffect {
public:
    explicit BattlegroundResonance(const Json& parameters)
        : BaseBattlegroundStatusEffect(parameters), values(ReadParameters<Values>(parameters)) {}

    std::string Name() const override { return "BattlegroundResonance"; }
    bool IsDebuff() const override { return false; }
    Vantrel::EffectActivationPoint EffectActivationPoint() const override {
        return EffectActivationPoint::PostConflict;
    }

    // Either the played card or its hero source may carry the traits. A missing hero source is
    // simply no match, as the trait test accepts null. Before the first play Card is null and the
    // effect stays quiet.
    bool CanPowerBeActivated(const Parameters& parameters) const override {
        const CardPtr& card = parameters.Performer->Card;
        return card && (DoesCardMatchTargetedTraits(card) || DoesCardMatchTargetedTraits(card->GetHeroSource()));
    }

    // Relies on CanPowerBeActivated having ruled out a null Card. Debuffs do not add up: a new
    // match replaces the old one with its own damage and full duration, even if that damage is
    // lower. shared_from_this needs this effect to be owned by a shared_ptr, as Create arranges.
    void ActivatePower(Parameters& parameters) override {
        parameters.Receiver->AddOrOverwriteStatusEffect(
            std::make_shared<ResonanceDebuff>(std::dynamic_pointer_cast<BattlePower>(shared_from_this()),
                                              values.EffectDuration, DamageOf(*parameters.Performer->Card)));
    }

    std::string GetTooltipDescription() const override {
        const std::string damage = values.IsPercent ? fmt::format("{}%", std::floor(values.PercentDamage * 100))
                                                    : Join(values.DamagePerRank, "/");
        return FillDescription(TooltipDescriptionOrFallback(), damage, std::to_string(values.EffectDuration));
    }

    struct Values {
        bool IsPercent = false;
        float PercentDamage = 0;
        std::vector<int> DamagePerRank;
        int EffectDuration = 0;

        void Fields(auto& field) {
            field("IsPercent", IsPercent);
            field("PercentDamage", PercentDamage);
            field("DamagePerRank", DamagePerRank);
            field("EffectDuration", EffectDuration);
        }
    };

private:
    std::string FallbackDisplayName() const override { return Localized("BGE_Power_Name_Resonance"); }
    std::string FallbackIconSpritePath() const override { return ResonanceIcon; }
    std::string FallbackTooltipDescription() const override { return Localized("BGE_Power_Description_Resonance"); }

    int DamageOf(const AlchemyCard& card) const {
        if (values.IsPercent) return CalculateStatModifier(true, card.AttackPower, values.PercentDamage);
        const auto& byRank = values.DamagePerRank;
        // With 5, 10 and 20 listed, rank 1 gives 10 and rank 7 the last entry, 20. The empty list
        // is handled first because clamp would otherwise get an upper bound of -1, below its lower
        // one.
        return byRank.empty() ? 0 : byRank[std::clamp(card.GetFusionRank(), 0, static_cast<int>(byRank.size()) - 1)];
    }

    Values values;
};

std::shared_ptr<BaseBattlegroundStatusEffect> Create(const std::string& className, const Json& parameters,
                                                     const std::string& packagePath) {
    // An empty name gives null without an error, unlike an unknown one.
    if (className.empty()) return nullptr;
    // An empty path means the default package; any other package ends in the error below, even
    // with a known class name.
    const std::string package = packagePath.empty() ? Powers::PackagePath : packagePath;
    if (package == Powers::PackagePath) {
        if (className == "BattlegroundModifyCards") return std::make_shared<BattlegroundModifyCards>(parameters);
        if (className == "BattlegroundResonance") return std::make_shared<BattlegroundResonance>(parameters);
        if (className == "BattlegroundStatBonus") return std::make_shared<BattlegroundStatBonus>(parameters);
    }
    Log::Error("Could not find battleground effect implementation for [{}.{}]", package, className);
    return nullptr;
}

}  // namespace

// No card power stands behind a battleground effect, so the parent is null, and the class answers
// ParentPowerName and ParentDisplayName from its own names.
BaseBattlegroundStatusEffect::BaseBattlegroundStatusEffect(const Json& parameters)
    : SelfCountingPowerEffect(nullptr, 1, 1),
      EffectParameters(ReadParameters<BattlegroundStatusEffectParameters>(parameters)) {}

std::string BaseBattlegroundStatusEffect::DisplayNameOrFallback() const {
    // A configured name is a string id and needs Localized; the fallback is used as it comes.
    return EffectParameters.DisplayName.empty() ? FallbackDisplayName() : Localized(EffectParameters.DisplayName);
}

std::string BaseBattlegroundStatusEffect::IconSpriteNameOrFallback() const {
    return EffectParameters.IconSpriteName.empty() ? FallbackIconSpritePath() : EffectParameters.IconSpriteName;
}

std::string BaseBattlegroundStatusEffect::TooltipDescriptionOrFallback() const {
    const std::string& id = EffectParameters.TooltipDescription;
    return id.empty() ? FallbackTooltipDescription() : Localized(id);
}

// Needs every trait in AllTraits and, unless AnyTrait is empty, at least one of those. With
// AllTraits A and AnyTrait B and C, a card with A and C matches, one with A alone does not. Two
// empty lists match every card but null. The null check must stay first, because hasTrait follows
// the pointer.
bool BaseBattlegroundStatusEffect::DoesCardMatchTargetedTraits(const CardPtr& card) const {
    const auto hasTrait = [&](const std::string& trait) { return card->Traits.contains(trait); };
    return card && std::ranges::all_of(EffectParameters.AllTraits, hasTrait) &&
           (EffectParameters.AnyTrait.empty() || std::ranges::any_of(EffectParameters.AnyTrait, hasTrait));
}

Sprite BaseBattlegroundStatusEffect::GetIcon() const {
    return AssetUtility::LoadSpriteFromBattlegroundEffectsIcons(EffectParameters.IconSpriteName,
                                                                FallbackIconSpritePath());
}

SoundId BaseBattlegroundStatusEffect::GetStatusEffectActivatedSoundId() const {
    const SoundId sound = SoundList::GetSoundIdByName(EffectParameters.ActivatedSoundName);
    // A sound name that resolves to None falls through to a default chosen by IsDebuff.
    if (sound != SoundId::None) return sound;
    return IsDebuff() ? SoundId::fp_default_debuff : SoundId::fp_default_powerup;
}

std::shared_ptr<BaseBattlegroundStatusEffect> BattlegroundEffectUtils::CreateBattlegroundEffect(
    const BattlegroundEffectEntry& entry) {
    return Create(entry.EffectName, entry.EffectParameters, entry.EffectPackagePath);
}

std::shared_ptr<BaseBattlegroundStatusEffect> BattlegroundEffectUtils::CreateBattlegroundEffect(
    const std::string& statusEffectClassName, const std::string& parametersJsonString,
    const std::string& statusEffectPackagePath) {
    // Text that does not parse still builds the effect, with default parameters.
    return Create(statusEffectClassName, ParseJson(parametersJsonString).value_or(Json()), statusEffectPackagePath);
}

std::string BattlegroundEffectUtils::GetBattlegroundEffectTooltip(const std::vector<BattlegroundEffectEntry>& entries) {
    std::string tooltip;
    for (const BattlegroundEffectEntry& entry : entries) {
        // The effect is built only to read its text; an entry that cannot be built adds nothing.
        if (const auto effect = CreateBattlegroundEffect(entry)) tooltip += effect->GetTooltipDescription() + " ";
    }
    return tooltip;
}

bool BattleEffectConfig::IsConfigValid() const {
    if (BattlegroundEffects.empty()) {
        Log::Error("{} Invalid effect config: missing effect entries.", LogTag);
        return false;
    }
    bool isValid = true;
    for (const BattlegroundEffectEntry& entry : BattlegroundEffects) {
        // Building the effect is the test, so an entry passes when its class and package are
        // known; its parameter values are not judged. The loop goes on after a failure so that
        // each bad entry is logged.
        if (BattlegroundEffectUtils::CreateBattlegroundEffect(entry)) continue;
        Log::Error("{} Invalid effect config: {} is not implemented.", LogTag, entry.EffectName);
        isValid = false;
    }
    return isValid;
}

}  // namespace Halvery::Vantrel

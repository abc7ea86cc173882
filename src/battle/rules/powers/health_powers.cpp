// Powers of healing, direct damage, armor and damage guards.

#include "battle/rules/effects/status_effects.hpp"
#include "battle/rules/powers/power_catalogue.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/random.hpp"

namespace Halvery::ThaumerCore::Battle::Powers {
namespace {

/// Answers the text to show, which names the amount asked even where the maximum cuts it short.
std::string Heal(Combatant& side, int amount) {
    side.HealUpToMaxHealth(amount);
    return fmt::format("+{}", amount);
}

// The text shown is built from the damage asked for, not from what TakeDamage answers.
void Strike(Combatant& side, int damage) {
    side.TakeDamage(damage);
    side.DisplayedEffectDamage = LossText(damage);
}

// Both sides move by one amount, scaled from the performer's maximum health. The receiver loses
// all of it even when the performer is nearly full and can take only part as healing.
class AbsorbPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        const int amount = ScaledX(parameters.Rank(), parameters.Performer->MaxHealth);
        parameters.Performer->HealUpToMaxHealth(amount);
        parameters.Receiver->TakeDamage(amount);
    }
};

class HealerPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        Combatant& performer = *parameters.Performer;
        performer.DisplayedEffectHeal = Heal(performer, ScaledX(parameters.Rank(), performer.MaxHealth));
    }
};

class LeechPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        // Reads the receiver's ConflictDamageTaken as it stands at this moment, so the conflict's
        // damage has to be recorded before this power activates.
        const int amount = Amount::X(*this, parameters).ShareOf(parameters.Receiver->ConflictDamageTaken);
        parameters.Performer->DisplayedEffectDamage = Heal(*parameters.Performer, amount);
    }
};

class MomentumPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        Combatant& performer = *parameters.Performer;
        // The blocked part can exceed neither the defense nor the incoming attack: defense 30
        // against attack 50 blocks 30, and defense 50 against attack 20 blocks 20.
        const int blocked = std::min(performer.Card->DefensePower, parameters.Receiver->Card->AttackPower);
        performer.DisplayedEffectHeal = Heal(performer, Amount::X(*this, parameters).ShareOf(blocked));
    }
};

class PiercePower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        Strike(*parameters.Receiver, ScaledX(parameters.Rank(), parameters.Performer->Card->AttackPower));
    }

    // Has to name the same stat that ActivatePower scales, or the card would promise a different
    // number from the one dealt.
    std::optional<std::string> GetDescriptionWithCardStats(const AlchemyCard& card,
                                                           const std::string& descriptionText) const override {
        return DescribeWithStat(card, card.AttackPower, descriptionText);
    }
};

// Holds no armor figure of its own. The owner keeps the armor under this object's address, which
// serves both to look up the current amount for the tooltip and to take the armor away when the
// buff is removed.
class ReinforceBuff : public BaseBattleStatusEffect {
public:
    ReinforceBuff(const BattlePower& power, const PowerParameters& parameters, int turns)
        : BaseBattleStatusEffect(&power, parameters.Rank(), turns), owner(parameters.Performer) {}

    std::string GetTooltipDescription() const override {
        return ParentPower()->GetStatusEffectDescription({owner->GetArmorFromSource(this)});
    }
    void OnStatusEffectRemoved(bool, bool) override { owner->RemoveArmorSource(this); }

private:
    Ref<Combatant> owner;
};

class ReinforcePower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        Combatant& performer = *parameters.Performer;
        // Kept in a local because the same object is needed twice: once as the status effect and
        // once as the armor's source. Armor added under any other pointer would not be found by
        // the buff's tooltip or its removal. At least one turn is given, even where Y comes to 0.
        const auto buff = std::make_shared<ReinforceBuff>(*this, parameters, std::max(1, WholeY(parameters)));
        performer.AddOrOverwriteStatusEffect(buff);
        performer.AddArmor(ScaledX(parameters.Rank(), performer.Card->DefensePower), buff.get());
    }

    std::optional<std::string> GetDescriptionWithCardStats(const AlchemyCard& card,
                                                           const std::string& descriptionText) const override {
        return DescribeWithStat(card, card.DefensePower, descriptionText);
    }
};

// Waits on its owner until a defensive impact, strikes back once with a share of the conflict
// damage the owner took, and then drops itself.
class ReflectBuff : public BaseBattleStatusEffect, public IBattleStatusEffectImpactAnimation {
public:
    ReflectBuff(const BattlePower& power, const PowerParameters& parameters)
        : BaseBattleStatusEffect(&power, parameters.Rank(), 0), parameters(parameters) {}

    AnimationNames ImpactAnimationNames() const override {
        return {.OwnCardDefenseEffectAnimationName = "ReflectImpact"};
    }

    void ActivatePowerEffectOnDefensiveImpact() override {
        // Dropping the effect can release the owner's hold on it while this method is still
        // running. The local pointer keeps the object alive until the method returns.
        const auto self = shared_from_this();
        Combatant& owner = *parameters.Performer;
        Strike(*parameters.Receiver, Amount::X(*ParentPower(), parameters).ShareOf(owner.ConflictDamageTaken));
        owner.DropStatusEffect(*this);
    }

private:
    // A copy from the time of casting, needed because the impact callback receives no parameters.
    // Its Performer is the buff's owner and its Receiver is the one struck.
    PowerParameters parameters;
};

class ReflectPower : public PlaceOnPerformer<ReflectBuff> {};

class DodgeBuff : public BaseBattleStatusEffect, public IBattleDamageIntakeValueModifier {
public:
    DodgeBuff(const BattlePower& power, const PowerParameters& parameters)
        : BaseBattleStatusEffect(&power, parameters.Rank(), 1), reduction(Amount::X(power, parameters)) {}

    bool IsStandardStatusEffectIconAnimation() const override { return false; }
    std::string DamageIntakeHUDAnimationStateName() const override { return "DodgeSaves"; }
    // Floored at 0 so that a large reduction can't turn damage into healing: damage 5 with a
    // reduction of 8 gives 0, not -3.
    int ModifyValue(int damage) const override { return std::max(0, damage - reduction.Of(damage)); }
    // Uses up the buff after one processed intake. Dropping it here and not in ModifyValue keeps
    // that method free of side effects.
    void OnDamageIntakeProcessed(Combatant& owner) override { owner.DropStatusEffect(*shared_from_this()); }

private:
    Amount reduction;
};

class DodgePower : public PlaceOnPerformer<DodgeBuff> {};

class AvoidanceBuff : public BaseBattleStatusEffect, public IBattleDamageIntakeValueModifier {
public:
    // X is the chance to trigger and Y the reduction, so the percent flag handed to the amount
    // must be Y's own.
    AvoidanceBuff(const BattlePower& power, const PowerParameters& parameters)
        : BaseBattleStatusEffect(&power, parameters.Rank(), 1),
          triggerChance(power.GetX(parameters)),
          reduction{power.GetY(parameters), power.YIsPercent()} {}

    int ModifyValue(int damage) const override {
        // Each call rolls again, so asking twice about the same hit can give two different
        // answers. When the roll fails, the damage passes through unchanged.
        return RulesRandom().Value() < triggerChance ? std::max(0, damage - reduction.Of(damage)) : damage;
    }

private:
    float triggerChance;
    Amount reduction;
};

class AvoidancePower : public PlaceOnPerformer<AvoidanceBuff> {};

}  // namespace

// The catalogue receives the powers alone. The buffs are created by the powers that place them, so
// they have no entry here.
void AddHealthPowers(PowerCatalogue& catalogue) {
    catalogue.Add<AbsorbPower, HealerPower, LeechPower, MomentumPower, PiercePower, ReinforcePower, ReflectPower,
                  DodgePower, AvoidancePower>();
}

}  // namespace Halvery::ThaumerCore::Battle::Powers

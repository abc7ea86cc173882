// Powers whose effect fires again on later turns.

#include "battle/rules/effects/status_effects.hpp"
#include "battle/rules/powers/power_catalogue.hpp"
#include "cards/model/alchemy_card.hpp"

namespace Halvery::ThaumerCore::Battle::Powers {
namespace {

// Placed on the receiver of the power, yet it hurts parameters.Performer: when the effect fires,
// the combatant carrying it is the performer.
class PoisonDebuff : public BattlePowerEffect {
public:
    PoisonDebuff(const BattlePower& power, int rank, int turns, int damage)
        : BattlePowerEffect(&power, rank, turns), damage(damage) {}

    /// Unlike the usual tick, the one that spends the last turn still fires.
    bool TickDownTurnsRemaining() override {
        SpendTurn();
        // The test comes after the turn is spent, so it must accept 0. With 1 turn left,
        // SpendTurn() leaves 0 and the poison still fires; a test for more than 0 would lose that
        // last hit.
        return TurnsRemaining() >= 0;
    }

    void ActivatePower(Parameters& parameters) override {
        parameters.Performer->TakeDamage(damage);
        parameters.Performer->DisplayedEffectDamage = LossText(damage);
    }

    std::string GetTooltipDescription() const override { return GetStatusEffectDescription({damage}); }

private:
    int damage;
};

class PoisonPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        parameters.Receiver->AddOrOverwriteStatusEffect(
            std::make_shared<PoisonDebuff>(*this, parameters.Rank(), WholeY(parameters), WholeX(parameters)));
    }
};

class EchoBuff : public SelfCountingPowerEffect {
public:
    EchoBuff(const BattlePower& power, int rank, int turns, int damage)
        : SelfCountingPowerEffect(&power, rank, turns), damage(damage) {}

    void ActivatePower(Parameters& parameters) override {
        // Shows the figure TakeDamage answers, where the poison shows its nominal damage.
        parameters.Performer->DisplayedEffectDamage = LossText(parameters.Performer->TakeDamage(damage));
        // The turn is spent here, as part of the activation, so each firing costs one.
        SpendTurn();
    }

    std::string GetTooltipDescription() const override { return GetStatusEffectDescription({damage}); }

private:
    int damage;
};

class EchoPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        // Worked out once, at casting, and stored in the buff as a plain number. Later changes to
        // the performer's card don't alter the hits still to come.
        const int damage = ScaledX(parameters.Rank(), parameters.Performer->Card->AttackPower);
        parameters.Receiver->AddOrOverwriteStatusEffect(
            std::make_shared<EchoBuff>(*this, parameters.Rank(), WholeY(parameters), damage));
    }

    std::optional<std::string> GetDescriptionWithCardStats(const AlchemyCard& card,
                                                           const std::string& descriptionText) const override {
        return DescribeWithStat(card, card.AttackPower, descriptionText);
    }
};

/// Changes its owner's played card by X before each of the next Y conflicts.
class PlayedCardEffect : public BattlePowerEffect {
public:
    PlayedCardEffect(const BattlePower& power, const PowerParameters& parameters)
        : BattlePowerEffect(&power, parameters.Rank(), static_cast<int>(power.GetY(parameters))),
          amount(Amount::X(power, parameters)) {}

    Vantrel::EffectActivationPoint EffectActivationPoint() const override { return EffectActivationPoint::PreConflict; }
    // Neither spends a turn nor asks to fire. The count falls only in ActivatePower, so Y measures
    // conflicts; spending here as well would use up the effect too early.
    bool TickDownTurnsRemaining() override { return false; }

    void ActivatePower(Parameters& parameters) override {
        Change(*parameters.Performer->Card);
        SpendTurn();
    }

    std::string GetTooltipDescription() const override {
        return GetStatusEffectDescription({amount.ToString(), TurnsRemaining()});
    }

protected:
    // Receives the performer's played card itself, so an override writes the new stat straight
    // into it.
    virtual void Change(AlchemyCard& card) const = 0;

    Amount amount;
};

class AtrophyDebuff : public PlayedCardEffect {
    using PlayedCardEffect::PlayedCardEffect;
    // The share is rounded up before it is taken off, so a share of 2.5 lowers the attack by 3.
    void Change(AlchemyCard& card) const override { LowerStat(card.AttackPower, amount.RoundedUpOf(card.AttackPower)); }
};

class WitherDebuff : public PlayedCardEffect {
    using PlayedCardEffect::PlayedCardEffect;
    void Change(AlchemyCard& card) const override {
        LowerStat(card.DefensePower, amount.RoundedUpOf(card.DefensePower));
    }
};

class InspireBuff : public PlayedCardEffect {
    using PlayedCardEffect::PlayedCardEffect;
    // Works from the attack as it stands, so repeated use on one card compounds: at a half share,
    // 20 becomes 30 and then 45.
    void Change(AlchemyCard& card) const override { card.AttackPower += amount.RoundedUpOf(card.AttackPower); }
};

class AtrophyPower : public PlaceOnReceiver<AtrophyDebuff> {};
class WitherPower : public PlaceOnReceiver<WitherDebuff> {};
class InspirePower : public PlaceOnPerformer<InspireBuff> {};

}  // namespace

// Only the powers are registered. The effects reach a combatant through them.
void AddLastingPowers(PowerCatalogue& catalogue) {
    catalogue.Add<PoisonPower, EchoPower, AtrophyPower, WitherPower, InspirePower>();
}

}  // namespace Halvery::ThaumerCore::Battle::Powers

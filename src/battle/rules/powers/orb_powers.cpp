// Powers that give, guard, block or hide orbs.

#include "battle/rules/effects/status_effects.hpp"
#include "battle/rules/powers/power_catalogue.hpp"

namespace Halvery::ThaumerCore::Battle::Powers {
namespace {

/// Gives X orbs, as far as the meter holds them.
class SnackPower : public BattlePower {
public:
    void ActivatePower(Parameters& parameters) override {
        Combatant& performer = *parameters.Performer;
        comboPointGain = std::min(OrbsOffered(parameters), performer.MaxComboMeter - performer.ComboCount());
        performer.SetComboCount(performer.ComboCount() + comboPointGain);
    }

    Task<> PerformExtraAnimationsAsync(const BattlePowerAnimationContext& context,
                                       const Parameters& parameters) override {
        if (!context.PerformerHUD) return {};
        return context.PerformerHUD->AnimateComboOrbsToHUD(parameters.Performer->ComboCount(), comboPointGain,
                                                           parameters.Performer->Card, context.PerformerCardView, true);
    }

protected:
    virtual int OrbsOffered(const Parameters& parameters) const { return WholeX(parameters); }

    /// Of the latest activation, for its animation.
    int comboPointGain = 0;
};

/// Offers an orb even where X comes to none, and shows nothing when the meter is full.
class OrbPower : public SnackPower {
    int OrbsOffered(const Parameters& parameters) const override {
        const int orbs = WholeX(parameters);
        return orbs == 0 ? 1 : orbs;
    }

    Task<> PerformExtraAnimationsAsync(const BattlePowerAnimationContext& context,
                                       const Parameters& parameters) override {
        return comboPointGain > 0 ? SnackPower::PerformExtraAnimationsAsync(context, parameters) : Task<>();
    }
};

/// On a card the name "Orb" means no power at all, so cards carry the orb power under this name.
class OrbGainPower : public OrbPower {};

class CyberSecurityPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        parameters.Performer->AddOrOverwriteStatusEffect(std::make_shared<ComboPointUsageModifier>(
            this, parameters.Rank(), WholeY(parameters), WholeX(parameters), 0));
    }
};

class SabotagePower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        // Placed after the damage, it would lose a turn before it had blocked anything.
        const int turns = WholeY(parameters) + (ResolveStep() == PowerResolveStep::PostDamage ? 1 : 0);
        parameters.Receiver->AddOrOverwriteStatusEffect(
            std::make_shared<ComboPointUsageModifier>(this, parameters.Rank(), turns, 0, WholeX(parameters)));
    }
};

class DisorientStatusEffect : public BaseBattleStatusEffect, public IBattleTraitStatusEffect {
public:
    DisorientStatusEffect(const BattlePower& power, const PowerParameters& parameters)
        : BaseBattleStatusEffect(&power, parameters.Rank(), 2) {}

    bool HasTrait(std::string_view traitName) const override {
        return traitName == TraitsConstants::HidesComboPointsTrait;
    }
};

class DisorientPower : public PlaceOnReceiver<DisorientStatusEffect> {};

}  // namespace

void AddOrbPowers(PowerCatalogue& catalogue) {
    catalogue.Add<OrbPower, OrbGainPower, SnackPower, CyberSecurityPower, SabotagePower, DisorientPower>();
}

}  // namespace Halvery::ThaumerCore::Battle::Powers

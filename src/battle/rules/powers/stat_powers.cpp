// Powers that change the attack and defence of the two played cards.

#include "battle/rules/powers/power_catalogue.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/random.hpp"

namespace Halvery::ThaumerCore::Battle::Powers {
namespace {

using Stat = int AlchemyCard::*;

// Pointers to members let one template serve either stat: the field is picked when the template is
// instantiated, not by a test at run time.
constexpr Stat Attack = &AlchemyCard::AttackPower;
constexpr Stat Defense = &AlchemyCard::DefensePower;
// The base stats are separate fields that the powers here read but do not write, so a percentage
// of them does not compound with earlier raises.
constexpr Stat BaseAttack = &AlchemyCard::BaseAttackPower;
constexpr Stat BaseDefense = &AlchemyCard::BaseDefensePower;

/// Raises a stat of the performer's card by X, a percentage being taken of `Basis`.
template <Stat Raised, Stat Basis>
class Raise : public BattlePower {
public:
    // If X comes to 50 percent, with a base attack of 10 and a current attack of 14, RaiseAttack
    // adds 5 and gives 19. PowerfulStrikePower takes its half of the current 14, adds 7 and gives
    // 21.
    void ActivatePower(Parameters& parameters) override {
        AlchemyCard& card = *parameters.Performer->Card;
        card.*Raised += ScaledX(parameters.Rank(), card.*Basis);
    }

    std::optional<std::string> GetDescriptionWithCardStats(const AlchemyCard& card,
                                                           const std::string& descriptionText) const override {
        return DescribeWithStat(card, card.*Basis, descriptionText);
    }
};

using RaiseAttack = Raise<Attack, BaseAttack>;
using RaiseDefense = Raise<Defense, BaseDefense>;

// Basis and raised stat are the same field here, so whatever changed the card earlier also changes
// the gain.
class PowerfulStrikePower : public Raise<Attack, Attack> {};
class ShellPower : public Raise<Defense, Defense> {};

/// Pays for the gain with Y of the card's other stat.
template <class Gain, Stat Lowered, Stat Basis>
class AllIn : public Gain {
    void ActivatePower(PowerParameters& parameters) override {
        // Gain and loss touch different stats, and the loss is measured on a base stat, so neither
        // alters the other's size. The loss stops at 0: a defence of 3 with a loss of 5 ends at 0,
        // and the gain is still paid in full.
        Gain::ActivatePower(parameters);
        AlchemyCard& card = *parameters.Performer->Card;
        LowerStat(card.*Lowered, this->ScaledY(parameters.Rank(), card.*Basis));
    }

    std::optional<std::string> GetDescriptionWithCardStats(const AlchemyCard& card,
                                                           const std::string& descriptionText) const override {
        // Fills in {y} first and leaves the rest of the text to the gain. The full loss is shown,
        // even where the floor at 0 would cut it.
        const std::string loss = std::to_string(this->ScaledY(card.GetFusionRank(), card.*Basis));
        return Gain::GetDescriptionWithCardStats(card, ReplaceAll(descriptionText, "{y}", loss));
    }
};

class AllInAttackPower : public AllIn<RaiseAttack, Defense, BaseDefense> {};
class AllInDefensePower : public AllIn<RaiseDefense, Attack, BaseAttack> {};

/// Gains only while the watched side's health is at Y or less.
template <class Gain, Ref<Combatant> PowerParameters::* Watched>
class WhenHurt : public Gain {
    // The limit is inclusive: with Y at 30 percent and a maximum of 100, health 30 passes and 31
    // does not. ActivatePower does not repeat this test, so it has to be asked beforehand.
    bool CanPowerBeActivated(const PowerParameters& parameters) const override {
        const Combatant& side = *(parameters.*Watched);
        return Gain::CanPowerBeActivated(parameters) &&
               side.Health() <= this->ScaledY(parameters.Rank(), side.MaxHealth);
    }
};

class BackFootPower : public WhenHurt<RaiseDefense, &PowerParameters::Performer> {};
class WildSwingPower : public WhenHurt<RaiseAttack, &PowerParameters::Performer> {};
class CriticalHitPower : public WhenHurt<RaiseAttack, &PowerParameters::Receiver> {};

/// Pays for the gain with Y orbs, unless the card is a plain final form, which has paid already.
template <class Gain>
class Sacrificial : public Gain {
    void ActivatePower(PowerParameters& parameters) override {
        Combatant& performer = *parameters.Performer;
        // A final form card that has a hero source still pays here.
        if (!performer.Card->IsFinalFormCard() || performer.Card->GetHeroSource()) {
            const int cost = this->WholeY(parameters);
            // All or nothing: with a cost of 3, two orbs spend nothing and raise nothing, while
            // three orbs leave 0 and the gain follows.
            if (performer.ComboCount() < cost) {
                performer.FailedToTriggerPower = this;
                return;
            }
            performer.SetComboCount(performer.ComboCount() - cost);
            performer.DisplayedEffectDamage = LossText(cost);
        }
        Gain::ActivatePower(parameters);
    }
};

class SacrificialArmorPower : public Sacrificial<RaiseDefense> {};
class SacrificialStrengthPower : public Sacrificial<RaiseAttack> {};

template <Stat Lowered>
class LowerRival : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        // A reference, so the share is taken of the current value and subtracted from that same
        // field. 25 percent of 20 leaves 15, and a second use would take its share of 15.
        int& stat = *parameters.Receiver->Card.*Lowered;
        LowerStat(stat, ScaledX(parameters.Rank(), stat));
    }
};

class CorrodePower : public LowerRival<Defense> {};
class WeakenPower : public LowerRival<Attack> {};

class GrowthPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        AlchemyCard& card = *parameters.Performer->Card;
        // Swaps the current values only. A later raise that works from a base stat still uses the
        // unswapped base.
        std::swap(card.AttackPower, card.DefensePower);
    }
};

class ShrinkPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        AlchemyCard& card = *parameters.Performer->Card;
        // Both stats are overwritten from the base values, which drops earlier changes. Bases 5
        // and 8 have a mean of 6.5; an X of 10 percent makes 7.15, rounded up to 8, and a flat X
        // of 2 makes 8.5, rounded up to 9.
        const float mean = static_cast<float>(card.BaseAttackPower + card.BaseDefensePower) / 2;
        const float bonus = XIsPercent() ? GetX(parameters) * mean : GetX(parameters);
        card.AttackPower = card.DefensePower = static_cast<int>(std::ceil(mean + bonus));
    }
};

class PanicPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        // Two separate rolls, so attack and defence can rise by different amounts.
        parameters.Performer->Card->AttackPower += Roll(parameters);
        parameters.Performer->Card->DefensePower += Roll(parameters);
    }

    /// Here the percent flag only asks for a real number; no stat is multiplied.
    int Roll(const Parameters& parameters) const {
        if (!XIsPercent()) return RulesRandom().Range(WholeX(parameters), WholeY(parameters) + 1);
        // Rounded up after the roll: 1.2 counts as 2.
        return static_cast<int>(std::ceil(RulesRandom().Range(GetX(parameters), GetY(parameters))));
    }
};

}  // namespace

// The catalogue builds each key from the C++ class name, so renaming a class changes the name it
// is looked up by. A new power in this file has to be added here to get a factory.
void AddStatPowers(PowerCatalogue& catalogue) {
    catalogue.Add<AllInAttackPower, AllInDefensePower, BackFootPower, CriticalHitPower, WildSwingPower,
                  PowerfulStrikePower, ShellPower, CorrodePower, WeakenPower, GrowthPower, ShrinkPower, PanicPower,
                  SacrificialArmorPower, SacrificialStrengthPower>();
}

}  // namespace Halvery::ThaumerCore::Battle::Powers

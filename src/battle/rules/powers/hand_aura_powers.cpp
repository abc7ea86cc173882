// Powers that leave an aura, which spreads onto cards in its owner's hand at each start of turn.

#include "battle/rules/effects/status_effects.hpp"
#include "battle/rules/powers/power_catalogue.hpp"
#include "cards/model/alchemy_card.hpp"

namespace Halvery::ThaumerCore::Battle::Powers {
namespace {

class HandAura : public SelfCountingPowerEffect, public IBattleCardStatusEffect {
public:
    using SelfCountingPowerEffect::SelfCountingPowerEffect;

    bool ShouldTriggerLastInPhase() const override { return true; }
    // An aura with no turns left sits out a redraw, so newly drawn cards are reached only while
    // TurnsRemaining() is at least 1.
    bool ShouldTriggerOnRedraw() const override { return TurnsRemaining() > 0; }
    void OnStatusEffectRemoved(bool, bool) override { ShouldRemoveFromHandCardOnOtherCardPlay = true; }

    // Spreads first and spends the turn afterwards, so on its last turn the aura still reaches the
    // hand while TurnsRemaining() is 1. A redraw repeats the spread for the new cards at no cost:
    // an aura of 2 turns that sees one redraw still has 2 turns until its next ordinary
    // activation.
    void ActivatePower(Parameters& parameters) override {
        SpreadOver(parameters.Performer->Hand);
        if (!parameters.IsTriggeredFromRedraw) SpendTurn();
    }

protected:
    virtual void SpreadOver(const CardList& hand) = 0;
};

/// Reaches every hero, and changes it by X.
class HeroAura : public HandAura {
public:
    // The cast drops any fraction of Y, so 2.9 gives 2 turns.
    HeroAura(const BattlePower& power, const PowerParameters& parameters)
        : HandAura(&power, parameters.Rank(), static_cast<int>(power.GetY(parameters))),
          amount(Amount::X(power, parameters)) {}

    std::string GetTooltipDescription() const override { return GetStatusEffectDescription({amount.ToString()}); }

protected:
    void SpreadOver(const CardList& hand) override {
        for (const CardPtr& card : hand) {
            if (card->IsChampionCard()) PlaceOn(*card);
        }
    }

    Amount amount;
};

class LeadershipBuff : public HeroAura, public IBattleAttackValueModifier, public IBattleDefenseValueModifier {
    using HeroAura::HeroAura;
    int ModifyValue(int value) const override { return value + amount.Of(value); }
};

class MockeryDebuff : public HeroAura, public IBattleAttackValueModifier {
public:
    // HeroAura first sets the turn count from Y, and the body then replaces it, so this aura
    // starts with one turn whatever Y says.
    MockeryDebuff(const BattlePower& power, const PowerParameters& parameters) : HeroAura(power, parameters) {
        SetTurnsRemaining(1);
    }

    bool CanTurnsRemainingTickAtEndOfTurn() const override { return true; }
    int ModifyValue(int value) const override { return value - amount.Of(value); }
};

class ThreatenDebuff : public HeroAura, public IBattleDefenseValueModifier {
    using HeroAura::HeroAura;
    int ModifyValue(int value) const override { return value - amount.Of(value); }
};

class LeadershipPower : public PlaceOnPerformer<LeadershipBuff> {};
class MockeryPower : public PlaceOnReceiver<MockeryDebuff> {};
class ThreatenPower : public PlaceOnReceiver<ThreatenDebuff> {};

/// Raises every copy of one hero, and grows with each turn that brings a new copy into the hand.
class WarmedUpBuff : public HandAura, public IBattleAttackValueModifier, public IBattleDefenseValueModifier {
public:
    WarmedUpBuff(const BattlePower& power, int rank, int turns, std::string heroName, int statBoost)
        : HandAura(&power, rank, turns), warmChampName(std::move(heroName)), statBoost(statBoost) {}

    bool CanTurnsRemainingTickAtEndOfTurn() const override { return true; }
    int ModifyValue(int value) const override { return value + GetTotalStatBoost(); }
    // Forgetting the played card lets it count as new if it comes back to the hand: the insert in
    // SpreadOver succeeds again, so the card is buffed again and the stack can grow.
    void OnHandCardPlayed(const CardPtr& card) override { drawnAndBuffedCards.erase(card); }

    // A copy of the hero keeps the buff through being played as long as turns remain. A card of
    // another name, or a buff that has run out, gives it up.
    bool ShouldRemoveFromCardWhenPlayed(const CardPtr& card) override {
        return card->CardName() != warmChampName || TurnsRemaining() <= 0;
    }

    // An overwritten buff lets go of its animated cards and leaves the hand flag alone, while any
    // other removal raises the flag. Removal by another power also sets statBoost to 0, which
    // makes GetTotalStatBoost() 0 however many stacks there are, so a card still holding this
    // effect gains nothing from it.
    void OnStatusEffectRemoved(bool removedByOverwrite, bool removedByOtherPower) override {
        if (removedByOverwrite) {
            CardsAffectedByAnimation.clear();
        } else {
            ShouldRemoveFromHandCardOnOtherCardPlay = true;
        }
        if (removedByOtherPower) statBoost = 0;
    }

    std::string GetTooltipDescription() const override {
        return GetStatusEffectDescription({warmChampName, GetTotalStatBoost()});
    }

private:
    void SpreadOver(const CardList& hand) override {
        bool reachedAny = false;
        for (const CardPtr& card : hand) {
            // The order of the two tests matters: a card of another name stops at the first and
            // never enters the set. For a copy of the hero, insert answers false if it was already
            // reached, so it isn't buffed twice.
            if (card->CardName() != warmChampName || !drawnAndBuffedCards.insert(card).second) continue;
            PlaceOn(*card);
            reachedAny = true;
        }
        // Counts passes, not cards: two new copies found in one pass add one stack, while the same
        // two found in separate passes add two.
        if (reachedAny) ++activatedStacks;
    }

    // The first stack adds nothing beyond the base boost. With a statBoost of 3, zero or one stack
    // gives 3, two give 6 and three give 9.
    int GetTotalStatBoost() const { return statBoost * std::max(1, activatedStacks); }

    std::string warmChampName;
    int statBoost;
    int activatedStacks = 0;
    CardSet drawnAndBuffedCards;
};

class WarmedUpPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        const CardPtr hero = parameters.Performer->Card->GetHeroSource();
        // Without a source hero, or with one that has no name, there is nothing to match hand
        // cards against, so no buff is placed.
        if (!hero || hero->CardName().empty()) return;
        parameters.Performer->AddOrOverwriteStatusEffect(std::make_shared<WarmedUpBuff>(
            *this, parameters.Rank(), std::max(1, WholeY(parameters)), hero->CardName(), WholeX(parameters)));
    }
};

}  // namespace

void AddHandAuraPowers(PowerCatalogue& catalogue) {
    catalogue.Add<LeadershipPower, MockeryPower, ThreatenPower, WarmedUpPower>();
}

}  // namespace Halvery::ThaumerCore::Battle::Powers

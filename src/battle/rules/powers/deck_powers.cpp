// Powers on hands, decks, cards and other powers.

#include <algorithm>

#include "battle/rules/battle_mode.hpp"
#include "battle/rules/effects/status_effects.hpp"
#include "battle/rules/powers/power_catalogue.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/random.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::ThaumerCore::Battle::Powers {
namespace {

// Signed, so that it can be compared with X and Y and subtracted from limits without wrapping
// round.
int CountOf(const CardList& cards) {
    return static_cast<int>(cards.size());
}

/// Fires with a chance of X.
template <class Power>
class ByChance : public Power {
public:
    bool CanPowerBeActivated(const PowerParameters& parameters) const override {
        // The roll comes first and is made at every call, even when the step or rank then rules
        // the power out. Asking twice rolls twice, and swapping the two conditions would change
        // how many random values the rules use up. With an X of 0.25, a roll of 0.2 passes and 0.3
        // does not.
        return RulesRandom().Value() <= this->GetX(parameters) && Power::CanPowerBeActivated(parameters);
    }
};

class ANumbersGamePower : public BattlePower {
    // Subtracts from what is already there, so repeated uses add up, and no lower limit is applied
    // here.
    void ActivatePower(Parameters& parameters) override { parameters.Receiver->BonusDraws -= WholeX(parameters); }
};

class DigDeepPower : public BattlePower {
    bool CanPowerBeActivated(const Parameters& parameters) const override {
        const int discards = GetDiscardCount(parameters);
        // Fires only if every discard can be replaced, so the hand cannot shrink. With X 2, Y 3
        // and five cards in hand, a draw pile of one gives 2 discards against 1 replacement and
        // fails; a pile of two passes.
        return BattlePower::CanPowerBeActivated(parameters) && discards > 0 &&
               GetReplacementCount(parameters) >= discards;
    }

    void ActivatePower(Parameters& parameters) override {
        // Moves no cards, but leaves the two counts on the performer. They are worked out again
        // from the present hand and draw pile, so these should not change between the check and
        // this call.
        parameters.Performer->PendingDiscardSelectionsFromHand = GetDiscardCount(parameters);
        parameters.Performer->PendingDiscardReplacementCount = GetReplacementCount(parameters);
    }

    int GetDiscardCount(const Parameters& parameters) const {
        return std::min(CountOf(parameters.Performer->Hand), WholeX(parameters));
    }

    int GetReplacementCount(const Parameters& parameters) const {
        return std::min(CountOf(parameters.Performer->ShuffledDeck), WholeY(parameters));
    }
};

/// Adds X cards of the draw pile to its owner's next hand.
class ExtraBuff : public BattlePowerEffect {
public:
    // The number of cards is fixed now, at the rank that earned the effect, because by the time it
    // fires the performer may have played a card of another rank.
    ExtraBuff(const BattlePower& power, const PowerParameters& parameters)
        : BattlePowerEffect(&power, parameters.Rank(), 1), extraDraws(static_cast<int>(power.GetX(parameters))) {}

    // The tick does not touch the single turn; ActivatePower spends it, which brings the count to
    // 0 and marks the effect for removal.
    bool TickDownTurnsRemaining() override { return true; }
    std::string GetTooltipDescription() const override { return GetStatusEffectDescription({extraDraws}); }

    void ActivatePower(Parameters& parameters) override {
        Combatant& owner = *parameters.Performer;
        // The cards wait in a separate list for the next hand and are not put into Hand here. The
        // virtual call lets a subclass choose which cards are taken.
        std::ranges::copy(ObtainDrawCards(owner), std::back_inserter(owner.NextHandAdditionalCards));
        SpendTurn();
    }

protected:
    virtual CardList ObtainDrawCards(Combatant& owner) const {
        // Asks for no more cards than there is room for beside the present hand.
        return owner.TakeFromDeck(
            std::min(extraDraws, BattleMode::MaxHandSizeWithAdditionalCards - CountOf(owner.Hand)));
    }

    int extraDraws;
};

class RecruitBuff : public ExtraBuff {
    using ExtraBuff::ExtraBuff;

    // Draws champions at random instead of taking from the pile in order. The pile is left in its
    // order, without the chosen cards.
    CardList ObtainDrawCards(Combatant& owner) const override {
        CardList heroes;
        std::ranges::copy_if(owner.ShuffledDeck, std::back_inserter(heroes), &AlchemyCard::IsChampionCard);
        RulesRandom().Shuffle(heroes);
        // Wanting 3 with one champion in the pile gives 1, and none gives an empty list. The clamp
        // also keeps a negative number from becoming a huge size.
        heroes.resize(std::clamp(extraDraws, 0, CountOf(heroes)));
        // Has to follow the cut above, or every champion would leave the pile and not just the
        // chosen ones.
        std::erase_if(owner.ShuffledDeck, [&](const CardPtr& card) { return HoldsCard(heroes, card); });
        return heroes;
    }
};

// Behaves exactly like RecruitBuff; its name, icon and texts differ through the parent power.
class ReferralBuff : public RecruitBuff {
    using RecruitBuff::RecruitBuff;
};

/// These buffs add up, where other effects replace their like.
template <class Buff>
class AppendToPerformer : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        // Appends directly instead of calling AddOrOverwriteStatusEffect, so two uses leave two
        // effects that each fire and spend their own turn.
        parameters.Performer->StatusEffects.push_back(std::make_shared<Buff>(*this, parameters));
    }
};

class ExtraPower : public AppendToPerformer<ExtraBuff> {};
class RecruitPower : public AppendToPerformer<RecruitBuff> {};
class ReferralPower : public AppendToPerformer<ReferralBuff> {};
/// X is both its chance and its number of cards.
class BustingInPower : public ByChance<ReferralPower> {};

class RepeaterPower : public BattlePower {
    bool CanPowerBeActivated(const Parameters& parameters) const override {
        // ActivatePower relies on this check: without a hero source it would queue a null card for
        // the next hand.
        return BattlePower::CanPowerBeActivated(parameters) && parameters.Performer->Card->GetHeroSource();
    }

    void ActivatePower(Parameters& parameters) override {
        parameters.Performer->NextHandAdditionalCards.push_back(parameters.Performer->Card->GetHeroSource());
    }
};

/// Only marks a card that has come back.
class BoomerangDebuff : public BaseBattleStatusEffect, public IBattleCardStatusEffect {
public:
    using BaseBattleStatusEffect::BaseBattleStatusEffect;

    bool CanTurnsRemainingTickAtEndOfTurn() const override { return false; }
    // Reports no cards, so the mark never asks the scene for an animation and
    // MarkAffectedCardsAnimated adds nothing.
    CardList DetermineHandCardsAffectedByPowerEffect(const Combatant&, const Combatant&) const override { return {}; }
};

class BoomerangPower : public BattlePower {
    bool CanPowerBeActivated(const Parameters& parameters) const override {
        // The mark that ActivatePower leaves on the card is the only record of its return. While
        // the card carries it, the power does not fire again.
        return BattlePower::CanPowerBeActivated(parameters) && !HasBoomeranged(*parameters.Performer->Card);
    }

    void ActivatePower(Parameters& parameters) override {
        Combatant& performer = *parameters.Performer;
        // An X of 2 puts the same card object at the front of the pile twice, so both entries
        // share the mark. An X of 0 neither returns nor marks the card.
        for (int left = WholeX(parameters); left > 0; --left) {
            performer.Card->AddOrOverwriteStatusEffect(std::make_shared<BoomerangDebuff>(this, parameters.Rank(), 1));
            performer.ShuffledDeck.insert(performer.ShuffledDeck.begin(), performer.Card);
        }
    }

    static bool HasBoomeranged(const AlchemyCard& card) {
        return std::ranges::any_of(card.StatusEffects, [](const auto& effect) {
            // Goes by type, so a mark of any rank counts.
            return dynamic_cast<const BoomerangDebuff*>(effect.get()) != nullptr;
        });
    }
};

class SwiperPower : public ByChance<BattlePower> {
    bool CanPowerBeActivated(const Parameters& parameters) const override {
        // X is the chance and Y the number of cards; an empty pile leaves nothing to steal.
        return ByChance::CanPowerBeActivated(parameters) && !parameters.Receiver->ShuffledDeck.empty();
    }

    void ActivatePower(Parameters& parameters) override {
        CardList& pile = parameters.Receiver->ShuffledDeck;
        // Stops early when the pile runs out: a Y of 3 against two cards steals 2.
        for (int left = WholeY(parameters); left > 0 && !pile.empty(); --left) {
            const auto stolen = pile.begin() + RulesRandom().Index(pile.size());
            // The copy must be made before the erase below, which invalidates the iterator. The
            // thief gets a new card, and the original leaves the rival's pile, so it cannot be
            // picked again.
            parameters.Performer->NextHandAdditionalCards.push_back(AlchemyCard::CopyCard(*stolen));
            pile.erase(stolen);
        }
    }
};

class InvestigationPower : public ByChance<BattlePower> {
    bool CanPowerBeActivated(const Parameters& parameters) const override {
        return ByChance::CanPowerBeActivated(parameters) && !parameters.Receiver->Hand.empty();
    }

    void ActivatePower(Parameters& parameters) override {
        // Only chooses the card; PerformExtraAnimationsAsync shows it later. The choice is made
        // here so that it belongs to the rules and not to the scene.
        cardToReveal = RulesRandom().Pick(parameters.Receiver->Hand);
    }

    Task<> PerformExtraAnimationsAsync(const BattlePowerAnimationContext& context, const Parameters&) override {
        // Takes the card out even if there is no view to show it, so this shared instance does not
        // carry it over into a later activation.
        const CardPtr card = std::exchange(cardToReveal, nullptr);
        if (!card || !context.ReceiverCardView) return {};
        context.ReceiverCardView->ShowCard(card, ThaumerType::Attack, BattlePlayType::None);
        // The flag is turned round because the revealed card belongs to the receiver and not to
        // the performer.
        return context.BattleScreen->PlayCardRevealAsync(!context.IsPlayerPerformer);
    }

    // Set by ActivatePower and emptied by the animation; null in between.
    CardPtr cardToReveal;
};

class CaptureDebuff : public BaseBattleStatusEffect, public IBattleCardBanEffect {
public:
    CaptureDebuff(const BattlePower& power, int rank, int turns, std::string cardName)
        : BaseBattleStatusEffect(&power, rank, turns), capturedCardName(std::move(cardName)) {
        // The first tick leaves the count alone, so a capture of 1 turn is still active after that
        // tick and ends at the next.
        SetIgnoreFirstEndOfTurnTick(true);
    }

    // Compares names and not objects, so every card of that name is banned, further copies
    // included.
    bool IsCardBanned(const CardPtr& card) const override { return card->CardName() == capturedCardName; }
    std::string GetCardBannedBannerString() const override { return Localized("CardBanner_Captured"); }
    std::string GetTooltipDescription() const override {
        // The turns are read at each call, so the tooltip follows the countdown.
        return ParentPower()->GetStatusEffectDescription({capturedCardName, TurnsRemaining()});
    }

private:
    std::string capturedCardName;
};

class CapturePower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        const CardPtr hero = parameters.Receiver->Card->GetHeroSource();
        if (!hero) {
            // A card without a hero source cannot be captured. The performer is marked as having
            // failed and the receiver gets no debuff.
            parameters.Performer->FailedToTriggerPower = this;
            return;
        }
        parameters.CapturedTurns = WholeX(parameters);
        parameters.Receiver->AddOrOverwriteStatusEffect(
            std::make_shared<CaptureDebuff>(*this, parameters.Rank(), parameters.CapturedTurns, hero->CardName()));
    }
};

/// Only marks the effects: the scene removes them once it has shown it.
class BalmPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        Combatant& performer = *parameters.Performer;
        int left = WholeX(parameters);
        for (const StatusEffectPtr& effect : performer.StatusEffects) {
            // The count comes last in the condition, so effects that do not qualify use none of
            // it. With an X of 1 and a buff followed by two debuffs, the buff is passed over, the
            // first debuff is marked and the second stays.
            if (effect->IsCleansable() && effect->IsDebuff() && left-- > 0) {
                performer.StatusEffectsToBeRemoved.emplace_back(effect, "TriggerEffectBalm");
            }
        }
    }
};

/// The cancelling of the rival's power is part of `BattlePower::CanPowerBeActivated`.
class YoinkPower : public BattlePower {
    void ActivatePower(Parameters& parameters) override {
        const std::string& rivalPower = parameters.Receiver->Card->FusionAbility;
        // When both sides played Yoink nothing is recorded, which matches the activation check,
        // where neither cancels the other.
        if (rivalPower != YoinkPowerName) parameters.Performer->YoinkedPower = rivalPower;
    }
};

}  // namespace

// The classes above are local to this source, so the rest of the program reaches them through the
// catalogue. A new power has to be added to this list.
void AddDeckPowers(PowerCatalogue& catalogue) {
    catalogue
        .Add<ANumbersGamePower, DigDeepPower, ExtraPower, RecruitPower, ReferralPower, BustingInPower, RepeaterPower,
             BoomerangPower, SwiperPower, InvestigationPower, CapturePower, BalmPower, YoinkPower>();
}

}  // namespace Halvery::ThaumerCore::Battle::Powers

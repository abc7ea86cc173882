#pragma once

#include "cards/model/card_fwd.hpp"

namespace Halvery::Vantrel {

/// A rule that a power leaves behind, on a combatant or on cards in a hand.
class IBattleStatusEffect {
public:
    virtual ~IBattleStatusEffect() = default;

    virtual void OnStatusEffectRemoved(bool removedByOverwrite, bool removedByOtherPower) = 0;
};

/// An effect that sits on cards. One object is shared by all of them.
class IBattleCardStatusEffect : public virtual IBattleStatusEffect {
public:
    /// Whether it is used up when the card's attack and defence are fixed for a conflict.
    virtual bool ConsumeOnConflict() const { return true; }
    virtual bool ShouldRemoveFromCardWhenPlayed(const CardPtr& card) = 0;
};

class IBattleAttackValueModifier : public virtual IBattleStatusEffect {
public:
    virtual int ModifyValue(int value) const = 0;
};

class IBattleDefenseValueModifier : public virtual IBattleStatusEffect {
public:
    virtual int ModifyValue(int value) const = 0;
};

}  // namespace Halvery::Vantrel

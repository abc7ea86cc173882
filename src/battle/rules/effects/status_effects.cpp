/*
 * Places shared effects on cards, finds the hand cards that carry one and have not yet been
 * animated, and supplies the countdown, tooltip and icon of the base effect. A card counts as
 * carrying an effect when its list holds that very object, so an equal but separate effect does
 * not match.
 */
#include "battle/rules/effects/status_effects.hpp"

#include <algorithm>

#include "app/asset_utility.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/render/sprite.hpp"

namespace Halvery::Vantrel {

void IBattleCardStatusEffect::PlaceOn(AlchemyCard& card) {
    // The aliasing pointer shares ownership with the existing owner yet points at this subtype,
    // because a static cast down from a virtual base is not possible. The effect must already be
    // held by a shared_ptr, or shared_from_this throws.
    card.AddOrOverwriteStatusEffect({shared_from_this(), this});
}

bool IBattleCardStatusEffect::IsOn(const AlchemyCard& card) const {
    return std::ranges::any_of(card.StatusEffects, [&](const auto& effect) { return effect.get() == this; });
}

CardList IBattleCardStatusEffect::DetermineHandCardsAffectedByPowerEffect(const Combatant& owner,
                                                                          const Combatant&) const {
    CardList affected;
    for (const CardPtr& card : owner.Hand) {
        if (IsOn(*card) && !CardsAffectedByAnimation.contains(card)) affected.push_back(card);
    }
    return affected;
}

void IBattleCardStatusEffect::MarkAffectedCardsAnimated(const Combatant& owner, const Combatant& rival) {
    // The list is finished before the set changes, since the search itself reads the set. A second
    // call for the same hand therefore adds nothing.
    const CardList affected = DetermineHandCardsAffectedByPowerEffect(owner, rival);
    CardsAffectedByAnimation.insert(affected.begin(), affected.end());
}

bool BaseBattleStatusEffect::TickDownTurnsRemaining() {
    // The skipped tick leaves the count alone and clears the flag. With 1 turn and the flag set,
    // the first tick answers true at 1 and the second answers false at 0.
    if (std::exchange(ignoreFirstTick, false)) return true;
    return --turnsRemaining >= 1;
}

std::string BaseBattleStatusEffect::GetTooltipDescription() const {
    return parentPower->GetLocalizedDescription(parentPowerRank).value_or("");
}

Sprite BaseBattleStatusEffect::GetIcon() const {
    return AssetUtility::LoadFusionIconSpriteForFusionType(ParentPowerName());
}

}  // namespace Halvery::Vantrel

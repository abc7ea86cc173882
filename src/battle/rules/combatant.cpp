/*
 * Keeps one side's state in battle: health, armor, orbs, status effects, hand and draw pile. Much
 * of it is worked out on demand by asking the held effects of a given interface, so adding or
 * dropping an effect changes costs, bans and damage at once. Effects, removals and extra cards can
 * also be queued in lists that a later call empties. Callers thus decide when a phase begins, and
 * nothing queued counts before its call.
 */
#include "battle/rules/combatant.hpp"

#include <algorithm>
#include <typeindex>

#include "app/data/constants.hpp"
#include "battle/rules/battle_mode.hpp"
#include "battle/rules/effects/status_effects.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/random.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

std::type_index ClassOf(const StatusEffectPtr& effect) {
    // typeid needs the object behind the pointer to name its run-time class; applied to the
    // pointer it would give the same type for all effects. The effect must not be null.
    const IBattleStatusEffect& object = *effect;
    return typeid(object);
}

}  // namespace

// Of several guards the largest value counts, not the sum. With 5 orbs, 2 protected and 4 blocked,
// the 2 stay usable and the other 3 are blocked, which gives 2. With 1 blocked it would be 2 + 2 =
// 4.
int Combatant::GetUsableComboPoints() const {
    int mostProtected = 0;
    int mostBlocked = 0;
    for (const auto& guard : EffectsOf<ComboPointUsageModifier>()) {
        mostProtected = std::max(mostProtected, guard->PointsProtected);
        mostBlocked = std::max(mostBlocked, guard->PointsBlocked);
    }
    const int safe = std::min(mostProtected, comboCount);
    return safe + std::max(comboCount - safe - mostBlocked, 0);
}

void Combatant::HealUpToMaxHealth(int recoveryAmount) {
    health = std::min(health + recoveryAmount, MaxHealth);
}

// Effects change the damage first, then armor absorbs it from the oldest source on, and health
// takes the rest. A hit of 7 on armor of 3 and 2 uses up both, costs 2 health, sets ArmorLost to 5
// and returns 2. Health is not stopped at 0 here.
int Combatant::TakeDamage(int damageAmount) {
    const int armorBefore = GetTotalArmor();
    int damage = damageAmount;
    for (const auto& guard : EffectsOf<IBattleDamageIntakeValueModifier>()) damage = guard->ModifyValue(damage);
    while (damage > 0 && !ArmorSources.empty()) {
        int& armor = ArmorSources.front().Armor;
        const int absorbed = std::min(armor, damage);
        damage -= absorbed;
        armor -= absorbed;
        // Also clears a source that was empty from the start, so the loop moves on.
        if (armor == 0) ArmorSources.erase(ArmorSources.begin());
    }
    health -= damage;
    ArmorLost = armorBefore - GetTotalArmor();
    return damage;
}

int Combatant::GetTotalArmor() const {
    int total = 0;
    for (const ArmorSource& source : ArmorSources) total += source.Armor;
    return total;
}

void Combatant::AddArmor(int amount, const void* source) {
    // A source has one entry at most: 3 armor renewed with 5 gives 5, not 8. The renewed entry
    // goes to the back and is used up last.
    RemoveArmorSource(source);
    ArmorSources.push_back({source, amount});
}

void Combatant::RemoveArmorSource(const void* source) {
    std::erase_if(ArmorSources, [&](const ArmorSource& armor) { return armor.SourceKey == source; });
}

int Combatant::GetArmorFromSource(const void* source) const {
    const auto found = std::ranges::find(ArmorSources, source, &ArmorSource::SourceKey);
    return found == ArmorSources.end() ? 0 : found->Armor;
}

void Combatant::AddOrOverwriteStatusEffect(StatusEffectPtr effect) {
    const auto sameClass = std::ranges::find(StatusEffects, ClassOf(effect), ClassOf);
    if (sameClass != StatusEffects.end()) {
        // The new effect takes over the old one's place in the order, and it is already there when
        // the old one hears of its removal. OnStatusEffectAppended stays silent, as the list has
        // not grown.
        std::exchange(*sameClass, std::move(effect))->OnStatusEffectRemoved(true, false);
        return;
    }
    StatusEffects.push_back(std::move(effect));
    if (OnStatusEffectAppended) OnStatusEffectAppended();
}

void Combatant::AddOrOverwriteStatusEffectOnNextTurnStart(StatusEffectPtr effect) {
    PendingStatusEffects.push_back(std::move(effect));
}

void Combatant::OnStartNextCombatPhase() {
    // The list is emptied before the loop, so an effect queued meanwhile waits for the next phase.
    for (const StatusEffectPtr& effect : std::exchange(PendingStatusEffects, {})) AddOrOverwriteStatusEffect(effect);
}

// Taken by value, so the effect stays alive for its last call after the list has let go of it.
void Combatant::RemoveStatusEffectIfExpired(StatusEffectPtr effect) {
    if (effect->TurnsRemaining() > 0) return;
    DropStatusEffect(*effect);
    effect->OnStatusEffectRemoved(false, false);
}

void Combatant::RemoveMarkedStatusEffects() {
    // The marks are taken out first, so one set during these calls is kept for the next round.
    for (const auto& [effect, animation] : std::exchange(StatusEffectsToBeRemoved, {})) {
        DropStatusEffect(*effect);
        effect->OnStatusEffectRemoved(true, true);
    }
}

void Combatant::DropStatusEffect(const IBattleStatusEffect& effect) {
    // Compares identity, so another effect of the same class stays.
    std::erase_if(StatusEffects, [&](const StatusEffectPtr& held) { return held.get() == &effect; });
}

std::vector<StatusEffectPtr> Combatant::GetTriggerOrderedStatusEffects() const {
    std::vector<StatusEffectPtr> ordered = StatusEffects;
    // Works on a copy and keeps the order within both groups, so the held list itself is not
    // rearranged.
    std::ranges::stable_partition(ordered, [](const auto& effect) { return !effect->ShouldTriggerLastInPhase(); });
    return ordered;
}

std::vector<std::shared_ptr<IBattleCardBanEffect>> Combatant::GetCardBanEffects() const {
    return EffectsOf<IBattleCardBanEffect>();
}

int Combatant::GetModifiedFinalFormOrbCost(const CardPtr& card, int originalCost) const {
    int cost = originalCost;
    // Each modifier gets the result of the one before, so the order in which the effects are held
    // can matter.
    for (const auto& modifier : EffectsOf<IBattleOrbCostModifier>()) cost = modifier->ModifyOrbCost(card, cost);
    return cost;
}

int Combatant::GetOrbCostOfPlay(const CardPtr& card, BattlePlayType playType) const {
    // A throwaway combatant carries the card and play type, so a cost can be asked for before the
    // card is played, without touching this side's own Card. It holds no effects; those of this
    // side are applied to the result.
    Combatant scratch;
    scratch.Card = card;
    scratch.PlayCardType = playType;
    const PowerParameters parameters(scratch, nullptr, false, PowerResolveStep::PreDamage);
    return GetModifiedFinalFormOrbCost(card, Constants::GetOrbCostForFusionAbility(card->FusionAbility, &parameters));
}

void Combatant::ProcessDamageIntakeStatusEffects() {
    for (const auto& guard : EffectsOf<IBattleDamageIntakeValueModifier>()) guard->OnDamageIntakeProcessed(*this);
}

bool Combatant::HasIncomingDamageAlteringEffects() const {
    return !EffectsOf<IBattleDamageIntakeValueModifier>().empty();
}

int Combatant::GetQuantityOfTrait(std::string_view traitName) const {
    return static_cast<int>(std::ranges::count_if(EffectsOf<IBattleTraitStatusEffect>(),
                                                  [&](const auto& effect) { return effect->HasTrait(traitName); }));
}

void Combatant::RemoveHandCardStatusEffectsOnCardPlay() {
    for (const CardPtr& card : Hand) {
        std::erase_if(card->StatusEffects,
                      [](const auto& effect) { return effect->ShouldRemoveFromHandCardOnOtherCardPlay; });
    }
}

bool Combatant::IsCardBanned(const CardPtr& card) const {
    return std::ranges::any_of(GetCardBanEffects(), [&](const auto& ban) { return ban->IsCardBanned(card); });
}

// Positions in this list shift when a card is banned: with the second of three cards banned, the
// third is at 1 here but at 2 in Hand.
CardList Combatant::GetPlayableHand() const {
    CardList playable = Hand;
    std::erase_if(playable, [&](const CardPtr& card) { return IsCardBanned(card); });
    return playable;
}

CardList Combatant::CloneDeckCardsAndShuffle(const CardList& deck, bool shouldShuffle) {
    CardList copies;
    for (const CardPtr& card : deck) copies.push_back(AlchemyCard::CopyCard(card));
    if (shouldShuffle) RulesRandom().Shuffle(copies);
    return copies;
}

CardList Combatant::TakeFromDeck(int count) {
    // Asking for 5 of 3 cards gives 3, and a negative count gives none.
    const auto end = ShuffledDeck.begin() + std::clamp<std::ptrdiff_t>(count, 0, std::ssize(ShuffledDeck));
    CardList taken(ShuffledDeck.begin(), end);
    ShuffledDeck.erase(ShuffledDeck.begin(), end);
    return taken;
}

void Combatant::MoveAdditionalCardsIntoHand() {
    for (const CardPtr& card : std::exchange(NextHandAdditionalCards, {})) {
        // In a full hand the last card makes room and goes back to no pile. Insertion at the front
        // means that the card queued last ends up first.
        if (std::ssize(Hand) >= BattleMode::MaxHandSizeWithAdditionalCards) Hand.pop_back();
        Hand.insert(Hand.begin(), card);
    }
}

int Combatant::GetNextTurnMaxHandSizeWithBonusDraws() const {
    // A negative bonus lowers the size, but never below 1.
    return std::clamp(BattleMode::MaxHandSize + BonusDraws, 1, BattleMode::MaxHandSizeWithAdditionalCards);
}

void Combatant::ResetBonusDrawsAndDiscards() {
    BonusDraws = PendingDiscardSelectionsFromHand = PendingDiscardReplacementCount = 0;
    HandIndexSelections.clear();
}

void Combatant::DiscardSelectedHandIndexes() {
    // Builds a new list, because the selected positions refer to the hand as it was; erasing on
    // the way would shift them. The selections remain until ResetBonusDrawsAndDiscards clears
    // them.
    CardList kept;
    for (int index = 0; index < std::ssize(Hand); ++index) {
        if (!HandIndexSelections.contains(index)) kept.push_back(Hand[index]);
    }
    Hand = std::move(kept);
}

void Combatant::PerformRandomHandDiscardAndReplacement() {
    // Stops early when the hand runs out, which leaves the remaining discards in the counter.
    for (; PendingDiscardSelectionsFromHand > 0 && !Hand.empty(); --PendingDiscardSelectionsFromHand) {
        Hand.erase(Hand.begin() + RulesRandom().Index(Hand.size()));
    }
    // The cards are taken once, before the counter goes down, so a short deck leaves the missing
    // replacements counted.
    for (const CardPtr& card : TakeFromDeck(PendingDiscardReplacementCount)) {
        Hand.push_back(card);
        --PendingDiscardReplacementCount;
    }
}

}  // namespace Halvery::ThaumerCore::Battle

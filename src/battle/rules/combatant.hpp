#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/rules/battle_types.hpp"
#include "battle/rules/combatant_data.hpp"
#include "battle/rules/effects/status_effect_interfaces.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/core/object.hpp"

namespace Halvery::ThaumerCore::Battle {

struct ArmorSource {
    /// Only compared, never followed: in practice the status effect that granted the armor.
    const void* SourceKey = nullptr;
    int Armor = 0;
};

/// One side of a running battle.
class Combatant : public Object {
public:
    CombatantData Data;

    /// This turn's play: a combo result, or a fresh copy of the hand card. Null before the first.
    CardPtr Card;
    BattlePlayType PlayCardType = BattlePlayType::SingleComboCard;
    /// The rank that the played card's power acts at; at 0 it does not fire.
    int PlayCardFusionRank = 0;
    bool FinalForm = false;
    int ComboBonus = 0;
    /// Negative for spending.
    int OrbGain = 0;
    /// What reached health in this turn's clash.
    int ConflictDamageTaken = 0;

    CardList OriginalDeck;
    /// The draw pile, top first.
    CardList ShuffledDeck;
    CardList Hand;
    CardList NextHandAdditionalCards;
    /// May be negative.
    int BonusDraws = 0;
    int PendingDiscardSelectionsFromHand = 0;
    int PendingDiscardReplacementCount = 0;
    std::set<int> HandIndexSelections;

    int MaxComboMeter = 0;
    int MaxHealth = 0;
    /// Oldest first.
    std::vector<ArmorSource> ArmorSources;
    /// By the last `TakeDamage`.
    int ArmorLost = 0;

    std::vector<StatusEffectPtr> StatusEffects;
    std::vector<StatusEffectPtr> PendingStatusEffects;
    /// Marked by a cleanse, each with the animation of its icon.
    std::vector<std::pair<StatusEffectPtr, std::string>> StatusEffectsToBeRemoved;
    std::function<void()> OnStatusEffectAppended;

    std::string AbilityAnimation;
    std::function<bool()> CanLobotomize;
    /// A power taken from the rival, or the empty text. It stays until another replaces it.
    std::string YoinkedPower;
    std::string DisplayedEffectDamage;
    std::string DisplayedEffectHeal;
    const BattlePower* FailedToTriggerPower = nullptr;

    /// Reads the usable orbs and writes the raw count, so any change loses the blocked ones.
    int ComboCount() const { return GetUsableComboPoints(); }
    void SetComboCount(int count) { comboCount = count; }
    int GetUsableComboPoints() const;

    int Health() const { return health; }
    void SetHealth(int value) { health = value; }
    void IncrementHealthUnmitigated(int delta) { health += delta; }
    void HealUpToMaxHealth(int recoveryAmount);
    /// Through the damage guards, then the armor. Answers what reached health.
    int TakeDamage(int damageAmount);

    int Armor() const { return GetTotalArmor(); }
    int GetTotalArmor() const;
    void AddArmor(int amount, const void* source);
    void RemoveArmorSource(const void* source);
    int GetArmorFromSource(const void* source) const;

    /// Takes the place of an effect of the same class.
    void AddOrOverwriteStatusEffect(StatusEffectPtr effect);
    void AddOrOverwriteStatusEffectOnNextTurnStart(StatusEffectPtr effect);
    /// Takes in the pending effects.
    void OnStartNextCombatPhase();
    /// Removes an effect that has no turns left, and tells it so.
    void RemoveStatusEffectIfExpired(StatusEffectPtr effect);
    /// Carries out a cleanse: removes `StatusEffectsToBeRemoved`, and tells each effect so.
    void RemoveMarkedStatusEffects();
    /// Without telling the effect.
    void DropStatusEffect(const IBattleStatusEffect& effect);

    /// A snapshot of the effects that are a `T`, in list order.
    template <class T>
    std::vector<std::shared_ptr<T>> EffectsOf() const {
        std::vector<std::shared_ptr<T>> found;
        for (const StatusEffectPtr& effect : StatusEffects) {
            if (auto match = std::dynamic_pointer_cast<T>(effect)) found.push_back(std::move(match));
        }
        return found;
    }
    std::vector<StatusEffectPtr> GetTriggerOrderedStatusEffects() const;
    std::vector<std::shared_ptr<IBattleCardBanEffect>> GetCardBanEffects() const;
    int GetModifiedFinalFormOrbCost(const CardPtr& card, int originalCost) const;
    /// What this side would pay for the card's power, were the card played that way.
    int GetOrbCostOfPlay(const CardPtr& card, BattlePlayType playType = BattlePlayType::FinalFormCard) const;
    void ProcessDamageIntakeStatusEffects();
    bool HasIncomingDamageAlteringEffects() const;
    bool HasOnReceiveJustImpactEffects() const { return false; }
    int GetQuantityOfTrait(std::string_view traitName) const;
    bool HasTrait(std::string_view traitName) const { return GetQuantityOfTrait(traitName) > 0; }
    void RemoveHandCardStatusEffectsOnCardPlay();

    bool IsCardBanned(const CardPtr& card) const;
    CardList GetPlayableHand() const;
    static CardList CloneDeckCardsAndShuffle(const CardList& deck, bool shouldShuffle);
    /// Takes up to `count` cards off the top of the draw pile.
    CardList TakeFromDeck(int count);
    void MoveAdditionalCardsIntoHand();
    int GetNextTurnMaxHandSizeWithBonusDraws() const;
    void ResetBonusDrawsAndDiscards();
    void DiscardSelectedHandIndexes();
    void PerformRandomHandDiscardAndReplacement();

private:
    int comboCount = 0;
    int health = 0;
};

}  // namespace Halvery::ThaumerCore::Battle

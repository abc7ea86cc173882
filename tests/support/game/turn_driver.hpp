#pragma once

#include <string>
#include <vector>

#include "battle/rules/battle_manager.hpp"
#include "battle/rules/powers/power_activation_parameters.hpp"

namespace Halvery::Vantrel {

/// Plays a battle of any mode without a scene, calling the rules in the order that the battle screen does.
class TurnDriver : public Object, public IBattleScreen, public IBattleCombatantHUD, public IBattleCardView {
public:
    explicit TurnDriver(BattleManagerPtr manager) : battle(std::move(manager)) {}

    /// What the rules asked of the views, such as "orbs +2", "show Fox", "reveal opponent", "results" or "leave".
    std::vector<std::string> Requests;

    /// Up to the player's first choice.
    void Start();
    /// From the player's choice to the next. A discard takes the first cards of the hand.
    void PlayTurn(CardPlay play, bool allowFusion = true);
    /// Follows the hint until the battle is over; false when it outlasts the limit.
    bool PlayToEnd(int turnLimit = 300);
    void RunStartOfTurnEffects(bool isFromRedraw);
    ActivatedPower Activate(PowerActivationParameters parameters);

    BattleManager& GetBattleManager() const override { return *battle; }
    Ref<IBattleCombatantHUD> HUDOf(bool) const override { return const_cast<TurnDriver*>(this); }
    Ref<IBattleCardView> CardViewOf(bool) const override { return const_cast<TurnDriver*>(this); }
    Task<> PlayCardRevealAsync(bool forPlayer) override;
    void GrantRewardsAndShowBattleFinishPopup() override { Requests.emplace_back("results"); }
    void LeaveBattle() override { Requests.emplace_back("leave"); }
    void ShowCard(const CardPtr& card, ThaumerType, BattlePlayType) override;
    Task<> AnimateComboOrbsToHUD(int, int turnComboDelta, CardPtr, Ref<IBattleCardView>, bool) override;

private:
    void RunConflictEffects(EffectActivationPoint point);
    void Fire(BattlePower& effect, PowerParameters parameters);
    void Attack(bool isPlayer);
    void Discard();
    void Refill();

    BattleManagerPtr battle;
};

}  // namespace Halvery::Vantrel

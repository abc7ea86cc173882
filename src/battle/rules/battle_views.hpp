#pragma once

#include "battle/rules/battle_fwd.hpp"
#include "battle/rules/battle_types.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/core/task.hpp"
#include "player/model/player_fwd.hpp"

// All that the rules know of the battle scene. `Ref::As` leads from one of these back to the view behind it.

namespace Halvery::Vantrel {

/// A played card on the table.
class IBattleCardView {
public:
    virtual ~IBattleCardView() = default;
    virtual void ShowCard(const CardPtr& card, ThaumerType playerType, BattlePlayType playType) = 0;
};

class IBattleCombatantHUD {
public:
    virtual ~IBattleCombatantHUD() = default;
    virtual Task<> AnimateComboOrbsToHUD(int totalComboCount, int turnComboDelta, CardPtr cardModel,
                                         Ref<IBattleCardView> cardView, bool skipMotionTweenToHUD) = 0;
};

class IBattleScreen {
public:
    virtual ~IBattleScreen() = default;

    virtual BattleManager& GetBattleManager() const = 0;
    virtual Ref<IBattleCombatantHUD> HUDOf(bool isPlayer) const = 0;
    /// The player's is the left one.
    virtual Ref<IBattleCardView> CardViewOf(bool isPlayer) const = 0;
    virtual Task<> PlayCardRevealAsync(bool forPlayer) = 0;
    virtual void GrantRewardsAndShowBattleFinishPopup() = 0;
    /// Unloads the battle without results, for a mode whose forfeit leads straight back to its own screen.
    virtual void LeaveBattle() = 0;
};

/// The views that a power may animate. All are missing in a battle without a scene.
struct BattlePowerAnimationContext {
    bool IsPlayerPerformer = false;
    Ref<IBattleScreen> BattleScreen;
    Ref<IBattleCombatantHUD> PerformerHUD;
    Ref<IBattleCombatantHUD> ReceiverHUD;
    Ref<IBattleCardView> PerformerCardView;
    Ref<IBattleCardView> ReceiverCardView;
};

}  // namespace Halvery::Vantrel

#pragma once

#include <functional>

#include "battle/rules/battle_fwd.hpp"
#include "battle/scene/scene_fwd.hpp"
#include "engine/core/event.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::ThaumerCore::Battle {

struct BattleStartPopupParameters : ScreenParameters {
    BattleManagerPtr BattleManager;
};

struct BattleMenuPopupParameters : ScreenParameters {
    /// Told whether the player quit the battle.
    std::function<void(bool)> ExitCallback;
    Action OnDestroyCallback;
};

/// For "BattleComboablePopup" and "BattleFinalFormPopup".
struct BattlePlayCardsParameters : ScreenParameters {
    BattleManagerPtr BattleManager;
    /// The place in the hand of the card that was pressed.
    int CardIndex = 0;
    /// Two places in the hand, either of which may be -1, and whether a final form is to use its power.
    std::function<void(int, int, bool)> OnPlayCards;
    Action OnCancel;
    Action OnDestroyCallback;
    /// The player's orb meter, which the popup's combos light up.
    Ref<BattleCombatantHUD> PlayerComboHighlights;
};

}  // namespace Halvery::ThaumerCore::Battle

/*
 * Forward declares engine widgets and battle views, so that headers which merely refer to them
 * need not include their definitions.
 */
#pragma once

#include "battle/rules/battle_fwd.hpp"

namespace Engine {
class Animator;
class Button;
class Canvas;
class CanvasGroup;
class Image;
class Label;
}  // namespace Engine

namespace Halvery::ThaumerCore::Battle {

class BattleCombatantHUD;
class BattleHandView;
class BattleScreen;
class BattleStatusEffectIcon;
class BattleVSCards;
class CardBattleView;
class ComboOrbMarker;
class IBattleAnimationSkipper;

}  // namespace Halvery::ThaumerCore::Battle

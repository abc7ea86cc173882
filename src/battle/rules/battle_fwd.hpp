/*
 * Declares the battle types by name and gives shared pointers to two of them an alias, so that
 * headers can mention them without including their definitions. Code that uses their members needs
 * the full headers.
 */
#pragma once

#include <memory>

#include "framework/namespaces.hpp"

namespace Halvery::Vantrel::Models {

struct BattleConfigSchedule;

}  // namespace Halvery::Vantrel::Models

namespace Halvery::ThaumerCore::Battle {

class BattleMode;
class Combatant;

}  // namespace Halvery::ThaumerCore::Battle

namespace Halvery::Vantrel {

class BaseOpponent;
class BattleManager;
class BattlePower;
class IBattleScreen;
class IBattleStatusEffect;
struct BattleEffectConfig;
struct PowerActivationParameters;
struct PowerParameters;

using BattleManagerPtr = std::shared_ptr<BattleManager>;
using StatusEffectPtr = std::shared_ptr<IBattleStatusEffect>;

}  // namespace Halvery::Vantrel

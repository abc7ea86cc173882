#pragma once

#include <memory>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// A `Hero` is the champion of rules and texts.
NAMED_ENUM(AlchemyCardType, None, Hero, Action, FinalForm, Combo);
NAMED_ENUM(ActionCategory, None, Offensive, Defensive, Utility);

class AlchemyCard;

/// Two cards are the same card only when they are the same object.
using CardPtr = std::shared_ptr<AlchemyCard>;
using CardList = std::vector<CardPtr>;

}  // namespace Halvery::Vantrel

namespace Engine {

/// The compact save form: {":AlchemyCard": {"n", "l", "f", "r"}} or {":UpgradeAlchemyCard": {"n", "f", "r"}}.
DECLARE_JSON_CONVERTER(Halvery::Vantrel::CardPtr);
/// Drops the elements that are not cards.
DECLARE_JSON_CONVERTER(Halvery::Vantrel::CardList);

}  // namespace Engine

#pragma once

#include <string_view>

#include "cards/model/card_fwd.hpp"

namespace Engine {
class JsonTextWriter;
}

/// The member names of a card's save form.
namespace Halvery::Vantrel::CardJson {

inline constexpr std::string_view CardKind = ":AlchemyCard";
inline constexpr std::string_view UpgradeCardKind = ":UpgradeAlchemyCard";
inline constexpr std::string_view NameKey = "n";
inline constexpr std::string_view LevelKey = "l";
inline constexpr std::string_view FlagsKey = "f";
inline constexpr std::string_view RarityKey = "r";

/// Writes the text of ToJson(cards) without building its tree: libraries and decks are the bulk of a save.
void WriteCards(Engine::JsonTextWriter& out, const CardList& cards);

}  // namespace Halvery::Vantrel::CardJson

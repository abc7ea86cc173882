#pragma once

#include <string_view>

/// The member names of a card's save form.
namespace Halvery::Vantrel::CardJson {

inline constexpr std::string_view CardKind = ":AlchemyCard";
inline constexpr std::string_view UpgradeCardKind = ":UpgradeAlchemyCard";
inline constexpr std::string_view NameKey = "n";
inline constexpr std::string_view LevelKey = "l";
inline constexpr std::string_view FlagsKey = "f";
inline constexpr std::string_view RarityKey = "r";

}  // namespace Halvery::Vantrel::CardJson

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(PlayerNameResult, Valid, ContainsProfanity, TooShort, TooLong, InvalidCharacters);

/// The rules for a name that need no server.
namespace PlayerNameHelper {

using Vantrel::PlayerNameResult;

int PlayerNameCharacterLowerLimit();
int PlayerNameCharacterUpperLimit();

PlayerNameResult CheckPlayerName(std::string_view name);
/// None for a valid name.
std::optional<std::string> GetLocalizedErrorString(PlayerNameResult validationResult);

/// Drops the blanks and turns digits and signs into the letters they can stand for.
std::string TranslateLeetSpeek(std::string_view originalString);
bool ContainsProfanity(std::string_view originalString);
/// A clean text comes back as it is; any other translated, with "***" for each match.
std::string ReplaceProfanity(std::string_view originalString);

}  // namespace PlayerNameHelper
}  // namespace Halvery::Vantrel

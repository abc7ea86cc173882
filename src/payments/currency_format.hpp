#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/decimal.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// An amount as written in the first culture whose region pays in that currency; none when no culture does.
std::optional<std::string> FormatCurrency(Decimal amount, std::string_view isoCode);
/// An amount in the currency of a culture such as "en-GB", as that culture writes it; an unknown one writes as "en-US".
std::string FormatCurrencyInCulture(Decimal amount, std::string_view cultureName);

}  // namespace Halvery::Vantrel

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/decimal.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// An amount as people who pay in that currency write it; none for a currency that is not known.
std::optional<std::string> FormatCurrency(Decimal amount, std::string_view isoCode);

}  // namespace Halvery::Vantrel

/*
 * Writes money amounts the way a culture does, from a fixed table. One entry point finds the row
 * by currency code and the other by culture name; both leave the writing to Written. Amounts are
 * never converted: the row decides only the symbol, the separators and the number of decimals.
 */
#include "payments/currency_format.hpp"

#include "engine/core/text.hpp"

namespace Halvery::Vantrel {
namespace {

/// A culture the game knows: its name, the currency of its region and how it writes an amount of it.
struct Culture {
    std::string_view Name;
    std::string_view IsoCurrencySymbol;
    std::string_view Pattern;
    std::string_view GroupSeparator = ",";
    std::string_view DecimalSeparator = ".";
    int Places = 2;
};

// The first row doubles as the fallback for unknown culture names, so it must stay en-US. Among
// rows that share a currency, the earlier one would win in FormatCurrency.
constexpr Culture Cultures[] = {
    {"en-US", "USD", "${0}"},
    {"en-AU", "AUD", "${0}"},
    {"pt-BR", "BRL", "R$ {0}", ".", ","},
    {"en-CA", "CAD", "${0}"},
    {"de-CH", "CHF", "CHF {0}", "'"},
    {"zh-CN", "CNY", "¥{0}"},
    {"de-DE", "EUR", "{0} €", ".", ","},
    {"en-GB", "GBP", "£{0}"},
    {"en-IN", "INR", "₹{0}"},
    {"ja-JP", "JPY", "¥{0}", ",", ".", 0},
    {"ko-KR", "KRW", "₩{0}", ",", ".", 0},
    {"es-MX", "MXN", "${0}"},
    {"en-NZ", "NZD", "${0}"},
    {"pl-PL", "PLN", "{0} zł", " ", ","},
    {"sv-SE", "SEK", "{0} kr", " ", ","},
};

std::string Written(Decimal amount, const Culture& culture) {
    std::vector<std::string> parts = Split(amount.Times({1}, culture.Places).ToString(), '.');
    parts.front() = GroupThousands(ParseLong(parts.front()).value(), culture.GroupSeparator);
    return FormatText(culture.Pattern, Join(parts, culture.DecimalSeparator));
}

}  // namespace

std::optional<std::string> FormatCurrency(Decimal amount, std::string_view isoCode) {
    for (const Culture& culture : Cultures) {
        if (EqualsIgnoreCase(culture.IsoCurrencySymbol, isoCode)) return Written(amount, culture);
    }
    return std::nullopt;
}

std::string FormatCurrencyInCulture(Decimal amount, std::string_view cultureName) {
    for (const Culture& culture : Cultures) {
        // Unlike the currency code above, the name must match in case too.
        if (culture.Name == cultureName) return Written(amount, culture);
    }
    return Written(amount, Cultures[0]);
}

}  // namespace Halvery::Vantrel

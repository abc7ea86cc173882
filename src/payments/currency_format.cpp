#include "payments/currency_format.hpp"

#include "engine/core/text.hpp"

namespace Halvery::Vantrel {
namespace {

struct CurrencyFormat {
    std::string_view IsoCode;
    std::string_view Pattern;
    std::string_view GroupSeparator = ",";
    std::string_view DecimalSeparator = ".";
    int Places = 2;
};

constexpr CurrencyFormat Formats[] = {
    {"USD", "${0}"},
    {"AUD", "${0}"},
    {"BRL", "R$ {0}", ".", ","},
    {"CAD", "${0}"},
    {"CHF", "CHF {0}", "'"},
    {"CNY", "¥{0}"},
    {"EUR", "{0} €", ".", ","},
    {"GBP", "£{0}"},
    {"INR", "₹{0}"},
    {"JPY", "¥{0}", ",", ".", 0},
    {"KRW", "₩{0}", ",", ".", 0},
    {"MXN", "${0}"},
    {"NZD", "${0}"},
    {"PLN", "{0} zł", " ", ","},
    {"SEK", "{0} kr", " ", ","},
};

}  // namespace

std::optional<std::string> FormatCurrency(Decimal amount, std::string_view isoCode) {
    for (const CurrencyFormat& format : Formats) {
        if (!EqualsIgnoreCase(format.IsoCode, isoCode)) continue;
        std::vector<std::string> parts = Split(amount.Times({1}, format.Places).ToString(), '.');
        parts.front() = GroupThousands(ParseLong(parts.front()).value(), format.GroupSeparator);
        return FormatText(format.Pattern, Join(parts, format.DecimalSeparator));
    }
    return std::nullopt;
}

}  // namespace Halvery::Vantrel

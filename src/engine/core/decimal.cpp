/*
 * Holds amounts as scaled integers, so rounding happens only when a floating-point value comes in
 * or goes out and in the last division of a product.
 */
#include "engine/core/decimal.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/core/text.hpp"

namespace Engine {
namespace {

__extension__ using Wide = __int128;

constexpr int MaxPlaces = 8;
constexpr double Limit = 1e9;

Wide PowerOfTen(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

}  // namespace

Decimal Decimal::From(float value) {
    return From(ParseDouble(fmt::format("{}", value)).value_or(0));
}

Decimal Decimal::From(double value) {
    // The negated comparison also catches NaN, and below the limit the scaled value stays within
    // 1e17, which fits 64 bits.
    if (!(std::abs(value) < Limit)) return {};
    Decimal result{std::llround(value * std::pow(10.0, MaxPlaces)), MaxPlaces};
    for (; result.Places > 0 && result.Units % 10 == 0; --result.Places) result.Units /= 10;
    return result;
}

Decimal Decimal::Times(Decimal factor, int places) const {
    const int surplus = Places + factor.Places - places;
    const Wide product = Wide{Units} * factor.Units * PowerOfTen(-surplus);
    const Wide divisor = PowerOfTen(surplus);
    // The half takes the product's sign because division truncates toward zero: 2.5 times 0.5 to
    // one place is (125 + 5) / 10 = 13, or 1.3.
    const Wide half = product < 0 ? -divisor / 2 : divisor / 2;
    return {static_cast<std::int64_t>((product + half) / divisor), places};
}

double Decimal::ToDouble() const {
    return static_cast<double>(Units) / std::pow(10.0, Places);
}

std::string Decimal::ToString() const {
    // The extra digit leaves a zero before the point: 5 units at two places become "005", then
    // "0.05".
    std::string digits = fmt::format("{:0{}}", std::abs(Units), Places + 1);
    if (Places > 0) digits.insert(digits.size() - Places, ".");
    return Units < 0 ? "-" + digits : digits;
}

}  // namespace Engine

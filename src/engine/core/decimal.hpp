#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/// An exact amount, `Units` / 10^`Places`, that keeps the number of places it was given.
struct Decimal {
    std::int64_t Units = 0;
    int Places = 0;

    /// With the fewest places that show it, at most eight: 4.99f gives 4.99. Zero from a billion up and for NaN.
    static Decimal From(float value);
    static Decimal From(double value);

    bool IsPositive() const { return Units > 0; }
    /// The product with that many places; halves round away from zero.
    Decimal Times(Decimal factor, int places) const;

    double ToDouble() const;
    float ToFloat() const { return static_cast<float>(ToDouble()); }
    std::string ToString() const;
};

}  // namespace Engine

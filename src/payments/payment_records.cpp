/*
 * Turns payment amounts and errors into text or floats.
 */
#include "payments/payment_records.hpp"

#include <cmath>
#include <cstdlib>

namespace Halvery::PaymentService {

float Decimal::ToFloat() const {
    return static_cast<float>(static_cast<double>(Units) / std::pow(10.0, Places));
}

std::string Decimal::ToString() const {
    // Padding to one digit more than Places guarantees a digit before the point: 5 units at 2
    // places become "005", then "0.05". The sign is added last.
    std::string digits = fmt::format("{:0{}}", std::abs(Units), Places + 1);
    if (Places > 0) digits.insert(digits.size() - Places, ".");
    return Units < 0 ? "-" + digits : digits;
}

std::string Error::ToString() const {
    return fmt::format("Error: {{Code: {}, Message: {}}}", Engine::ToString(Code), Message);
}

}  // namespace Halvery::PaymentService

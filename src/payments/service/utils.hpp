#pragma once

#include <string>

#include "payments/service/payment_records.hpp"

namespace Halvery::PaymentService::Internal::Utils {

std::string ClientPlatform();
/// Both throw `std::invalid_argument` when the metrics' metadata repeats one of the standard keys.
JsonObject ConvertTransactionToMetricsData(const Transaction& transaction);
JsonObject ConvertPurchaseParamsToMetricsData(const PurchaseParams& purchaseParams);

}  // namespace Halvery::PaymentService::Internal::Utils

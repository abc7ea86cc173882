#pragma once

#include "framework/screens/screen_parameters.hpp"
#include "payments/service/payment_records.hpp"

namespace Halvery::Vantrel {

struct ConfirmFulfillmentPopupParameters : ScreenParameters {
    PaymentService::TransactionPtr UnclaimedTransaction;
};

}  // namespace Halvery::Vantrel

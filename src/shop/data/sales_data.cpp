/*
 * Decides whether a shop-wide discount runs now: by TimeManager's clock its start must have passed
 * and its end must lie ahead.
 */
#include "shop/data/sales_data.hpp"

#include "app/net/time_manager.hpp"

namespace Halvery::Vantrel {

bool LimitedTimeDiscount::IsActive() const {
    const TimeManager& time = TimeManager::Instance();
    return time.GetTimeIntervalSinceNow(StartDate()) < 0 && time.GetTimeIntervalSinceNow(EndDate()) > 0;
}

}  // namespace Halvery::Vantrel

#include "shop/data/sales_data.hpp"

#include "app/net/time_manager.hpp"

namespace Halvery::Vantrel {

bool LimitedTimeDiscount::IsActive() const {
    const DateTime now = TimeManager::Instance().GetCurrentTime();
    return StartDate() < now && now < EndDate();
}

}  // namespace Halvery::Vantrel

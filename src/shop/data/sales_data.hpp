/*
 * Holds the entries of the sale schedule and the shop-wide discount, with their times as Unix
 * seconds.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/date_time.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// One entry of the sale schedule.
struct SalesData {
    std::string ItemKey;
    std::string SaveName;
    std::int64_t StartTimestamp = 0;
    std::int64_t EndTimestamp = 0;
    int ShopOrdering = 0;
    bool Unlimited = false;
    bool RequiresLTEUnlocked = false;
    int BossProgressionRequired = 0;

    void Fields(auto& field) {
        field("ItemKey", ItemKey);
        field("SaveName", SaveName);
        field("StartTimestamp", StartTimestamp);
        field("EndTimestamp", EndTimestamp);
        field("ShopOrdering", ShopOrdering);
        field("Unlimited", Unlimited);
        field("RequiresLTEUnlocked", RequiresLTEUnlocked);
        field("BossProgressionRequired", BossProgressionRequired);
    }
};

/// A discount on the whole shop.
struct LimitedTimeDiscount {
    // With the defaults both ends fall at the start of Unix time, so a discount that was never
    // filled in is not active.
    std::int64_t StartTimestamp = 0;
    std::int64_t EndTimestamp = 0;
    // IsActive looks only at the times, so a discount of 0 can be active.
    int Percentage = 0;

    // Worked out from the timestamp on every call, so a newly loaded value takes effect at once.
    DateTime StartDate() const { return DateTime::FromUnixSeconds(StartTimestamp); }
    DateTime EndDate() const { return DateTime::FromUnixSeconds(EndTimestamp); }
    bool IsActive() const;

    void Fields(auto& field) {
        field("StartTimestamp", StartTimestamp);
        field("EndTimestamp", EndTimestamp);
        field("Percentage", Percentage);
    }
};

}  // namespace Halvery::Vantrel

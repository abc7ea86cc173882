#include "accounts/auth/token_refresh_scheduler.hpp"

#include "accounts/auth/authentication_service.hpp"
#include "engine/core/log.hpp"

namespace Halvery::Authentication {
namespace {

constexpr Seconds WaitWithoutSession{1800};
constexpr Seconds LongestRetry{60};

}  // namespace

Seconds TokenRefreshScheduler::GetSuggestedRefreshWaitTime(const AuthenticationService& service) {
    if (!service.JwtPayload()) return WaitWithoutSession;
    const double remaining = static_cast<double>(service.JwtPayload()->exp) - AuthenticationService::ServerTimeNow();
    const double early = remaining - service.Configuration().EarlyRefreshWindowSeconds();
    return Seconds(std::max(1.0, early > 0 ? early : remaining));
}

Task<> TokenRefreshScheduler::ScheduleRefresh(Seconds secondsFromNow, RefreshTask refreshTask) {
    Log::Info("Scheduling a refresh task to run in {} seconds", secondsFromNow.count());
    co_await RealDelay(secondsFromNow, pendingWait.Restart());
    if (!refreshTask) co_return;

    if ((co_await refreshTask()).IsNetworkError) {
        ScheduleRefresh(_retrySeconds, refreshTask);
        _retrySeconds = std::min(LongestRetry, 2 * _retrySeconds);
    } else {
        _retrySeconds = FirstRetry;
    }
}

}  // namespace Halvery::Authentication

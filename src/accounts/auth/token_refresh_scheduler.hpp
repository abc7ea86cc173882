#pragma once

#include <functional>

#include "accounts/auth/results.hpp"
#include "engine/core/task.hpp"

namespace Halvery::Authentication {

class AuthenticationService;

/// Keeps one timed refresh pending, and repeats it ever more slowly while the network is down.
class TokenRefreshScheduler : public Object {
public:
    using RefreshTask = std::function<Task<AuthenticationResult>()>;

    static Seconds GetSuggestedRefreshWaitTime(const AuthenticationService& service);
    /// Replaces the pending refresh. Do not await it.
    Task<> ScheduleRefresh(Seconds secondsFromNow, RefreshTask refreshTask);

private:
    static constexpr Seconds FirstRetry{1};

    CancellationSource pendingWait;
    Seconds _retrySeconds = FirstRetry;
};

}  // namespace Halvery::Authentication

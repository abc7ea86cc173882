/*
 * Runs a heartbeat that asks the game server for its time and a poll of the maintenance status
 * file, and turns their answers into a connection state and events. Both loops, and the countdown
 * to a planned maintenance, are coroutines stopped through an optional cancellation source. A
 * newly read status restarts the countdown, whose end stops the heartbeat, runs the registered
 * clean-ups and announces the lock-out. A status without a start time lifts the lock-out and
 * starts the heartbeat again. Start times are judged by the data host's clock, so that clock must
 * be known before a status is fetched.
 */
#include "app/net/connectivity_manager.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/config/app_info.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/service.hpp"
#include "app/screens/internet_required_popup.hpp"
#include "app/startup/startup_manager.hpp"
#include "engine/application.hpp"
#include "engine/core/log.hpp"
#include "engine/net/http.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Halvery::Vantrel {

namespace {

bool IsGameDataReady() {
    return GameDataManager::Instance().CurrentState() == ManagerStates::Initialized;
}

bool HasStartedUp() {
    return StartupManager::IsReady() && StartupManager::Instance().GameInitialized();
}

// Callers check IsGameDataReady first and use a constant, or leave the setting out, until it is
// true.
const SettingsData& NetworkSettings() {
    return GameDataManager::Instance().NetworkSettings();
}

// Resetting matters as much as cancelling: the start methods take a set source to mean that their
// loop is running, and return without doing anything.
void Stop(std::optional<CancellationSource>& source) {
    if (source) source->Cancel();
    source.reset();
}

/// No reply arrived at all, as opposed to a reply with an error status.
bool IsNetworkFailure(const HttpResponse& response) {
    return response.Result == HttpResult::ConnectionError;
}

std::string TimeOrNone(const std::optional<From1970Date>& time) {
    return time ? fmt::format("{}", DateTime(*time)) : "None";
}

}  // namespace

std::string MaintenanceModeStatus::ToString() const {
    return fmt::format("Start Time {}, Warning Time {}", TimeOrNone(MaintenanceStart), TimeOrNone(WarningStart));
}

ConnectivityManager::ConnectivityManager() {
    Application::Current().PauseChanged.Subscribe(this, &ConnectivityManager::OnAppPaused);
}

// Sends no request itself. The wait ends when a heartbeat or a ServerConnectionCheck changes the
// status.
Task<> ConnectivityManager::CanContactServer() {
    Log::Info("[ConnectivityManager] Connection Status: {}", status);
    if (status == ConnectionStatus::Connecting) {
        ProcessingPopup::Show();
        co_await WaitWhile([this] { return status == ConnectionStatus::Connecting; });
        ProcessingPopup::Hide();
    }
    if (IsConnectedToServer()) co_return;
    InternetRequiredPopup::Show();
    co_await WaitUntil([this] { return IsConnectedToServer(); });
    if (UI().IsActive("InternetRequiredPopup")) UI().DeactivateGUI("InternetRequiredPopup");
}

// Connecting counts as not connected, so a call made during a heartbeat check runs onFailure. An
// empty action is skipped.
void ConnectivityManager::DoWithInternetConnection(const Action& onSuccess, const Action& onFailure) const {
    const Action& action = IsConnectedToServer() ? onSuccess : onFailure;
    if (action) action();
}

Task<bool> ConnectivityManager::ServerConnectionCheck(bool isStartup) {
    const bool succeeded = co_await TimeManager::Instance().GetTimeFromServer(isStartup);
    // The returned flag is dropped: a failure here adds to the count of consecutive failures but
    // does not raise ConnectionLost.
    UpdateConnectionStatus(succeeded);
    co_return succeeded;
}

void ConnectivityManager::StartHeartbeat(bool immediatelyCheck) {
    if (heartbeat || !HasStartedUp()) return;
    Log::Info("[Heartbeat] Heartbeat begin");
    Heartbeat(immediatelyCheck, heartbeat.emplace().Token());
}

void ConnectivityManager::StopHeartbeat() {
    if (!heartbeat) return;
    Log::Info("[Heartbeat] Heartbeat end");
    Stop(heartbeat);
    // The cancelled check may have left the status at Connecting, which would keep
    // CanContactServer waiting behind its processing popup.
    status = ConnectionStatus::Disconnected;
}

Task<> ConnectivityManager::Heartbeat(bool immediatelyCheck, CancellationToken token) {
    if (immediatelyCheck) co_await CheckHeartbeat(token);
    while (true) {
        // The period is read again in each round, so downloaded settings replace the 30-second
        // default from the next wait on.
        co_await RealDelay(IsGameDataReady() ? NetworkSettings().OnlineHeartbeatPeriodTimeSpan()
                                             : std::chrono::seconds(DEFAULT_HEARTBEAT_PERIOD_SECONDS),
                           token);
        co_await CheckHeartbeat(token);
    }
}

Task<> ConnectivityManager::CheckHeartbeat(CancellationToken token) {
    // Holds for the whole request, even if the previous check passed, so IsConnectedToServer is
    // false in the meantime.
    status = ConnectionStatus::Connecting;
    const std::chrono::seconds timeout(IsGameDataReady() ? NetworkSettings().HeartbeatTimeout
                                                         : DEFAULT_HEARTBEAT_TIMEOUT);
    const bool succeeded = co_await TimeManager::Instance().GetTimeFromServer(false, timeout);
    // A reply that arrives after StopHeartbeat must not overwrite the Disconnected state set there
    // or raise ConnectionLost.
    token.ThrowIfCancelled();
    if (UpdateConnectionStatus(succeeded)) {
        Log::Warning("[Heartbeat] Too many consecutive failures.");
        ConnectionLost.Raise();
    }
}

// The limit itself is still allowed: with AllowedHeartbeatFailureCount at 2, the third failure in
// a row is the first to return true. Later failures return true as well, since only a success
// clears the count. Before the game data is ready the answer is false, though failures are already
// counted.
bool ConnectivityManager::UpdateConnectionStatus(bool succeeded) {
    if (succeeded) {
        heartbeatFailureCount = 0;
        status = ConnectionStatus::Connected;
        Log::Info("[Heartbeat] Passed connection check.");
    } else {
        status = ConnectionStatus::Disconnected;
        // The count goes up inside the arguments of this log call, so removing the call would also
        // stop the counting.
        Log::Info("[Heartbeat] Failed connection check. Consecutive failures: {}", ++heartbeatFailureCount);
    }
    return IsGameDataReady() && heartbeatFailureCount > NetworkSettings().AllowedHeartbeatFailureCount;
}

Task<bool> ConnectivityManager::CheckInternetConnectionAsync() {
    const HttpResponse response =
        co_await Http().Send({.Method = "HEAD", .Url = Service::GetUserService() + "?cmd=ping"});
    auto& analytics = AnalyticsManager::Instance();
    // The readiness test comes first so that the setting is not read before the game data is
    // there; until then connection errors count as worth reporting.
    const bool isWorthReporting = !IsGameDataReady() || NetworkSettings().LogConnectionCheckError;
    if (IsNetworkFailure(response) && isWorthReporting && analytics.CurrentState() == ManagerStates::Initialized) {
        analytics.CorvexAnalyticProvider().SendCustomEvent("ConnectionCheckError", {{"error", response.Error}});
    }
    co_return response.Succeeded();
}

Task<> ConnectivityManager::HandleNetworkException(std::string failure) {
    Log::Write(co_await CheckInternetConnectionAsync() ? Log::Level::Error : Log::Level::Warning, failure);
}

Task<bool> ConnectivityManager::CheckStartupMaintenanceMode() {
    // StartMaintenanceModePolling does nothing while a poll is running, so the old one has to end
    // for a fresh first check to take place.
    StopMaintenanceModePolling();
    // The source must exist before polling starts, because PollMaintenanceMode delivers the answer
    // through it. It stays set afterwards, and OnAppPaused reacts only once it is set.
    const auto answer = startupCheck.emplace().GetTask();
    StartMaintenanceModePolling();
    return answer;
}

void ConnectivityManager::StartMaintenanceModePolling() {
    if (polling) return;
    Log::Info("[Maintenance Mode] Begin polling.");
    PollMaintenanceMode(polling.emplace().Token());
}

// The last status and the lock-out flag survive a stop, so polling that resumes after a pause
// carries on from them.
void ConnectivityManager::StopMaintenanceModePolling() {
    if (polling) Log::Info("[Maintenance Mode] End polling");
    Stop(polling);
    StopCountdown();
}

void ConnectivityManager::OnAppPaused(bool pause) {
    if (!startupCheck) return;
    if (pause) {
        StopMaintenanceModePolling();
    } else {
        StartMaintenanceModePolling();
    }
}

Task<> ConnectivityManager::PollMaintenanceMode(CancellationToken token) {
    co_await TrySetReferenceTime(token);
    std::optional<MaintenanceModeStatus> first;
    // A start time cannot be judged without the clock, so no status is fetched then. At startup
    // this leaves the default status, which has no start time, and the answer is false.
    if (referenceClock) first = co_await CheckMaintenanceMode(token);
    Log::Info("[Maintenance Mode] Starting status {}", first ? first->ToString() : "");
    // A status that cannot be read after a pause is no news: the last one still stands.
    if (first) maintenanceStatus = *first;
    if (startupCheck) startupCheck->SetResult(maintenanceStatus.IsOn(MaintenanceModeReferenceDateTime()));
    // A stop may have come while a network failure was being logged. Going on would start a
    // countdown that StopMaintenanceModePolling has already cleared away.
    token.ThrowIfCancelled();
    UpdateMaintenanceModeStatus();

    while (!referenceClock) {
        co_await TrySetReferenceTime(token);
        if (!referenceClock) co_await RealDelay(AppInfo::MaintenanceModePollingPeriodMS(), token);
    }
    while (true) co_await AwaitNewStatus(token);
}

Task<> ConnectivityManager::AwaitNewStatus(CancellationToken token) {
    const auto period = maintenanceStatus.IsOn(MaintenanceModeReferenceDateTime())
                            ? AppInfo::MaintenanceModeActivePollingPeriodMS()
                            : AppInfo::MaintenanceModePollingPeriodMS();
    std::optional<MaintenanceModeStatus> latest;
    // Both an unreadable and an unchanged status keep the loop going. An unreachable host
    // therefore neither ends a lock-out nor restarts the countdown.
    while (!latest || *latest == maintenanceStatus) {
        co_await Delay(period, token);
        latest = co_await CheckMaintenanceMode(token);
    }
    maintenanceStatus = *latest;
    Log::Info("[Maintenance Mode] New Status: {}", maintenanceStatus.ToString());
    UpdateMaintenanceModeStatus();
}

Task<> ConnectivityManager::TrySetReferenceTime(CancellationToken token) {
    if (referenceClock) co_return;
    if (const auto now = co_await GetOnlineUTCTime(token)) referenceClock.emplace(*now);
}

Task<std::optional<DateTime>> ConnectivityManager::GetOnlineUTCTime(CancellationToken token) {
    const Stopwatch roundTrip;
    const HttpResponse response =
        co_await Http().Send({.Method = "HEAD", .Url = AppInfo::MaintenanceModePollUrl(), .Cancellation = token});
    token.ThrowIfCancelled();
    // Only a missing reply counts as failure here. A reply with an error status can still carry a
    // date, and that is enough to set the clock.
    if (IsNetworkFailure(response)) {
        co_await HandleNetworkException(response.Error);
        co_return std::nullopt;
    }
    if (const auto date = DateTime::Parse(response.Header("Date").value_or(""), "ddd, dd MMM yyyy HH:mm:ss 'GMT'")) {
        // The header was written about halfway through the exchange: a date of 12:00:00 with a
        // round trip of 400 ms gives 12:00:00.2.
        co_return *date + roundTrip.Elapsed() / 2;
    }
    Log::Error("[Maintenance Mode] Time check did not respond with a date.");
    co_return std::nullopt;
}

Task<std::optional<MaintenanceModeStatus>> ConnectivityManager::CheckMaintenanceMode(CancellationToken token) {
    const HttpResponse response =
        co_await Http().Send({.Method = "GET", .Url = AppInfo::MaintenanceModePollUrl(), .Cancellation = token});
    token.ThrowIfCancelled();
    if (IsNetworkFailure(response)) {
        co_await HandleNetworkException(response.Error);
        co_return std::nullopt;
    }
    if (!response.Succeeded()) {
        Log::Warning("[Maintenance Mode] Polling message error code: {}", response.Status);
        co_return std::nullopt;
    }
    const auto json = ParseJson(response.Body);
    if (!json || !json->is_object()) {
        Log::Error("[Maintenance Mode] The status file is not a JSON object.");
        co_return std::nullopt;
    }
    co_return FromJson<MaintenanceModeStatus>(*json);
}

void ConnectivityManager::StopCountdown() {
    if (countdown) Log::Info("[Maintenance Mode] Stopping countdown.");
    Stop(countdown);
}

// Brings lock-out and countdown in line with maintenanceStatus. During a lock-out, a start time
// that has passed changes nothing, while a later one lifts it: at 12:30, a start moved from 12:00
// to 14:00 ends the lock-out and counts down to 14:00. A start already past when no lock-out is on
// also goes through the countdown, whose waits are then over at once.
void ConnectivityManager::UpdateMaintenanceModeStatus() {
    StopCountdown();
    if (!maintenanceStatus.MaintenanceStart) return ActivateMaintenanceMode(false, {});
    if (maintenanceModeActivated) {
        if (maintenanceStatus.IsOn(MaintenanceModeReferenceDateTime())) return;
        Log::Info("[Maintenance Mode] Start time moved ahead.");
        ActivateMaintenanceMode(false, {});
    }
    MaintenanceModeCountdown(maintenanceStatus, countdown.emplace().Token());
}

// The status is taken by value because the coroutine outlives the call, and maintenanceStatus may
// be replaced while it waits.
Task<> ConnectivityManager::MaintenanceModeCountdown(MaintenanceModeStatus planned, CancellationToken token) {
    Log::Info("[Maintenance Mode] Starting countdown.");
    if (planned.WarningStart && !planned.IsOn(MaintenanceModeReferenceDateTime())) {
        co_await WaitForReferenceTime(*planned.WarningStart, token);
        // A pause and resume restarts the countdown with the same status, which must not warn
        // twice. With a warning time of 11:45 and a start of 12:00, a countdown begun at 11:50
        // warns immediately unless that status has been announced.
        if (planned != warnedStatus) {
            warnedStatus = planned;
            Log::Info("[Maintenance Mode] Notify warning: {}", planned.ToString());
            WarnMaintenanceMode.Raise(planned);
        }
    }
    co_await WaitForReferenceTime(*planned.MaintenanceStart, token);
    ActivateMaintenanceMode(true, planned);
}

Task<> ConnectivityManager::WaitForReferenceTime(DateTime time, CancellationToken token) {
    // The comparison includes the exact moment, as IsOn does, so the wait for the start ends just
    // when IsOn turns true.
    co_await WaitUntil([this, time] { return MaintenanceModeReferenceDateTime() >= time; }, token);
    token.ThrowIfCancelled();
}

void ConnectivityManager::ActivateMaintenanceMode(bool on, const MaintenanceModeStatus& planned) {
    // The heartbeat is adjusted before the early return below, so a call with false starts it even
    // when no lock-out was on. StartHeartbeat ignores the call if it is already running.
    if (on) {
        StopHeartbeat();
    } else {
        StartHeartbeat(true);
    }
    if (on == maintenanceModeActivated) return;
    Log::Info("[Maintenance Mode] Lockout {}, Status {}", on ? "activated" : "deactivated", planned.ToString());
    // Must be set before BeginLockout, which raises its event only if the flag still holds.
    maintenanceModeActivated = on;
    if (on) {
        BeginLockout();
    } else {
        EndMaintenanceMode.Raise();
    }
}

Task<> ConnectivityManager::BeginLockout() {
    std::vector<Task<>> running;
    // Iterates over a copy, since a clean-up may register or remove entries and so invalidate
    // iterators into the member.
    for (const auto& cleanup : std::vector(cleanups)) {
        if (cleanup.Owner) Guarded([&] { running.push_back(cleanup.Run()); });
    }
    // Not awaited one by one, because a clean-up that fails or is cancelled must not keep the lock-out from beginning.
    co_await WaitUntil([running] { return std::ranges::all_of(running, &Task<>::IsDone); });
    // Maintenance may have been called off while the clean-ups ran. Listeners can then receive
    // EndMaintenanceMode without a BeginMaintenanceMode before it.
    if (maintenanceModeActivated) BeginMaintenanceMode.Raise();
}

void ConnectivityManager::AddCleanupForMaintenanceLockout(const Object* owner, std::function<Task<>()> action) {
    cleanups.push_back({owner, std::move(action)});
}

void ConnectivityManager::RemoveCleanupForMaintenanceLockout(const Object* owner) {
    // Removes all actions of this owner and, in passing, those whose owner no longer exists.
    std::erase_if(cleanups, [owner](const Cleanup& cleanup) { return !cleanup.Owner || cleanup.Owner.Get() == owner; });
}

}  // namespace Halvery::Vantrel

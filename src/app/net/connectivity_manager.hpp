#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/data/from_1970_date.hpp"
#include "app/net/time_manager.hpp"
#include "engine/core/event.hpp"
#include "engine/core/named_enum.hpp"
#include "engine/core/task.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(ConnectionStatus, Disconnected, Connecting, Connected);

/// The maintenance status file of the static data host.
struct MaintenanceModeStatus {
    /// Unset when no maintenance is planned.
    std::optional<From1970Date> MaintenanceStart;
    std::optional<From1970Date> WarningStart;

    bool IsOn(DateTime currentTime) const { return MaintenanceStart && *MaintenanceStart <= currentTime; }
    std::string ToString() const;
    bool operator==(const MaintenanceModeStatus&) const = default;

    void Fields(auto& field) {
        field("MaintenanceStart", MaintenanceStart);
        field("WarningStart", WarningStart);
    }
};

/// Knows whether the game server answers and whether the service is in maintenance.
class ConnectivityManager : public Singleton<ConnectivityManager> {
public:
    using ConnectionStatus = Vantrel::ConnectionStatus;
    using MaintenanceModeStatus = Vantrel::MaintenanceModeStatus;

    Event<MaintenanceModeStatus> WarnMaintenanceMode;
    /// Raised once the clean-up tasks have finished.
    Event<> BeginMaintenanceMode;
    Event<> EndMaintenanceMode;
    /// More heartbeats in a row have failed than the settings allow.
    Event<> ConnectionLost;

    /// In seconds, until the settings have been downloaded.
    static constexpr int DEFAULT_HEARTBEAT_TIMEOUT = 60;
    static constexpr int DEFAULT_HEARTBEAT_PERIOD_SECONDS = 30;

    ConnectivityManager();

    ConnectionStatus Status() const { return status; }
    bool IsConnectedToServer() const { return status == ConnectionStatus::Connected; }
    /// Blocks behind a popup for as long as the game is not connected. Never fails.
    Task<> CanContactServer();
    /// Makes no request: answers at once from the connection state.
    void DoWithInternetConnection(const Action& onSuccess, const Action& onFailure) const;
    /// Asks the server for its time and takes the answer as the connection state.
    Task<bool> ServerConnectionCheck(bool isStartup = false);
    void ForceDisconnectedState() { status = ConnectionStatus::Disconnected; }

    void StartHeartbeat(bool immediatelyCheck);
    void StopHeartbeat();

    /// Pings the command endpoint.
    Task<bool> CheckInternetConnectionAsync();
    /// Logs the failure: as an error when the server can be reached, else as a warning.
    Task<> HandleNetworkException(std::string failure);

    /// Starts polling and answers whether maintenance is on.
    Task<bool> CheckStartupMaintenanceMode();
    void StartMaintenanceModePolling();
    void StopMaintenanceModePolling();
    bool IsInMaintenanceMode() const { return maintenanceModeActivated; }
    void NotifyMaintenanceModeEnd() { EndMaintenanceMode.Raise(); }
    /// The static data host's clock, by which maintenance is announced.
    DateTime MaintenanceModeReferenceDateTime() const { return referenceClock.value_or(DateTimeFromReference()).Now(); }

    /// The lock-out waits for these tasks. An action ends with its owner.
    void AddCleanupForMaintenanceLockout(const Object* owner, std::function<Task<>()> action);
    void RemoveCleanupForMaintenanceLockout(const Object* owner);

    void OnAppPaused(bool pause);

private:
    struct Cleanup {
        Ref<const Object> Owner;
        std::function<Task<>()> Run;
    };

    Task<> Heartbeat(bool immediatelyCheck, CancellationToken token);
    Task<> CheckHeartbeat(CancellationToken token);
    /// True when too many checks in a row have failed.
    bool UpdateConnectionStatus(bool succeeded);

    Task<> PollMaintenanceMode(CancellationToken token);
    Task<> AwaitNewStatus(CancellationToken token);
    Task<> TrySetReferenceTime(CancellationToken token);
    /// The data host's time, from the "Date" header of its reply plus half the round trip.
    Task<std::optional<DateTime>> GetOnlineUTCTime(CancellationToken token);
    Task<std::optional<MaintenanceModeStatus>> CheckMaintenanceMode(CancellationToken token);
    void UpdateMaintenanceModeStatus();
    void StopCountdown();
    Task<> MaintenanceModeCountdown(MaintenanceModeStatus planned, CancellationToken token);
    Task<> WaitForReferenceTime(DateTime time, CancellationToken token);
    void ActivateMaintenanceMode(bool on, const MaintenanceModeStatus& planned);
    Task<> BeginLockout();

    ConnectionStatus status = ConnectionStatus::Disconnected;
    int heartbeatFailureCount = 0;
    std::optional<CancellationSource> heartbeat;
    std::optional<CancellationSource> polling;
    std::optional<CancellationSource> countdown;

    std::optional<DateTimeFromReference> referenceClock;
    /// The last status that could be read.
    MaintenanceModeStatus maintenanceStatus;
    MaintenanceModeStatus warnedStatus;
    bool maintenanceModeActivated = false;
    std::optional<TaskSource<bool>> startupCheck;
    std::vector<Cleanup> cleanups;
};

}  // namespace Halvery::Vantrel

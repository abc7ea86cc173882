#include "app/analytics/analytics_manager.hpp"

#include "app/config/app_info.hpp"
#include "engine/platform/analytics_services.hpp"
#include "engine/platform/preferences.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

Task<> CorvexAnalyticProvider::Initialize() {
    try {
        auto& service = Provided<AnalyticsService>();
        const bool isFirstRun = Prefs().GetString(CorvexAnalyticsIdKey).empty();
        const std::string playerId = PlayerDataManager::GetLastLoadedPlayerID();
        if (!isFirstRun && playerId != PlayerDataManager::NO_PREVIOUS_ID) service.SetExternalUserId(playerId);
        co_await service.Initialize(AppInfo::AnalyticsEnvironment());
        if (isFirstRun) Prefs().SetString(CorvexAnalyticsIdKey, service.UserId());
        service.StartDataCollection();
    } catch (const std::exception& failure) {
        Log::Error("[CorvexAnalyticProvider] Error Initializing Analytics. Exception: {}", failure.what());
    }
    initialized = true;
}

std::string CorvexAnalyticProvider::SessionID() const {
    return Provided<AnalyticsService>().SessionId();
}

void CorvexAnalyticProvider::SendCustomEvent(const std::string& eventName, const JsonObject& parameters) const {
    if (!initialized) {
        Log::Error(
            "[CorvexAnalyticProvider] Unable to send the event {} since CorvexAnalyticProvider is not initialized",
            eventName);
        return;
    }
    Provided<AnalyticsService>().RecordEvent(eventName, parameters);
}

void AnalyticsManager::Initialize(LoadingTextFn) {
    StartProviders();
}

Task<> AnalyticsManager::StartProviders() {
    co_await corvex.Initialize();
    state = ManagerStates::Initialized;
}

}  // namespace Halvery::Vantrel

#include "app/analytics/analytics_manager.hpp"

#include "engine/platform/analytics_services.hpp"

namespace Halvery::Vantrel {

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

}  // namespace Halvery::Vantrel

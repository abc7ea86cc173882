#pragma once

#include <string>

#include "engine/core/json.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

/// The main analytics service: custom events, subject to the player's consent.
class CorvexAnalyticProvider {
public:
    bool Initialized() const { return initialized; }
    std::string SessionID() const;
    /// Drops the event, with an error, until the provider is initialised.
    void SendCustomEvent(const std::string& eventName, const JsonObject& parameters = {}) const;

private:
    bool initialized = false;
};

class AnalyticsManager : public Singleton<AnalyticsManager>, public IManager {
public:
    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    Vantrel::CorvexAnalyticProvider& CorvexAnalyticProvider() { return corvex; }

private:
    ManagerStates state = ManagerStates::Uninitialized;
    Vantrel::CorvexAnalyticProvider corvex;
};

}  // namespace Halvery::Vantrel

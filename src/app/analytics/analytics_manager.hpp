#pragma once

#include <optional>
#include <string>

#include "engine/core/json.hpp"
#include "framework/singleton.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

struct CardPackShopItem;

/// The main analytics service: custom events, subject to the player's consent.
class CorvexAnalyticProvider : public Object {
public:
    static constexpr const char* CorvexAnalyticsIdKey = "CorvexAnalyticsId";

    /// Counts as initialised afterwards even when the service has failed.
    Task<> Initialize();
    bool Initialized() const { return initialized; }
    std::string SessionID() const;
    /// Drops the event, with an error, until the provider is initialised.
    void SendCustomEvent(const std::string& eventName, const JsonObject& parameters = {}) const;
    void SendResourceChangeEvent(const std::string& resourceType, const std::string& resourceCategory, int amount,
                                 int startingBalance, int endingBalance, const std::string& gameFeature,
                                 const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {},
                                 const std::string& eventsTrackType = {}, std::optional<int> eventsTier = {},
                                 const std::string& eventsID = {}) const;

private:
    bool initialized = false;
};

/// Milestone and purchase events, each known by a token.
class AttributionAnalyticProvider {
public:
    void SendMilestoneEvent(const std::string& token) const;
};

class AnalyticsManager : public Singleton<AnalyticsManager>, public IManager {
public:
    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    Vantrel::CorvexAnalyticProvider& CorvexAnalyticProvider() { return corvex; }
    Vantrel::AttributionAnalyticProvider& AttributionAnalyticProvider() { return attribution; }
    void SendD0BundleEvent(D0BundleEvents bundleEvent);

private:
    Task<> StartProviders();

    ManagerStates state = ManagerStates::Uninitialized;
    Vantrel::CorvexAnalyticProvider corvex;
    Vantrel::AttributionAnalyticProvider attribution;
};

}  // namespace Halvery::Vantrel

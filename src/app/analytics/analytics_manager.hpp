/*
 * One manager owns three providers by value: a main one with a typed method for many kinds of
 * event, one that reports milestones and purchases by token, and one that takes bare event names.
 * Callers reach them through the manager's accessors or, for the main one, the `Analytics()`
 * shortcut, so the references stay good as long as the manager lives. Two of the providers have
 * their own initialised flag, separate from the manager's state.
 */
#pragma once

#include <optional>
#include <string>

#include "app/analytics/analytics_vocabulary.hpp"
#include "engine/core/json.hpp"
#include "framework/singleton.hpp"
#include "home/data/daily_login_rewards_config.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

// A forward declaration is enough, because the type is only used through a pointer here.
struct CardPackShopItem;

/// The main analytics service: custom events, subject to the player's consent.
class CorvexAnalyticProvider : public Object, public AnalyticsVocabulary {
public:
    static constexpr const char* LogTag = "[CorvexAnalyticProvider]";
    static constexpr const char* CorvexAnalyticsIdKey = "CorvexAnalyticsId";
    static constexpr const char* PendingConsentChangeKey = "PendingConsentChange";

    // Saving and reading the id are static, so neither needs a provider instance or a finished
    // start-up.
    static void SaveCorvexAnalyticsId(const std::string& analyticsId);
    static std::string GetCorvexAnalyticsId();
    // Gives a structured value as JSON text, so that it fits where an event parameter must be a
    // plain string. `T` needs a `ToJson` that can be found for it; otherwise the call does not
    // compile.
    template <class T>
    static std::string ConvertToJsonStringParameter(const T& value) {
        return WriteJson(ToJson(value));
    }

    /// Counts as initialised afterwards even when the service has failed.
    Task<> Initialize();
    // True means that start-up is over, not that the service works, so it cannot serve as proof
    // that events arrive.
    bool Initialized() const { return initialized; }
    std::string SessionID() const;
    std::string AnalyticsUserId() const;

    // Being const, this leaves the provider's own flag alone, unlike the method of the same name
    // in `AttributionAnalyticProvider`, which stores the id in a field.
    void UpdateAnalyticsUserId(const std::string& newUserId) const;
    void SendIdMappingEvents(const std::string& customId) const;
    void SendIdMappingWithCachedPlayerId() const;
    void StartupApplyConsent() const;
    void OptIn() const;
    void OptOut() const;

    /// Drops the event, with an error, until the provider is initialised.
    void SendCustomEvent(const std::string& eventName, const JsonObject& parameters = {}) const;
    // `amount`, `startingBalance` and `endingBalance` are three ints in a row, so swapped
    // arguments still compile; keep to this order. `itemData` may be null, and is by default.
    // `eventsTier` is optional rather than defaulting to 0, so that a tier of 0 can be told from
    // no tier at all.
    void SendResourceChangeEvent(const std::string& resourceType, const std::string& resourceCategory, int amount,
                                 int startingBalance, int endingBalance, const std::string& gameFeature,
                                 const CardPackShopItem* itemData = nullptr, const std::string& itemIdOverride = {},
                                 const std::string& eventsTrackType = {}, std::optional<int> eventsTier = {},
                                 const std::string& eventsID = {}) const;
    // The old streak comes before the new one, and the compiler will not notice if they are
    // swapped.
    void SendDailyLoginEvent(DailyLoginRewardsCauldronState featureState, const std::string& action, int previousStreak,
                             int currentStreak, const DailyLoginRewardsDayConfig& dayConfig,
                             int consecutiveCompletions) const;
    void SendPopupEvent(const std::string& popupEventName, const std::string& popupName,
                        const std::string& rewardType = {}, int amount = 0, const std::string& popupTabName = {}) const;
    void SendPrePurchaseConfirmationEvent(const std::string& action) const;
    void SendPostPurchaseConfirmationEvent(const std::string& action) const;
    // The second string is the context here but the events id in `SendClickEventsPassEvent`, so a
    // call cannot be moved from one to the other by changing the name alone.
    void SendClickEventsIconEvent(const std::string& location, const std::string& context,
                                  const std::string& eventsId = {}) const;
    void SendClickEventsPassEvent(const std::string& location, const std::string& eventsId) const;

private:
    bool initialized = false;
};

/// Converts to the token that the attribution service has assigned to an event, which is a setting.
struct AttributionToken {
    // The name of the setting, not the token itself. The pointer is not owned, so it must point to
    // text that outlives this object, as the literals below do.
    const char* Setting;

    // Implicit, so that a constant can be passed straight to a string parameter, as in
    // `SendMilestoneEvent(MilestoneToken_FTUEComplete)`. The token is found at the time of the
    // conversion, which lets the constants themselves be constexpr.
    operator std::string() const;  // NOLINT(google-explicit-constructor)
};

/// Milestone and purchase events, each known by a token.
class AttributionAnalyticProvider {
public:
    static constexpr AttributionToken EventToken_PurchaseCompleteEvent{"ATTRIBUTION_TOKEN_PURCHASE_COMPLETE"};
    static constexpr AttributionToken MilestoneToken_FTUEComplete{"ATTRIBUTION_TOKEN_FTUE_COMPLETE"};
    static constexpr AttributionToken MilestoneToken_AdventureBattle{"ATTRIBUTION_TOKEN_ADVENTURE_BATTLE"};
    static constexpr AttributionToken MilestoneToken_PortalUnlocked{"ATTRIBUTION_TOKEN_PORTAL_UNLOCKED"};
    static constexpr AttributionToken MilestoneToken_SingleDollarSpent{"ATTRIBUTION_TOKEN_SINGLE_DOLLAR_SPENT"};
    static constexpr AttributionToken MilestoneToken_TenthDollarSpent{"ATTRIBUTION_TOKEN_TENTH_DOLLAR_SPENT"};
    static constexpr AttributionToken MilestoneToken_D0Bundle1_battles{"ATTRIBUTION_TOKEN_D0_BATTLES"};
    static constexpr AttributionToken MilestoneToken_D0Bundle2_battles_research{"ATTRIBUTION_TOKEN_D0_RESEARCH"};
    static constexpr AttributionToken MilestoneToken_D0Bundle3_battles_upgrade{"ATTRIBUTION_TOKEN_D0_UPGRADE"};
    static constexpr AttributionToken MilestoneToken_D0Bundle4_all{"ATTRIBUTION_TOKEN_D0_ALL"};
    static constexpr const char* CallbackParameter_UserId = "UserId";
    static constexpr const char* CallbackParameter_PriceInUSD = "Price_in_USD";

    void Initialize();
    bool Initialized() const { return initialized; }
    // Only stores the id: nothing is sent, and the flag is not checked, so it may be called before
    // `Initialize`.
    void UpdateAnalyticsUserId(std::string newUserId) { userId = std::move(newUserId); }
    std::string GetAttributionId() const;

    // Expects the token's text, not the name of its setting; passing one of the constants above
    // makes the conversion happen.
    void SendMilestoneEvent(const std::string& token) const;
    void SendPurchaseCompleteEvent(float revenue, const std::string& currency, const std::string& transactionId,
                                   const std::string& priceInUSD) const;

private:
    bool initialized = false;
    std::string userId;
};

// Has no fields and no start-up step, and its events carry a name without parameters.
class AppAnalyticProvider {
public:
    void SendEvent(const std::string& eventName) const;
};

class AnalyticsManager : public Singleton<AnalyticsManager>, public IManager {
public:
    static std::string PrivacyPolicyURL();

    ManagerStates CurrentState() const override { return state; }
    // Returns nothing to await, although the providers are started by a task; whoever needs to
    // know how far it has come reads `CurrentState`.
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    // Within this class the accessor's name hides the type of the same name, which is why the
    // types are written with `Vantrel::` in front, in the fields too.
    Vantrel::CorvexAnalyticProvider& CorvexAnalyticProvider() { return corvex; }
    Vantrel::AttributionAnalyticProvider& AttributionAnalyticProvider() { return attribution; }
    Vantrel::AppAnalyticProvider& AppAnalyticProvider() { return app; }

    void UpdateAnalyticsUserId(const std::string& newUserId);
    void ShowPrivacyPage() const;
    void SendD0BundleEvent(D0BundleEvents bundleEvent);

private:
    Task<> StartProviders();

    ManagerStates state = ManagerStates::Uninitialized;
    Vantrel::CorvexAnalyticProvider corvex;
    Vantrel::AttributionAnalyticProvider attribution;
    Vantrel::AppAnalyticProvider app;
};

/// Where nearly all events go: `Analytics().SendCustomEvent("ClickShop")`.
inline CorvexAnalyticProvider& Analytics() {
    return AnalyticsManager::Instance().CorvexAnalyticProvider();
}

}  // namespace Halvery::Vantrel

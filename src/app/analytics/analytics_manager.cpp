/*
 * Reports game events to three services and keeps their user ids and the player's tracking choice
 * in step. The manager starts the main and attribution providers, passes new ids to both, and
 * sends bundle events to all three. The main provider's methods each build a set of parameters and
 * pass it through SendCustomEvent, which refuses events until Initialize has finished. The player
 * id cached from an earlier session lets events be tied to a player before one is loaded, and
 * consent is applied separately, on the loaded player.
 */
#include "app/analytics/analytics_manager.hpp"

#include "app/config/app_info.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/analytics_services.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {
namespace {

using Vocabulary = AnalyticsVocabulary;

// A pending change with this value opts out; any other nonzero value opts in.
constexpr int PendingOptOut = 2;

AnalyticsService& MainService() {
    return Provided<AnalyticsService>();
}

void AddUnlessEmpty(JsonObject& parameters, const char* key, const std::string& value) {
    if (!value.empty()) parameters[key] = value;
}

// Turns the marker for no earlier player into an empty optional, so that callers cannot send the
// marker as an id.
std::optional<std::string> LastPlayerId() {
    std::string id = PlayerDataManager::GetLastLoadedPlayerID();
    if (id == PlayerDataManager::NO_PREVIOUS_ID) return std::nullopt;
    return id;
}

// Reads the balance at the moment of the call. "Card" counts the whole library, not the copies of
// one card; with no player or an unlisted type the answer is 0.
int OwnedAmount(std::string_view rewardType) {
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    if (!player) return 0;
    if (rewardType == "Coins") return player->CurrencyBalance;
    if (rewardType == "Gems") return player->PremiumBalance;
    if (rewardType == "Card") return static_cast<int>(player->Library.size());
    if (rewardType == "HeroicCurrency") return player->HeroicCurrencyBalance;
    if (rewardType == "PVPCurrency") return player->PVPCurrencyBalance;
    return 0;
}

// States other than the two listed, later additions included, are reported as ready without a
// timer.
const char* FeatureStateName(DailyLoginRewardsCauldronState state) {
    switch (state) {
        case DailyLoginRewardsCauldronState::ReadyTimer:
            return Vocabulary::DailyLoginFeatureStateParameterValue_ReadyToClaimWithTimer;
        case DailyLoginRewardsCauldronState::Charging: return Vocabulary::DailyLoginFeatureStateParameterValue_Charging;
        default: return Vocabulary::DailyLoginFeatureStateParameterValue_ReadyToClaimWithoutTimer;
    }
}

// With no default case, a compiler can warn about an enumerator left out; a value outside the
// enumeration gives an empty token.
std::string BundleToken(D0BundleEvents bundleEvent) {
    using Provider = AttributionAnalyticProvider;
    switch (bundleEvent) {
        case D0BundleEvents::D0Bundle1_battles: return Provider::MilestoneToken_D0Bundle1_battles;
        case D0BundleEvents::D0Bundle2_battles_research: return Provider::MilestoneToken_D0Bundle2_battles_research;
        case D0BundleEvents::D0Bundle3_battles_upgrade: return Provider::MilestoneToken_D0Bundle3_battles_upgrade;
        case D0BundleEvents::D0Bundle4_all: return Provider::MilestoneToken_D0Bundle4_all;
    }
    return {};
}

void SetOptedOut(bool optedOut) {
    try {
        // The service comes first: if it throws, the player's flag keeps its old value. Without a
        // loaded player, just the service is switched.
        optedOut ? MainService().StopDataCollection() : MainService().StartDataCollection();
        if (const PlayerPtr& player = PlayerDataManager::Instance().Player()) player->HasOptedOutTracking = optedOut;
    } catch (const std::exception& failure) {
        Log::Error("{} Error Opting {}. Exception: {}", CorvexAnalyticProvider::LogTag, optedOut ? "Out" : "In",
                   failure.what());
    }
}

}  // namespace

void CorvexAnalyticProvider::SaveCorvexAnalyticsId(const std::string& analyticsId) {
    Prefs().SetString(CorvexAnalyticsIdKey, analyticsId);
}

std::string CorvexAnalyticProvider::GetCorvexAnalyticsId() {
    return Prefs().GetString(CorvexAnalyticsIdKey);
}

Task<> CorvexAnalyticProvider::Initialize() {
    try {
        const bool isFirstRun = GetCorvexAnalyticsId().empty();
        // On a first run the external id is left unset, so that the id saved after initialization
        // is the one the service reports by itself.
        if (const auto playerId = LastPlayerId(); playerId && !isFirstRun) MainService().SetExternalUserId(*playerId);
        co_await MainService().Initialize(AppInfo::AnalyticsEnvironment());
        if (isFirstRun) SaveCorvexAnalyticsId(AnalyticsUserId());
        MainService().StartDataCollection();
    } catch (const std::exception& failure) {
        Log::Error("{} Error Initializing Analytics. Exception: {}", LogTag, failure.what());
    }
    // Set after a caught failure as well, so from then on SendCustomEvent hands events to the
    // service instead of dropping them.
    initialized = true;
}

std::string CorvexAnalyticProvider::SessionID() const {
    return MainService().SessionId();
}

std::string CorvexAnalyticProvider::AnalyticsUserId() const {
    return MainService().UserId();
}

void CorvexAnalyticProvider::UpdateAnalyticsUserId(const std::string& newUserId) const {
    const std::string oldUserId = AnalyticsUserId();
    // An unchanged id ends here, which keeps repeated calls from sending the mapping events again.
    if (oldUserId == newUserId) return;
    MainService().SetExternalUserId(newUserId);
    Log::Info(
        "{} Determined player ID ({}) and setting it as updated Corvex analytics external user ID (was previously: {})",
        LogTag, newUserId, oldUserId);
    SendIdMappingEvents(newUserId);
}

// Links two ids by sending one event under each that names the other. The custom id is set last,
// so the device ids and later events are recorded under it. If either id is empty nothing is sent,
// as there is no pair to link.
void CorvexAnalyticProvider::SendIdMappingEvents(const std::string& customId) const {
    const std::string analyticsId = GetCorvexAnalyticsId();
    if (analyticsId.empty() || customId.empty()) return;
    MainService().SetExternalUserId(analyticsId);
    SendCustomEvent(Event_IdChange_CorvexToHalvery, {{Parameter_HalveryId, customId}});
    MainService().SetExternalUserId(customId);
    SendCustomEvent(Event_IdChange_HalveryToCorvex, {{Parameter_CorvexId, analyticsId}});

    const auto& attribution = Provided<AttributionService>();
    JsonObject deviceIds{{Parameter_Adid, attribution.DeviceId()}};
    try {
        // Reading this id can throw; the event then still goes out with the device id alone.
        deviceIds.emplace(Parameter_GpsAdid, attribution.AdvertisingId());
    } catch (const std::exception& failure) {
        Log::Error("[Player] Getting the Google Ad Id failed with exception: {}", failure.what());
    }
    SendCustomEvent(Event_GatherDeviceID, deviceIds);
}

void CorvexAnalyticProvider::SendIdMappingWithCachedPlayerId() const {
    if (const auto playerId = LastPlayerId()) SendIdMappingEvents(*playerId);
}

void CorvexAnalyticProvider::StartupApplyConsent() const {
    Player& player = CurrentPlayer();
    // Zero means that no change is pending, and the player's stored flag stands. Otherwise the
    // preference wins: 2 sets the opt-out flag and 1 clears it.
    if (const int change = Prefs().GetInt(PendingConsentChangeKey))
        player.HasOptedOutTracking = change == PendingOptOut;
    if (player.HasOptedOutTracking) return MainService().StopDataCollection();
    MainService().StartDataCollection();
    // Comes after collection has started and is skipped on an opt-out, so ids are mapped here just
    // for players who take part.
    SendIdMappingWithCachedPlayerId();
}

void CorvexAnalyticProvider::OptIn() const {
    SetOptedOut(false);
}

void CorvexAnalyticProvider::OptOut() const {
    SetOptedOut(true);
}

void CorvexAnalyticProvider::SendCustomEvent(const std::string& eventName, const JsonObject& parameters) const {
    // Events that come before Initialize has finished are logged and dropped, not queued.
    if (!initialized) {
        Log::Error("{} Unable to send the event {} since CorvexAnalyticProvider is not initialized", LogTag, eventName);
        return;
    }
    MainService().RecordEvent(eventName, parameters);
}

void CorvexAnalyticProvider::SendResourceChangeEvent(const std::string& resourceType,
                                                     const std::string& resourceCategory, int amount,
                                                     int startingBalance, int endingBalance,
                                                     const std::string& gameFeature, const CardPackShopItem* itemData,
                                                     const std::string& itemIdOverride,
                                                     const std::string& eventsTrackType, std::optional<int> eventsTier,
                                                     const std::string& eventsID) const {
    JsonObject parameters{{Parameter_ResourceType, resourceType},       {Parameter_ResourceCategory, resourceCategory},
                          {Parameter_ResourceAmount, amount},           {Parameter_GameFeature, gameFeature},
                          {Parameter_StartingBalance, startingBalance}, {Parameter_EndingBalance, endingBalance}};
    // The item's own key wins over the override; with neither, the event has no item id.
    if (itemData) {
        parameters[Parameter_ItemId] = itemData->ItemKey;
    } else {
        AddUnlessEmpty(parameters, Parameter_ItemId, itemIdOverride);
    }
    if (gameFeature == GameFeatureParameterValue_EnergyRecharge) {
        // The event precedes the refill that it pays for.
        const Player& player = CurrentPlayer();
        // Adds the refill in advance: with 3 of 10 energy, the event reports 13.
        parameters[Parameter_CurrentEnergy] = player.GetMaxEnergy() + player.CurrentEnergy;
        parameters[Parameter_MaxEnergy] = player.GetMaxEnergy();
    }
    AddUnlessEmpty(parameters, Parameter_EventsTrackType, eventsTrackType);
    // Tested as an optional, so a tier of 0 is still sent.
    if (eventsTier) parameters[Parameter_EventsTier] = *eventsTier;
    AddUnlessEmpty(parameters, Parameter_EventsID, eventsID);
    SendCustomEvent(Event_ResourceChange, parameters);
}

void CorvexAnalyticProvider::SendDailyLoginEvent(DailyLoginRewardsCauldronState featureState, const std::string& action,
                                                 int previousStreak, int currentStreak,
                                                 const DailyLoginRewardsDayConfig& dayConfig,
                                                 int consecutiveCompletions) const {
    JsonObject parameters{{Parameter_FeatureState, FeatureStateName(featureState)},
                          {Parameter_Action, action},
                          {Parameter_PreviousStreak, previousStreak},
                          {Parameter_CurrentStreak, currentStreak},
                          {Parameter_ConsecutiveCompletions, consecutiveCompletions}};
    AddUnlessEmpty(parameters, Parameter_RewardType, dayConfig.RewardType);
    AddUnlessEmpty(parameters, Parameter_RewardName, dayConfig.RewardName);
    // The amount is configured as text; if it does not parse as an integer, the parameter is left
    // out and the event still goes.
    if (const auto amount = ParseInt(dayConfig.RewardAmount)) parameters[Parameter_RewardAmount] = *amount;
    SendCustomEvent(Event_DailyLogin, parameters);
}

// The total is looked up here, so it includes the reward just when the caller has granted it
// before this call. An empty reward type is sent as it is, with a total of 0.
void CorvexAnalyticProvider::SendPopupEvent(const std::string& popupEventName, const std::string& popupName,
                                            const std::string& rewardType, int amount,
                                            const std::string& popupTabName) const {
    JsonObject parameters{{Parameter_PopupName, popupName},
                          {Parameter_RewardType, rewardType},
                          {Parameter_CurrencyAmount, amount},
                          {Parameter_TotalAmount, OwnedAmount(rewardType)}};
    AddUnlessEmpty(parameters, Parameter_PopupTab, popupTabName);
    SendCustomEvent(popupEventName, parameters);
}

void CorvexAnalyticProvider::SendPrePurchaseConfirmationEvent(const std::string& action) const {
    SendCustomEvent(Event_PrePurchaseConfirmation, {{Parameter_Action, action}});
}

void CorvexAnalyticProvider::SendPostPurchaseConfirmationEvent(const std::string& action) const {
    SendCustomEvent(Event_PostPurchaseConfirmation, {{Parameter_Action, action}});
}

void CorvexAnalyticProvider::SendClickEventsIconEvent(const std::string& location, const std::string& context,
                                                      const std::string& eventsId) const {
    JsonObject parameters{{Parameter_Location, location}, {Parameter_Context, context}};
    AddUnlessEmpty(parameters, Parameter_EventsID, eventsId);
    SendCustomEvent(Event_ClickEventsIcon, parameters);
}

void CorvexAnalyticProvider::SendClickEventsPassEvent(const std::string& location, const std::string& eventsId) const {
    SendCustomEvent(Event_ClickEventsPass, {{Parameter_Location, location}, {Parameter_EventsID, eventsId}});
}

// Reads the setting at each conversion, so the settings have to be available by the time a token
// is used.
AttributionToken::operator std::string() const {
    return Settings::Get(Setting);
}

void AttributionAnalyticProvider::Initialize() {
    using enum AttributionService::Environment;
    Provided<AttributionService>().Start(AppInfo::AttributionAppToken(),
                                         AppInfo::BuildType() == BuildType::Production ? Production : Sandbox);
    initialized = true;
}

std::string AttributionAnalyticProvider::GetAttributionId() const {
    return Provided<AttributionService>().DeviceId();
}

void AttributionAnalyticProvider::SendMilestoneEvent(const std::string& token) const {
    Provided<AttributionService>().Track({.Token = token, .CallbackParameters = {{CallbackParameter_UserId, userId}}});
}

void AttributionAnalyticProvider::SendPurchaseCompleteEvent(float revenue, const std::string& currency,
                                                            const std::string& transactionId,
                                                            const std::string& priceInUSD) const {
    // Revenue and its currency go as fields of their own; the dollar price is text for the
    // callback and takes no part in the revenue.
    Provided<AttributionService>().Track(
        {.Token = EventToken_PurchaseCompleteEvent,
         .CallbackParameters = {{CallbackParameter_PriceInUSD, priceInUSD}, {CallbackParameter_UserId, userId}},
         .Revenue = revenue,
         .Currency = currency,
         .TransactionId = transactionId});
}

void AppAnalyticProvider::SendEvent(const std::string& eventName) const {
    Provided<AppAnalyticsService>().LogEvent(eventName);
}

std::string AnalyticsManager::PrivacyPolicyURL() {
    return Settings::Get("PRIVACY_POLICY_URL");
}

void AnalyticsManager::Initialize(LoadingTextFn) {
    // The task is not awaited, so the providers may still be starting when this returns; `state`
    // tells when they are done.
    StartProviders();
}

Task<> AnalyticsManager::StartProviders() {
    const Task<> corvexReady = corvex.Initialize();
    attribution.Initialize();
    // Holds the state back until the main provider is done. Its Initialize catches standard
    // exceptions, so such a failure still ends in Initialized.
    co_await corvexReady;
    state = ManagerStates::Initialized;
}

void AnalyticsManager::UpdateAnalyticsUserId(const std::string& newUserId) {
    corvex.UpdateAnalyticsUserId(newUserId);
    attribution.UpdateAnalyticsUserId(newUserId);
}

void AnalyticsManager::ShowPrivacyPage() const {
    const std::string page = PrivacyPolicyURL();
    // The address is also put into the fallback message, so that the player can open the page by
    // hand.
    OpenUrlOrTell(page, Localized("Privacy_PolicyNotOpened", {{"address", page}}), Localized("Privacy_Policy"));
}

void AnalyticsManager::SendD0BundleEvent(D0BundleEvents bundleEvent) {
    const std::string name = ToString(bundleEvent);
    corvex.SendCustomEvent(name);
    app.SendEvent(name);
    // This service knows events by token and not by name, so the value is translated first.
    attribution.SendMilestoneEvent(BundleToken(bundleEvent));
}

}  // namespace Halvery::Vantrel

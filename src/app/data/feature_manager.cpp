#include "app/data/feature_manager.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/net/retry.hpp"
#include "app/net/service_request.hpp"
#include "engine/core/log.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Models {

namespace {

std::string Indented(const Json& json, int depth = 0) {
    const std::string indent(2 * (depth + 1), ' ');
    std::vector<std::string> lines;
    for (const auto& [key, value] : AsObject(json))
        lines.push_back(indent + WriteJson(Json(key)) + ": " + Indented(value, depth + 1));
    for (const Json& element : AsArray(json)) lines.push_back(indent + Indented(element, depth + 1));
    if (lines.empty()) return WriteJson(json);
    const std::string_view brackets = json.is_object() ? "{}" : "[]";
    return fmt::format("{}\n{}\n{}{}", brackets[0], fmt::join(lines, ",\n"), std::string(2 * depth, ' '), brackets[1]);
}

}  // namespace

std::string FeatureData::GetFeatureDebugDescription() const {
    return fmt::format("Enabled: {} - Variation: {}\n{}", Enabled ? "True" : "False", Variation.value_or(-1),
                       Indented(Payload));
}

}  // namespace Halvery::Vantrel::Models

namespace Halvery::Vantrel::Feature {

void FeatureManager::Initialize(LoadingTextFn updateLoadingScreenTextFn) {
    if (updateLoadingScreenTextFn) updateLoadingScreenTextFn("Initializing features");
    FetchAtStartup();
}

Task<> FeatureManager::FetchAtStartup() {
    state = ManagerStates::Uninitialized;
    co_await GetFeatures();
    state = ManagerStates::Initialized;
}

Task<> FeatureManager::GetFeatures() {
    co_await RetryUntilSuccess([self = Ref<FeatureManager>(this)] { return self->GetFeaturesFromServer(); },
                               {"UI_InternetRequiredPopup_Title", "UI_CannotReachServer"});
    hasFetched = true;
    FeaturesUpdated.Raise();
}

Task<bool> FeatureManager::GetFeaturesFromServer() {
    ServiceRequest request("getFeatures");
    if (const auto player = PlayerDataManager::Instance().Player()) {
        request.Parameters["playerData"] = player->GetSaveJSON();
        request.Parameters["optedOut"] = player->HasOptedOutTracking;
    }
    request.Parameters["corvexSessionId"] = AnalyticsManager::Instance().CorvexAnalyticProvider().SessionID();
    const ServiceReply reply = co_await request.Run(true, true);
    if (!reply.Succeeded()) co_return false;
    const JsonObject* received = reply.Data().if_object();
    if (!received) {
        Log::Error("[FeatureManager] The feature data is not an object.");
        co_return false;
    }
    for (const auto& [name, feature] : *received) {
        features[name] = FromJson<FeatureData>(feature);
        Log::Info("[FeatureManager] Downloaded feature data - Key[{}]", std::string_view(name));
    }
    Log::Info("[FeatureManager] Successfully downloaded feature data - Total[{}]", received->size());
    co_return true;
}

bool FeatureManager::IsFeatureEnabled(std::string_view featureName) const {
    const auto* feature = GetFeatureData(featureName);
    return feature && feature->Enabled;
}

}  // namespace Halvery::Vantrel::Feature

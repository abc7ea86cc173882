/*
 * Describes the configuration record, its mapping from JSON and the static questions that the game
 * asks of it. AppInfoAsset and EnvironmentUrl pair their members with JSON keys through Fields.
 * AppInfo wraps the single loaded record: its getters for configured values go through Instance,
 * so the first one called triggers the load and may throw. The environment is fixed to production,
 * so where a value exists for several environments these getters pick the production one.
 */
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

// EnvironmentUrl::GetUrlForBuildType switches over these values. One added here gets an empty
// modifier there until it has a case of its own.
NAMED_ENUM(BuildType, Development, Staging, Production, QA01, QA02, QA03, K8s_Dev, K8s_QA01, K8s_Staging, K8s_Prod,
           InternalPlaytest, PublicPlaytest);

/// An address with one placeholder, {0}, and what each environment puts there.
struct EnvironmentUrl {
    // With the base "a/{0}/" and the modifier "b", the finished address is "a/b/".
    std::string BaseUrl;
    std::string DevModifier;
    std::string StagingModifier;
    std::string ProdModifier;
    // Serves QA01, QA02 and QA03 alike, whereas the server addresses in AppInfoAsset have a member
    // for each.
    std::string QaModifier;
    std::string K8sDevModifier;
    std::string K8sQA01Modifier;
    std::string K8sStagingModifier;
    std::string K8sProdModifier;
    std::string InternalPlaytestModifier;
    std::string PublicPlaytestModifier;

    std::string GetUrlForBuildType(BuildType buildType) const;
    std::string Url() const { return GetUrlForBuildType(BuildType::Production); }

    // Pairs each JSON key with its member for whatever visitor is passed in. A member that is not
    // listed here is out of the visitor's reach and keeps its default.
    void Fields(auto& field) {
        field("baseUrl", BaseUrl);
        field("devModifier", DevModifier);
        field("stagingModifier", StagingModifier);
        field("prodModifier", ProdModifier);
        field("qaModifier", QaModifier);
        field("k8s_DevModifier", K8sDevModifier);
        field("k8s_QA01Modifier", K8sQA01Modifier);
        field("k8s_StagingModifier", K8sStagingModifier);
        field("k8s_ProdModifier", K8sProdModifier);
        field("internalPlaytestModifier", InternalPlaytestModifier);
        field("publicPlaytestModifier", PublicPlaytestModifier);
    }
};

/// The contents of assets/config/app_info.json.
struct AppInfoAsset {
    std::string AppName;
    std::string GoogleBundleId;
    std::string IOSBundleId;
    std::string WebGLBundleId;
    std::string ServerUrlDev;
    std::string ServerUrlQA01;
    std::string ServerUrlQA02;
    std::string ServerUrlQA03;
    std::string ServerUrlStaging;
    std::string ServerUrlProd;
    std::string ServerUrlK8s_Dev;
    std::string ServerUrlK8s_QA01;
    std::string ServerUrlK8s_Staging;
    std::string ServerUrlK8s_Prod;
    std::string ServerUrlInternalPlaytest;
    std::string ServerUrlPublicPlaytest;
    EnvironmentUrl DataUrl;
    // GameDataURL appends "GameData/" directly to this, so the value has to end in a slash.
    std::string SharedDataUrl;
    std::string AnalyticsEnvironmentDev;
    std::string AnalyticsEnvironmentQA01;
    std::string AnalyticsEnvironmentQA02;
    std::string AnalyticsEnvironmentQA03;
    std::string AnalyticsEnvironmentStaging;
    std::string AnalyticsEnvironmentProd;
    std::string BundlesConfigFileBaseName;
    std::string AttributionAppToken;
    std::string StoreURLAndroid;
    std::string StoreURLiOS;
    // File names mixed with division entries. A division entry only marks where one group ends and
    // the next begins; it is not a file.
    std::vector<std::string> GameDataFilesOrder;
    // GetGameDataListGroups splits by the division entries alone and does not consult this number.
    int GameDataFilesNumberOfDivisions = 1;
    // Held in minutes, as the JSON key says, while AppInfo hands the period out in milliseconds.
    std::chrono::minutes MaintenanceModePollingPeriod = std::chrono::minutes(5);
    std::chrono::minutes MaintenanceModeActivePollingPeriod = std::chrono::minutes(30);
    // Follows directly after "prod/" in the poll address, so it starts without a slash.
    std::string MaintenanceModePath = "MaintenanceMode/current.json";
    /// Read by the authentication service.
    JsonObject AuthenticationConfiguration;
    std::string ConfigServiceUrlDev;
    std::string ConfigServiceUrlQA01;
    std::string ConfigServiceUrlQA02;
    std::string ConfigServiceUrlQA03;
    std::string ConfigServiceUrlStaging;
    std::string ConfigServiceUrlProd;
    std::string ConfigServiceUrlInternalPlaytest;
    std::string ConfigServiceUrlPublicPlaytest;
    // A bare number of milliseconds, 10000 being ten seconds, unlike the maintenance periods,
    // whose type carries their unit.
    int ConfigServicePollIntervalMs = 10000;
    bool EnableConfigServiceDebugLogging = false;

    /// The file order, split at the division entries; no group is empty.
    std::vector<std::vector<std::string>> GetGameDataListGroups() const;

    // The key strings, not the member names, have to match the asset, and some differ:
    // ServerUrlQA01 is read from "serverUrlQA", and AuthenticationConfiguration from
    // "authenticationConfigurationFile".
    void Fields(auto& field) {
        field("appName", AppName);
        field("googleBundleId", GoogleBundleId);
        field("iOSBundleId", IOSBundleId);
        field("webGLBundleId", WebGLBundleId);
        field("serverUrlDev", ServerUrlDev);
        field("serverUrlQA", ServerUrlQA01);
        field("serverUrlQA02", ServerUrlQA02);
        field("serverUrlQA03", ServerUrlQA03);
        field("serverUrlStaging", ServerUrlStaging);
        field("serverUrlProd", ServerUrlProd);
        field("serverUrlK8s_Dev", ServerUrlK8s_Dev);
        field("serverUrlK8s_QA01", ServerUrlK8s_QA01);
        field("serverUrlK8s_Staging", ServerUrlK8s_Staging);
        field("serverUrlK8s_Prod", ServerUrlK8s_Prod);
        field("serverUrlInternalPlaytest", ServerUrlInternalPlaytest);
        field("serverUrlPublicPlaytest", ServerUrlPublicPlaytest);
        field("dataUrl", DataUrl);
        field("sharedDataUrl", SharedDataUrl);
        field("analyticsEnvironmentDev", AnalyticsEnvironmentDev);
        field("analyticsEnvironmentQA01", AnalyticsEnvironmentQA01);
        field("analyticsEnvironmentQA02", AnalyticsEnvironmentQA02);
        field("analyticsEnvironmentQA03", AnalyticsEnvironmentQA03);
        field("analyticsEnvironmentStaging", AnalyticsEnvironmentStaging);
        field("analyticsEnvironmentProd", AnalyticsEnvironmentProd);
        field("bundlesConfigFileBaseName", BundlesConfigFileBaseName);
        field("attributionAppToken", AttributionAppToken);
        field("storeURLAndroid", StoreURLAndroid);
        field("storeURLiOS", StoreURLiOS);
        field("gameDataFilesOrder", GameDataFilesOrder);
        field("gameDataFilesNumberOfDivisions", GameDataFilesNumberOfDivisions);
        // The spelling of this key and the next is shared with the asset, so it can only change in
        // both places together.
        field("mainentanceModePollingPeriodMinutes", MaintenanceModePollingPeriod);
        field("mainentanceModeActivePollingPeriodMinutes", MaintenanceModeActivePollingPeriod);
        field("maintenanceModePath", MaintenanceModePath);
        field("authenticationConfigurationFile", AuthenticationConfiguration);
        field("configServiceUrlDev", ConfigServiceUrlDev);
        field("configServiceUrlQA01", ConfigServiceUrlQA01);
        field("configServiceUrlQA02", ConfigServiceUrlQA02);
        field("configServiceUrlQA03", ConfigServiceUrlQA03);
        field("configServiceUrlStaging", ConfigServiceUrlStaging);
        field("configServiceUrlProd", ConfigServiceUrlProd);
        field("configServiceUrlInternalPlaytest", ConfigServiceUrlInternalPlaytest);
        field("configServiceUrlPublicPlaytest", ConfigServiceUrlPublicPlaytest);
        field("configServicePollIntervalMs", ConfigServicePollIntervalMs);
        field("configServiceEnableDebugLogging", EnableConfigServiceDebugLogging);
    }
};

/// The application's configuration, answered for the environment that this build talks to.
class AppInfo {
public:
    // Compared for equality with each entry of the file order, so an entry must match it whole,
    // brackets and dashes included.
    static constexpr const char* GameDataDivisionString = "[--- DIVISION ELEMENT ---]";
    // Known at compile time, like the two flags after it, so the compiler can settle branches on
    // them.
    static constexpr bool IsAndroid = true;
    static constexpr bool IsiOS = false;
    static constexpr bool IsDebugBuild = false;

    /// Loaded on first use. Throws when the asset is missing or malformed.
    static const AppInfoAsset& Instance();
    /// Sets the base address for which the asset writes "{server}", in place of the setting SERVER_URL.
    static void UseServer(std::string baseUrl);

    // The enum needs its namespace here because, inside the class, the method's own name hides it.
    static Vantrel::BuildType BuildType() { return Vantrel::BuildType::Production; }
    static std::string EnvironmentString() { return "Prod"; }

    /// Ends in a slash.
    static std::string ServerUrl() { return Instance().ServerUrlProd; }
    // Payments use the game server's address, so UseServer moves both together wherever the asset
    // writes the placeholder.
    static std::string PaymentServiceUrl() { return ServerUrl(); }
    static std::string ConfigServiceUrl() { return Instance().ConfigServiceUrlProd; }
    static std::string GameDataURL() { return Instance().SharedDataUrl + "GameData/"; }
    // Joins the pieces without adding a slash between the first two, so the production data
    // address must end in one. With "a/" and the default path the result is
    // "a/prod/MaintenanceMode/current.json".
    static std::string MaintenanceModePollUrl() {
        return Instance().DataUrl.Url() + "prod/" + Instance().MaintenanceModePath;
    }
    // The chrono library converts minutes to milliseconds implicitly, since nothing is lost: the
    // default of 5 minutes comes out as 300000.
    static std::chrono::milliseconds MaintenanceModePollingPeriodMS() {
        return Instance().MaintenanceModePollingPeriod;
    }
    // Converted in the same way; the default of 30 minutes comes out as 1800000.
    static std::chrono::milliseconds MaintenanceModeActivePollingPeriodMS() {
        return Instance().MaintenanceModeActivePollingPeriod;
    }

    static std::string AppName() { return Instance().AppName; }
    static std::string AnalyticsEnvironment() { return Instance().AnalyticsEnvironmentProd; }
    static std::string AttributionAppToken() { return Instance().AttributionAppToken; }
    static std::string StoreURLAndroid() { return Instance().StoreURLAndroid; }
    static std::string StoreURLiOS() { return Instance().StoreURLiOS; }
    // Splits the order afresh and returns a new copy on each call, so keep the result when it is
    // needed more than once.
    static std::vector<std::vector<std::string>> GetGameDataListGroups() { return Instance().GetGameDataListGroups(); }
};

}  // namespace Halvery::Vantrel

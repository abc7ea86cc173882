/*
 * Loads the application's configuration on first use and keeps it in one global record, beside the
 * server address that UseServer may have set. Instance reads the JSON asset with that address
 * written into it; UseServer clears the loaded asset, so the next Instance call reads the file
 * again.
 */
#include "app/config/app_info.hpp"

#include "engine/core/files.hpp"
#include "engine/core/global.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Vantrel {

namespace {

// Without a Server the address comes from the settings; without an Asset the next Instance call
// loads the file.
struct LoadedAppInfo {
    std::optional<std::string> Server;
    std::optional<AppInfoAsset> Asset;
};

AppInfoAsset LoadAsset(std::string server) {
    if (!server.ends_with('/')) server += '/';
    // Writing the address as a JSON string escapes quotes and backslashes that would break the
    // surrounding text. The outer quotes are then cut off, because the placeholder is expected to
    // sit inside a quoted string already.
    const std::string quotedServer = WriteJson(Json(server));
    const auto file = Files::AssetsDirectory() / "config/app_info.json";
    const auto json =
        ParseJson(ReplaceAll(Files::Read(file), "{server}", quotedServer.substr(1, quotedServer.size() - 2)));
    auto asset = json ? TryFromJson<AppInfoAsset>(*json) : std::nullopt;
    if (!asset) throw FileError(file.string() + " is malformed");
    return std::move(*asset);
}

}  // namespace

std::string EnvironmentUrl::GetUrlForBuildType(BuildType buildType) const {
    const auto with = [this](const std::string& modifier) { return FormatText(BaseUrl, modifier); };
    switch (buildType) {
        case BuildType::Development: return with(DevModifier);
        case BuildType::Staging: return with(StagingModifier);
        case BuildType::Production: return with(ProdModifier);
        case BuildType::QA01:
        case BuildType::QA02:
        case BuildType::QA03: return with(QaModifier);
        case BuildType::K8s_Dev: return with(K8sDevModifier);
        case BuildType::K8s_QA01: return with(K8sQA01Modifier);
        case BuildType::K8s_Staging: return with(K8sStagingModifier);
        case BuildType::K8s_Prod: return with(K8sProdModifier);
        case BuildType::InternalPlaytest: return with(InternalPlaytestModifier);
        case BuildType::PublicPlaytest: return with(PublicPlaytestModifier);
    }
    // Reached only by a value outside the enum, since each enumerator has a case.
    return with("");
}

// Starts with one open group, and each division entry opens another. The order A, division,
// division, B gives {A}, {}, {B}, and the last step drops the empty one. An empty order gives no
// groups at all.
std::vector<std::vector<std::string>> AppInfoAsset::GetGameDataListGroups() const {
    std::vector<std::vector<std::string>> groups(1);
    for (const auto& name : GameDataFilesOrder) {
        if (name == AppInfo::GameDataDivisionString) {
            groups.emplace_back();
        } else {
            groups.back().push_back(name);
        }
    }
    std::erase_if(groups, [](const auto& group) { return group.empty(); });
    return groups;
}

const AppInfoAsset& AppInfo::Instance() {
    auto& loaded = Global<LoadedAppInfo>();
    if (!loaded.Asset) loaded.Asset = LoadAsset(loaded.Server ? *loaded.Server : Settings::Get("SERVER_URL"));
    return *loaded.Asset;
}

// Destroys the loaded asset, so references taken from Instance before this call must not be used
// after it.
void AppInfo::UseServer(std::string baseUrl) {
    Global<LoadedAppInfo>() = {std::move(baseUrl), std::nullopt};
}

}  // namespace Halvery::Vantrel

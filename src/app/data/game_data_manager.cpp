#include "app/data/game_data_manager.hpp"

#include "app/config/app_info.hpp"
#include "app/data/game_data_read_ahead.hpp"
#include "app/net/retry.hpp"
#include "app/net/service_request.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"
#include "engine/net/http.hpp"
#include "engine/platform/device.hpp"
#include "framework/storage/file_util.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds QuickCommandTimeout{15};
constexpr FileFlags StoredFileFlags = FileFlags::Compressed | FileFlags::SimpleEncryption;

fs::path StoredRecordPath(std::string_view name) {
    return Device().DataDirectory() / name;
}

bool Exists(const fs::path& file) {
    std::error_code ignored;
    return fs::is_regular_file(file, ignored);
}

void Delete(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

bool WriteStored(const fs::path& file, const std::string& text) {
    try {
        FileUtil::WriteFile(file, text, StoredFileFlags, Settings::Get("GAME_DATA_FILE_PASSWORD"));
        return true;
    } catch (const std::exception& failure) {
        Log::Error("[GameData] Failed to store '{}': {}", file.filename().string(), failure.what());
        return false;
    }
}

bool IsSafeName(std::string_view name) {
    return Files::IsPlainName(name) && !Contains(name, "..");
}

/// File names by data type.
using Manifest = OrderedMap<std::string, std::string>;

std::optional<Manifest> ReadManifest(const ServiceReply& reply) {
    const auto fail = [](std::string_view reason) {
        Log::Error("[GameData] getGameDataManifest Failed: {}", reason);
        return std::nullopt;
    };
    if (!reply.Succeeded()) return fail(reply.Error);
    const Json& listed = Member(reply.Data(), "Manifest");
    auto manifest = TryFromJson<Manifest>(listed);
    if (!manifest) return fail(listed.is_null() ? "Unknown Error" : "the manifest is not a table of file names");
    for (const auto& [dataType, fileName] : *manifest) {
        if (!IsSafeName(dataType) || !IsSafeName(fileName))
            return fail(fmt::format("'{}.{}' is not a plain name", dataType, fileName));
    }
    return manifest;
}

std::set<std::string> CachedFileNames() {
    std::error_code ignored;
    fs::create_directories(GameDataCacheDirectory(), ignored);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(GameDataCacheDirectory(), ignored)) {
        if (entry.is_regular_file(ignored)) names.insert(entry.path().filename().string());
    }
    return names;
}

/// A ".csv" file is named after the MD5 of its text; any other must be JSON.
bool IsValidRecord(const fs::path& fileName, const std::string& text) {
    if (fileName.extension() == ".csv") return HexEncode(Md5(text)) == fileName.stem().string();
    const auto json = ParseJson(text);
    return json && !json->is_null();
}

RetryTexts DownloadFailedTexts() {
    return {"UI_GameDataDownloadFailed_Title", "UI_GameDataDownloadFailed", "UI_GameDataDownloadFailedAgain"};
}

struct PropertyListFilesRequestDTO {
    std::string Name;
    std::int64_t ModifyTS = 1;
    std::int64_t Checksum = 0;
    std::string FileVersion;

    void Fields(auto& field) {
        field("name", Name);
        field("modify_ts", ModifyTS);
        field("checksum", Checksum);
        field("fileVersion", FileVersion);
    }
};

struct PropertyListFilesResponseDTO {
    std::string Name;
    std::optional<std::string> Data;
    std::string Extension;
    bool Deleted = false;
    std::int64_t ModifyTS = 0;
    std::string ClientVersion;

    void Fields(auto& field) {
        field("name", Name);
        field("data", Data);
        field("extension", Extension);
        field("deleted", Deleted);
        field("modify_ts", ModifyTS);
        field("client_version", ClientVersion);
    }
};

}  // namespace

void GameDataManager::Initialize(LoadingTextFn) {
    state = ManagerStates::Initialized;
    Delete(Device().DataDirectory() / "versions");
}

const SettingsData& GameDataManager::NetworkSettings() {
    static const SettingsData defaults;
    return state == ManagerStates::Initialized ? Settings() : defaults;
}

Task<> GameDataManager::GetGameDataMethodWithRetry() {
    co_await RetryUntilSuccess([self = Ref<GameDataManager>(this)] { return self->GetGameDataMethod(); },
                               DownloadFailedTexts());
}

Task<bool> GameDataManager::GetGameDataMethod() {
    const ServiceReply reply = co_await ServiceRequest("getGameDataMethod").Run(true, false, QuickCommandTimeout);
    const Json* mode = FindMember(reply.Data(), "UseNewGameDataManagement");
    const bool answered = mode && (mode->is_string() || mode->is_null());
    useNewGameDataManagement = answered && AsText(*mode) == "1";
    Log::Info("[GameData] UseNewGameDataManagement: {}", useNewGameDataManagement ? "True" : "False");
    co_return answered;
}

Task<> GameDataManager::GetGameDataWithRetry() {
    co_await RetryUntilSuccess([self = Ref<GameDataManager>(this)] { return self->GetGameData(); },
                               DownloadFailedTexts());
}

Task<bool> GameDataManager::GetGameData() {
    gameDataJson.clear();
    records.clear();
    std::set<std::string> unusedFiles = CachedFileNames();
    const auto manifest = ReadManifest(co_await ServiceRequest("getGameDataManifest").Run(true, true));
    if (!manifest) co_return false;

    std::vector<Task<bool>> downloads;
    for (const auto& [dataType, fileName] : *manifest) {
        if (!unusedFiles.erase(fileName) || !LoadCachedFile(dataType, fileName))
            downloads.push_back(DownloadFile(dataType, fileName));
    }
    bool allArrived = true;
    for (const auto& download : downloads) allArrived &= co_await download;
    if (!allArrived) co_return false;

    for (const auto& fileName : unusedFiles) {
        Log::Info("[GameData] Deleting stale data at: {}", (GameDataCacheDirectory() / fileName).string());
        Delete(GameDataCacheDirectory() / fileName);
    }
    if (!ValidateFiles(*manifest)) co_return false;

    for (const auto& [name, text] : GetAllLocalGameData()) gameDataJson[name] = text;
    // Whatever was parsed while the files arrived may have missed its shipped replacement.
    records.clear();
    ReloadStrings();
    co_return true;
}

bool GameDataManager::LoadCachedFile(const std::string& dataType, const std::string& fileName) {
    Log::Info("[GameData] Loading '{}.{}' from local cache.", dataType, fileName);
    auto text = Global<GameDataReadAhead>().Take(GameDataCacheDirectory() / fileName);
    if (!text) {
        Log::Warning("[GameData] The cached '{}.{}' is unreadable.", dataType, fileName);
        Delete(GameDataCacheDirectory() / fileName);
        return false;
    }
    gameDataJson[dataType] = std::move(*text);
    return true;
}

Task<bool> GameDataManager::DownloadFile(std::string dataType, std::string fileName) {
    const std::string address = AppInfo::GameDataURL() + UrlEscape(dataType) + "/" + UrlEscape(fileName);
    Log::Info("[GameData] Downloading '{}.{}' from '{}'", dataType, fileName, address);
    const HttpResponse response = co_await Http().Send({.Method = "GET", .Url = address});
    if (!response.Succeeded()) {
        Log::Error("[GameData] Failed to download '{}.{}', Error: {}", dataType, fileName, response.Error);
        co_return false;
    }
    Log::Info("[GameData] Downloaded '{}.{}' successfully!", dataType, fileName);
    gameDataJson[dataType] = response.Body;
    co_return WriteStored(GameDataCacheDirectory() / fileName, response.Body);
}

bool GameDataManager::ValidateFiles(const Table<std::string>& manifest) {
    int failures = 0;
    for (const auto& [dataType, fileName] : manifest) {
        const std::string* text = gameDataJson.Find(dataType);
        if (!text || IsValidRecord(fileName, *text)) continue;
        ++failures;
        Delete(GameDataCacheDirectory() / fileName);
        Log::Warning("[GameData] {} failed data validation.", dataType);
    }
    if (failures > 0) Log::Error("[GameData] {} data files failed data validation", failures);
    return failures == 0;
}

Task<> GameDataManager::CheckAndDownloadJsonFilesFromServer() {
    LoadMetadata();
    std::vector<Task<>> groups;
    for (auto& names : AppInfo::GetGameDataListGroups()) groups.push_back(RequestChangedRecords(std::move(names)));
    co_await WhenAll(std::move(groups));
    WriteStored(StoredRecordPath(GameDataMetadataFileName), WriteJson(ToJson(metadata)));
    ReloadStrings();
}

void GameDataManager::LoadMetadata() {
    if (const auto file = StoredRecordPath(GameDataMetadataFileName); Exists(file)) {
        const auto json = ParseJson(ReadStoredGameData(file).value_or(""));
        metadata = TryFromJson<Table<GameDataMetadata>>(json.value_or(Json())).value_or(Table<GameDataMetadata>());
    }
    for (auto entry = metadata.begin(); entry != metadata.end();) {
        entry = Exists(StoredRecordPath(entry->first)) ? std::next(entry) : metadata.erase(entry);
    }
}

Task<> GameDataManager::RequestChangedRecords(std::vector<std::string> names) {
    std::vector<PropertyListFilesRequestDTO> files;
    for (const auto& name : names) {
        auto& file = files.emplace_back(name);
        if (const auto* stored = metadata.Find(name)) {
            file.ModifyTS = stored->ModifyTS;
            file.FileVersion = stored->FileVersion;
        }
    }
    ServiceRequest request("getPropertyListFiles");
    request.Parameters["files"] = WriteJson(ToJson(files));
    const ServiceReply reply = co_await request.Run(true, false, QuickCommandTimeout);
    for (const Json& entry : AsArray(Member(reply.Data(), "files"))) StoreChangedRecord(entry, names);
}

void GameDataManager::StoreChangedRecord(const Json& entry, const std::vector<std::string>& requestedNames) {
    const auto file = TryFromJson<PropertyListFilesResponseDTO>(entry);
    if (!file || !(file->Deleted || file->Data) ||
        std::ranges::find(requestedNames, file->Name) == requestedNames.end()) {
        Log::Error("[GameData] Skipping the malformed or unrequested record '{}'", AsText(Member(entry, "name")));
        return;
    }
    if (file->Deleted) {
        Delete(StoredRecordPath(file->Name));
        metadata.erase(file->Name);
    } else if (WriteStored(StoredRecordPath(file->Name), *file->Data)) {
        metadata[file->Name] = {file->Name, file->ClientVersion, file->ModifyTS, file->Extension};
        if (file->Name == StringDataName) ReloadStrings();
    }
    records.erase(file->Name);
}

void GameDataManager::ReloadStrings() {
    if (StringsData()) StringsManager::GetDataAndInitialize(false);
}

std::optional<std::string> GameDataManager::StringsData() {
    if (!useNewGameDataManagement) return ReadStoredGameData(StoredRecordPath(StringDataName));
    const std::string* text = gameDataJson.Find(StringDataName);
    return text ? std::optional(*text) : std::nullopt;
}

Task<> GameDataManager::PreloadGameData() {
    using Self = GameDataManager;
    const std::function<void(Self&)> accessors[] = {
        &Self::AlchemyCardData,
        &Self::CardPackShopItemData,
        &Self::AdventureLocationsData,
        &Self::AdventureOpponentsData,
        &Self::SalesData,
        &Self::GachaCardListData,
        &Self::SeasonalCardList,
        &Self::PortalConfigsData,
        &Self::PortalData,
        &Self::PortalBossData,
        &Self::Settings,
        &Self::AchievementData,
        &Self::PVPPowersData,
        &Self::DailyLoginRewardsConfig,
        &Self::PrioritySettings,
        &Self::CardsThumbnailData,
        &Self::ArenaBotData,
        &Self::LootBoxes,
        &Self::LootTables,
    };
    co_await NextFrame();
    for (const auto& read : accessors) {
        read(*this);
        co_await NextFrame();
    }
}

const GameDataManager::Table<std::string>& GameDataManager::GetAllLocalGameData() {
    if (!localGameData) {
        localGameData.emplace();
        for (const auto& file : Files::List(Files::AssetsDirectory() / "GameData"))
            localGameData->emplace(file.stem().string(), Files::Read(file));
    }
    return *localGameData;
}

std::optional<std::string> GameDataManager::GetLocalGameData(std::string_view name) {
    const std::string* text = GetAllLocalGameData().Find(name);
    return text ? std::optional(*text) : std::nullopt;
}

Json GameDataManager::ParseRecord(const std::string& text) {
    std::string error;
    auto json = ParseJson(text, &error);
    if (!json) Log::Error("[GameData] A record is not valid JSON: {}", error);
    return std::move(json).value_or(Json());
}

void GameDataManager::Load(std::string_view name, const std::function<bool(const std::string&)>& parse) {
    if (useNewGameDataManagement) {
        if (const std::string* text = gameDataJson.Find(name)) parse(*text);
        return;
    }
    if (IsSafeName(name) && Exists(StoredRecordPath(name))) {
        const auto text = ReadStoredGameData(StoredRecordPath(name));
        if (text && parse(*text)) return;
        DiscardStoredRecord(name);
    }
    if (const std::string* text = GetAllLocalGameData().Find(name)) parse(*text);
}

void GameDataManager::DiscardStoredRecord(std::string_view name) {
    Log::Error("Constants.GetData: bad local JSON file '{}'", name);
    // While the file exists its version is reported, and the server would never send the record again.
    Delete(StoredRecordPath(name));
    hasDiscardedRecords = true;
    if (backgroundDownload.IsDone()) backgroundDownload = DownloadDiscardedRecords();
}

Task<> GameDataManager::DownloadDiscardedRecords() {
    // Sending reads the settings record, which must not happen in the middle of the GetData that asked for this.
    co_await NextFrame();
    while (std::exchange(hasDiscardedRecords, false)) co_await CheckAndDownloadJsonFilesFromServer();
}

}  // namespace Halvery::Vantrel

#include "engine/core/codecs.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/crash_reports.hpp"
#include "player/model/player.hpp"
#include "player/save/player_blob_upgrader.hpp"
#include "player/save/save_text.hpp"

namespace Halvery::Vantrel::Models {
namespace PlayerBlobVersioning {

VersionedPlayerErrors::VersionedPlayerErrors(std::optional<std::string> playerBlob)
    : PlayerBlobErrorInstanceId(NewGuid()), PlayerBlob(std::move(playerBlob)) {
    SetUploadName(!PlayerBlob || PlayerBlob->empty() ? "(Empty Blob)" : PlayerBlobErrorInstanceId);
}

void VersionedPlayerErrors::SetUploadName(std::string name) {
    uploadName = std::move(name);
    CrashReports().SetTag("blob-upload-name", uploadName);
}

void VersionedPlayerErrors::SetIsCorruptionLocal(bool isLocal) {
    isCorruptionLocal = isLocal;
    CrashReports().SetTag("blob-corruption-is-local", isLocal ? "True" : "False");
}

}  // namespace PlayerBlobVersioning

namespace {

using namespace PlayerBlobVersioning;

VersionedPlayerResult Refused(const std::string& text, bool VersionedPlayerErrors::* reason) {
    VersionedPlayerErrors errors(text);
    errors.*reason = true;
    return {.Errors = std::move(errors)};
}

VersionedPlayerResult Unreadable(const std::string& text, std::string_view reason) {
    Log::Warning("Player Data Loading Error - {}", reason);
    Log::Error("Player Data Loading Error");
    Log::Error("[Player] Error deserializing player data");
    return Refused(text, &VersionedPlayerErrors::IsPlayerBlobCorrupt);
}

/// 0 for a document from before there were versions; none when it is not a number.
std::optional<int> VersionOf(const Json& document) {
    const Json& version = Member(document, "Version");
    return version.is_null() ? 0 : TryFromJson<int>(version);
}

}  // namespace

std::string Player::GetSaveJSON() const {
    return WriteSaveText(*this);
}

VersionedPlayerResult Player::GetPlayerFromJSON(
    const std::string& playerString, const std::function<void(const std::string&)>& updateLoadingScreenText) {
    if (playerString.empty()) {
        // An empty text holds no record, of any version.
        Log::Warning(
            "ProcessPlayerBlob - doc.ObjectRecord is null and schema doesn't match || [OldVersion]= {} "
            "[TargetVersion]={}",
            0, CurrentVersion);
        Log::Error("[Player] - PostLoadCheckAndFixes - _data is null");
        return Refused(playerString, &VersionedPlayerErrors::IsPlayerBlobCorrupt);
    }
    std::string syntaxError;
    std::optional<Json> document = ParseJson(playerString, &syntaxError);
    if (!document) return Unreadable(playerString, syntaxError);
    if (!document->is_object()) return Unreadable(playerString, "the document is not an object");
    const std::optional<int> version = VersionOf(*document);
    if (!version) return Unreadable(playerString, "'Version' is not a number");
    if (PlayerBlobUpgrader::CheckBlobVersion(*version) == 2) {
        Log::Warning(
            "PlayerBlob is a higher version than is supported by this client! Blob Version: {} Max Supported Version: "
            "{}",
            *version, CurrentVersion);
        return Refused(playerString, &VersionedPlayerErrors::IsPlayerBlobVersionIncompatible);
    }

    try {
        if (PlayerBlobUpgrader::CheckBlobVersion(*version) == 0) {
            if (updateLoadingScreenText)
                updateLoadingScreenText("Updating data. Load time may take a little longer than usual.");
            PlayerBlobUpgrader::UpgradeRecord(document->get_object(), *version);
        }
        auto player = std::make_shared<Player>(FromJson<PlayerBlob>(*document));
        if (player->PostLoadCheckAndFixes()) return {.Player = std::move(player)};
    } catch (const std::exception& failure) {
        return Unreadable(playerString, failure.what());
    }
    return Refused(playerString, &VersionedPlayerErrors::IsPlayerBlobCorrupt);
}

}  // namespace Halvery::Vantrel::Models

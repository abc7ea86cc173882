/*
 * Turns saved text into a player, or into an error that keeps the text and says why it was
 * refused. The text is parsed, its version read, an older document upgraded, and the result
 * converted to a player and repaired by PostLoadCheckAndFixes. A failure on the way ends in
 * Refused, which marks the save either as corrupt or as written by a newer client. The error
 * objects also set crash report tags, so a report can be matched to the refused text.
 */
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
    // Tests the member, since the parameter has been moved from. Missing and empty text share one
    // fixed name; other text goes by the new instance id, which keeps uploads apart.
    SetUploadName(!PlayerBlob || PlayerBlob->empty() ? "(Empty Blob)" : PlayerBlobErrorInstanceId);
}

// Change the name through here, so that the crash report tag stays in step with the field.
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

constexpr char UpdatingDataText[] = "Updating data. Load time may take a little longer than usual.";

// The pointer to member chooses which of the two flags is raised, so both reasons share one path.
// Player stays null in the result.
VersionedPlayerResult Refused(const std::string& text, bool VersionedPlayerErrors::* reason) {
    VersionedPlayerErrors errors(text);
    errors.*reason = true;
    return {.Errors = std::move(errors)};
}

/// `path` names the member that could not be read; it is empty for the whole text.
VersionedPlayerResult Unreadable(const std::string& text, std::string_view path, std::string_view reason) {
    Log::Warning("Player Data Loading Error - '{}': {}", path, reason);
    Log::Error("Player Data Loading Error");
    Log::Error("[Player] Error deserializing player data");
    return Refused(text, &VersionedPlayerErrors::IsPlayerBlobCorrupt);
}

/// 0 for a document from before there were versions; none when it is not a number.
std::optional<int> VersionOf(const Json& document) {
    const Json& version = Member(document, "Version");
    // An explicit null is treated like a version from before numbering. A string such as "3" is
    // not converted: it gives none, and the save is refused.
    if (version.is_null()) return 0;
    return version.is_number() ? TryFromJson<int>(version) : std::nullopt;
}

}  // namespace

std::string Player::GetSaveJSON() const {
    return WriteSaveText(*this);
}

VersionedPlayerResult Player::GetPlayerFromJSON(
    const std::string& playerString, const std::function<void(const std::string&)>& updateLoadingScreenText) {
    if (playerString.empty()) {
        // An empty text holds no record: it counts as the oldest version, which has nothing to upgrade.
        if (updateLoadingScreenText) updateLoadingScreenText(UpdatingDataText);
        Log::Warning(
            "ProcessPlayerBlob - doc.ObjectRecord is null and schema doesn't match || [OldVersion]= {} "
            "[TargetVersion]={}",
            0, CurrentVersion);
        Log::Error("[Player] - PostLoadCheckAndFixes - _data is null");
        return Refused(playerString, &VersionedPlayerErrors::IsPlayerBlobCorrupt);
    }
    std::string syntaxError;
    std::optional<Json> document = ParseJson(playerString, &syntaxError);
    // Syntax errors come back through syntaxError, so parsing can stay outside the try block
    // below.
    if (!document) return Unreadable(playerString, "", syntaxError);
    if (!document->is_object()) return Unreadable(playerString, "", "the document is not an object");
    const std::optional<int> version = VersionOf(*document);
    if (!version) return Unreadable(playerString, "Version", "not a number");
    // Checked before the document is read any further: a newer layout could fail to convert and
    // would then be reported as corrupt, not as incompatible.
    if (PlayerBlobUpgrader::CheckBlobVersion(*version) == 2) {
        Log::Warning(
            "PlayerBlob is a higher version than is supported by this client! Blob Version: {} Max Supported Version: "
            "{}",
            *version, CurrentVersion);
        return Refused(playerString, &VersionedPlayerErrors::IsPlayerBlobVersionIncompatible);
    }

    // Covers the upgrade, the conversion and the repairs alike. An exception from any of them
    // refuses the save as corrupt, with playerString as it was before upgrading.
    try {
        if (PlayerBlobUpgrader::CheckBlobVersion(*version) == 0) {
            // Shown only when there is something to upgrade; a save of the current version loads
            // without the message. The callback may be empty.
            if (updateLoadingScreenText) updateLoadingScreenText(UpdatingDataText);
            PlayerBlobUpgrader::UpgradeRecord(document->get_object(), *version);
        }
        auto player = std::make_shared<Player>(FromJson<PlayerBlob>(*document));
        // A false result means the current deck index points at no saved deck. Control then leaves
        // the try block and reaches the refusal at the end.
        if (player->PostLoadCheckAndFixes()) return {.Player = std::move(player)};
    } catch (const std::exception& failure) {
        return Unreadable(playerString, "", failure.what());
    }
    return Refused(playerString, &VersionedPlayerErrors::IsPlayerBlobCorrupt);
}

}  // namespace Halvery::Vantrel::Models

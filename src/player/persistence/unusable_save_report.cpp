/*
 * Uploads a save that could not be used and then tells the player about it.
 * UploadBlobToPlayerService starts a coroutine that sends the blob, keeps the response text as the
 * upload's name and only then opens the popup, which shows that name.
 */
#include <algorithm>

#include "app/config/app_info.hpp"
#include "app/net/service.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/text/text_layout.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/save/versioned_player_result.hpp"

namespace Halvery::Vantrel::Models::PlayerBlobVersioning {
namespace {

// The bracketed texts keep a missing blob apart from an empty one. A single byte of 128 or more,
// such as 0xC3 in a UTF-8 "é", turns the whole blob into base64.
std::string UploadText(const std::optional<std::string>& blob) {
    if (!blob) return "(null)";
    if (blob->empty()) return "(Empty string)";
    if (std::ranges::all_of(*blob, [](unsigned char c) { return c < 128; })) return *blob;
    return "(Original data had non-ASCII characters, please base64 decode the next line.)\n" + Base64Encode(*blob);
}

/// In a font whose characters cannot be mistaken for one another.
std::string AsIdentifier(std::string_view text) {
    return "<font=bold>" + EscapeRichText(text) + "</font>";
}

// Takes a copy because the coroutine can outlive the object it was started from.
Task<> UploadAndReport(VersionedPlayerErrors errors) {
    const std::string url =
        AppInfo::ServerUrl() + "player/PlayerDataBackup?playerId=" + errors.PlayerBlobErrorInstanceId;
    const Service::Result result = co_await Service::PutRequest(url, {{"playerData", UploadText(errors.PlayerBlob)}});
    // A failed upload is only logged; the popup still follows.
    if (!result.ErrorMessage.empty()) Log::Error("{} {}", result.ErrorMessage, result.ResponseText);
    errors.SetUploadName(result.ResponseText);
    errors.ShowBlobCorruptionPopup();
}

}  // namespace

void VersionedPlayerErrors::UploadBlobToPlayerService() const {
    UploadAndReport(*this);
}

void VersionedPlayerErrors::ShowBlobCorruptionPopup() const {
    const std::string fileLabel = (isCorruptionLocal ? "(Local) " : "") + AsIdentifier(uploadName);
    BasePopupParameters parameters;
    parameters.Title = Localized("Auth_Error");
    parameters.Message = Localized("Auth_ErrorPlayerBlobCorruption",
                                   {{"instanceId", AsIdentifier(PlayerBlobErrorInstanceId)}, {"filename", fileLabel}});
    parameters.CustomPopupName = "AccountErrorPopup";
    UI().ActivateGUI("TerminalPopup", parameters);
}

}  // namespace Halvery::Vantrel::Models::PlayerBlobVersioning

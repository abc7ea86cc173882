#pragma once

#include <optional>
#include <string>

#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel::Models::PlayerBlobVersioning {

/// Why a saved text cannot be used.
class VersionedPlayerErrors {
public:
    explicit VersionedPlayerErrors(std::optional<std::string> playerBlob);

    bool HasErrors() const { return IsPlayerBlobVersionIncompatible || IsPlayerBlobCorrupt; }
    /// What the text is called on the server's backup path.
    const std::string& UploadName() const { return uploadName; }
    void SetUploadName(std::string name);
    /// The text came from the device, not from the server.
    bool IsCorruptionLocal() const { return isCorruptionLocal; }
    void SetIsCorruptionLocal(bool isLocal);

    /// Sends the text to the server's backup path, then shows the popup.
    void UploadBlobToPlayerService() const;
    /// Tells the player what to quote to support. There is no way on from this popup.
    void ShowBlobCorruptionPopup() const;

    /// It was written by a newer client.
    bool IsPlayerBlobVersionIncompatible = false;
    bool IsPlayerBlobCorrupt = false;
    std::string PlayerBlobErrorInstanceId;
    /// None when nothing could be read.
    std::optional<std::string> PlayerBlob;

private:
    std::string uploadName;
    bool isCorruptionLocal = false;
};

/// A player, or the reason why there is none.
struct VersionedPlayerResult {
    PlayerPtr Player;
    std::optional<VersionedPlayerErrors> Errors;
};

}  // namespace Halvery::Vantrel::Models::PlayerBlobVersioning

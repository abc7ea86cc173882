#pragma once

#include <optional>
#include <string>

#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel::Models::PlayerBlobVersioning {

/// Why a saved text cannot be used.
class VersionedPlayerErrors {
public:
    explicit VersionedPlayerErrors(std::string playerBlob);

    bool HasErrors() const { return IsPlayerBlobVersionIncompatible || IsPlayerBlobCorrupt; }
    /// What the text is called on the server's backup path.
    const std::string& UploadName() const { return uploadName; }
    void SetUploadName(std::string name);
    /// The text came from the device, not from the server.
    bool IsCorruptionLocal() const { return isCorruptionLocal; }
    void SetIsCorruptionLocal(bool isLocal);

    /// It was written by a newer client.
    bool IsPlayerBlobVersionIncompatible = false;
    bool IsPlayerBlobCorrupt = false;
    std::string PlayerBlobErrorInstanceId;
    std::string PlayerBlob;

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

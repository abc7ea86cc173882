#pragma once

#include <string>

#include "player/save/player_blob.hpp"

namespace Halvery::Vantrel::Models::PlayerBlobVersioning {

/// The text of WriteJson(ToJson(blob)), written without building the tree of the whole document.
std::string WriteSaveText(const PlayerBlob& blob);

}  // namespace Halvery::Vantrel::Models::PlayerBlobVersioning

#pragma once

#include "engine/core/json.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel::Models::PlayerBlobVersioning::PlayerBlobUpgrader {

/// Brings a save document from `version` to the current one, a version at a time. Members that the current version
/// no longer has stay in the document, where reading ignores them. Throws when there is no step for a version.
void UpgradeRecord(JsonObject& document, int version);

/// 0 for an older version than the current one, 1 for the current one, 2 for a newer one.
int CheckBlobVersion(int version);

}  // namespace Halvery::Vantrel::Models::PlayerBlobVersioning::PlayerBlobUpgrader

#pragma once

#include <optional>

#include "engine/core/json.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

/// The player's standing in the arena, as the server has told it.
class ArenaManager : public Singleton<ArenaManager> {
public:
    /// The previous round's result; it stays after its prize is claimed.
    std::optional<JsonObject> UnclaimedArenaPrize = JsonObject{};

    /// The league in which the previous round ended.
    std::optional<int> LastLeague() const {
        const Json* league = UnclaimedArenaPrize ? FindMember(*UnclaimedArenaPrize, "lastLeague") : nullptr;
        return league ? std::optional(AsInt(*league)) : std::nullopt;
    }
};

}  // namespace Halvery::Vantrel

#pragma once

#include <gmock/gmock.h>

#include "backend/backend.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/json.hpp"
#include "engine/core/text.hpp"
#include "protocol/signing.hpp"
#include "support/backend/backend_client.hpp"

namespace Server {

using namespace Engine;
using namespace std::chrono_literals;
using std::chrono::days;

/// A back end on the shipped content, with a clock that the test moves, and one player.
class BackendTest : public testing::Test {
protected:
    /// The Wednesday of a season's third week.
    static constexpr Time Start = std::chrono::sys_days(std::chrono::year(2024) / 2 / 14) + 12h;

    /// Sends a command as the player.
    Json Run(std::string_view name, JsonObject parameters = {}) {
        parameters.emplace("playerId", player.PlayerId);
        return client.Command(name, std::move(parameters));
    }

    std::string ErrorOf(std::string_view name, JsonObject parameters = {}) {
        parameters.emplace("playerId", player.PlayerId);
        return client.ErrorOf(name, std::move(parameters));
    }

    Json Upload(std::string_view save, int playTime, JsonObject extra = {}) {
        extra["playerData"] = Base64Encode(Deflate(save));
        extra["compressData"] = 1;
        extra["totalPlayTime"] = playTime;
        return Run("updatePlayerGameState", std::move(extra));
    }

    static int Int(const Json& json, std::string_view name) { return AsInt(Member(json, name), -999); }
    static std::string Text(const Json& json, std::string_view name) { return AsText(Member(json, name)); }
    static Time TimeOf(const Json& json, std::string_view name) {
        return Time(std::chrono::seconds(AsInt64(Member(json, name))));
    }
    static Json Record(std::string_view name) {
        return ParseJson(Files::Read(Files::ContentDirectory() / "data" / fmt::format("{}.json", name))).value();
    }

    Time now = Start;
    Backend backend{{.Clock = [this] { return now; }, .Seed = 1}};
    BackendClient client{backend};
    BackendClient::Session player = client.NewPlayer();
    const Protocol::SharedSecrets secrets = Protocol::SharedSecrets::FromSettings();
};

}  // namespace Server

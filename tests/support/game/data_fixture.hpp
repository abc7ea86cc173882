#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/game_data_manager.hpp"
#include "backend/backend.hpp"
#include "driver/in_process_http_client.hpp"
#include "engine/core/files.hpp"
#include "support/engine/engine_test.hpp"

namespace Halvery::Vantrel {

/// The way to the back end, where a test can watch and tamper.
class TestNetwork : public InProcessHttpClient {
public:
    using InProcessHttpClient::InProcessHttpClient;

    /// Everything that reached the back end.
    std::vector<HttpRequest> Requests;
    /// May change the back end's response on its way to the game.
    std::function<void(const HttpRequest&, HttpResponse&)> Tamper;

    /// The parameters of each game-server command of that name.
    std::vector<JsonObject> Commands(std::string_view cmd) const;
    /// Answers that command with this "data", properly signed, whatever the back end would say.
    void AnswerCommand(std::string cmd, Json data) { answers[cmd] = std::move(data); }

protected:
    HttpResponse Answer(const HttpRequest& request) override;

private:
    OrderedMap<std::string, Json> answers;
};

/// An application on a temporary data directory, linked to a real back end that serves content/. Nothing has been
/// fetched yet. The server's clock starts at `StartTime` and runs with the application's real time.
class LinkFixture : public EngineTest {
protected:
    static inline const DateTime StartTime{2031, 5, 14, 12};

    LinkFixture();
    ~LinkFixture() override;

    /// Lets time pass for game and server without running frames.
    void PassTime(Seconds duration) { Time().Skip(duration); }
    /// Ends the application as a killed process would end, and starts a blank one on the same data and back end.
    void RestartApplication();

    TemporaryDirectory dataDirectory;
    Server::Backend backend;
    std::shared_ptr<TestNetwork> network;

private:
    void Link();

    Seconds earlierRuns{};
};

/// The base of the rules' tests: connected, with the server's time, and with the real game data and strings
/// downloaded. Analytics run. Nobody is logged in, no feature flag is set and there is no user interface.
class DataFixture : public LinkFixture {
protected:
    DataFixture() { LoadGameData(); }

    static GameDataManager& GameData() { return GameDataManager::Instance(); }

    /// Connects and downloads; needed again only after `RestartApplication`. To change a few values, assign to the
    /// shared records instead: `GameData().Settings().StartingHealth = 5`.
    void LoadGameData();
    /// Serves this text in place of a record, or none, and downloads again. Every record is parsed anew.
    void SetRecord(std::string_view name, std::optional<std::string> text);
    /// Sets a feature flag on the server and fetches the flags.
    void SetFeature(std::string_view name, bool enabled, const Json& payload = nullptr);
};

}  // namespace Halvery::Vantrel

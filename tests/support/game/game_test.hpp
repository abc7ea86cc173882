#pragma once

#include <functional>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "driver/driver.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/faulty_http_client.hpp"

namespace Halvery::Vantrel {

/// The whole game against the real back end, played by `game`. An error line fails the test unless
/// `game.AllowError` has named it. `CurrentPlayer()` and the managers can be reached while it runs.
class GameTest : public testing::Test {
protected:
    using SaveEdit = std::function<void(JsonObject& save)>;

    explicit GameTest(DriverOptions options = {});

    /// A new installation, run until the main menu has opened; the tutorial goes on from there.
    void StartFresh();
    /// From tests/saves/veteran.json, run until the main menu takes input.
    void StartVeteran(const SaveEdit& edit = {});
    /// Quits and starts again, until the main menu has opened.
    void RestartToMenu();
    void WaitForStartup();

    /// The network, which lasts across restarts: `Link().Inject(Server::Fault::DropReply, "cmd")`.
    Server::FaultyLink& Link();

    /// The button clicks heard over the next few frames, which a click outlasts.
    int ClicksHeard();

    Driver game;

private:
    DriverOptions WithNetwork(DriverOptions options);

    std::shared_ptr<FaultyHttpClient> network;
};

}  // namespace Halvery::Vantrel

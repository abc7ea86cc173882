/*
 * Runs the whole game over a faulty link and brings it to a known state: a fresh start, a
 * veteran's save or a restart. Each of these returns only once start-up has finished.
 */
#include "support/game/game_test.hpp"

#include <algorithm>

#include "app/audio/audio_manager.hpp"
#include "app/startup/startup_manager.hpp"
#include "support/engine/engine_test.hpp"

namespace Halvery::Vantrel {

GameTest::GameTest(DriverOptions options)
    : game(WithNetwork(std::move(options))), network(std::make_shared<FaultyHttpClient>(game.Backend())) {
    game.SetGalleryWriter(RunningTestName());
}

DriverOptions GameTest::WithNetwork(DriverOptions options) {
    // Looks up `network` when called, not when created: `game` takes these options first, and
    // `network` is then made from the back end of `game`.
    options.MakeNetwork = [this](Server::Backend&) { return network; };
    return options;
}

Server::FaultyLink& GameTest::Link() {
    return network->Link;
}

int GameTest::ClicksHeard() {
    const auto playing = [] { return AudioManager::Instance().PlayingSoundCount(SoundId::ButtonClick); };
    int heard = playing();
    for (int frame = 0; frame < 3; ++frame) {
        game.Step();
        // Keeps the highest count over four looks, so one long click counts once, and two clicks
        // count as two only if they sound together.
        heard = std::max(heard, playing());
    }
    return heard;
}

void GameTest::StartFresh() {
    game.Start();
    game.Tap("videoSkipButton");
    WaitForStartup();
}

void GameTest::StartVeteran(const SaveEdit& edit) {
    JsonObject save = Driver::ReadSave(Files::InstallDirectory() / "saves" / "veteran.json");
    // Changes the copy in memory; the save file stays as it is for other tests.
    if (edit) edit(save);
    game.StartFrom(std::move(save));
    WaitForStartup();
    game.Wait("MainMenuScreen");
}

void GameTest::RestartToMenu() {
    game.Restart();
    WaitForStartup();
}

void GameTest::WaitForStartup() {
    // `IsReady` comes first, so `Instance` is not called before it holds.
    game.RunUntil("start-up to finish",
                  [] { return StartupManager::IsReady() && StartupManager::Instance().GameInitialized(); });
}

}  // namespace Halvery::Vantrel

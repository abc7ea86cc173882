#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "app/startup/startup_manager.hpp"
#include "engine/core/random.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"
#include "support/game/long_runs.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;

/// The real driver program, playing at random on a folder until it is killed.
class PlayingProcess {
public:
    PlayingProcess(const std::filesystem::path& data, const std::filesystem::path& script,
                   const std::filesystem::path& log, std::uint64_t seed) {
        std::string words[] = {Files::InstallDirectory() / "bin/vantrel-drive",
                               "--quiet",
                               "--data-dir",
                               data,
                               "--seed",
                               std::to_string(seed),
                               script};
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int failure = posix_spawn(&process, arguments[0], &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0) throw std::runtime_error("Cannot start " + words[0]);
    }

    /// False when it had already ended by itself.
    bool Kill() {
        const bool wasRunning = waitpid(process, nullptr, WNOHANG) == 0;
        kill(process, SIGKILL);
        waitpid(process, nullptr, 0);
        return wasRunning;
    }

private:
    pid_t process = 0;
};

class SuddenEnd : public testing::Test {
protected:
    /// Runs the game in this process on the folder until its main menu takes input, and checks what it loaded.
    void Reopen(std::uint64_t seed, const std::function<void(Driver&)>& play) {
        Driver game({.DataDirectory = data.Path(), .Seed = seed});
        play(game);
        game.RunUntil("start-up to finish",
                      [] { return StartupManager::IsReady() && StartupManager::Instance().GameInitialized(); });
        game.Wait("MainMenuScreen");
        const Player& player = CurrentPlayer();
        if (playerId) EXPECT_EQ(player.PlayerId, *playerId);
        EXPECT_GE(player.TotalPlayTime, completedPlayTime) << "an older save than the last completed one was loaded";
        PlayerDataManager::Instance().SaveGame();
        ASSERT_EQ(PlayerDataManager::Instance().LastSaveTime(), Time().RealTime());
        playerId = player.PlayerId;
        completedPlayTime = player.TotalPlayTime;
        game.Quit();
    }

    TemporaryDirectory data, scratch;
    /// Of the save installed at first.
    std::optional<int> playerId;
    int completedPlayTime = 0;
};

TEST_F(SuddenEnd, TheGameStartsAgainWithItsLastCompletedSave) {
    Reopen(1, [](Driver& game) { game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves/veteran.json")); });
    const auto script = scratch.Path() / "script", log = scratch.Path() / "log";
    Files::Replace(script, "monkey 1000000\n");

    Random random(LongRunSetting("VANTREL_KILL_SEED", 1));
    for (int kill = 1; kill <= LongRunSetting("VANTREL_KILLS", 3); ++kill) {
        PlayingProcess playing(data.Path(), script, log, random.NextBits());
        std::this_thread::sleep_for(std::chrono::milliseconds(random.Range(300, 4000)));
        ASSERT_TRUE(playing.Kill()) << "The game ended before it was killed:\n" << Files::Read(log);
        SCOPED_TRACE(fmt::format("after kill {}", kill));
        Reopen(kill + 1, [](Driver& game) { game.Start(); });
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace Halvery::Vantrel

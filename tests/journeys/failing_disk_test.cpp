#include <csignal>

#include <fcntl.h>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;

/// Makes the folder read-only for as long as it lives, also for a superuser, who would otherwise write anyway.
class ReadOnly {
public:
    explicit ReadOnly(std::filesystem::path directory) : directory(std::move(directory)) {
        syscall(SYS_capget, &header, usual);
        __user_cap_data_struct lowered[2] = {usual[0], usual[1]};
        lowered[0].effective &= ~(1U << CAP_DAC_OVERRIDE | 1U << CAP_FOWNER);
        syscall(SYS_capset, &header, lowered);
        std::filesystem::permissions(this->directory,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    ~ReadOnly() {
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all);
        syscall(SYS_capset, &header, usual);
    }

private:
    std::filesystem::path directory;
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct usual[2]{};
};

/// No file can grow past a few bytes for as long as it lives, as on a full disk.
class Full {
public:
    explicit Full(const std::filesystem::path&) : handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &usual);
        const rlimit full{16, usual.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~Full() {
        setrlimit(RLIMIT_FSIZE, &usual);
        std::signal(SIGXFSZ, handler);
    }

private:
    rlimit usual{};
    void (*handler)(int);
};

template <class Failure>
struct FailingDisk : GameTest {};

using Failures = testing::Types<ReadOnly, Full>;
TYPED_TEST_SUITE(FailingDisk, Failures);

TYPED_TEST(FailingDisk, TheFailedSaveIsToldOnceAndTheOldOneStaysWhole) {
    Driver& game = this->game;
    // The failure reaches every file the process writes, the gallery's too.
    game.LeaveGallery();
    this->StartVeteran();
    PlayerDataManager& saves = PlayerDataManager::Instance();
    const auto file = PlayerDataManager::SAVE_FILE_PATH();
    saves.SaveGame();
    const std::string before = Files::Read(file);
    const int coins = CurrentPlayer().CurrencyBalance;
    game.AllowError(file.parent_path().string());
    {
        const TypeParam failure(file.parent_path());
        CurrentPlayer().CurrencyBalance += 25;
        saves.SaveGame();
        EXPECT_TRUE(game.Log().TakeError("Could not write the save file"));
        EXPECT_EQ(game.Log().Count("Could not save game"), 1);
        game.Wait("GenericSmallPopup");
        EXPECT_THAT(game.Text("GenericSmallPopup/message"), testing::HasSubstr("could not be saved"));
        game.Tap("GenericSmallPopup/close");
        // The player is told once; play goes on, and saves that fail along the way are logged in the same way.
        saves.SaveGame();
        game.Run(1s);
        EXPECT_EQ(game.Log().Count("Could not save game"), 2);
        EXPECT_FALSE(game.IsShown("GenericSmallPopup"));
        game.Monkey(30, 1);
        game.Away(10min);
        game.Run(1s);
    }
    game.Log().TakeErrors();
    EXPECT_EQ(Files::Read(file), before);
    for (const auto& each : Files::List(file.parent_path())) {
        EXPECT_FALSE(each.filename().string().starts_with("pdatafile.")) << "a half-written save is left: " << each;
    }

    // The back end took the newer save, so the player is asked to choose; the device's copy is the old save, whole.
    game.Kill();
    game.Start();
    game.Wait("ChooseAccountPopup");
    // The copies differ by seconds of play, which is all that tells them apart.
    EXPECT_NE(game.Text("ChooseAccountPopup/local/playTime"), game.Text("ChooseAccountPopup/server/playTime"));
    game.Tap("ChooseAccountPopup/local/select");
    game.Tap("ChooseAccountPopup/choose");
    game.Tap("ConfirmationPopup/confirm");
    this->WaitForStartup();
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins);
    PlayerDataManager::Instance().SaveGame();
    EXPECT_FALSE(game.Log().TakeError("Could not write the save file"));
}

TEST(FullDisk, AStartSaysWhatIsWrongInsteadOfDying) {
    const TemporaryDirectory scratch;
    const auto data = scratch.Path() / "data";
    const auto script = scratch.Path() / "script";
    Files::Replace(script, "guis\n");
    std::string words[] = {Files::InstallDirectory() / "bin/vantrel-drive", "--quiet", "--data-dir", data, script};
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    // Through a pipe, which the full disk cannot stop.
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errors[0]);
    pid_t process = 0;
    {
        const Full full(data);
        ASSERT_EQ(posix_spawn(&process, arguments[0], &actions, nullptr, arguments.data(), environ), 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    std::string said;
    char block[4096];
    while (const ssize_t count = read(errors[0], block, sizeof block)) {
        if (count < 0) break;
        said.append(block, count);
    }
    close(errors[0]);
    int status = 0;
    waitpid(process, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    EXPECT_THAT(said, testing::HasSubstr("cannot save anything in " + data.string()));
    EXPECT_THAT(said, testing::HasSubstr("Make sure that its disk has free space"));
}

}  // namespace
}  // namespace Halvery::Vantrel

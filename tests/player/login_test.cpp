/*
 * Plays a whole game against an in-process backend to pin down what happens when the device's save
 * and the server's copy differ, cannot be read, or belong to a suspended or deleted account. Each
 * test gets a signed-in player from StartVeteran, changes one side through the backend or the save
 * file, and then answers the popups by node path. Values to compare against are noted before the
 * game quits or restarts, because afterwards CurrentPlayer() is a freshly loaded player.
 * Instance() reaches whichever game is running, so the first game is quit before a second device
 * plays.
 */
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/in_process_http_client.hpp"
#include "engine/core/files.hpp"
#include "engine/core/text.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "support/engine/engine_test.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;

struct SaveAtLogin : GameTest {
    /// Plays for a while in another data directory, signed in to the same account, and earns coins there.
    void PlayOnASecondDevice(int coinsEarned) {
        // Declared before the driver, so the folder is removed after the driver that uses it is
        // destroyed.
        const TemporaryDirectory folder;
        std::filesystem::copy(game.DataDirectory(), folder.Path(), std::filesystem::copy_options::recursive);
        // The second device gets its own client but shares the backend, so what it saves is what
        // the first device finds at its next start.
        Driver second({.DataDirectory = folder.Path(), .MakeNetwork = [this](Server::Backend&) {
                           return std::make_shared<InProcessHttpClient>(game.Backend());
                       }});
        second.SetGalleryWriter(RunningTestName());
        second.Start();
        second.Wait("MainMenuScreen");
        second.Run(10s);
        CurrenciesManager::Instance().EarnedCoins(coinsEarned, "test", "earned");
        PlayerDataManager::Instance().ForceServerSave();
        // Gives the forced save time to reach the backend before the quit.
        second.Run(1s);
        second.Quit();
    }
};

TEST_F(SaveAtLogin, PlayingOnElsewhereOffersAChoiceWhichBecomesBothCopies) {
    StartVeteran();
    const int playerId = CurrentPlayer().PlayerId;
    // The second round builds on the first. With 500 coins at the start, taking "server" gives
    // 577; the other device then reaches 654, and keeping "local" leaves 577 in both copies.
    for (const std::string pick : {"server", "local"}) {
        const int coinsHere = CurrentPlayer().CurrencyBalance;
        game.Quit();
        PlayOnASecondDevice(77);
        game.Start();
        game.Wait("ChooseAccountPopup");
        // Back must not dismiss the choice: the taps that follow still need the popup.
        game.Back();
        game.Tap("ChooseAccountPopup/" + pick + "/select");
        game.Tap("ChooseAccountPopup/choose");
        game.Wait("ConfirmationPopup");
        game.Tap("ConfirmationPopup/confirm");
        WaitForStartup();

        const int coins = pick == "server" ? coinsHere + 77 : coinsHere;
        EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins);
        // The backend's copy and the file on disk must both hold the chosen balance, or the next
        // start would find them at odds again.
        for (const auto& copy : {game.Backend().Save(playerId), PlayerDataManager::LoadPlayerSaveFile()}) {
            EXPECT_EQ(Player::GetPlayerFromJSON(copy.value()).Player->CurrencyBalance, coins) << pick;
        }
    }
    RestartToMenu();
}

TEST_F(SaveAtLogin, ARunningGameObeysARestoreOrderAndStopsAtANewerCopy) {
    StartVeteran();
    const int playerId = CurrentPlayer().PlayerId;
    // A round trip through JSON makes a separate player, so changing its dust leaves the running
    // one alone.
    const PlayerPtr restored = Player::GetPlayerFromJSON(CurrentPlayer().GetSaveJSON()).Player;
    restored->DustBalance = 4321;
    // The last argument makes this copy a restore order, which the game obeys without asking the
    // player.
    game.Backend().SetSave(playerId, restored->GetSaveJSON(), true);
    // The reference turns false once the menu node is destroyed, which is how the test notices the
    // restart.
    const Ref<Node> menu = game.Find("MainMenuScreen/deck");
    PlayerDataManager::Instance().GetPlayerGameState(playerId);
    game.RunUntil("the restart", [&] { return !menu; });
    WaitForStartup();
    EXPECT_EQ(CurrentPlayer().DustBalance, 4321);

    // This version is newer than the client can load, so the game must ask for an update instead
    // of adopting the copy.
    game.Backend().SetSave(playerId, R"({"Version":9})");
    PlayerDataManager::Instance().GetPlayerGameState(playerId);
    game.Wait("ForceUpdatePopup");
}

TEST_F(SaveAtLogin, ACorruptFileIsKeptAndTheServersCopyOfferedInItsPlace) {
    StartVeteran();
    const int playerId = CurrentPlayer().PlayerId;
    const int coins = CurrentPlayer().CurrencyBalance;
    const auto file = PlayerDataManager::SAVE_FILE_PATH();
    game.Quit();
    // Damaged after the quit, so that no save by the running game can replace the torn bytes.
    Files::Replace(file, "torn");
    game.AllowError("Could not read the save file");
    game.AllowError("Cancelling initialization");
    const auto choose = [&](const std::string& pick) {
        game.Wait("ChooseAccountPopup");
        EXPECT_EQ(game.Text("ChooseAccountPopup/local/name"), "Damaged Save");
        game.Tap("ChooseAccountPopup/" + pick + "/select");
        game.Tap("ChooseAccountPopup/choose");
        game.Tap("ConfirmationPopup/confirm");
    };

    // Kept, the damaged save leads to support as before, and stays as it is.
    game.Start();
    choose("local");
    game.Wait("TerminalPopup");
    EXPECT_TRUE(Contains(game.Text("TerminalPopup/message"), "(Local)"));
    game.Quit();
    EXPECT_EQ(Files::Read(file), "torn");

    // Taken, the server's copy becomes the device's, and the damaged file stays beside it.
    game.Start();
    choose("server");
    WaitForStartup();
    EXPECT_EQ(CurrentPlayer().PlayerId, playerId);
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins);
    EXPECT_EQ(Player::GetPlayerFromJSON(PlayerDataManager::LoadPlayerSaveFile().value()).Player->PlayerId, playerId);
    std::vector<std::string> kept;
    // ElementsAre wants exactly one match, so the earlier "local" round must not have set a copy
    // aside as well.
    for (const auto& each : Files::List(file.parent_path())) {
        if (each.filename().string().starts_with("pdatafile-unreadable-")) kept.push_back(Files::Read(each));
    }
    EXPECT_THAT(kept, testing::ElementsAre("torn"));
    RestartToMenu();
}

// Something else put in the save's place: a pipe would hold the start for as long as nobody writes to it, and what
// a link points at is nothing of the game's to copy into its folder.
TEST_F(SaveAtLogin, ASaveThatIsNotAPlainFileIsNeitherWaitedOnNorCopied) {
    StartVeteran();
    const int coins = CurrentPlayer().CurrencyBalance;
    const auto file = PlayerDataManager::SAVE_FILE_PATH();
    const TemporaryDirectory elsewhere;
    const auto target = elsewhere.Path() / "letter.txt";
    Files::Replace(target, "words of someone else's");
    game.AllowError("Could not read the save file");
    game.AllowError("Cancelling initialization");

    for (const std::string kind : {"pipe", "link"}) {
        game.Quit();
        std::filesystem::remove(file);
        if (kind == "pipe") {
            // Opening a pipe for reading normally blocks until a writer appears, which would hang
            // the start.
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(target, file);
        }
        // Lets a start that waits on the pipe go on, and tells whether one did.
        std::atomic<bool> isDone = false, wasWaitedOn = false;
        std::thread writer([&] {
            // For the link the loop ends at once; opening it would reach the target and be
            // mistaken for a wait.
            while (!isDone && kind == "pipe") {
                // A non-blocking open for writing fails while nobody has the pipe open for
                // reading, so a success shows that the start opened it. Closing the end again
                // gives that reader an end of file.
                const int end = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (end >= 0) {
                    wasWaitedOn = true;
                    close(end);
                }
                std::this_thread::sleep_for(10ms);
            }
        });
        game.Start();
        game.Wait("ChooseAccountPopup");
        // Must come before the join, since the pipe's writer loops until it sees this.
        isDone = true;
        writer.join();
        EXPECT_FALSE(wasWaitedOn) << kind;
        EXPECT_EQ(game.Text("ChooseAccountPopup/local/name"), "Damaged Save") << kind;
        game.Tap("ChooseAccountPopup/server/select");
        game.Tap("ChooseAccountPopup/choose");
        game.Tap("ConfirmationPopup/confirm");
        WaitForStartup();
        EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins) << kind;
        for (const auto& each : Files::List(file.parent_path())) {
            EXPECT_NE(Files::TryRead(each), "words of someone else's") << kind << ": " << each.filename();
        }
        // symlink_status looks at the path itself; status would follow a link and report its
        // target as a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file))) << kind;
    }
    // Nor may the new save have been written through the link.
    EXPECT_EQ(Files::Read(target), "words of someone else's");
    RestartToMenu();
}

TEST_F(SaveAtLogin, ACorruptFileWithoutAUsableServerCopyStopsTheGameAndStaysAsItIs) {
    StartVeteran();
    const auto file = PlayerDataManager::SAVE_FILE_PATH();
    // With both copies unreadable there is nothing to choose between, so the start must end in the
    // support message without offering a choice.
    game.Backend().SetSave(CurrentPlayer().PlayerId, "torn as well");
    game.Quit();
    Files::Replace(file, "torn");
    for (const char* error : {"Could not read the save file", "Player Data Loading Error", "Error deserializing",
                              "Cancelling initialization"}) {
        game.AllowError(error);
    }
    game.Start();
    game.Wait("TerminalPopup");
    EXPECT_FALSE(game.IsShown("ChooseAccountPopup"));
    EXPECT_TRUE(Contains(game.Text("TerminalPopup/message"), "(Local)"));
    game.Quit();
    EXPECT_EQ(Files::Read(file), "torn");
}

TEST_F(SaveAtLogin, ASuspendedAccountCanOnlyStartAnew) {
    StartVeteran();
    const int playerId = CurrentPlayer().PlayerId;
    game.Backend().SetAccountStatus(playerId, Server::AccountStatus::Suspended);
    game.Restart();
    game.Wait("InvalidAccountPopup");
    EXPECT_TRUE(CurrentPlayer().HasOptedOutTracking);
    // A local update to Active must not lift the suspension.
    PlayerDataManager::Instance().UpdateLocalAccountStatus(AccountStatus::Active, false);
    EXPECT_EQ(PlayerDataManager::Instance().AccountStatus(), AccountStatus::Suspended);

    game.AllowError("Cancelling initialization");
    game.Tap("InvalidAccountPopup/newGame");
    WaitForStartup();
    EXPECT_NE(CurrentPlayer().PlayerId, playerId);
}

TEST_F(SaveAtLogin, RepliesThatFindTheAccountDeletedShareOneAnswer) {
    StartVeteran();
    PlayerDataManager& data = PlayerDataManager::Instance();
    const int playerId = CurrentPlayer().PlayerId;
    data.DeleteAccountOnServer();
    game.Wait("InvalidAccountPopup");
    EXPECT_EQ(data.AccountStatus(), AccountStatus::Deleted);
    // Both checks wait on the popup that is already open, so a single tap has to complete the two
    // tasks.
    const Task<bool> first = data.CheckLocalAccountStatusAndPromptUser();
    const Task<bool> second = data.CheckLocalAccountStatusAndPromptUser();
    game.AllowError("Account token missing");
    game.AllowError("Invalid Account");
    game.Tap("InvalidAccountPopup/newGame");
    EXPECT_TRUE(first.IsDone() && second.IsDone());
    game.RunUntil("a new player", [&] {
        // The player can be empty while the new account is being set up, so it is tested before
        // its id is read.
        const PlayerPtr& player = PlayerDataManager::Instance().Player();
        return player && player->PlayerId != playerId;
    });
}

}  // namespace
}  // namespace Halvery::Vantrel

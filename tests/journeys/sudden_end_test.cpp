#include <csignal>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include "app/startup/startup_manager.hpp"
#include "engine/core/random.hpp"
#include "home/inbox/inbox_message_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/engine/engine_test.hpp"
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
        // A kill can come between claiming a gallery picture and writing it: the gallery is no place for this one.
        std::vector<char*> environment;
        for (char** variable = environ; *variable; ++variable)
            if (!std::string_view(*variable).starts_with("VANTREL_GALLERY=")) environment.push_back(*variable);
        environment.push_back(nullptr);
        const int failure =
            posix_spawn(&process, arguments[0], &actions, nullptr, arguments.data(), environment.data());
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

/// Buys Bags of Gems and claims every letter, over and over, through the real screens.
std::string BuyingAndClaimingScript() {
    std::string script =
        "wait MainMenuScreen\ntap MainMenuScreen/inbox\nwait InboxPopup\nrun 1\n"
        "tap InboxPopup/claimAll\nwait InboxClaimedRewardsPopup\ntap InboxClaimedRewardsPopup/ok\nrun 1\n"
        "tap InboxPopup/close\nwait MainMenuScreen\n"
        "tap MainMenuScreen/shop\nwait TileShopScreen\nrun 1\ntap TileShopScreen/~RESOURCES\nrun 1\n";
    for (int purchase = 0; purchase < 50; ++purchase) {
        script +=
            "tap TileShopScreen/~Bag of Gems\ntap ShopItemStandardDetailsPopup/buy\n"
            "tap PrePurchaseConfirmationPopup/confirm\nwait GenericPurchasePopup\ntap GenericPurchasePopup/ok\n";
    }
    return script + "run 100000\n";
}

/// The Bags of Gems that the back end finalised, read from its own records, which a kill of the game leaves whole.
int PaidBagsOfGems(const std::filesystem::path& data) {
    sqlite3* database = nullptr;
    sqlite3_stmt* query = nullptr;
    int count = -1;
    if (sqlite3_open_v2((data / "server" / "backend.sqlite").c_str(), &database, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(database,
                           "SELECT count(*) FROM transactions WHERE product = 'vantrel.gembag' "
                           "AND state IN ('Finalized', 'Granted')",
                           -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        count = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
    sqlite3_close(database);
    return count;
}

class SuddenEnd : public testing::Test {
protected:
    /// Runs the game in this process on the folder until its main menu takes input, and checks what it loaded.
    /// `settle` plays on from the main menu before the checks.
    void Reopen(std::uint64_t seed, const std::function<void(Driver&)>& play,
                const std::function<void(Driver&)>& settle = {}) {
        Driver game({.DataDirectory = data.Path(), .Seed = seed});
        game.SetGalleryWriter(RunningTestName());
        play(game);
        game.RunUntil("start-up to finish",
                      [] { return StartupManager::IsReady() && StartupManager::Instance().GameInitialized(); });
        game.Wait("MainMenuScreen");
        if (settle) settle(game);
        for (const auto& file : Files::List(data.Path())) {
            const std::string name = file.filename().string();
            EXPECT_FALSE(name.starts_with("pdatafile.")) << "a killed save left " << file;
        }
        const Player& player = CurrentPlayer();
        if (playerId) EXPECT_EQ(player.PlayerId, *playerId);
        EXPECT_GE(player.TotalPlayTime, completedPlayTime) << "an older save than the last completed one was loaded";
        PlayerDataManager::Instance().SaveGame();
        ASSERT_EQ(PlayerDataManager::Instance().LastSaveTime(), Time().RealTime());
        playerId = player.PlayerId;
        completedPlayTime = player.TotalPlayTime;
        game.Quit();
    }

    /// Kills the real game at a random moment while it plays `script` on the folder, and reopens the folder after
    /// each kill, as many times as the long runs ask.
    void KillAndReopen(const std::string& script, const std::function<void(Driver&)>& settle = {}) {
        const auto scriptFile = scratch.Path() / "script", log = scratch.Path() / "log";
        Files::Replace(scriptFile, script);
        Random random(LongRunSetting("VANTREL_KILL_SEED", 1));
        for (int kill = 1; kill <= LongRunSetting("VANTREL_KILLS", 3); ++kill) {
            PlayingProcess playing(data.Path(), scriptFile, log, random.NextBits());
            std::this_thread::sleep_for(std::chrono::milliseconds(random.Range(300, 4000)));
            ASSERT_TRUE(playing.Kill()) << "The game ended before it was killed:\n" << Files::Read(log);
            SCOPED_TRACE(fmt::format("after kill {}", kill));
            Reopen(kill + 1, [](Driver& game) { game.Start(); }, settle);
            if (HasFatalFailure()) return;
        }
    }

    TemporaryDirectory data, scratch;
    /// Of the save installed at first.
    std::optional<int> playerId;
    int completedPlayTime = 0;
};

TEST_F(SuddenEnd, TheGameStartsAgainWithItsLastCompletedSave) {
    Reopen(1, [](Driver& game) { game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves/veteran.json")); });
    KillAndReopen("monkey 1000000\n");
}

TEST_F(SuddenEnd, PaidPurchasesAndClaimedLettersAreGrantedOnceWhereverTheGameIsKilled) {
    constexpr int BagOfGems = 440;
    int gemsAtStart = 0, skullsAtStart = 0, lettersClaimed = 0;
    std::vector<int> letters;
    // Claims what the killed game left to claim, checks that every bag paid for and every letter let go was granted
    // once, and posts letters for the next run.
    const auto settle = [&](Driver& game) {
        CurrenciesManager& currencies = CurrenciesManager::Instance();
        if (letters.empty()) {
            gemsAtStart = currencies.PremiumBalance();
            skullsAtStart = currencies.HeroicCurrencyBalance();
        }
        game.AllowError("returned an different transactionUuid");
        for (int offers = 0; game.Run(2s), Driver::IsShown("ConfirmFulfillmentPopup"); ++offers) {
            ASSERT_LT(offers, 3) << "the purchase is offered again and again";
            game.Tap("ConfirmFulfillmentPopup/confirm");
            game.WaitUntilClosed("ConfirmFulfillmentPopup");
            game.Run(2s);
            if (Driver::CanTap("GenericPurchasePopup/ok")) game.Tap("GenericPurchasePopup/ok");
        }
        game.Away(60s);
        const Task<> fetch = InboxMessageManager::Instance().RetrieveAndUpdateMessages();
        game.RunUntil("the letters", [&] { return fetch.IsDone(); });
        int listed = 0;
        for (const InboxMessagePtr& message : InboxMessageManager::Instance().Messages()) {
            listed += static_cast<int>(std::ranges::count(letters, message->MessageId()));
        }
        EXPECT_EQ(currencies.PremiumBalance() - gemsAtStart, BagOfGems * PaidBagsOfGems(data.Path()))
            << "the gems granted differ from the Bags of Gems paid for";
        lettersClaimed = static_cast<int>(letters.size()) - listed;
        EXPECT_EQ(currencies.HeroicCurrencyBalance() - skullsAtStart, lettersClaimed)
            << "the skulls granted differ from the letters claimed";
        for (int letter = 0; letter < 3; ++letter) {
            letters.push_back(game.Backend().PostInboxMessage({.PlayerId = std::to_string(CurrentPlayer().PlayerId),
                                                               .Title = "Gift",
                                                               .Payload = R"([{"type": "Skulls", "amount": 1}])"}));
        }
    };
    Reopen(
        1, [](Driver& game) { game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves/veteran.json")); },
        settle);
    ASSERT_NO_FATAL_FAILURE(KillAndReopen(BuyingAndClaimingScript(), settle));
    EXPECT_GT(PaidBagsOfGems(data.Path()), 0);
    EXPECT_GT(lettersClaimed, 0);
}

}  // namespace
}  // namespace Halvery::Vantrel

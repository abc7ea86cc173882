#include "engine/core/files.hpp"
#include "engine/core/text.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using SaveAtLogin = GameTest;

TEST_F(SaveAtLogin, PlayingOnElsewhereOffersAChoiceWhichBecomesBothCopies) {
    StartVeteran();
    const int playerId = CurrentPlayer().PlayerId;
    for (const std::string pick : {"server", "local"}) {
        const int coinsHere = CurrentPlayer().CurrencyBalance;
        const PlayerPtr elsewhere = Player::GetPlayerFromJSON(CurrentPlayer().GetSaveJSON()).Player;
        elsewhere->TotalPlayTime += 5000;
        elsewhere->CurrencyBalance += 77;
        const std::string otherDevice = elsewhere->GetSaveJSON();
        game.Quit();
        game.Backend().SetSave(playerId, otherDevice);
        game.Start();
        game.Wait("ChooseAccountPopup");
        game.Back();
        game.Tap("ChooseAccountPopup/" + pick + "/select");
        game.Tap("ChooseAccountPopup/choose");
        game.Wait("ConfirmationPopup");
        game.Tap("ConfirmationPopup/confirm");
        WaitForStartup();

        const int coins = pick == "server" ? coinsHere + 77 : coinsHere;
        EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins);
        for (const auto& copy : {game.Backend().Save(playerId), PlayerDataManager::LoadPlayerSaveFile()}) {
            EXPECT_EQ(Player::GetPlayerFromJSON(copy.value()).Player->CurrencyBalance, coins) << pick;
        }
    }
    RestartToMenu();
}

TEST_F(SaveAtLogin, ACorruptFileStopsTheGameAndStaysAsItIs) {
    StartVeteran();
    const auto file = PlayerDataManager::SAVE_FILE_PATH();
    game.Quit();
    Files::Replace(file, "torn");
    game.AllowError("Could not read the save file");
    game.AllowError("Cancelling initialization");
    game.Start();
    game.Wait("TerminalPopup");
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
    PlayerDataManager::Instance().UpdateLocalAccountStatus(AccountStatus::Active, false);
    EXPECT_EQ(PlayerDataManager::Instance().AccountStatus(), AccountStatus::Suspended);

    game.AllowError("Cancelling initialization");
    game.Tap("InvalidAccountPopup/newGame");
    WaitForStartup();
    EXPECT_NE(CurrentPlayer().PlayerId, playerId);
}

}  // namespace
}  // namespace Halvery::Vantrel

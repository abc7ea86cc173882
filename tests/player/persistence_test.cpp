/*
 * Checks saving, loading, account replies, player names, currencies and tutorial progress on the
 * managers directly, without driving screens. The fixtures supply a backend, a network that
 * records commands and can answer or tamper with them, a clock the tests move, and a log from
 * which expected errors are taken. The fixture's player has id 7 and is a handle of its own: once
 * a test creates or adopts another player, CurrentPlayer() is the new one while the handle still
 * points at the old. Replies arrive when a test awaits a task or steps time, which lets it change
 * the player while a request is under way.
 */
#include <gtest/gtest.h>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/starter_deck_info.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/net/service_request.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/analytics_services.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/provided.hpp"
#include "framework/storage/secure_player_prefs.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player_name_helper.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "protocol/signing.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

PlayerDataManager& Data() {
    return PlayerDataManager::Instance();
}

class Persistence : public StarterFixture {
protected:
    // Drops the fixture's handle first, so that what is loaded later has to come from storage. The
    // handle stays null afterwards, and tests must use CurrentPlayer(). Game data is loaded before
    // its settings are changed and before the managers that follow are initialized.
    void Restart() {
        player = nullptr;
        RestartApplication();
        LoadGameData();
        GameData().Settings().ShowErrorPopup = false;
        Combos().Initialize();
        Data().Initialize();
    }

    // Forces a server save and waits for the verdict. The callback holds a copy of the task
    // source, which shares its state with the one awaited here; the result is false if the save
    // was not accepted.
    bool SaveToServer() {
        const TaskSource<bool> saved;
        Data().SaveGame(true, [saved](bool accepted) { saved.SetResult(accepted); });
        return Await(saved.GetTask());
    }

    // Counts the save commands that were sent, whether or not the backend accepted them.
    std::size_t ServerSaves() const { return network->Commands("updatePlayerGameState").size(); }
};

TEST_F(Persistence, ANewPlayerIsBackAfterARestartAndTheServerHoldsTheSameSave) {
    // The backend has nothing under 1001 yet, so this creates the player and uploads the first
    // save at once.
    ASSERT_TRUE(Await(Data().LoadOrCreatePlayerGameStateForPlayerId(1001)));
    EXPECT_TRUE(backend.Save(1001));
    CurrentPlayer().SetInitialThaumerType(ThaumerType::Item);
    Await(Data().SetPlayerNameAndValidateUniqueness("Wren", {}));
    CurrenciesManager::Instance().EarnedGems(41, "test", "earned");
    const int gems = CurrentPlayer().PremiumBalance;
    // The deck is compared by card names because the reload creates new card objects.
    const std::vector<std::string> deck = NamesOf(CurrentPlayer().Deck());
    ASSERT_TRUE(SaveToServer());
    // The two copies must match to the byte, not just in their values.
    EXPECT_EQ(backend.Save(1001), PlayerDataManager::LoadPlayerSaveFile());

    Restart();
    ASSERT_TRUE(Await(Data().LoadPlayer()));
    EXPECT_EQ(CurrentPlayer().ThaumerType, ThaumerType::Item);
    EXPECT_EQ(CurrentPlayer().PlayerName, "Wren");
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems);
    EXPECT_EQ(NamesOf(CurrentPlayer().Deck()), deck);
    EXPECT_EQ(PlayerDataManager::GetLastLoadedPlayerID(), "1001");
    EXPECT_TRUE(Await(Data().CheckServerSave()));
    EXPECT_EQ(Await(PlayerDataManager::RetrievePlayerName(1001)), "Wren");
}

TEST_F(Persistence, TheServerCopyIsWrittenOnlyWhenDueAndEverySaveAddsPlayTime) {
    // With a timeout of 60 seconds, the first save goes to the server, the second comes too early
    // and stays local, and the third, 90 seconds later, is due again.
    GameData().Settings().ServerSaveTimeout = 60;
    Data().SaveGame();
    Step(5);
    const int playTime = player->TotalPlayTime;
    bool answered = false;
    Data().SaveGame(false, [&](bool) { answered = true; });
    Step(5);
    EXPECT_EQ(ServerSaves(), 1);
    // A save that is not sent leaves its callback uncalled, so callers who need an answer have to
    // force the server save.
    EXPECT_FALSE(answered);
    EXPECT_EQ(player->TotalPlayTime, playTime + 1);

    PassTime(Seconds(90));
    Data().SaveGame();
    Step(5);
    EXPECT_EQ(ServerSaves(), 2);
    // Play time is added once per stretch: 1 by the second save and 90 more by the third, which
    // makes 91.
    EXPECT_EQ(player->TotalPlayTime, playTime + 91);

    Prefs().SetInt(PlayerDataManager::ENABLE_SERVER_DATA_COMPRESSION_KEY, 0);
    // A last save dated in the future, as after the clock was set back, must not hold off server
    // saves until that date has passed.
    player->LastServerSaveDate = Now().AddHours(1);
    Data().SaveGame();
    Step(5);
    ASSERT_EQ(ServerSaves(), 3);
    // With compression switched off the field is left out altogether rather than sent as 0.
    EXPECT_FALSE(network->Commands("updatePlayerGameState").back().contains("compressData"));
    EXPECT_EQ(backend.Save(7), PlayerDataManager::LoadPlayerSaveFile());
}

TEST_F(Persistence, AnUnusableFileIsReportedAndLeftUntouched) {
    const auto path = PlayerDataManager::SAVE_FILE_PATH();
    // Pairs each kind of damage with whether it counts as corruption. The last file is readable
    // but from a newer version, which must raise the other flag instead.
    const std::pair<std::function<void()>, bool> cases[] = {
        {[&] { Files::Replace(path, "not gzip"); }, true},
        {[] { PlayerDataManager::WritePlayerSaveFile(""); }, true},
        {[] { PlayerDataManager::WritePlayerSaveFile(R"({"Version":)"); }, true},
        {[] { PlayerDataManager::WritePlayerSaveFile(R"({"Version":9})"); }, false},
    };
    for (const auto& [damage, isCorrupt] : cases) {
        // A fresh manager for each case, so that the errors of one load cannot pass for those of
        // the next.
        PlayerDataManager::Release();
        Data().Initialize();
        damage();
        const std::string bytes = Files::Read(path);
        EXPECT_FALSE(Await(Data().LoadPlayer()));
        ASSERT_TRUE(Data().PlayerLoadingErrors);
        EXPECT_EQ(Data().PlayerLoadingErrors->IsPlayerBlobCorrupt, isCorrupt);
        EXPECT_EQ(Data().PlayerLoadingErrors->IsCorruptionLocal(), isCorrupt);
        EXPECT_EQ(Data().PlayerLoadingErrors->IsPlayerBlobVersionIncompatible, !isCorrupt);
        log.TakeErrors();
        // After a failed load neither the start of maintenance nor a forced save may write,
        // because that would destroy the one copy that might still be repaired.
        ConnectivityManager::Instance().BeginMaintenanceMode.Raise();
        EXPECT_FALSE(SaveToServer());
        EXPECT_EQ(Files::Read(path), bytes);
    }
}

TEST_F(Persistence, TheOldPreferenceCopyStandsInForAnUnreadableFileUntilTheNextSave) {
    // Puts a good copy under the old preference key, which the load falls back on when the file
    // cannot be read.
    SecurePlayerPrefs::SetString("Save", player->GetSaveJSON(), SecurePlayerPrefs::EncryptionMethod::Simple);
    Files::Replace(PlayerDataManager::SAVE_FILE_PATH(), "torn");
    ASSERT_TRUE(Await(Data().LoadPlayer()));
    EXPECT_TRUE(log.TakeError("Could not read the save file"));
    EXPECT_FALSE(Data().PlayerLoadingErrors);

    PlayerDataManager::DeletePlayerSaveFile();
    // A directory with something in it at the save's path makes the write fail.
    std::filesystem::create_directories(PlayerDataManager::SAVE_FILE_PATH() / "in the way");
    EXPECT_FALSE(Data().SavePlayerLocal());
    EXPECT_TRUE(log.TakeError("Could not write the save file"));
    // The preference copy must outlive a failed write, since it is then the last good one. It goes
    // once a file has been written.
    EXPECT_TRUE(SecurePlayerPrefs::HasKey("Save"));

    std::filesystem::remove_all(PlayerDataManager::SAVE_FILE_PATH());
    EXPECT_TRUE(Data().SavePlayerLocal());
    EXPECT_FALSE(SecurePlayerPrefs::HasKey("Save"));
}

TEST_F(Persistence, WhatWaitsForASaveRunsOnceOneIsWrittenAndOnlyForItsOwnPlayer) {
    const auto save = PlayerDataManager::SAVE_FILE_PATH();
    // Makes saves fail by blocking the path with a directory that is not empty; removing it lets
    // them succeed again.
    const auto fillTheDisk = [&] {
        std::filesystem::remove_all(save);
        std::filesystem::create_directories(save / "in the way");
    };
    int runs = 0;
    const auto count = [&] { ++runs; };
    // Nothing is waiting to be written, so the callback runs at once.
    Data().WhenSaved(count);
    EXPECT_EQ(runs, 1);

    fillTheDisk();
    EXPECT_FALSE(Data().SaveGame());
    Data().WhenSaved(count);
    RunFor(Seconds(12));
    EXPECT_EQ(runs, 1);
    // One error comes from the SaveGame call above, so at least two retries must have failed
    // within the 12 seconds.
    EXPECT_GE(log.Count("Could not write the save file"), 3) << "the save is not tried again";
    std::filesystem::remove_all(save);
    // No further SaveGame call is made: the retry alone has to write the file and release the
    // callback.
    RunFor(Seconds(6));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(PlayerDataManager::PlayerSaveFileExists());

    fillTheDisk();
    EXPECT_FALSE(Data().SaveGame());
    Data().WhenSaved(count);
    std::filesystem::remove_all(save);
    // The waiting callback belonged to the player replaced here. The path is free again, yet the
    // count must stay at 2, because a save of the new player says nothing about the old one's.
    Data().ReplaceLocalPlayer(Player::GetPlayerFromJSON(player->GetSaveJSON()).Player);
    RunFor(Seconds(6));
    EXPECT_EQ(runs, 2);
    log.TakeErrors();
}

TEST_F(Persistence, ALateReplyStampsOnlyThePlayerThatWasSent) {
    // Sent but not yet answered. The reply arrives in Step(5) below, after the player has been
    // deleted and another one created.
    Data().SaveGame(true);
    Prefs().SetInt(Constants::IntroVideoPlayed, 1);
    Data().DeletePlayerData(true);
    EXPECT_FALSE(PlayerDataManager::PlayerSaveFileExists());
    EXPECT_FALSE(Prefs().HasKey(Constants::InstallDate));
    // Deleting the player clears the install date but keeps the note that the intro was played.
    EXPECT_EQ(Prefs().GetInt(Constants::IntroVideoPlayed), 1);
    EXPECT_EQ(PlayerDataManager::GetLastLoadedPlayerID(), "-");

    Data().CreateNewPlayer(8, "test");
    Step(5);
    // The new player must stay unstamped, while the fixture's handle, still on the player that was
    // sent, gets the date.
    EXPECT_TRUE(IsUnsetDate(CurrentPlayer().LastServerSaveDate));
    EXPECT_FALSE(IsUnsetDate(player->LastServerSaveDate));
}

TEST_F(Persistence, ASaveWithNoPlayerAnswersAtOnceAndWritesNothing) {
    Data().DeletePlayerData(true);
    // An optional tells "answered false" from "not answered": an empty one does not equal false,
    // so the check below fails if the callback was not run.
    std::optional<bool> answer;
    Data().SaveGame(true, [&answer](bool accepted) { answer = accepted; });
    EXPECT_EQ(answer, false) << "a caller waiting for the server's answer is not left waiting";
    EXPECT_FALSE(PlayerDataManager::PlayerSaveFileExists());
    EXPECT_EQ(ServerSaves(), 0);
}

TEST_F(Persistence, ARestoreOrderIsObeyedOnceAndNeverTouchesTheIdInsideTheCopy) {
    // The id is changed just long enough to write a copy that claims to be player 99. That copy is
    // then stored under 7 as a restore order.
    player->PlayerId = 99;
    player->PlayerName = "Restored";
    backend.SetSave(99, "another player's save");
    backend.SetSave(7, player->GetSaveJSON(), true);
    player->PlayerId = 7;
    player->PlayerName = "Local";

    ASSERT_TRUE(Await(Data().CheckServerSave()));
    EXPECT_EQ(CurrentPlayer().PlayerName, "Restored");
    EXPECT_EQ(CurrentPlayer().PlayerId, 7);
    // Fetching again must not carry out the order a second time, so the count of server saves
    // stays at 1.
    Await(Data().GetPlayerGameState(7));
    ASSERT_EQ(ServerSaves(), 1);
    // The upload after the restore goes out under the id that is logged in. Using the 99 inside
    // the copy would overwrite another player's save.
    EXPECT_EQ(network->Commands("updatePlayerGameState")[0].at("playerId"), 7);
    EXPECT_EQ(backend.Save(99), "another player's save");
}

TEST_F(Persistence, AnAdoptedCopyTakesTheIdThatIsLoggedIn) {
    player->PlayerId = 99;
    const std::string foreign = player->GetSaveJSON();
    player->PlayerId = 7;
    backend.SetSave(99, "another player's save");

    // Adopting a copy passed in directly must replace its id 99 by 7 in memory, on disk and on the
    // server.
    Await(Data().RestorePlayerAsync(Player::GetPlayerFromJSON(foreign).Player));
    EXPECT_EQ(CurrentPlayer().PlayerId, 7);
    EXPECT_EQ(backend.Save(7), PlayerDataManager::LoadPlayerSaveFile());

    // The same rule on the loading path: the copy is stored under 8 but says 99, and the player
    // must come out as 8.
    backend.SetSave(8, foreign);
    ASSERT_TRUE(Await(Data().LoadOrCreatePlayerGameStateForPlayerId(8)));
    EXPECT_EQ(CurrentPlayer().PlayerId, 8);
    ASSERT_TRUE(SaveToServer());
    EXPECT_EQ(backend.Save(99), "another player's save");
}

TEST_F(Persistence, AnOddServerCopyNeverBecomesANewPlayer) {
    // In order: a reply without player data, compressed data that cannot be decoded, JSON that
    // breaks off, and a version that is too new. None of them means that the account has no save.
    const std::pair<JsonObject, std::string> cases[] = {
        {{{"forceRestore", 0}}, "Could not read player data, possibly corrupt"},
        {{{"playerData", "!"}, {"compressData", 1}}, "Could not read player data, possibly corrupt"},
        {{{"playerData", "{"}}, "Cannot use corrupted player data"},
        {{{"playerData", R"({"Version":9})"}}, "Older client cannot load newer version of player data"},
    };
    for (const auto& [data, error] : cases) {
        network->AnswerCommand("getPlayerGameState", data);
        EXPECT_EQ(Await(Data().GetPlayerGameState(7)).Error, error);
        // Must fail instead of creating a player. Taking an unreadable reply for an empty account
        // would start the player over and upload that over the real save.
        EXPECT_FALSE(Await(Data().LoadOrCreatePlayerGameStateForPlayerId(7)));
        EXPECT_EQ(Data().Player(), player);
        log.TakeErrors();
    }
    EXPECT_EQ(ServerSaves(), 0);

    network->AnswerCommand("getPlayerGameState", JsonObject{{"playerData", player->GetSaveJSON()}});
    // A reply that carries no account status counts as Active.
    EXPECT_EQ(Await(Data().GetPlayerGameState(7)).Status, AccountStatus::Active);
    // An unknown status number must not lock the player out, so validation still succeeds.
    network->AnswerCommand("validatePlayerAccount", JsonObject{{"accountStatus", 17}});
    EXPECT_TRUE(Await(Data().ValidatePlayerAccount()));
    EXPECT_TRUE(ServiceRequest::ValidateAccountOnResponses());
}

TEST_F(Persistence, AReplysAccountStatusBeyondTheKnownOnesIsIgnored) {
    // Replies are checked for an account status while this is on, so the cases below depend on it.
    ServiceRequest::SetValidateAccountOnResponses(true);
    // The two large numbers are 2^32 + 1 and -2^32 + 1. Cut down to 32 bits both become 1, so the
    // status has to be checked at full width before it is narrowed.
    for (const std::int64_t status : {std::int64_t{7}, std::int64_t{4294967297}, std::int64_t{-4294967295}}) {
        const std::string body = fmt::format(R"({{"_success":1,"data":1,"_accountStatus":{}}})", status);
        network->Tamper = [body](const HttpRequest&, HttpResponse& response) {
            response = HttpResponse::Answered(200, body);
        };
        EXPECT_EQ(Await(ServiceRequest("x").Run(true)).Error, "") << status;
        EXPECT_EQ(Data().AccountStatus(), AccountStatus::Active) << status;
        EXPECT_EQ(log.Count(fmt::format("Ignoring the unknown account status {}", status)), 1) << status;
    }
}

TEST_F(Persistence, APlayerIdCountsOnlyWithItsHash) {
    // The hash covers the id and the timestamp: made for 1001 and 55, it does not fit 1002, which
    // therefore parses to 0.
    const std::string hash = Protocol::PlayerIdHash(Settings::Get("PLAYER_ID_TEXT"), 1001, 55);
    const auto parse = [&](const char* id) {
        return PlayerDataManager::ParsePlayerId({{"data", JsonObject{{"id", id}, {"timestamp", 55}, {"hash", hash}}}});
    };
    EXPECT_EQ(parse("1001"), 1001);
    EXPECT_EQ(parse("1002"), 0);
    EXPECT_TRUE(log.TakeError("Failed to parse a valid player ID"));
}

TEST_F(Persistence, TheSupportMailNamesThePlatformAndCannotBeGivenFurtherFields) {
    const auto browser = std::make_shared<DetachedBrowser>();
    Provide<Browser>(browser);
    GameData().Settings().SupportData.Email = "help@vantrel.example";
    Data().ContactCustomerSupport("A&B", "x&bcc=me?#");
    ASSERT_EQ(browser->Opened.size(), 1);
    // The ampersand in "A&B" has to arrive as %26; left as it is, it would end the subject and
    // begin another field.
    EXPECT_TRUE(
        browser->Opened[0].starts_with("mailto:help@vantrel.example?subject=A%26B&body=Version%3A%20Linux%20v"));
    // The same goes for the message text: "&bcc=" becomes "%26bcc%3D" and stays part of the body.
    EXPECT_TRUE(browser->Opened[0].ends_with("%0APlayerID%3A%207%0A%0Ax%26bcc%3Dme%3F%23"));
}

TEST_F(Persistence, TheArenaProfileNeedsAnIdAndSendsNoPowerAsText) {
    // A name that is not known is sent as the number 0 for both fields, whereas a power that was
    // not chosen is sent as empty text, as checked below.
    player->SelectedPortrait = player->PVPPowerName = "Withdrawn";
    const JsonObject unknown = Data().GetSavePVPStatsRequest()->Parameters;
    EXPECT_EQ(unknown.at("playerPortrait"), 0);
    EXPECT_EQ(unknown.at("pvpPower"), 0);

    player->SelectedPortrait = "StarterFire";
    player->PVPPowerName.clear();
    const JsonObject profile = Data().GetSavePVPStatsRequest()->Parameters;
    EXPECT_EQ(profile.at("pvpPower"), "");
    EXPECT_EQ(profile.at("thaumerType"), 2);
    EXPECT_TRUE(Await(Data().GetSavePVPStatsRequest()->Run(true)).Succeeded());
    player->PlayerId = 0;
    // Id 0 means there is no account to send for, so the result is empty and callers must test it
    // before running it.
    EXPECT_FALSE(Data().GetSavePVPStatsRequest());
    EXPECT_TRUE(log.TakeError("invalid PlayerId[0]"));
}

using PlayerNames = PlayerFixture;

TEST_F(PlayerNames, TheFirstRuleBrokenDecides) {
    // The list holds one pattern per line. The first is not a valid expression and must not keep
    // the second from working.
    SetRecord("ProfanityWords", "(unclosed\ntoad+\n");
    using enum PlayerNameResult;
    // Names need 3 to 12 characters. "é" is also too short, yet is refused for its character, so
    // that rule comes before length; "to ad" is refused for its space before the word list
    // matters. In "Big70Ad" the 7 reads as t and the 0 as o, which spells "toad" regardless of
    // case.
    const std::pair<const char*, PlayerNameResult> cases[] = {{"", TooShort},
                                                              {"Al", TooShort},
                                                              {"Ada", Valid},
                                                              {"TwelveLetter", Valid},
                                                              {"ThirteenLette", TooLong},
                                                              {"é", InvalidCharacters},
                                                              {"to ad", InvalidCharacters},
                                                              {"Ada\n", InvalidCharacters},
                                                              {"Big70Ad", ContainsProfanity}};
    for (const auto& [name, result] : cases) {
        EXPECT_EQ(PlayerNameHelper::CheckPlayerName(name), result) << name;
        // Each refusal has a text to show, and a valid name has none.
        EXPECT_EQ(PlayerNameHelper::GetLocalizedErrorString(result).has_value(), result != Valid);
    }
    EXPECT_EQ(PlayerNameHelper::ReplaceProfanity("Frog 42"), "Frog 42");
    // Spaces are dropped and look-alike characters replaced before matching: "My T0@dd 5" becomes
    // "MyToadds", where "Toadd" turns into "***" and the 5 stays an s. Without a match, as above,
    // the name comes back unchanged.
    EXPECT_EQ(PlayerNameHelper::ReplaceProfanity("My T0@dd 5"), "My***s");
}

TEST_F(PlayerNames, ATakenNameIsRefused) {
    Await(Data().SetPlayerNameAndValidateUniqueness("Wren", {}));
    EXPECT_TRUE(player->GetUserFlag<bool>("PlayerNameSet"));
    // The second player asks for the name the first one now holds, so the error callback must run
    // and the success callback must not.
    Data().CreateNewPlayer(8, "test");
    std::string error;
    Await(Data().SetPlayerNameAndValidateUniqueness(
        "Wren", [] { FAIL(); }, [&](const std::string& text) { error = text; }));
    EXPECT_TRUE(Contains(error, "Wren"));
    EXPECT_NE(CurrentPlayer().PlayerName, "Wren");
}

TEST_F(PlayerNames, ALateNameReplyNamesThePlayerThatAsked) {
    // Keeps the player who asked, so the test can look at it after another has taken its place.
    const PlayerPtr asking = player;
    const Task<> request = Data().SetPlayerNameAndValidateUniqueness("Wren", {});
    // Swaps the player while the request is under way; the reply must still go to the one who
    // asked.
    Data().CreateNewPlayer(8, "test");
    Await(request);
    EXPECT_EQ(asking->PlayerName, "Wren");
    EXPECT_NE(CurrentPlayer().PlayerName, "Wren") << "the player who came after keeps its own name";
}

using Currencies = PlayerFixture;

TEST_F(Currencies, ABalanceStopsAtTheLargestNumber) {
    constexpr int Largest = std::numeric_limits<int>::max();
    // The second gift would overflow an int. Balance and earned counter must both stop at the
    // maximum instead of wrapping to a negative number.
    for (int gift = 0; gift < 2; ++gift) CurrenciesManager::Instance().EarnedCoins(Largest, "test", "admin");
    EXPECT_EQ(player->CurrencyBalance, Largest);
    EXPECT_EQ(player->GetUserFlag<int>(CurrenciesManager::PlayerSoftCurrencyEarned), Largest);
}

TEST_F(Currencies, EachChangeMovesItsOwnBalanceCountersAndEvent) {
    using Manager = CurrenciesManager;
    // One row per currency, with pointers to the balance it changes and the method that spends it.
    // The earned counter is spelled out because it follows no pattern, unlike the other two, which
    // are built from Counter.
    struct Case {
        const char* Name;
        RewardTypes Type;
        int Player::* Balance;
        decltype(&Manager::SpendCoins) Spend;
        std::string Counter;
        const char* EarnedCounter;
    };
    const Case cases[] = {
        {"Coins", RewardTypes::Coins, &Player::CurrencyBalance, &Manager::SpendCoins, "SoftCurrency",
         "playerSoftCurrencyAchievement"},
        {"Gems", RewardTypes::Gems, &Player::PremiumBalance, &Manager::SpendGems, "HardCurrency",
         "playerHardCurrencyEarned"},
        {"Dust", RewardTypes::Dust, &Player::DustBalance, &Manager::SpendDust, "Dust", "playerDustAchievement"},
        {"Orbs", RewardTypes::Orbs, &Player::PVPCurrencyBalance, &Manager::SpendPVPCurrency, "PVPCurrency",
         "playerPVPCurrencyEarned"},
        {"Skulls", RewardTypes::Skulls, &Player::HeroicCurrencyBalance, &Manager::SpendHeroicCurrency, "HeroicCurrency",
         "playerPVPCurrencyEarned"},
        {"Keys", RewardTypes::PortalKey, &Player::SpinsPurchased, &Manager::SpendLTECurrency, "LTECurrency",
         "playerLTECurrencyEarned"},
    };
    Manager& manager = Manager::Instance();
    using Changes = std::vector<std::tuple<int, int, CurrencyChange>>;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Orbs and Skulls share an earned counter, so without this the Skulls row would find 6
        // instead of 3.
        player->UserFlags.clear();
        (*player).*c.Balance = 0;
        Changes changes;
        const Object listener;
        manager.GetChangeEvent(c.Name)->Subscribe(&listener, [&](int balance, int amount, CurrencyChange kind) {
            changes.emplace_back(balance, amount, kind);
        });
        // Earned once by type and once by name. The reason "paid" counts as a purchase, while
        // "Paid" with a capital counts as earned, so the match is case-sensitive.
        manager.EarnedCurrency(c.Type, 10, "test", "paid");
        manager.EarnedCurrency(c.Name, 3, "test", "Paid");
        (manager.*c.Spend)(15, "test", "spent", nullptr, {});

        // The balance goes 10, 13, -2: spending 15 is not held back at zero. The event carries the
        // new balance first and then the signed change.
        EXPECT_EQ(changes, (Changes{{10, 10, CurrencyChange::Purchase},
                                    {13, 3, CurrencyChange::Earn},
                                    {-2, -15, CurrencyChange::Spend}}));
        EXPECT_EQ((*player).*c.Balance, -2);
        EXPECT_EQ(player->GetUserFlag<int>("player" + c.Counter + "Bought"), 10);
        EXPECT_EQ(player->GetUserFlag<int>(c.EarnedCounter), 3);
        EXPECT_EQ(player->GetUserFlag<int>("player" + c.Counter + "Spent"), 15);
    }
    // This reward type is not the one behind Skulls; it has no balance of its own and must be
    // reported as unsupported.
    manager.EarnedCurrency(RewardTypes::HeroicCurrency, 1, "test", "earned");
    EXPECT_TRUE(log.TakeError("currencyName[Unsupported Currency HeroicCurrency]"));
    // Currency names are case-sensitive too, and an unknown one yields -1.
    EXPECT_EQ(manager.GetCurrencyValue("coins"), -1);
}

class TutorialProgress : public StarterFixture {
protected:
    static TutorialManager& Tutorials() { return TutorialManager::Instance(); }

    /// The descriptions of the steps reported so far.
    std::vector<std::string> Reported() const {
        std::vector<std::string> descriptions;
        // A journal that does not exist yet counts as empty.
        const std::string journal = Files::TryRead(dataDirectory.Path() / AnalyticsJournalName).value_or("");
        for (const std::string& line : Split(journal, '\n')) {
            // Other events are skipped before parsing, so just the step lines have to be valid
            // JSON here.
            if (!Contains(line, "\"FTUEStep\"")) continue;
            descriptions.push_back(AsText(Member(Member(*ParseJson(line), "parameters"), "description")));
        }
        return descriptions;
    }
};

TEST_F(TutorialProgress, AnInterruptedMainTutorialIsRewound) {
    // Pairs the step where the player left off with the one to resume at: 5 goes back to 0, 6 and
    // 11 to 3, and 16 to 15, while 12 moves on to 15. Step 101 means finished and is left alone.
    for (const auto [left, resumed] : {std::pair{0, 0}, {5, 0}, {6, 3}, {11, 3}, {12, 15}, {16, 15}, {101, 101}}) {
        Tutorials().SetMainTutorialCurrentStep(MainTutorialStep{left});
        CharacterStatus status{};
        EXPECT_EQ(Tutorials().CheckMainTutorial(status), left != 101);
        EXPECT_EQ(status, left == 0 || left == 101 ? CharacterStatus::Ignore : CharacterStatus::In);
        EXPECT_EQ(Tutorials().MainTutorialCurrentStep(), MainTutorialStep{resumed});
    }
}

TEST_F(TutorialProgress, OnlyANewHighestStepIsReportedAndTheCapEndsTheTutorial) {
    Analytics().OptIn();
    GameData().Settings().MaxFTUEStepAllowed = 2;
    Tutorials().SetTutorialActive(true);
    Tutorials().AdvanceFTUEStep();
    // Going back to 0 makes the next advance reach step 1 again, which must not be reported twice.
    // The second advance reaches 2, the highest allowed, and the third goes past it and ends the
    // tutorial.
    Tutorials().SetMainTutorialCurrentStep(MainTutorialStep::NONE_0);
    for (int i = 0; i < 3; ++i) Tutorials().AdvanceFTUEStep();
    Tutorials().SetFinalFormTutorialCurrentStep(101);
    for (const int step : {5, 7, 101}) Tutorials().SetResearchTutorialCurrentStep(step);

    // The empty entry is a step without a description, which is still reported.
    EXPECT_EQ(Reported(), (std::vector<std::string>{"WelcomeIntro_1", "WelcomeIntro_2", "DONE", "Research speed up", "",
                                                    "Tutorial end"}));
    EXPECT_FALSE(Tutorials().TutorialActive());
    EXPECT_EQ(player->GetUserFlag<int>("FTUEFinalForm-highest"), 101);
}

TEST_F(TutorialProgress, FeatureTutorialsStartOverWhenTheirScreenOpens) {
    // A feature tutorial left at 2 starts over at 0 and one left at 4 at 3, while a finished one
    // stays at 101 and its check returns false.
    for (const auto [left, resumed] : {std::pair{2, 0}, {4, 3}, {101, 101}}) {
        Tutorials().SetRecycleTutorialCurrentStep(left);
        EXPECT_EQ(Tutorials().CheckRecycleTutorial(), left != 101);
        EXPECT_EQ(Tutorials().RecycleTutorialCurrentStep(), resumed);
    }
    const UpgradeRecycleFTUEInfo& info = player->GetStarterDeckData()->UpgradeRecycleFTUEInfo;
    // The tutorial's card is already at level 2 here. Opening the upgrade tutorial must put it
    // back to 1, so that the upgrade can be done again.
    const CardPtr card = Own(info.UpgradeRecycleTutorialCards.at(info.UpgradeCardIndex), 2);
    EXPECT_TRUE(Tutorials().CheckUpgradeTutorial());
    EXPECT_EQ(card->CardLevel, 1);

    Tutorials().SkipAllTutorials();
    EXPECT_TRUE(Tutorials().AreRiskyTutorialsFinished());
    EXPECT_EQ(Tutorials().MulliganTutorialCurrentStep(), 0);
    GameData().Settings().EnabledFTUESequences.clear();
    // A sequence that is not enabled reads as finished, although skipping the tutorials had left
    // this one at 0.
    EXPECT_EQ(Tutorials().MulliganTutorialCurrentStep(), 101);
}

}  // namespace
}  // namespace Halvery::Vantrel

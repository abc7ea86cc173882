/*
 * Plays the account flows through the real screens against an in-process server: registration,
 * refresh, linking, switching, suspension, deletion and migration by code. The platform's sign-in
 * is a fake that the fixture owns, so its state outlives a relaunch of the game. Tests combine
 * three places where a player can be remembered, the tokens, the save and the platform's account,
 * and remove some of them to see which player the next start finds. Failures come from replaced
 * HTTP clients or from faults injected into the link, and the log errors they cause are allowed
 * beforehand.
 */
#include <set>

#include "accounts/account_manager.hpp"
#include "accounts/auth/authentication_service.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "accounts/login_rewards_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/net/time_manager.hpp"
#include "app/startup/startup_manager.hpp"
#include "driver/in_process_http_client.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/crash_reports.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr char LoginGivenUp[] = "Cancelling initialization";
// AddPlayerWithoutAccount gives its player this same id, which is how the server comes to find
// that player for the fake platform's user.
constexpr char PlatformId[] = "g-wren";

/// A platform whose user is the same on every device.
struct FakePlatform : PlatformSignIn {
    void Initialize(const SignInConfiguration&) override {}
    bool IsAuthenticated() const override { return SignedIn; }
    std::string UserId() const override { return PlatformId; }
    std::string DisplayName() const override { return "Wren the Wise"; }
    void SignOut() override { SignedIn = false; }

    // Answers before it returns. An attempt with CanPromptOnce ends as NotAuthenticated whatever
    // WhenAsked says, and leaves the fake signed out; other attempts get WhenAsked.
    void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> answer) override {
        const SignInStatus status =
            interactivity == SignInInteractivity::CanPromptOnce ? SignInStatus::NotAuthenticated : WhenAsked;
        SignedIn = status == SignInStatus::Success;
        // Kept so that a test can answer again later, as when the first answer was
        // AlreadyInProgress.
        LastAnswer = answer;
        answer(status);
    }

    bool SignedIn = false;
    SignInStatus WhenAsked = SignInStatus::Success;
    std::function<void(SignInStatus)> LastAnswer;
};

// With NoReply the server does not see the request. In the other three cases it carries the
// request out, and the client gets no answer, an error page, or JSON that breaks off.
enum class Outage { NoReply, LostReply, Status500, Garbage };

/// Fails each kind of request of the login the first time it is sent.
class ShakyNetwork : public InProcessHttpClient {
public:
    ShakyNetwork(Server::Backend& backend, Outage outage) : InProcessHttpClient(backend), outage(outage) {}

    // The kinds of request that have failed so far. Its size shows how much of the login really
    // met the outage.
    std::set<std::string> Failed;

private:
    HttpResponse Answer(const HttpRequest& request) override {
        const std::string name = NameOf(request);
        // A name goes into the set once, so the second request of a kind passes through. Requests
        // without a name are not part of the login and pass at once.
        if (name.empty() || !Failed.insert(name).second) return InProcessHttpClient::Answer(request);
        // The server acts on the request although the client will see a failure, so the retry
        // meets a server on which the first try has already taken effect.
        if (outage != Outage::NoReply) InProcessHttpClient::Answer(request);
        if (outage == Outage::Status500) return HttpResponse::Answered(500, "<html>Oops</html>");
        return outage == Outage::Garbage ? HttpResponse::Answered(200, "{\"da") : HttpResponse::Unreachable();
    }

    static std::string NameOf(const HttpRequest& request) {
        // Account requests are told apart by their URL, the game's service calls by the command
        // inside their body.
        if (Contains(request.Url, "/auth/")) return request.Url;
        for (const char* command : {"retrievePlayerIdFromToken", "hasAccountUuid", "saveAccountUuid", "getPlayerName",
                                    "findPlayerIdFromPlatformPlayerId", "getLegacyPlatformPlayerIdHash",
                                    "validatePlayerAccount", "getPlayerGameState", "updatePlayerGameState"}) {
            if (Contains(request.Body, command)) return command;
        }
        return {};
    }

    Outage outage;
};

class AccountsTest : public GameTest {
protected:
    static AccountManager& Accounts() { return AccountManager::Instance(); }
    // Asks IsReady first, so that Instance is not reached while a restart has no manager yet.
    static bool IsStarted() { return StartupManager::IsReady() && StartupManager::Instance().GameInitialized(); }
    // Needs a session: value() throws when there is no payload.
    static std::string AccountUuid() { return Accounts().AuthenticationService().JwtPayload().value().AccountUuid; }

    template <class T>
    T Await(const Task<T>& task) {
        // The game has to keep running for the task to finish, so this drives it instead of
        // blocking.
        game.RunUntil("a task", [&] { return task.IsDone(); });
        return task.Result();
    }

    /// A veteran who has yet to earn the reward for linking.
    void StartPlayer() {
        StartVeteran([](JsonObject& save) { save["loginRewardStatus"] = 0; });
        UsePlatform();
    }

    void UsePlatform() { Provide<PlatformSignIn>(platform); }

    // The same fake is handed to the restarted game, so a user who was signed in on the platform
    // still is.
    void Relaunch() {
        game.Restart();
        UsePlatform();
    }

    // Takes the tokens but leaves the save, unlike WipeDevice.
    void LoseTokens() {
        game.AllowError("Account token missing");
        Accounts().AuthenticationService().Logout();
    }

    // Removes tokens and save. The server's data and the platform's sign-in stay, so a later start
    // can still find the player through the platform.
    void WipeDevice() {
        LoseTokens();
        PlayerDataManager::Instance().DeletePlayerData(true);
    }

    /// Leaves the device with a new player, and the platform's account with the one before, whose id it answers.
    int LeaveLinkedPlayerBehind() {
        StartPlayer();
        const int linked = CurrentPlayer().PlayerId;
        EXPECT_TRUE(Await(Accounts().LinkLegacyAccount()).Succeeded());
        game.Run(1s);
        WipeDevice();
        // Signed out before the relaunch, so that the start does not find the linked player
        // through the platform and registers a new one instead.
        platform->SignOut();
        Relaunch();
        WaitForStartup();
        EXPECT_NE(CurrentPlayer().PlayerId, linked);
        LeaveTheFirstTutorial();
        return linked;
    }

    /// The game offers linking only once the first tutorial is behind the player: its overlay takes every tap.
    void LeaveTheFirstTutorial() {
        game.Wait("TutorialScreen");
        // Only developers ever see the button.
        game.Find("TutorialScreen/background")->Parent()->FindChild("skip")->SetActive(true);
        game.Tap("TutorialScreen/skip");
        game.WaitUntilClosed("TutorialScreen");
    }

    /// For a player whom the server knows by the platform's id, but who has no account.
    int AddPlayerWithoutAccount() {
        constexpr int OtherId = 5005;
        ServiceRequest request("updatePlayerGameState");
        // A copy made through JSON, so that changing the ids below leaves the current player
        // alone.
        const PlayerPtr other = Player::GetPlayerFromJSON(CurrentPlayer().GetSaveJSON()).Player;
        other->PlayerId = OtherId;
        other->GKPlayerId = PlatformId;
        request.Parameters["playerId"] = OtherId;
        request.Parameters["totalPlayTime"] = other->TotalPlayTime;
        request.Parameters["playerData"] = other->GetSaveJSON();
        // The player is uploaded as a mere save, without a registration, so the server knows the
        // platform's id for it but has no account.
        EXPECT_TRUE(Await(request.Run(true)).Succeeded());
        return OtherId;
    }

    // `element` is "local" for the player on this device or "server" for the one the platform's
    // account leads to. The choice counts only once the second popup is confirmed.
    void Choose(const std::string& element) {
        game.Wait("ChooseAccountPopup");
        game.Tap("ChooseAccountPopup/" + element + "/select");
        game.Tap("ChooseAccountPopup/choose");
        game.Tap("ConfirmationPopup/confirm");
    }

    void WaitForSoftRestart() {
        // Waits for the old session to go first. Otherwise WaitForStartup could be satisfied by
        // the game that is about to restart.
        game.RunUntil("the restart", [] { return !IsStarted(); });
        WaitForStartup();
    }

    // Taps whichever retry the login offers until the game has started. The limit of 20 turns a
    // login that goes round in circles into a failure instead of an endless test.
    void RetryUntilStarted() {
        for (int retries = 0; retries < 20; ++retries) {
            std::string button;
            game.RunUntil("the menu or a retry", [&] {
                for (const char* path : {"RetryPopupLoginVariant/retry", "RetryPopupLoginVariant/providerLogin"}) {
                    // When both buttons can be tapped, the later path wins, which is the
                    // platform's sign-in.
                    if (game.CanTap(path)) button = path;
                }
                return !button.empty() || IsStarted();
            });
            // The wait ended without a button, so the game has started.
            if (button.empty()) return;
            game.Tap(button);
        }
        FAIL() << "the login never succeeded";
    }

    static const std::string& LastOpenedUrl() {
        // Throws if the browser provided is not the detached one, and at() throws if nothing has
        // been opened, so a missing link fails the test.
        const auto& opened = dynamic_cast<DetachedBrowser&>(Provided<Browser>()).Opened;
        return opened.at(opened.size() - 1);
    }

    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
};

TEST_F(AccountsTest, FirstStartRegistersAndTheNextRefreshes) {
    StartFresh();
    const int player = CurrentPlayer().PlayerId;
    const std::string account = AccountUuid();
    RestartToMenu();

    EXPECT_EQ(CurrentPlayer().PlayerId, player);
    EXPECT_EQ(Accounts().CachedAccountInfo.value().GameAccountId, account);
    // Two starts but one registration: the second start used the stored tokens.
    EXPECT_EQ(Link().Sent("Anonymous/Account").size(), 1);
    EXPECT_FALSE(Link().Sent("auth/Refresh").empty());
    // Neither token may show up in the log, which would let a reader of the log into the account.
    EXPECT_EQ(game.Log().Count(Accounts().JwtToken()), 0);
    EXPECT_EQ(game.Log().Count(Accounts().AuthenticationService().RefreshToken()), 0);
}

TEST_F(AccountsTest, TheTokensFollowTheServersClockAfterASoftRestart) {
    StartFresh();
    RestartToMenu();
    using Authentication::AuthenticationService;
    // A plainly wrong offset, so the check below can pass only if fetching the server's time sets
    // it anew.
    AuthenticationService::SetServerTimeOffset(-12345);
    ASSERT_TRUE(Await(TimeManager::Instance().GetTimeFromServer()));
    // The offset is the server's time less the device's. One second of tolerance covers the time
    // that passes between the readings.
    const double expected = TotalSeconds(TimeManager::Instance().GetCurrentTime() - Time().UtcNow());
    EXPECT_NEAR(AuthenticationService::ServerTimeOffset(), expected, 1);
}

class LoginOutageTest : public AccountsTest, public testing::WithParamInterface<Outage> {
protected:
    /// Answers the id of the player who has been logged in.
    int StartOnShakyNetwork() {
        Relaunch();
        // A new network for each start, so that the kinds of request which failed in the last
        // start fail again.
        const auto network = std::make_shared<ShakyNetwork>(game.Backend(), GetParam());
        Provide<HttpClient>(network);
        RetryUntilStarted();
        // Guards against a test that passes because the outage hardly touched the login.
        EXPECT_GE(network->Failed.size(), 5);
        EXPECT_TRUE(Accounts().IsAuthenticated());
        game.Run(1s);
        return CurrentPlayer().PlayerId;
    }
};

// The four starts build on one another and leave the device with less each time: tokens and save,
// the save alone, the platform's account alone, and finally nothing. The first three must lead to
// the same player.
TEST_P(LoginOutageTest, EveryWayInEndsWithTheSamePlayer) {
    game.AllowError("");
    StartPlayer();
    const int player = CurrentPlayer().PlayerId;
    const int level = CurrentPlayer().Level;
    EXPECT_EQ(StartOnShakyNetwork(), player) << "with stored tokens";

    // Detaches the account on the server. With the tokens lost as well, the save is what still
    // names the player.
    ServiceRequest forgetAccount("clearConflictingAuthAccount");
    forgetAccount.Parameters["targetPlayerId"] = player;
    Await(forgetAccount.Run(true));
    LoseTokens();
    EXPECT_EQ(StartOnShakyNetwork(), player) << "with a save from before accounts";

    // Linking needs a plain client here: the shaky one would fail requests of a kind it has not
    // met yet.
    Provide<HttpClient>(std::make_shared<InProcessHttpClient>(game.Backend()));
    ASSERT_TRUE(Await(Accounts().LinkLegacyAccount()).Succeeded());
    game.Run(1s);
    WipeDevice();
    EXPECT_EQ(StartOnShakyNetwork(), player) << "with nothing but the platform's account";
    // The save was wiped, so the level can only have come back from the server.
    EXPECT_EQ(CurrentPlayer().Level, level);

    WipeDevice();
    platform->SignOut();
    // New players get higher ids, so a greater one shows that a player was added and not an older
    // one found.
    EXPECT_GT(StartOnShakyNetwork(), player) << "as a new player";
}

INSTANTIATE_TEST_SUITE_P(Accounts, LoginOutageTest,
                         testing::Values(Outage::NoReply, Outage::LostReply, Outage::Status500, Outage::Garbage));

TEST_F(AccountsTest, RefusedRefreshOffersThePlatformsSignIn) {
    game.AllowError("refreshing");
    StartPlayer();
    const int player = CurrentPlayer().PlayerId;
    Await(Accounts().LinkLegacyAccount());
    game.Run(1s);
    // Replaces the stored refresh token by one the server does not know, so the next start is
    // refused and not merely cut off.
    Secrets().Write("auth_refresh", "revoked");
    Relaunch();

    game.Wait("RetryPopupLoginVariant");
    // Going back must not dismiss the popup, which is still tapped below.
    game.Back();
    game.Run(1s);
    // A refused session offers no plain retry, only the platform's sign-in.
    EXPECT_FALSE(game.Find("RetryPopupLoginVariant/retry"));
    game.Tap("RetryPopupLoginVariant/providerLogin");
    WaitForStartup();
    EXPECT_EQ(CurrentPlayer().PlayerId, player);
}

TEST_F(AccountsTest, OnlyTheSessionsOwnRejectedTokenWipesTheDevice) {
    game.AllowError(LoginGivenUp);
    game.AllowError("[AccountManager]");
    game.AllowError("retrievePlayerIdFromToken");
    StartPlayer();
    const int player = CurrentPlayer().PlayerId;
    // A foreign token is refused with 0 and must leave the session alone. The second half of the
    // test has the session's own token refused instead.
    EXPECT_EQ(Await(Accounts().RetrievePlayerIdFromToken("not.a.token")), 0);
    EXPECT_TRUE(Accounts().IsAuthenticated());

    Relaunch();
    // The order matters: the session supplies the token for the deletion below, and the save must
    // be loaded so that there is something to wipe. The account then goes before the video is
    // skipped and the start continues.
    game.RunUntil("the session", [] { return AccountManager::IsReady() && Accounts().IsAuthenticated(); });
    game.RunUntil("the save", [] { return PlayerDataManager::Instance().Player() != nullptr; });
    game.Backend().Handle({"DELETE", "/auth/Account", {{"Authorization", "Bearer " + Accounts().JwtToken()}}});
    game.Tap("videoSkipButton");
    WaitForStartup();
    EXPECT_NE(CurrentPlayer().PlayerId, player);
    // One registration for the first player and one for the player who replaces them.
    EXPECT_EQ(Link().Sent("Anonymous/Account").size(), 2);
}

TEST_F(AccountsTest, ADamagedSaveWhoseSessionIsRefusedStartsAnewAndIsKept) {
    for (const char* error : {LoginGivenUp, "[AccountManager]", "retrievePlayerIdFromToken",
                              "Could not read the save file", "Cancelling initialization"}) {
        game.AllowError(error);
    }
    StartPlayer();
    const int player = CurrentPlayer().PlayerId;
    const auto file = PlayerDataManager::SAVE_FILE_PATH();
    game.Quit();
    // Written after the game has quit, so the running game cannot save over it.
    Files::Replace(file, "torn");
    // The account goes while the game asks whose the session is.
    Link().Inject(Server::Fault::DelayRequest, "retrievePlayerIdFromToken");
    game.Start();
    UsePlatform();
    const auto isKept = [&] {
        return std::ranges::any_of(Files::List(file.parent_path()), [](const std::filesystem::path& each) {
            return each.filename().string().starts_with("pdatafile-unreadable-");
        });
    };
    // The account may go only after the damaged save has been set aside, while the session is
    // still being checked.
    game.RunUntil("the damaged save kept", isKept);
    game.Backend().Handle({"DELETE", "/auth/Account", {{"Authorization", "Bearer " + Accounts().JwtToken()}}});
    game.Tap("videoSkipButton");
    WaitForStartup();
    // Leaves time for a late terminal popup or a second copy of the save to appear.
    game.Run(5s);
    EXPECT_NE(CurrentPlayer().PlayerId, player);
    EXPECT_FALSE(game.IsShown("TerminalPopup"));
    std::vector<std::string> kept;
    for (const auto& each : Files::List(file.parent_path())) {
        if (each.filename().string().starts_with("pdatafile-unreadable-")) kept.push_back(Files::Read(each));
    }
    // Exactly one copy, with its content untouched. A second one would fail the match too.
    EXPECT_THAT(kept, testing::ElementsAre("torn"));
}

// Without its tokens and with no platform id, the device cannot reach the player's account again; the save is whole
// and plays on, all of it, as a new account's player, which the next start finds again.
TEST_F(AccountsTest, ASaveWhoseTokenFileIsDamagedOrLostPlaysOnUnderANewAccount) {
    game.AllowError(LoginGivenUp);
    StartPlayer();
    const std::filesystem::path data = PlayerDataManager::SAVE_FILE_PATH().parent_path();
    // Each round goes on with the player the round before ended with, so the ids are read afresh.
    for (const std::string damage : {"torn", "without its key", "logged out"}) {
        const int player = CurrentPlayer().PlayerId;
        // Changes the balance just before the damage, so an older save would be noticed.
        CurrenciesManager::Instance().EarnedCoins(17, "test", "earned");
        PlayerDataManager::Instance().SaveGame();
        const int coins = CurrentPlayer().CurrencyBalance;
        const int level = CurrentPlayer().Level;
        // Logging out needs the running game, whereas the files below are changed after it has
        // quit.
        if (damage == "logged out") LoseTokens();
        game.Quit();
        // Keeps the first nine bytes, so the file is there but cut short.
        if (damage == "torn") Files::Replace(data / "tokens.bin", Files::Read(data / "tokens.bin").substr(0, 9));
        if (damage == "without its key") std::filesystem::remove(data / "tokens.key");
        game.Start();
        UsePlatform();
        WaitForStartup();
        EXPECT_FALSE(game.IsShown("TerminalPopup")) << damage;
        const int newPlayer = CurrentPlayer().PlayerId;
        EXPECT_NE(newPlayer, player) << damage;
        EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins) << damage;
        EXPECT_EQ(CurrentPlayer().Level, level) << damage;
        // The new player's save must have reached the server too, not just the device.
        const PlayerPtr uploaded = Player::GetPlayerFromJSON(game.Backend().Save(newPlayer).value()).Player;
        EXPECT_EQ(uploaded->CurrencyBalance, coins) << damage;
        EXPECT_TRUE(game.Backend().Save(player)) << "the old player stays on the server";

        // A second start shows that the new account's tokens were stored and can be read again.
        Relaunch();
        WaitForStartup();
        EXPECT_EQ(CurrentPlayer().PlayerId, newPlayer) << damage;
        EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins) << damage;
    }
}

TEST_F(AccountsTest, SuspendedPlayerCanWriteToSupportOrStartAnew) {
    game.AllowError(LoginGivenUp);
    StartPlayer();
    const int player = CurrentPlayer().PlayerId;
    // The running game goes on; the relaunch is what meets the suspension.
    game.Backend().SetAccountStatus(player, Server::AccountStatus::Suspended);
    Relaunch();
    game.Wait("InvalidAccountPopup");
    game.Run(1s);
    // Must not close the popup, which the taps below still need.
    game.Back();
    game.Tap("InvalidAccountPopup/contactUs");
    EXPECT_THAT(LastOpenedUrl(), HasSubstr("mailto:"));

    game.Tap("InvalidAccountPopup/newGame");
    WaitForStartup();
    EXPECT_NE(CurrentPlayer().PlayerId, player);
    EXPECT_EQ(Link().Sent("Anonymous/Account").size(), 2) << "the abandoned login must register nothing";
}

TEST_F(AccountsTest, LinkingFromThePromptRewardsOnce) {
    StartPlayer();
    LoginRewardsManager& rewards = LoginRewardsManager::Instance();
    const int gems = CurrentPlayer().PremiumBalance;
    // With no views counted yet the prompt may be shown. Showing it once is enough to hold it
    // back, as checked below.
    CurrentPlayer().LoginPromptTotalViews = 0;
    ASSERT_TRUE(rewards.CanShowConnectAuthProviderPrompt());
    rewards.ShowConnectAuthProviderPrompt();
    EXPECT_FALSE(rewards.CanShowConnectAuthProviderPrompt());
    game.Wait("AccountLoginPopup");
    game.Run(1s);
    game.Tap("AccountLoginPopup/contactUs");
    EXPECT_THAT(LastOpenedUrl(), HasSubstr("mailto:"));

    // A sign-in the player cancels is no error, so no message may appear and the popup stays open
    // for another try.
    platform->WhenAsked = SignInStatus::Canceled;
    game.Tap("AccountLoginPopup/login");
    game.Run(1s);
    EXPECT_FALSE(game.IsShown("GenericSmallPopup"));
    platform->WhenAsked = SignInStatus::Success;
    game.Tap("AccountLoginPopup/login");
    game.Tap("CurrencyRewardPopup/close");
    game.WaitUntilClosed("AccountLoginPopup");
    EXPECT_EQ(CurrentPlayer().GKPlayerId, PlatformId);
    // The platform's "Wren the Wise" comes back as its first eight characters.
    EXPECT_EQ(LegacyLoginManager::Instance().PlayerName(), "Wren the");

    // The same call unlinks a linked player and links an unlinked one, so the second call below
    // links again.
    EXPECT_TRUE(Await(LegacyAuthHelper::LinkOrUnlinkLegacyAuthProvider()));
    EXPECT_FALSE(LegacyAuthHelper::HasLegacyAuthProvider(Accounts().CachedAccountInfo));
    EXPECT_EQ(CurrentPlayer().GKPlayerId, "");
    EXPECT_TRUE(Await(LegacyAuthHelper::LinkOrUnlinkLegacyAuthProvider()));
    // Linked twice, rewarded once: the balance has grown by a single reward.
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems + rewards.RewardAmount());
}

/// Answers every registration with a success that brings no session.
class SessionlessRegistration : public InProcessHttpClient {
public:
    using InProcessHttpClient::InProcessHttpClient;
    int Registrations = 0;

private:
    HttpResponse Answer(const HttpRequest& request) override {
        if (!Contains(request.Url, "/auth/Anonymous/Account")) return InProcessHttpClient::Answer(request);
        ++Registrations;
        // The server is not asked, so no account comes into being. The reply parses but holds no
        // tokens.
        return HttpResponse::Answered(200, "{}");
    }
};

TEST_F(AccountsTest, ALoginThatBringsNoSessionWaitsForThePlayer) {
    game.AllowError("");
    game.Start();
    UsePlatform();
    const auto network = std::make_shared<SessionlessRegistration>(game.Backend());
    // Provided before the video is skipped, so that the registration goes through this client.
    Provide<HttpClient>(network);
    game.Tap("videoSkipButton");
    game.Wait("RetryPopupLoginVariant");
    // Long enough for a login that repeats by itself to send a second registration.
    game.Run(5s);
    EXPECT_EQ(network->Registrations, 1) << "the login must not go round without the player";

    Provide<HttpClient>(std::make_shared<InProcessHttpClient>(game.Backend()));
    RetryUntilStarted();
    EXPECT_TRUE(Accounts().IsAuthenticated());
}

TEST_F(AccountsTest, AClosedPromptStaysClosedWhenTheNextScreenGoesBack) {
    StartPlayer();
    CurrentPlayer().LoginPromptTotalViews = 0;
    LoginRewardsManager::Instance().ShowConnectAuthProviderPrompt();
    game.Wait("AccountLoginPopup");
    game.Tap("AccountLoginPopup/close");
    game.WaitUntilClosed("AccountLoginPopup");

    // As a battle begins and its first popup closes.
    UI().CloseAllGUIs({});
    game.Run(1s);
    // Brings back the last screen that was open. The prompt had been closed by the player, so it
    // must not count as that screen.
    UI().RestoreLastGUI();
    game.Run(1s);
    EXPECT_FALSE(game.IsShown("AccountLoginPopup"));
}

TEST_F(AccountsTest, SecondPlayerCanGoBackOrSwitch) {
    const int linked = LeaveLinkedPlayerBehind();
    const int second = CurrentPlayer().PlayerId;
    LoginRewardsManager::Instance().ShowConnectAuthProviderPrompt();
    game.Tap("AccountLoginPopup/login");
    game.Wait("ChooseAccountPopup");
    EXPECT_THAT(game.Text("ChooseAccountPopup/local/playerId"), HasSubstr(std::to_string(second)));
    EXPECT_THAT(game.Text("ChooseAccountPopup/server/playerId"), HasSubstr(std::to_string(linked)));
    // Selecting one player must release the other, or both would seem chosen.
    game.Tap("ChooseAccountPopup/local/select");
    game.Tap("ChooseAccountPopup/server/select");
    EXPECT_FALSE(game.Find("ChooseAccountPopup/local/selected"));
    game.Run(1s);
    game.Picture("ChooseAccountPopup-chosen");
    // Leaving the choice open changes nothing, and the login can be started again from the popup
    // beneath.
    game.Tap("ChooseAccountPopup/back");

    game.Tap("AccountLoginPopup/login");
    EXPECT_EQ(CurrentPlayer().PlayerId, second);
    Choose("server");
    WaitForSoftRestart();
    EXPECT_EQ(CurrentPlayer().PlayerId, linked);
    // A switch still pending after the restart would be taken up again by the next start.
    EXPECT_FALSE(Accounts().HasPendingLegacyLoginSwitch());
    RestartToMenu();
    EXPECT_EQ(CurrentPlayer().PlayerId, linked);
}

TEST_F(AccountsTest, SecondPlayerCanTakeTheLinkOverThoughTheReplyIsLost) {
    LeaveLinkedPlayerBehind();
    game.AllowError("");
    // The player behind has an account: a probe that got no answer must not pass them off as a player without one,
    // whose switch or take-over would strip them of it.
    Link().Inject(Server::Fault::DropReply, "auth/Login", Server::FaultyLink::Always);
    // There must be an error and no offer to switch, since the look-up could not tell who holds
    // the link.
    const auto unanswered = Await(Accounts().LinkLegacyAccount());
    EXPECT_FALSE(unanswered.Error.empty());
    EXPECT_FALSE(unanswered.SwitchAccountInfo);
    Link().Heal();

    Link().Inject(Server::Fault::DropReply, "clearConflictingPlatformPlayerId", Server::FaultyLink::Always);
    const int second = CurrentPlayer().PlayerId;
    // Not awaited yet: the task waits for the choice, which the test itself must make first.
    const auto link = Accounts().LinkLegacyAccount();
    Choose("local");
    EXPECT_TRUE(Await(link).Succeeded());
    game.Run(1s);
    Link().Heal();

    Relaunch();
    WaitForStartup();
    EXPECT_EQ(CurrentPlayer().PlayerId, second) << "the device must be on the account that now holds its player";
    // The relaunch above still had the stored tokens. Now the platform's account alone must lead
    // to the second player, which shows that the link has moved.
    WipeDevice();
    Relaunch();
    WaitForStartup();
    EXPECT_EQ(CurrentPlayer().PlayerId, second);
}

TEST_F(AccountsTest, LinkIsTakenOverFromAPlayerWithoutAccount) {
    StartPlayer();
    const std::string account = AccountUuid();
    AddPlayerWithoutAccount();
    const auto link = Accounts().LinkLegacyAccount();
    Choose("local");
    EXPECT_TRUE(Await(link).Succeeded());
    // The link moves to the account the player already has; no new one takes its place.
    EXPECT_EQ(AccountUuid(), account);
    EXPECT_TRUE(LegacyAuthHelper::HasLegacyAuthProvider(Await(Accounts().GetAccountInfo(true))));
}

TEST_F(AccountsTest, ANewDeviceFindsThePlatformsPlayerThoughTheFirstLookupFails) {
    game.AllowError("");
    StartPlayer();
    const int other = AddPlayerWithoutAccount();
    WipeDevice();
    // Signed in before the start, as on a device whose user already uses the platform, so the
    // start can look up the player by the platform's id.
    platform->SignedIn = true;
    Link().Inject(Server::Fault::DropReply, "findPlayerIdFromPlatformPlayerId");
    Relaunch();
    RetryUntilStarted();
    EXPECT_EQ(CurrentPlayer().PlayerId, other);
}

TEST_F(AccountsTest, FailedLinkOrSwitchChangesNothing) {
    game.AllowError("");
    StartPlayer();
    const std::string account = AccountUuid();
    const int other = AddPlayerWithoutAccount();
    // Either look-up can fail by itself. Healing the link at the end of a round keeps the failures
    // apart.
    for (const char* request : {"findPlayerIdFromPlatformPlayerId", "auth/Login"}) {
        Link().Inject(Server::Fault::DropReply, request, Server::FaultyLink::Always);
        const auto result = Await(Accounts().LinkLegacyAccount());
        // Both are demanded: an error is reported, and no switch is offered.
        EXPECT_FALSE(result.Error.empty() || result.SwitchAccountInfo) << request;
        Link().Heal();
    }
    EXPECT_FALSE(LegacyAuthHelper::HasLegacyAuthProvider(Await(Accounts().GetAccountInfo(true))))
        << "the platform's id belongs to another player, whom a look-up that failed must not pass over";

    // Tokens that belong to nobody. The switch must fail before it stores anything, so no pending
    // switch remains and the account is the old one.
    EXPECT_FALSE(
        Await(Accounts().SwitchAccountAndRestart({.TargetJwtToken = "a.b.c", .TargetRefreshToken = "d"})).Succeeded());
    EXPECT_FALSE(Accounts().HasPendingLegacyLoginSwitch());
    EXPECT_EQ(AccountUuid(), account);

    // The result is left aside because choosing the server's player restarts the game; the test
    // waits for that restart instead.
    Accounts().LinkLegacyAccount();
    Choose("server");
    WaitForSoftRestart();
    EXPECT_EQ(CurrentPlayer().PlayerId, other);
    EXPECT_EQ(Await(Accounts().RetrievePlayerIdFromToken()), other);
}

TEST_F(AccountsTest, OnePlatformAnswerCompletesEveryWaitingSignIn) {
    StartPlayer();
    CurrentPlayer().GKPlayerId = "stored";
    // Keeps both attempts waiting, because this answer says that another sign-in is still under
    // way.
    platform->WhenAsked = SignInStatus::AlreadyInProgress;
    const auto first = LegacyLoginManager::Instance().AttemptUserRequestedSignIn();
    const auto second = LegacyLoginManager::Instance().AttemptUserRequestedSignIn();
    EXPECT_FALSE(first.IsDone());
    // One late answer has to finish both attempts. As it is an error, they fall back on the id
    // stored with the player.
    platform->LastAnswer(SignInStatus::NetworkError);
    EXPECT_EQ(Await(first).PlatformUserId, "stored");
    EXPECT_EQ(Await(second).PlatformUserId, "stored");
}

TEST_F(AccountsTest, ConnectingToAnOutsideProviderAlwaysEnds) {
    game.AllowError("");
    StartPlayer();
    // The first link fails and the second succeeds, so a failure must not block a later try.
    Link().Inject(Server::Fault::DropRequest, "auth/Link");
    EXPECT_FALSE(Await(Accounts().LinkGoogleAccount()));
    EXPECT_TRUE(Await(Accounts().LinkGoogleAccount()));
    EXPECT_FALSE(Await(Accounts().UnlinkGoogleAccount()).IsError());

    // Linking Apple goes on in the browser, so the task stays open until the player returns with
    // the link made.
    const auto inBrowser = Accounts().LinkAppleAccount();
    // Losing and regaining the focus is how the game notices that the player has come back.
    const auto returnToGame = [&] {
        game.Run(1s);
        Application::Current().SetFocused(false);
        Application::Current().SetFocused(true);
        game.Run(1s);
    };
    returnToGame();
    EXPECT_FALSE(inBrowser.IsDone());
    // Sends the opened address to the server, as the browser would when the player finishes there.
    game.Backend().Handle({"GET", LastOpenedUrl()});
    returnToGame();
    EXPECT_TRUE(Await(inBrowser));

    LoseTokens();
    // Without a session the task must end with a refusal instead of waiting for a browser.
    EXPECT_FALSE(Await(Accounts().LinkAppleAccount()));
}

TEST_F(AccountsTest, DeletionNeedsTheExactNameAndWritesToSupport) {
    StartPlayer();
    const std::string name = CurrentPlayer().PlayerName;
    UI().ActivateGUI("AccountDeletionPopup");
    game.Run(1s);
    game.Tap("AccountDeletionPopup/confirm");
    game.Tap("DeleteConfirmationPopup/mainInput");
    // The space at the end makes the name differ, so the button stays disabled until Backspace
    // removes it.
    game.Type(name + " ");
    game.Run(1s);
    EXPECT_FALSE(game.CanTap("DeleteConfirmationPopup/confirm"));
    game.PressKey(Key::Backspace);
    game.Run(1s);
    EXPECT_TRUE(game.CanTap("DeleteConfirmationPopup/confirm"));
    game.Tap("DeleteConfirmationPopup/confirm");
    // The name travels escaped inside the mail link, so it is unescaped before the comparison.
    EXPECT_THAT(UrlUnescape(LastOpenedUrl()), HasSubstr("(" + name + ")"));
    // Confirming only writes to support. The account itself is still there and signed in.
    EXPECT_TRUE(Accounts().IsAuthenticated());
}

TEST_F(AccountsTest, MigrationByCodeMergesAndRewards) {
    game.AllowError("Migration Failed");
    StartPlayer();
    const PlayerPtr before = PlayerDataManager::Instance().Player();
    const PlayerPtr elsewhere = Player::GetPlayerFromJSON(before->GetSaveJSON()).Player;
    // Two levels ahead of the player here, so the merged result can be told from the old one. The
    // experience is raised to match the level.
    elsewhere->Level += 2;
    elsewhere->Experience = Constants::GetTotalExperienceNeededForLevel(elsewhere->Level);
    game.Backend().AddMigrationCode("ACDE2346", elsewhere->GetSaveJSON());

    UI().ActivateGUI("MigrationPopup");
    game.Run(1s);
    game.Tap("MigrationPopup/dontShowAgain");
    EXPECT_FALSE(before->CheckShowPopup("MigrationPopup"));
    game.Tap("MigrationPopup/continue");
    game.Tap("MigrationPopup/code");
    // Seven of the code's eight characters, in lower case. The missing last one makes the code
    // invalid, and it is added below.
    game.Type("acde234");
    game.Run(1s);
    game.Picture("MigrationPopup-form");
    game.Tap("MigrationPopup/sendCode");
    game.Wait("GenericSmallPopup");
    EXPECT_EQ(CrashReports().Tag("migration.error"), "invalidCode");
    EXPECT_EQ(CrashReports().Tag("migration.code.valid"), "False");
    // The same object as before: a refused code must not replace the player.
    EXPECT_EQ(PlayerDataManager::Instance().Player(), before);

    game.WaitUntilClosed("GenericSmallPopup");
    // Holds the last balance announced to listeners, which is what the screens would show.
    std::optional<int> gemsOnShow;
    const Object listener;
    CurrenciesManager::Instance().OnGemsChange.Subscribe(
        &listener, [&](int balance, int, CurrencyChange) { gemsOnShow = balance; });
    game.Tap("MigrationPopup/code");
    // Moves to the end of the text, so that the 6 completes the code instead of landing inside it.
    game.PressKey(Key::End);
    game.Type("6");
    game.Tap("MigrationPopup/sendCode");
    game.Wait("DataMigrationSuccessPopup");
    game.Run(1s);
    // The server's save holds the merged gems without the reward, which the game adds on top.
    const int mergedGems = Player::GetPlayerFromJSON(*game.Backend().Save(before->PlayerId)).Player->PremiumBalance;
    EXPECT_EQ(CurrentPlayer().PremiumBalance, mergedGems + GameDataManager::Instance().Settings().Migration().Reward);
    EXPECT_EQ(gemsOnShow, CurrentPlayer().PremiumBalance) << "the gems on show must be the merged player's";
    EXPECT_EQ(CurrentPlayer().Level, elsewhere->Level);
    EXPECT_EQ(CurrentPlayer().PlayerId, before->PlayerId);
    EXPECT_TRUE(CurrentPlayer().MigrationCompleted);
    // Looks for the seven characters both tries share, so neither code may appear in the log.
    EXPECT_EQ(game.Log().Count("ACDE234"), 0);
}

TEST_F(AccountsTest, ACodeSentOnceTransfersHaveEndedIsRefused) {
    StartPlayer();
    const PlayerPtr before = PlayerDataManager::Instance().Player();
    const int gems = before->PremiumBalance;
    // A valid code with the player's own save, so that only the end of transfers can be the reason
    // for a refusal.
    game.Backend().AddMigrationCode("ACDE2346", before->GetSaveJSON());
    UI().ActivateGUI("MigrationPopup");
    game.Run(1s);
    game.Tap("MigrationPopup/continue");
    game.Tap("MigrationPopup/code");
    game.Type("ACDE2346");

    // The end is set after the form is open and filled in, so the check must happen when the code
    // is sent.
    SettingsData& settings = GameDataManager::Instance().Settings();
    const auto now = static_cast<int>(TimeManager::Instance().GetCurrentTime().UnixSeconds());
    // Both sets of settings end now, so it does not matter which one the game uses.
    for (auto* migration : {&settings.MigrationSettings, &settings.MigrationSettingsBeta})
        migration->EndTimestamp = now;
    game.Tap("MigrationPopup/sendCode");
    game.Wait("GenericSmallPopup");
    EXPECT_EQ(game.Text("GenericSmallPopup/message"), Localized("DataMigration_Ended"));
    game.WaitUntilClosed("GenericSmallPopup");
    EXPECT_EQ(PlayerDataManager::Instance().Player(), before);
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems);
    // The popup still responds after the refusal, so the player can leave it.
    EXPECT_TRUE(game.CanTap("MigrationPopup/decline"));
}

}  // namespace
}  // namespace Halvery::Vantrel

/*
 * Drives the authentication service through whole account lifecycles: a call goes out through the
 * fake network to a fake backend, and the test then reads the result, the session left in the
 * service and the log. The fixture starts a service for each test, and its helpers play the
 * outside world by following mailed links, forging answers and taking focus away and back. Time
 * moves only when a test steps it, so expiry, polling and retry delays can be counted exactly.
 * Calls that return a pending result are awaited, while browser and native flows return at once
 * and need steps before their outcome shows.
 */
#include "accounts/auth/android_google_sign_in.hpp"
#include "accounts/auth/authentication_service.hpp"
#include "accounts/auth/utilities.hpp"
#include "accounts/game_authentication_configuration.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/scene/scenes.hpp"
#include "support/game/data_fixture.hpp"

namespace Halvery::Authentication {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The plus sign makes the address need escaping in a URL, so the mailed and requested forms are
// exercised along with the plain one.
constexpr char Address[] = "wren+cards@example.org";
constexpr char Password[] = "Sturdy-pass1";

// Plays both the portal and its services, which is why Services() hands back the object itself.
// Mtx() throws, so a sign-in that reached for purchases would fail its test.
struct FakePortal : ::Plexaro::IPlexaro, ::Plexaro::IServices {
    ::Plexaro::IMtx& Mtx() override { throw std::logic_error("A login buys nothing"); }
    ::Plexaro::IServices& Services() override { return *this; }
    std::string GetGameId() override { return "77"; }
    std::string GetGameAuthToken() override { return "portal-token"; }
    std::string GetUsername() override { return "wren"; }
    int GetUserId() override { return 4242; }
    bool IsGuest() override { return Guest; }

    // Switched on late in the provider test to show that a portal guest cannot be linked.
    bool Guest = false;
};

// Holds one service and one browser per test. The destructor takes the errors left in the log,
// because many of these tests provoke failures on purpose.
class AuthenticationTest : public LinkFixture {
protected:
    AuthenticationTest() { StartService(); }
    ~AuthenticationTest() override { log.TakeErrors(); }

    // Runs from the constructor and again after a simulated restart. It replaces the service with
    // a new one that has nothing in memory, so whatever session it finds afterwards must come from
    // storage.
    void StartService() {
        // Ties the device clock to the simulated running time, so passing time in a test also ages
        // the tokens.
        Time().SetDeviceClock([] { return StartTime + Time().RealTime(); }, {});
        const JsonObject keys{{"legacyCryptoKey", Settings::Get("LEGACY_CRYPTO_KEY")},
                              {"pexoCryptoKey", Settings::Get("PEXO_CRYPTO_KEY")}};
        service = Node::Create("Authentication").AddComponent<AuthenticationService>();
        service->SetConfiguration(
            std::make_shared<GameAuthenticationConfiguration>(FromJson<GameAuthenticationConfiguration>(keys)));
        // The browser belongs to the fixture, so addresses opened before a restart stay in its
        // list.
        Provide<Browser>(browser);
    }

    std::string Register() { return Await(service->RegisterAsAnonymous("id", true)).AccountUuid(); }
    // Gives an empty string when signed out. Comparing it with a known account therefore also
    // proves that a session exists.
    std::string Account() const { return service->IsAuthenticated() ? service->JwtPayload()->AccountUuid : ""; }
    // Throws when no info came back, so it suits only tests that expect a working session. Tests
    // of the empty case call the service directly.
    AccountInfo Info() { return Await(service->GetAccountInfo(false)).value(); }
    // Plays the user following a link outside the game: the request goes straight to the backend,
    // not through the game's network.
    void Visit(const std::string& url) { EXPECT_EQ(backend.Handle({"GET", url}).Status, 200); }
    // Overwrites the response to each later request until Tamper is set again. The answer is
    // captured by value, so it outlives this call.
    void AnswerWith(HttpResponse answer) {
        network->Tamper = [answer](const HttpRequest&, HttpResponse& response) { response = answer; };
    }

    /// Answers how many requests that has caused.
    std::size_t ReturnToGame() {
        const std::size_t before = network->Requests.size();
        // The focus has to be lost before it can be regained, and regaining it is what makes a
        // pending browser flow ask the backend. The steps then give that request time to go out.
        application->SetFocused(false);
        application->SetFocused(true);
        Step(3);
        return network->Requests.size() - before;
    }

    Ref<AuthenticationService> service;
    std::shared_ptr<DetachedBrowser> browser = std::make_shared<DetachedBrowser>();
};

TEST_F(AuthenticationTest, ReadsEveryKindOfFailure) {
    // Text is matched as a prefix, so "Un" and "un" are enough to tell the two 401 replies apart
    // and to show that the server's capitals are kept. The first row shows that a 200 carrying an
    // Error member is still a failure.
    const struct {
        HttpResponse Reply;
        ErrorType Type;
        std::string Text;
    } cases[] = {
        {HttpResponse::Answered(200, R"({"Error":"AccountLocked"})"), ErrorType::AccountLocked, "AccountLocked"},
        {HttpResponse::Answered(401, R"({"errors":"Unable to authenticate"})"), ErrorType::IncorrectEmailPassword,
         "Un"},
        {HttpResponse::Answered(401, R"({"Error":"unable to authenticate"})"), ErrorType::OtherServerError, "un"},
        {HttpResponse::Answered(400, R"({"why":1})"), ErrorType::OtherServerError, R"({"why":1})"},
        // An envelope member of another form fails the whole reading.
        {HttpResponse::Answered(400, R"({"errors":{"Email":["taken"]}})"), ErrorType::OtherServerError,
         R"(Unrecognized response format: {"errors":{"Email":["taken"]}})"},
        {HttpResponse::Answered(200, R"({"Error":"AccountLocked","expired":[1]})"), ErrorType::OtherServerError,
         "Unrecognized response format: "},
        {HttpResponse::Answered(500, "<html>"), ErrorType::OtherServerError, "Unrecognized response format: <html>"},
        {HttpResponse::Answered(204), ErrorType::OtherServerError, "Unrecognized response format: "},
        {HttpResponse::Unreachable(), ErrorType::OtherServerError, HttpErrors::CannotConnect},
    };
    // Registers before any answer is forged, so each failure below has a real session that it
    // could damage.
    const std::string account = Register();
    EXPECT_THAT(FindHeader(network->Requests[0].Headers, "X-Halvery-Origin").value_or(""), StartsWith("http://"));

    for (const auto& [reply, type, text] : cases) {
        AnswerWith(reply);
        // Sends the same reply through a registration and a refresh, since both must read it
        // alike. A braced list is evaluated from left to right, so the registration finishes
        // first.
        const AuthenticationResult results[] = {Await(service->RegisterAsAnonymous("id", true)),
                                                Await(service->RefreshAuthenticationTokens())};
        for (const AuthenticationResult& result : results) {
            EXPECT_EQ(result.ErrorType(), type) << text;
            EXPECT_THAT(result.Error(), StartsWith(text));
            // Status 0 is the mark of a request that got no answer. A 500 or an unreadable body is
            // a server error, not a network one.
            EXPECT_EQ(result.IsNetworkError, reply.Status == 0) << text;
        }
        // Neither failed call may sign the player out or swap the account.
        EXPECT_EQ(Account(), account);
    }

    // A success that brings no session leaves the one in hand.
    AnswerWith(HttpResponse::Answered(200, "{}"));
    const Object listener;
    int renewals = 0;
    // Subscribes after the failures, so the count covers just the refresh below.
    service->AccountTokenRefreshed.Subscribe(&listener, [&](const AuthenticationResult&) { ++renewals; });
    const std::string jwt = service->JwtToken();
    // An empty object holds no error, so the refresh counts as a success and listeners are told
    // once, though no new token came.
    EXPECT_FALSE(Await(service->RefreshAuthenticationTokens()).IsError());
    EXPECT_EQ(renewals, 1);
    const auto registration = Await(service->RegisterAsAnonymous("id", true));
    EXPECT_FALSE(registration.IsError());
    // The result reports the token still in hand, not an empty one.
    EXPECT_EQ(registration.JwtToken(), jwt);
    EXPECT_EQ(service->JwtToken(), jwt);
}

TEST_F(AuthenticationTest, StoredSessionOutlivesTheProcessButNotALogout) {
    const std::string account = Register();
    // Copies the tokens out before the logout, after which the service no longer holds them. The
    // login that follows must then find them in the preferences.
    Prefs().SetString("auth_jwt", service->JwtToken());
    Prefs().SetString("auth_refresh", service->RefreshToken());
    service->Logout();
    EXPECT_FALSE(Await(service->LoginWithStoredAuthenticationTokens(false)).IsError());
    EXPECT_FALSE(Prefs().HasKey("auth_jwt")) << "tokens among the preferences move to the secure store";

    RestartApplication();
    StartService();
    // Cuts the network after the restart, so the login has nothing but the stored tokens to work
    // with.
    network->Online = false;
    const auto offline = Await(service->LoginWithStoredAuthenticationTokens(true));
    // The refresh is reported as failed, yet the stored session is taken up. A player who starts
    // offline is still signed in to the same account.
    EXPECT_EQ(offline.ErrorType(), ErrorType::TokenRefreshFailed);
    EXPECT_TRUE(offline.IsNetworkError);
    EXPECT_EQ(Account(), account);

    network->Online = true;
    // Not awaited, so the logout overtakes the refresh while it is under way. Its late answer must
    // end as an error and must not store tokens again, which the last check proves by finding
    // none.
    const auto lateRefresh = service->RefreshAuthenticationTokens();
    service->Logout();
    EXPECT_TRUE(Await(lateRefresh).IsError());
    EXPECT_EQ(Await(service->LoginWithStoredAuthenticationTokens(true)).ErrorType(), ErrorType::NoAuthTokensFound);
}

TEST_F(AuthenticationTest, RefreshesAheadOfExpiryAndBacksOffWhileOffline) {
    // Moves the server clock until the token seems to have the given seconds left, reads the
    // suggested wait and puts the offset back to 0. With 9000 seconds really left and 1800 wanted,
    // the offset is 7200. Rounding absorbs the fractions of a second.
    const auto waitWithSecondsLeft = [&](double left) {
        const double untilExpiry = static_cast<double>(service->JwtPayload()->exp) - service->ServerTimeNow();
        service->SetServerTimeOffset(untilExpiry - left);
        const Seconds wait = TokenRefreshScheduler::GetSuggestedRefreshWaitTime(*service);
        service->SetServerTimeOffset(0);
        return std::round(wait.count());
    };
    Register();
    // Two hours left gives a wait of one hour, half an hour gives the full 1800 seconds, and a
    // token already expired gives one second, not a negative wait.
    EXPECT_EQ(waitWithSecondsLeft(7200), 3600);
    EXPECT_EQ(waitWithSecondsLeft(1800), 1800);
    EXPECT_EQ(waitWithSecondsLeft(-600), 1);

    const std::string firstJwt = service->JwtToken();
    network->Online = false;
    // Goes to the moment of the first refresh, which fails. Retries follow after 1, 2, 4 and 8
    // seconds, making five failures, and the spare second stays well short of the next retry.
    PassTime(TokenRefreshScheduler::GetSuggestedRefreshWaitTime(*service));
    RunFor(1s + 2s + 4s + 8s + 1s);
    EXPECT_EQ(log.Count("Network Error"), 5);
    network->Online = true;
    // The next delay is 16 seconds, one of which has passed, so this stretch is sure to hold the
    // retry that succeeds.
    RunFor(16s);
    EXPECT_NE(service->JwtToken(), firstJwt);

    // With a valid token and the same analytics id there is nothing to ask, so the call is done at
    // once. A different id forces a refresh, because the id is carried inside the token.
    EXPECT_TRUE(service->RefreshExpiredAuthenticationTokens(true, "id").IsDone());
    Await(service->RefreshExpiredAuthenticationTokens(true, "another"));
    EXPECT_EQ(service->JwtPayload()->AnalyticsId, "another");
}

TEST_F(AuthenticationTest, AccountInfoRefreshesOnceAndDeletionEndsTheSession) {
    const std::string account = Register();
    EXPECT_FALSE(Info().IsRefreshTokenExpired());
    EXPECT_EQ(Info().CreateDateTime(), StartTime);
    EXPECT_EQ(AccountInfo::ToDateTime(StartTime.Ticks()), StartTime);

    service->SetServerTimeOffset(-1e9);
    Await(service->RefreshAuthenticationTokens());
    PassTime(std::chrono::days(400));
    // The flag decides whether the service may renew its token on the way. After 400 days the call
    // without it comes back empty, while the call with it recovers the same account.
    EXPECT_EQ(Await(service->GetAccountInfo(false)), std::nullopt);
    EXPECT_EQ(Await(service->GetAccountInfo(true)).value().GameAccountId, account);

    EXPECT_FALSE(Await(service->DeleteAccount()).IsError());
    EXPECT_FALSE(service->HasStoredRefreshToken());
    // The first deletion ended the session, so the second is refused for want of one.
    EXPECT_EQ(Await(service->DeleteAccount()).ErrorType(), ErrorType::ClientAuthenticationRequired);
}

TEST_F(AuthenticationTest, EmailAccountIsRegisteredConfirmedAndRecovered) {
    using Reason = AuthenticationPasswordResult::PasswordRequirementError;
    using Name = EmailPasswordResetEventData::ResetEventName;
    // Four characters and no digit break two rules at once. ElementsAre checks the order as well,
    // so the reasons must come with the length first.
    const auto weak = Await(service->RegisterWithEmail(Address, "Abc-", "id"));
    EXPECT_EQ(weak.ErrorType(), ErrorType::UnmetPasswordRequirements);
    EXPECT_THAT(weak.BadPasswordReasons(), ElementsAre(Reason::MinLength, Reason::NoNumber));
    EXPECT_EQ(Await(service->RegisterWithEmail("wren@home", Password, "id")).ErrorType(), ErrorType::InvalidEmail);
    EXPECT_FALSE(Await(service->RegisterWithEmail(Address, Password, "id")).IsError());
    // The right password is not enough while the address is unconfirmed.
    EXPECT_EQ(Await(service->LoginWithEmail(Address, Password, "id")).ErrorType(),
              ErrorType::AccountEmailNeedsVerification);
    EXPECT_FALSE(Await(service->ResendVerificationEmail(Address)).IsError());
    // Registration sent the first mail and the resend the second, so index 1 is the newer link.
    // Following it confirms the address.
    Visit(backend.Outbox().at(1).Link);
    EXPECT_EQ(Await(service->LoginWithEmail(Address, Password, "id")).AuthProvider, AuthProvider::Email);
    const std::string account = Account();
    service->Logout();

    std::vector<std::pair<Name, bool>> steps;
    // Records each step with its outcome, so the whole reset can be compared as one sequence at
    // the end.
    service->EmailPasswordResetEvent.Subscribe(service.Get(), [&](const EmailPasswordResetEventData& step) {
        steps.emplace_back(step.EventName, step.IsError());
    });
    Await(service->RequestPasswordResetEmail(Address, 2s));
    // These 3 seconds hold one attempt to fetch the reset token. It fails because the link has not
    // been followed, which gives the first GotPasswordResetJwt entry. The 6 seconds after the
    // visit hold the one that succeeds, and no further attempts follow it.
    RunFor(3s);
    Visit(backend.Outbox().back().Link);
    RunFor(6s);
    // A refused password is reported but does not use up the reset, so the better one can follow
    // without a new mail.
    Await(service->ChangeEmailPassword("weak"));
    Await(service->ChangeEmailPassword("Another-pass2"));
    EXPECT_EQ(steps, (decltype(steps){{Name::RequestPasswordReset, false},
                                      {Name::GotPasswordResetJwt, true},
                                      {Name::GotPasswordResetJwt, false},
                                      {Name::ChangedPassword, true},
                                      {Name::ChangedPassword, false}}));
    Await(service->LoginWithEmail(Address, "Another-pass2", "id"));
    EXPECT_EQ(Account(), account);
    // Two signed-out readings would both be empty and compare equal, so this rules out an empty
    // match above.
    EXPECT_FALSE(account.empty());
}

TEST_F(AuthenticationTest, BrowserLinkAndLoginCompleteWhenTheGameRegainsFocus) {
    // Without a session there is no account to link to, so no flow starts and the browser stays
    // closed.
    EXPECT_EQ(service->LinkAccountToOAuth(AuthProvider::Apple, "id"), OAuthLoginFlowType::None);
    const std::string account = Register();
    EXPECT_EQ(service->LinkAccountToOAuth(AuthProvider::Apple, "id"), OAuthLoginFlowType::ExternalBrowser);
    // The callback address is itself a URL, so it has to be escaped to survive as one query
    // parameter.
    EXPECT_THAT(browser->Opened.at(0),
                HasSubstr("&CallbackUrl=" + UrlEscape(service->Configuration().OAuthSuccessCallbackUrl()) + "&"));
    EXPECT_EQ(ReturnToGame(), 1) << "too early, so the flow goes on";
    // Completes the sign-in on the backend. The game learns of it when it next regains focus.
    Visit(browser->Opened.at(0));
    EXPECT_EQ(ReturnToGame(), 1);
    EXPECT_EQ(ReturnToGame(), 1) << "a link keeps its flow until another replaces it";
    // The session token must not appear in the log.
    EXPECT_EQ(log.Count(service->JwtToken()), 0);

    service->Logout();
    std::vector<std::string> callbackTokens;
    const Object listener;
    // Subscribes after the link flow is over and before the login, so the list holds just the
    // login's tokens.
    service->OAuthCallbackTokenChanged.Subscribe(&listener,
                                                 [&](const std::string& token) { callbackTokens.push_back(token); });
    EXPECT_EQ(service->LoginWithOAuth(AuthProvider::Apple, ""), OAuthLoginFlowType::ExternalBrowser);
    // An empty analytics id is left out of the address instead of being sent blank.
    EXPECT_THAT(browser->Opened.at(1), testing::Not(HasSubstr("AnalyticsId")));
    Visit(browser->Opened.at(1));
    ReturnToGame();
    EXPECT_EQ(Account(), account);
    // Unlike a link, a finished login drops its flow, so coming back again sends nothing.
    EXPECT_EQ(ReturnToGame(), 0);
    // Asserted, because the checks below index into the list.
    ASSERT_EQ(callbackTokens.size(), 2) << "made once, and given up once the login has used it";
    EXPECT_THAT(browser->Opened.at(1), HasSubstr("CallbackToken=" + callbackTokens[0] + "&"));
    EXPECT_EQ(callbackTokens[1], "");

    const std::string refreshToken = service->RefreshToken();
    EXPECT_FALSE(Await(service->UnlinkAccount(AuthProvider::Apple)).IsError());
    // Unlinking brings a new refresh token, and the service must hold that one from here on.
    EXPECT_NE(service->RefreshToken(), refreshToken);
    EXPECT_TRUE(Info().AccountAuthProviders.empty());
}

TEST_F(AuthenticationTest, EveryOtherProviderLinksAndLeadsBackToTheAccount) {
    const auto portal = std::make_shared<FakePortal>();
    const LegacyLoginParameters proof(*service, "old-player");
    // An unknown legacy player is an ordinary outcome here: it comes back as NotFound and leaves
    // no error in the log.
    EXPECT_EQ(Await(service->LoginWithGenericLegacyCredentials(proof, "", false, true)).ErrorType(),
              ErrorType::NotFound);
    EXPECT_FALSE(log.HasErrors());
    // Refused because the device is not yet a web player. The same login succeeds further down,
    // once the platform has been changed.
    EXPECT_EQ(Await(service->LoginWithPlexaroWeb(portal, "", false, true)).Error(), "Platform is not supported");
    EXPECT_EQ(Await(service->LoginWithOAuthProviderJwt(AuthProvider::Email, "t", "", true)).ErrorType(),
              ErrorType::InvalidAuthProvider);

    Device().Platform = RuntimePlatform::WebGLPlayer;
    const std::string account = Register();
    // Returns the kind of flow at once, while the link itself finishes during the awaits below.
    // The count of four providers includes it: Google, the legacy id, the portal and the email.
    EXPECT_EQ(service->LinkAccountToOAuth(AuthProvider::Google, "id"), OAuthLoginFlowType::NativeOS);
    Await(service->LinkAccountToGenericLegacyId(proof, "id"));
    Await(service->LinkAccountToPlexaro(portal, "id", false));
    Await(service->LinkAccountToEmail("id", Address, Password));
    EXPECT_EQ(Info().AccountAuthProviders.size(), 4);
    EXPECT_EQ(Info().GetAuthProviderEmail(AuthProvider::Email), Address);

    // The first of these returns a flow type and the others a pending result, so they are wrapped
    // alike and given steps instead of being awaited.
    const Action logins[] = {[&] { service->LoginWithOAuth(AuthProvider::Google, ""); },
                             [&] { service->LoginWithGenericLegacyCredentials(proof, "", true, true); },
                             [&] { service->LoginWithPlexaroWeb(portal, "", false, true); }};
    for (const Action& login : logins) {
        // Signing out first means that the account found afterwards can come only from the login
        // being tried.
        service->Logout();
        login();
        Step(4);
        EXPECT_EQ(Account(), account);
    }
    portal->Guest = true;
    EXPECT_EQ(Await(service->LinkAccountToPlexaro(portal, "", false)).ErrorType(),
              ErrorType::ClientAuthenticationRequired);
    // Google went through the native flow, so no page was opened at any point.
    EXPECT_TRUE(browser->Opened.empty());
}

TEST_F(AuthenticationTest, ReadsTheNativeSignInsAnswers) {
    // Code -1 marks an answer that could not be read, whereas a readable error without a
    // StatusCode gives 0. A missing key and a key of the wrong type get different messages.
    const std::tuple<std::string, int, std::string> cases[] = {
        {R"({"Error":"cancelled","StatusCode":12501})", 12501, "cancelled"},
        {R"({"Error":"odd"})", 0, "odd"},
        {R"({"IdToken":"t"})", -1, "Failed to find key: Id"},
        {R"({"Id":5,"IdToken":"t"})", -1, "Failed to convert key: Id value: 5"},
        {"{", -1, "Failed to parse json result: "},
        {"[1]", -1, "Failed to parse json result: [1] is not a JSON object"},
    };
    for (const auto& [answer, code, error] : cases) {
        const auto result = AndroidGoogleSignIn::HandleCallback(answer);
        EXPECT_EQ(result.ErrorCode, code) << answer;
        EXPECT_THAT(result.Error, StartsWith(error));
    }
    // The information line carries the answer's own values.
    EXPECT_EQ(log.Count("LoginWithGoogleCallback: cancelled 12501"), 1);
    EXPECT_EQ(log.Count("LoginWithGoogleCallback: odd"), 1);
    // The result's code is 0 here, but the answer held no StatusCode, so the log must not show
    // one.
    EXPECT_EQ(log.Count("LoginWithGoogleCallback: odd 0"), 0);

    // Counts the scene roots that wait for a native answer, matching the start of their names.
    const auto receivers = [] {
        return std::ranges::count_if(Global<Scenes>().Roots(), [](const Node* root) {
            return root->Name().starts_with("Halvery.Authentication.Google.SendMessageCallbackHandlerString");
        });
    };
    std::optional<AndroidGoogleSignInResult> signedIn;
    // The sign-in object is a temporary and is gone when this statement ends. The receiver in the
    // scene must therefore keep the callback alive until the answer arrives.
    AndroidGoogleSignIn("client").Login([&](AndroidGoogleSignInResult result) { signedIn = result; });
    EXPECT_EQ(receivers(), 1);
    Step(3);
    ASSERT_TRUE(signedIn);
    EXPECT_TRUE(signedIn->Succeeded());
    EXPECT_FALSE(signedIn->GoogleIdToken.empty());
    EXPECT_EQ(receivers(), 0) << "a receiver goes with its answer";

    AndroidGoogleSignIn("client").Login({});
    Step(3);
    EXPECT_EQ(receivers(), 0) << "an answer nobody waits for is read and dropped";
}

TEST_F(AuthenticationTest, UtilitiesRefuseWhatIsMalformed) {
    // One trailing newline is accepted, while two are refused below.
    for (const char* valid : {"a.b+c@EXAMPLE.org", "{x}@a.b", "a@b.c\n"}) EXPECT_TRUE(IsValidEmail(valid)) << valid;
    // Covers a missing name, a domain without a dot, doubled dots, a label that starts with a
    // hyphen, a space and a second at sign.
    for (const char* invalid : {"", "@a.b", "a@b", "a..b@c.d", "a@-b.c", "a b@c.d", "a@b.c\n\n", "a@b@c.d"}) {
        EXPECT_FALSE(IsValidEmail(invalid)) << invalid;
    }
    // An unreadable token gives an empty result, not an exception.
    for (const char* token : {"one-piece", "a.!!!.c", "e30.W10.c"}) EXPECT_FALSE(JwtPayload::FromJwtTokenString(token));
    EXPECT_EQ(Base64Util::DecodeJwtToken(Base64UrlEncode(R"({"a":[1]})"), true)[0], "{\n  \"a\": [\n    1\n  ]\n}");

    const std::string key(24, 'k');
    EXPECT_EQ(CryptoUtil::DecryptStringAes(CryptoUtil::EncryptStringAes("text", key), key), "text");
    EXPECT_EQ(CryptoUtil::EncryptStringAes("", ""), "");
    EXPECT_THROW(CryptoUtil::EncryptStringAes("text", ""), std::invalid_argument);
    // Encodes raw bytes as Base64, tries to decrypt them and returns the message. If nothing is
    // thrown it returns an empty string, which matches none of the expected messages.
    const auto failure = [&](std::string bytes) {
        try {
            CryptoUtil::DecryptStringAes(Base64Encode(bytes), key);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // The explicit lengths keep the zero bytes, which would otherwise end the string. Three bytes
    // are too few for the four-byte length that comes first.
    EXPECT_EQ(failure(std::string("\x10\0\0", 3)), "Stream did not contain properly formatted byte array");
    // The length reads 16, lowest byte first, but just the 6 bytes of "vector" follow.
    EXPECT_EQ(failure(std::string("\x10\0\0\0vector", 10)), "Did not read byte array properly");
    // A length with each bit set must be refused as well, not used as a size.
    EXPECT_EQ(failure(std::string("\xff\xff\xff\xff", 4)), "Did not read byte array properly");

    // The origin is put in lower case and loses the path, the query and port 443, which https
    // implies.
    EXPECT_EQ(UrlParts::Parse("https://Host:443/a?b").value().Origin, "https://host");
    EXPECT_FALSE(UrlParts::Parse("no address"));

    LoggingUtil::DebugLargeLog(std::string(1000, 'x'));
    // A text of 1000 characters is split into 400, 400 and 200. Two entries hold a run of 400, and
    // all three hold a run of 200, since the count looks for the text inside each entry.
    EXPECT_EQ(log.Count(std::string(400, 'x')), 2);
    EXPECT_EQ(log.Count(std::string(200, 'x')), 3);
}

}  // namespace
}  // namespace Halvery::Authentication

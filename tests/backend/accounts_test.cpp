#include "backend/backend_test.hpp"

namespace Server {
namespace {

using Reply = BackendClient::Reply;

Json Claims(std::string_view jwt) {
    return ParseJson(Base64UrlDecode(Split(jwt, '.').at(1))).value();
}

std::string SignedToken(const Json& claims, std::string_view key) {
    const std::string text =
        Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + '.' + Base64UrlEncode(WriteJson(claims));
    return text + '.' + Base64UrlEncode(HmacSha256(key, text));
}

class Accounts : public BackendTest {
protected:
    Reply Post(std::string_view path, const JsonObject& body, std::string_view jwt = {}) {
        return client.Rest("POST", fmt::format("/auth/{}", path), jwt, body);
    }

    JsonObject LegacyProof(std::string_view platformId, int target) {
        const Json hash =
            Run("getLegacyPlatformPlayerIdHash", {{"platformPlayerId", platformId}, {"targetPlayerId", target}});
        return {{"AuthProvider", "Legacy"},
                {"LegacySubjectId", platformId},
                {"LegacySalt", Protocol::LegacySalt(Text(hash, "id"), target)},
                {"LegacyHash", Text(hash, "hash")},
                {"LegacyDateTime", Member(hash, "timestamp")}};
    }

    int PlayerOf(std::string_view jwt) { return Int(Run("retrievePlayerIdFromToken", {{"token", jwt}}), "id"); }
    int PlayerOfPlatformId(std::string_view id) {
        return AsInt(Run("findPlayerIdFromPlatformPlayerId", {{"platformPlayerId", id}}), -1);
    }
    void OpenLastMail() { EXPECT_EQ(client.Rest("GET", backend.Outbox().back().Link).Status, 200); }
};

TEST_F(Accounts, AnAnonymousAccountHasOnePlayerAndNoProvider) {
    const Json reply = Run("retrievePlayerIdFromToken", {{"token", player.Jwt}});
    EXPECT_EQ(Member(reply, "id"), Json(std::to_string(player.PlayerId)));
    EXPECT_EQ(Text(reply, "hash"),
              Protocol::PlayerIdHash(secrets.PlayerIdText, player.PlayerId, Int(reply, "timestamp")));
    EXPECT_NE(client.NewPlayer().PlayerId, player.PlayerId);

    const Reply info = client.Rest("GET", "/auth/Account", player.Jwt);
    EXPECT_EQ(WriteJson(info["AccountAuthProviders"]), "{}");
    EXPECT_EQ(info.Text("CreateDate"), "1707912000000");

    client.Rest("DELETE", "/auth/Account", player.Jwt);
    EXPECT_EQ(ErrorOf("retrievePlayerIdFromToken", {{"token", player.Jwt}}), "ValidationException");
}

TEST_F(Accounts, EveryServiceRefusesForgedUnsignedAndExpiredTokens) {
    const Json claims = Claims(player.Jwt);
    const std::string unsignedToken = Base64UrlEncode(R"({"alg":"none"})") + '.' + Split(player.Jwt, '.')[1] + '.';
    const auto expectRefused = [&](const std::string& jwt, std::string_view commandError) {
        EXPECT_EQ(ErrorOf("retrievePlayerIdFromToken", {{"token", jwt}}), commandError);
        EXPECT_EQ(client.Rest("GET", "/auth/Account", jwt).Text("message"), "Unauthorized");
        EXPECT_EQ(client.Rest("GET", "/Inbox", jwt).Status, 401);
        EXPECT_EQ(client.Rest("POST", "/payment/Purchase/Client/Initiate", jwt).Text("Code"), "Unauthorized");
    };
    expectRefused("", "InvalidTokenException");
    expectRefused(SignedToken(claims, "guess"), "InvalidSignatureException");
    expectRefused(unsignedToken, "InvalidSignatureException");
    now += days(2);
    expectRefused(player.Jwt, "ExpiredTokenException");
    EXPECT_EQ(client.Rest("GET", "/auth/Account", player.Jwt)["expired"], true);
}

TEST_F(Accounts, RefreshTakesAnExpiredTokenWithItsOwnRefreshToken) {
    const std::string foreign = client.NewPlayer().RefreshToken;
    now += days(900);
    EXPECT_EQ(Post("Refresh", {{"RefreshToken", foreign}}, player.Jwt).Status, 401);
    EXPECT_EQ(Post("Refresh", {{"RefreshToken", player.RefreshToken}}, SignedToken(Claims(player.Jwt), "x")).Status,
              401);

    Post("Refresh", {{"RefreshToken", player.RefreshToken}, {"AnalyticsId", "a1"}}, player.Jwt);
    const Reply again = Post("Refresh", {{"RefreshToken", player.RefreshToken}, {"AnalyticsId", nullptr}}, player.Jwt);
    EXPECT_EQ(Text(Claims(again.Text("Jwt")), "AnalyticsId"), "a1");
    EXPECT_GT(TimeOf(Claims(again.Text("Jwt")), "exp"), now + 2h);
    EXPECT_EQ(PlayerOf(again.Text("Jwt")), player.PlayerId);
}

TEST_F(Accounts, ALegacyLoginIsProvedLinkedAndUnlinked) {
    JsonObject proof = LegacyProof("g123", 0);
    JsonObject stolen = proof;
    stolen["LegacySubjectId"] = "g999";
    EXPECT_EQ(Post("Login", stolen).Status, 401);

    proof["LoginOnly"] = true;
    EXPECT_EQ(Post("Login", proof)["status"], 404);
    EXPECT_EQ(PlayerOfPlatformId("g123"), 0);

    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(Post("Link", proof, player.Jwt).Status, 200);
    EXPECT_EQ(Post("Link", proof, client.NewPlayer().Jwt).Text("Error"), "cannot link account");
    EXPECT_EQ(PlayerOfPlatformId("g123"), player.PlayerId);
    const std::string jwt = Post("Login", proof).Text("Jwt");
    EXPECT_EQ(PlayerOf(jwt), player.PlayerId);
    EXPECT_EQ(Split(Text(Claims(jwt), "LegacySubject"), '|').at(1), "g123");

    const Reply unlinked = client.Rest("DELETE", "/auth/Link", jwt, {{"AuthProvider", "Legacy"}});
    EXPECT_EQ(Member(Claims(unlinked.Text("Jwt")), "LegacyExists"), false);
    EXPECT_EQ(PlayerOfPlatformId("g123"), 0);
}

TEST_F(Accounts, AnOlderPlayerIsFoundByItsSaveAndBoundToOneAccount) {
    Upload(R"({"gkPlayerId":"g7"})", 1, {{"playerId", 77}});
    EXPECT_EQ(PlayerOfPlatformId("g7"), 77);
    EXPECT_EQ(Run("hasAccountUuid", {{"platformPlayerId", "g7"}}), false);

    const std::string jwt = Post("Login", LegacyProof("g7", 77)).Text("Jwt");
    const auto bind = [&](std::string_view token, int id) {
        return Run("saveAccountUuid", {{"accountUuid", Text(Claims(token), "AccountUuid")}, {"playerId", id}});
    };
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(Member(bind(jwt, 77), "success"), true);
    EXPECT_EQ(Int(bind(jwt, 78), "conflictingPlayerId"), 77);
    EXPECT_EQ(Member(bind(player.Jwt, 77), "success"), false);

    for (int attempt = 0; attempt < 2; ++attempt) {
        Run("clearConflictingPlatformPlayerId", {{"targetPlayerId", 77},
                                                 {"actingPlayerId", std::to_string(player.PlayerId)},
                                                 {"moveAccountUuidToActor", true}});
        EXPECT_EQ(PlayerOf(jwt), player.PlayerId);
    }
    EXPECT_EQ(Run("hasAccountUuid", {{"playerId", 77}}), false);
    Run("clearConflictingAuthAccount", {{"targetPlayerId", player.PlayerId}});
    EXPECT_EQ(Run("hasAccountUuid"), false);
}

TEST_F(Accounts, DeviceAndPortalTokensAreVerified) {
    const auto device = [](std::string_view key) {
        return JsonObject{{"AuthProvider", "Google"}, {"DeviceJwt", SignedToken(JsonObject{{"sub", "me"}}, key)}};
    };
    const auto portal = [](std::string_view key) {
        return JsonObject{{"AuthProvider", "Plexaro"}, {"PexoToken", Protocol::EncryptText("s|game|t|42|1", key)}};
    };
    EXPECT_EQ(Post("Login", portal(secrets.LegacyCryptoKey)).Status, 401);
    EXPECT_EQ(Post("Login", {{"AuthProvider", "Anonymous"}}).Text("Error"), "Invalid auth provider");

    for (const JsonObject& proof : {device("provider"), portal(secrets.PexoCryptoKey)}) {
        Post("Link", proof, player.Jwt);
        EXPECT_EQ(PlayerOf(Post("Login", proof).Text("Jwt")), player.PlayerId);
    }
    EXPECT_NE(PlayerOf(Post("Login", device("guess")).Text("Jwt")), player.PlayerId);
}

TEST_F(Accounts, ABrowserFlowLeavesItsResultUnderTheCallbackToken) {
    const auto result = [&](std::string_view token) {
        return client.Rest("GET", fmt::format("/auth/OAuthCallbackToken?callbackToken={}", token));
    };
    EXPECT_EQ(result("one").Text("Error"), "NotFound");
    client.Rest("GET", "/auth/Link?AuthProvider=Apple&DeviceId=d&CallbackToken=one&jwt=" + player.Jwt);
    client.Rest("GET", "/auth/Link?AuthProvider=Apple&DeviceId=d&CallbackToken=two&jwt=" + client.NewPlayer().Jwt);
    client.Rest("GET", "/auth/Login?AuthProvider=Apple&DeviceId=d&CallbackToken=three");
    EXPECT_EQ(PlayerOf(result("one").Text("Jwt")), player.PlayerId);
    EXPECT_EQ(result("two").Text("Error"), "cannot link account");
    EXPECT_EQ(PlayerOf(result("three").Text("Jwt")), player.PlayerId);
}

// Every web page that the player visits can send the browser to these pages, and the callback token is no secret
// from other programs of the machine.
TEST_F(Accounts, TheBrowserPagesNeitherCreateWithoutBoundNorMoveASignIn) {
    const auto page = [&](std::string_view device, std::string_view token, std::string_view analyticsId = "a") {
        return client.Rest(
            "GET", fmt::format("/auth/Login?AuthProvider=Apple&DeviceId={}&CallbackToken={}&AnalyticsId={}", device,
                               token, analyticsId));
    };
    const auto accountOf = [&](std::string_view token) {
        const std::string jwt =
            client.Rest("GET", fmt::format("/auth/OAuthCallbackToken?callbackToken={}", token)).Text("Jwt");
        return client.Rest("GET", "/auth/Account", jwt).Text("Uuid");
    };
    EXPECT_EQ(page("mine", "pending").Status, 200);
    const std::string mine = accountOf("pending");
    EXPECT_EQ(page("mine", "pending").Status, 200) << "the page opened again";
    EXPECT_EQ(page("theirs", "pending").Status, 409);
    EXPECT_EQ(accountOf("pending"), mine);

    for (int i = 1; i < 20; ++i) EXPECT_EQ(page(fmt::format("device{}", i), fmt::format("t{}", i)).Status, 200) << i;
    EXPECT_EQ(page("one-too-many", "t20").Status, 429);
    EXPECT_EQ(page("device1", "t20-again").Status, 429) << "each callback is stored, also under a page's own account";
    EXPECT_EQ(page("mine", "t21").Status, 200) << "a known device creates nothing";
    EXPECT_EQ(accountOf("t21"), mine);
    EXPECT_EQ(page("long", "t22", std::string(300, 'x')).Status, 400);

    // The device that the game registered signs in for the first time after the flood.
    client.NewPlayer("own");
    for (const std::string provider : {"Apple", "Google"}) {
        const std::string token = "own-" + provider;
        EXPECT_EQ(
            client
                .Rest("GET", fmt::format("/auth/Login?AuthProvider={}&DeviceId=own&CallbackToken={}", provider, token))
                .Status,
            200)
            << provider;
        EXPECT_NE(accountOf(token), mine);
    }
    EXPECT_EQ(page("own", "t23").Status, 200) << "one account for each provider, once";
    EXPECT_EQ(accountOf("t23"), accountOf("own-Apple"));
    EXPECT_EQ(page("one-too-many", "t20").Status, 429) << "the flood's own bound stays";
    now += 1h;
    EXPECT_EQ(page("one-too-many", "t20").Status, 200);
}

// Whoever learns the id of a device that the game registered can have its pages sign it in, but neither store a
// callback for it without bound nor take a token that names a flow already.
TEST_F(Accounts, TheSignInPagesHoldABoundOfCallbacksForADeviceTheGameRegistered) {
    client.NewPlayer("own");
    const auto page = [&](std::string_view token) {
        return client.Rest("GET", fmt::format("/auth/Login?AuthProvider=Apple&DeviceId=own&CallbackToken={}", token))
            .Status;
    };
    const auto accountOf = [&](std::string_view token) {
        const std::string jwt =
            client.Rest("GET", fmt::format("/auth/OAuthCallbackToken?callbackToken={}", token)).Text("Jwt");
        return client.Rest("GET", "/auth/Account", jwt).Text("Uuid");
    };
    for (int each = 0; each < 20; ++each) EXPECT_EQ(page(fmt::format("t{}", each)), 200) << each;
    EXPECT_EQ(page("t20"), 429) << "the device holds its share";
    EXPECT_EQ(page("t0"), 200) << "a finished page opened again";
    EXPECT_THAT(accountOf("t0"), testing::SizeIs(36)) << "the first flow keeps its callback";
    EXPECT_EQ(accountOf("t19"), accountOf("t0"));
    now += 1h;
    EXPECT_EQ(page("t20"), 200) << "callbacks expire";
    EXPECT_THAT(accountOf("t20"), testing::SizeIs(36));
}

TEST_F(Accounts, AnEmailAccountIsVerifiedLockedAndReset) {
    const auto with = [](std::string_view password) {
        return JsonObject{{"Email", "ada@example.org"}, {"Password", password}};
    };
    EXPECT_EQ(Post("EmailRegistration", with("abc!D")).Text("Error"), "PasswordErrors: MinLength, NoNumber");
    EXPECT_TRUE(backend.Outbox().empty());
    EXPECT_EQ(Post("EmailRegistration", with("Secret-123")).Status, 200);
    EXPECT_EQ(Post("EmailRegistration", with("Secret-456")).Text("Error"), "AlreadyExists");
    EXPECT_EQ(Post("Login", with("Secret-123")).Text("Error"), "AccountEmailNeedsVerification");
    Post("EmailVerificationRetry?email=ada%40example.org", {});
    ASSERT_EQ(backend.Outbox().size(), 2);
    OpenLastMail();

    for (int i = 0; i < 5; ++i) EXPECT_EQ(Post("Login", with("wrong")).Text("Error"), "Unable to authenticate");
    EXPECT_EQ(Post("Login", with("Secret-123")).Text("Error"), "AccountLocked");

    Post("ForgotPassword", {{"Email", "ADA@example.org"}, {"CallbackToken", "reset"}});
    EXPECT_EQ(client.Rest("GET", "/auth/OAuthCallbackToken?callbackToken=reset").Status, 404);
    OpenLastMail();
    const std::string jwt = client.Rest("GET", "/auth/OAuthCallbackToken?callbackToken=reset").Text("Jwt");
    EXPECT_EQ(client.Rest("GET", "/auth/Account", jwt).Status, 401);
    EXPECT_EQ(client.Rest("PUT", "/auth/Password", jwt, {{"Password", "Secret-789"}}).Status, 200);
    EXPECT_EQ(Post("Login", with("Secret-789")).Status, 200);
}

TEST_F(Accounts, AMessageIsDeletedOnceAndOnlyByItsReader) {
    const BackendClient::Session other = client.NewPlayer();
    const auto list = [&](const std::string& jwt) { return AsArray(client.Rest("GET", "/Inbox", jwt).Body); };
    const auto erase = [&](const std::string& jwt, int id) {
        return client.Rest("DELETE", fmt::format("/Inbox?messageId={}", id), jwt).Status;
    };
    ASSERT_EQ(list(player.Jwt).size(), 1);
    const int welcome = Int(list(player.Jwt)[0], "id");
    const int broadcast = backend.PostInboxMessage({.Title = "News"});
    const int expired = backend.PostInboxMessage({.Lifetime = 1s});
    now += 1s;

    EXPECT_EQ(erase(other.Jwt, welcome), 404);
    EXPECT_EQ(erase(player.Jwt, expired), 404);
    for (const int id : {welcome, broadcast}) {
        EXPECT_EQ(erase(player.Jwt, id), 200);
        EXPECT_EQ(erase(player.Jwt, id), 404);
    }
    EXPECT_TRUE(list(player.Jwt).empty());
    EXPECT_EQ(list(other.Jwt).size(), 2);
}

class Payments : public BackendTest {
protected:
    std::string Initiate(std::string_view provider = "Google") {
        const JsonObject body{{"ProductId", "gems"}, {"PaymentProvider", provider}};
        return client.Rest("POST", "/payment/Purchase/Client/Initiate", player.Jwt, body).Text("TransactionUuid");
    }
    Reply Put(std::string_view path, std::string_view uuid, JsonObject body = {}) {
        body["TransactionUuid"] = uuid;
        body.emplace("PaymentProvider", "Google");
        return client.Rest("PUT", fmt::format("/payment/Purchase/{}", path), player.Jwt, body);
    }
    Reply Finalize(std::string_view uuid, std::string_view storeId, std::string_view product = "gems") {
        return Put("Finalize", uuid,
                   {{"ProviderTransactionId", storeId}, {"ProviderRequest", JsonObject{{"ProductId", product}}}});
    }
};

TEST_F(Payments, APurchaseFinalizesUntilItsGrantIsReported) {
    const std::string uuid = Initiate();
    EXPECT_EQ(uuid.size(), 32);
    EXPECT_EQ(Initiate(), uuid);
    EXPECT_EQ(Put("Client/ReportGrant", uuid).Text("Code"), "Purchase.NotFinalizedYet");

    for (const std::string& named : {uuid, uuid, std::string()}) {
        EXPECT_EQ(Finalize(named, "order1").Text("TransactionUuid"), uuid);
    }
    EXPECT_EQ(Put("Client/Update", uuid, {{"Action", "Cancel"}}).Status, 400);
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(Put("Client/ReportGrant", uuid).Status, 200);

    for (const std::string& named : {uuid, std::string(), Initiate()}) {
        const Reply redelivery = Finalize(named, "order1");
        EXPECT_EQ(redelivery.Status, 400);
        EXPECT_EQ(redelivery["AllowRetry"], false);
    }
}

TEST_F(Payments, AnUnclaimedPurchaseRecoversOrCreatesItsTransaction) {
    const std::string deferred = Initiate();
    Put("Client/Update", deferred, {{"Action", "Pending"}});
    EXPECT_EQ(Finalize("", "order1").Text("TransactionUuid"), deferred);
    EXPECT_THAT(Finalize("", "order2").Text("TransactionUuid"),
                testing::AllOf(testing::SizeIs(32), testing::Ne(deferred)));
    EXPECT_EQ(Finalize("", "order3", "").Text("Code"), "Purchase.CannotRecoverTransactionUuid");
}

TEST_F(Payments, AStoreStillHoldingAnEarlierPurchaseFailsNeitherThatPurchaseNorItsClaim) {
    // The store was paid for the first; its finalisation never arrived, and the second is refused for it.
    const std::string paid = Initiate();
    EXPECT_EQ(Initiate(), paid);
    Put("Client/Update", paid, {{"Action", "Fail"}, {"Reason", "CorvexExistingPurchasePending"}});
    EXPECT_EQ(Finalize("", "order1").Text("TransactionUuid"), paid);
    EXPECT_EQ(Put("Client/ReportGrant", paid).Status, 200);

    const std::string declined = Initiate();
    Put("Client/Update", declined, {{"Action", "Fail"}, {"Reason", "CorvexPaymentDeclined"}});
    EXPECT_EQ(Put("Client/ReportGrant", declined).Text("Code"), "Purchase.NotFinalizedYet");
    EXPECT_NE(Finalize("", "order2").Text("TransactionUuid"), declined);
}

TEST_F(Payments, AnotherAccountsTransactionIsOutOfReach) {
    const std::string uuid = Initiate();
    Finalize(uuid, "order1");
    player = client.NewPlayer("another device");
    for (const Reply& reply : {Finalize(uuid, "order2"), Finalize("", "order1"), Put("Client/ReportGrant", uuid),
                               Put("IsFinalized", uuid), Put("Update", uuid, {{"Action", "Fail"}})}) {
        EXPECT_EQ(reply.Text("Code"), "Purchase.TransactionNotFound");
    }
}

// A device that lost its tokens plays on under a new account, and its store hands it the purchase still open.
TEST_F(Payments, AnOpenStorePurchaseFollowsItsDeviceToItsNewAccountOnly) {
    const std::string uuid = Initiate();
    Finalize(uuid, "order1");
    const BackendClient::Session before = player;
    player = client.NewPlayer("another device");
    EXPECT_EQ(Finalize("", "order1").Text("Message"), "The purchase belongs to another account");

    player = client.NewPlayer();
    EXPECT_EQ(Finalize(uuid, "order2").Text("Code"), "Purchase.TransactionNotFound") << "a transaction named by its id";
    EXPECT_EQ(Finalize("", "order1").Text("TransactionUuid"), uuid);
    EXPECT_EQ(Put("Client/ReportGrant", uuid).Status, 200);
    EXPECT_EQ(Finalize("", "order1")["AllowRetry"], false) << "granted once";

    player = before;
    EXPECT_EQ(Put("Client/ReportGrant", uuid).Text("Code"), "Purchase.TransactionNotFound");
    const std::string granted = Initiate();
    Finalize(granted, "order3");
    Put("Client/ReportGrant", granted);
    player = client.NewPlayer();
    EXPECT_EQ(Finalize("", "order3").Text("Code"), "Purchase.AlreadyGranted");
}

TEST_F(Payments, PortalAndTestPurchasesNeedNoStore) {
    const std::string order = Initiate("Plexaro");
    EXPECT_EQ(Put("Client/IsFinalized", order).Text("Code"), "Purchase.NotFinalizedYet");
    backend.SettlePortalOrder(order);
    EXPECT_EQ(Put("Client/IsFinalized", order).Status, 200);
    EXPECT_EQ(Put("Finalize", Initiate("Test"), {{"PaymentProvider", "Test"}}).Status, 200);
}

}  // namespace
}  // namespace Server

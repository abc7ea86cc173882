/*
 * Checks the backend's replies to game commands and downloads, with requests handed to it in this
 * process rather than over a socket. A test usually changes something, as the operator through a
 * setter of the backend or as a player through a command, and reads it back by another request.
 * The fixture's backend, client, player and clock come from its base class; some tests add a
 * second backend or a link that spoils traffic.
 */
#include "backend/backend_test.hpp"
#include "backend/content.hpp"
#include "support/backend/faulty_link.hpp"

namespace Server {
namespace {

class GameServer : public BackendTest {
protected:
    Response Get(std::string target) { return backend.Handle({.Method = "GET", .Target = std::move(target)}); }
    Json Manifest() { return Member(Run("getGameDataManifest"), "Manifest"); }
    // Takes the file name from a manifest fetched for this very call, so it follows the clock and
    // the operator's changes. With Settings set to {}, the file asked for is Settings- followed by
    // the MD5 of {} and .json.
    std::string Download(std::string_view name) {
        return Get(fmt::format("/GameData/{}/{}", name, Text(Manifest(), name))).Body;
    }
};

TEST_F(GameServer, TellsTheTimeOfItsOwnClock) {
    EXPECT_EQ(Run("getServerTime"), "2024-02-1412:00:00");
    const Response head =
        backend.Handle({.Method = "HEAD", .Target = "http://host:1/prod/MaintenanceMode/current.json"});
    EXPECT_EQ(head.Header("date"), "Wed, 14 Feb 2024 12:00:00 GMT");
    EXPECT_EQ(head.Body, "");
    EXPECT_EQ(backend.Handle({.Method = "HEAD", .Target = "/server/UserService.php?cmd=ping"}).Status, 200);
}

TEST_F(GameServer, BatchMembersSucceedAndFailOneByOne) {
    // Members 0 and 4 are good; between them stand an unknown command, a batch inside a batch and
    // a bare number. Member 4 reads the name that member 0 sets, so members have to run in order
    // and a failure must not stop or undo the others.
    const JsonArray members{JsonObject{{"cmd", "validateAndSetPlayerName"}, {"playerId", 7}, {"playerName", "Ada"}},
                            JsonObject{{"cmd", "nonsense"}}, JsonObject{{"cmd", "batchRequest"}}, 5,
                            JsonObject{{"cmd", "getPlayerName"}, {"playerId", 7}}};
    const JsonArray results = AsArray(Member(Run("batchRequest", {{"requests", members}}), "results"));
    ASSERT_EQ(results.size(), 5);
    for (const int failed : {1, 2, 3}) EXPECT_EQ(Int(results[failed], "_success"), 0);
    EXPECT_EQ(Text(Member(results[4], "data"), "playerName"), "Ada");
    EXPECT_EQ(WriteJson(Run("batchRequest", {{"requests", JsonArray()}})), R"({"results":[]})");
}

TEST_F(GameServer, RefusesBadRequestsAndChangesNothing) {
    const Request good = BackendClient::SignedCommand("validateAndSetPlayerName",
                                                      {{"playerId", player.PlayerId}, {"playerName", "Ada"}});
    // The first two bodies are altered after signing, while the last two are signed properly and
    // fail at a later check. The padded body is a valid command plus MaxBodySize spaces, so it
    // exceeds the limit by the command's own length. The 100,000 open brackets would exhaust the
    // stack of a parser that recurses without a bound.
    const std::tuple<std::string, int, std::string> cases[] = {
        {ReplaceAll(good.Body, "Ada", "Eve"), 200, "Invalid signature"},
        {ReplaceAll(good.Body, "\"_sig\"", "\"_gis\""), 200, "Invalid signature"},
        {good.Body.substr(1), 400, "Malformed JSON"},
        {std::string(100'000, '['), 400, "Malformed JSON"},
        {good.Body + std::string(MaxBodySize, ' '), 413, "Request too large"},
        {BackendClient::SignedCommand("dropEverything").Body, 200, "Unknown command"},
        {BackendClient::SignedCommand("getPlayerName").Body, 200, "Missing or invalid playerId"},
    };
    for (const auto& [body, status, error] : cases) {
        const auto reply = client.Send({.Method = "POST", .Target = good.Target, .Body = body});
        EXPECT_EQ(reply.Status, status) << error;
        EXPECT_EQ(reply.Text("_error"), error);
    }
    EXPECT_EQ(Text(Run("getPlayerName"), "playerName"), "");

    for (const char* path : {"/GameData/../features.json", "/GameData/%2e%2e/%2e%2e/assets/config/settings.json"}) {
        EXPECT_EQ(Get(path).Status, 400);
    }
    EXPECT_EQ(Get("/GameData/Settings/stale.json").Status, 404);
    EXPECT_EQ(Get("/auth/Refresh").Status, 405);
}

TEST_F(GameServer, TheEnvelopeCarriesVersionAndAccountStatus) {
    // Versions compare part by part as numbers: 9 is below 10, so 1.9.9 is too old although it
    // sorts after 1.10 as text.
    backend.SetMinimumVersion("1.10");
    backend.SetAccountStatus(player.PlayerId, AccountStatus::Suspended);
    for (const auto& [version, valid] : {std::pair("1.9.9", "0"), {"1.10.0", "1"}, {"2", "1"}}) {
        const auto reply = client.Send(
            BackendClient::SignedCommand("getMinimumVersion", {{"_v", version}, {"playerId", player.PlayerId}}));
        EXPECT_EQ(reply.Text("_validVersion"), valid) << version;
        EXPECT_EQ(reply.Text("_minVersion"), "1.10");
        EXPECT_EQ(reply.Text("_accountStatus"), "1");
    }
}

TEST_F(GameServer, EveryManifestFilePassesTheGamesValidation) {
    const Json manifest = Manifest();
    ASSERT_TRUE(FindMember(manifest, "strings"));
    for (const auto& [name, file] : AsObject(manifest)) {
        const std::string text = Download(name);
        // A csv file is named by the MD5 of its contents. Any other file has to parse to an object
        // or array; text that does not parse becomes null here, so it fails the expectation
        // instead of throwing.
        if (AsText(file).ends_with(".csv")) {
            EXPECT_EQ(AsText(file), HexEncode(Md5(text)) + ".csv");
        } else {
            EXPECT_TRUE(ParseJson(text).value_or(Json()).is_structured()) << name;
        }
    }
    backend.SetGameDataRecord("Settings", "{}");
    EXPECT_NE(Text(Manifest(), "Settings"), Text(manifest, "Settings"));
    EXPECT_EQ(Text(Manifest(), "ComboData"), Text(manifest, "ComboData"));
}

TEST_F(GameServer, ContentPreparedAheadIsWhatItWouldReadAndFollowsTheOperator) {
    Backend prepared({.Clock = [this] { return now; }, .Seed = 1});
    prepared.Prepare();
    const BackendClient preparedClient(prepared);
    const int playerId = preparedClient.NewPlayer().PlayerId;
    const auto command = [&](std::string_view name) { return preparedClient.Command(name, {{"playerId", playerId}}); };
    const Json manifest = Member(command("getGameDataManifest"), "Manifest");
    EXPECT_EQ(manifest, Manifest());
    EXPECT_EQ(command("getFeatures"), Run("getFeatures"));

    // Changed after Prepare, so a backend that kept answering from what it read ahead would fail
    // here.
    prepared.SetGameDataRecord("Settings", "{}");
    prepared.SetFeature("zelvora.arena_newbie", false);
    EXPECT_EQ(Text(Member(command("getGameDataManifest"), "Manifest"), "Settings"),
              fmt::format("Settings-{}.json", HexEncode(Md5("{}"))));
    EXPECT_EQ(Member(Member(command("getFeatures"), "zelvora.arena_newbie"), "enabled"), false);

    // What cannot be read ahead fails the request that needs it, as it would have without preparing.
    const TemporaryDirectory content;
    Files::CreatePrivateDirectory(content.Path() / "data");
    Files::Replace(content.Path() / "data" / "Settings.json", "{}");
    // Broken on purpose: Prepare has to swallow the error, the manifest still works without this
    // file, and getFeatures answers 500.
    Files::Replace(content.Path() / Content::FeaturesFile, "{broken");
    Backend unreadable({.ContentDirectory = content.Path()});
    EXPECT_NO_THROW(unreadable.Prepare());
    const BackendClient unreadableClient(unreadable);
    EXPECT_TRUE(FindMember(unreadableClient.Command("getGameDataManifest"), "Manifest"));
    EXPECT_EQ(unreadableClient.Send(BackendClient::SignedCommand("getFeatures")).Status, 500);
}

TEST_F(GameServer, TheOlderModeSendsOnlyChangesAndDeletions) {
    // Tells the backend which version of Settings the client holds and returns the changes it is
    // sent. The list travels as JSON text inside a parameter, not as a nested array.
    const auto changes = [&](std::string_view version) {
        const JsonArray held(1, JsonObject{{"name", "Settings"}, {"modify_ts", 1}, {"fileVersion", version}});
        return AsArray(Member(Run("getPropertyListFiles", {{"files", WriteJson(held)}}), "files"));
    };
    const Json first = changes("").at(0);
    EXPECT_EQ(ParseJson(Text(first, "data")), Record("Settings"));
    EXPECT_TRUE(changes(Text(first, "client_version")).empty());

    backend.SetGameDataRecord("Settings", std::nullopt);
    EXPECT_EQ(Member(changes(Text(first, "client_version")).at(0), "deleted"), true);
    EXPECT_TRUE(changes("").empty());
}

TEST_F(GameServer, OnAnyDateOnePortalEventRunsAndOneIsComing) {
    std::map<std::string, Time> starts;
    // Steps the fixture's clock itself, so each download is made for that date. From 100 days
    // before Start it moves by 11 days: -100, -89 and so on to -1, then 10. From there it moves by
    // 777: 787, 1564, 2341, 3118 and 3895; the next, 4672, is past the end.
    for (now = Start - days(100); now < Start + days(4000); now += now < Start ? days(11) : days(777)) {
        const Json schedule = ParseJson(Download("PortalConfigData")).value();
        int running = 0;
        int coming = 0;
        for (const Json& event : AsArray(Member(schedule, "PortalConfigs"))) {
            const Time start = TimeOf(event, "StartTimestamp");
            // The end is exclusive, so an event that starts at the moment another ends does not
            // make two running.
            running += start <= now && now < TimeOf(event, "EndTimestamp");
            coming += start > now;
            // try_emplace keeps the start first seen for a SaveName, so a later date that shows
            // the event with another start fails.
            EXPECT_EQ(starts.try_emplace(Text(event, "SaveName"), start).first->second, start);
        }
        EXPECT_EQ(running, 1);
        EXPECT_GE(coming, 1);
    }
}

TEST_F(GameServer, ServesWhatTheOperatorSets) {
    EXPECT_TRUE(Run("serverMessage").is_null());
    backend.SetServerMessage(JsonObject{{"messageKey", "hello"}});
    EXPECT_EQ(Text(Run("serverMessage"), "messageKey"), "hello");

    backend.SetFeature("zelvora.arena_newbie", false, 0.3);
    EXPECT_EQ(Member(Member(Run("getFeatures"), "zelvora.arena_newbie"), "enabled"), false);

    backend.SetMaintenance(Time(200s), Time(100s));
    EXPECT_EQ(Get("/prod/MaintenanceMode/current.json").Body, R"({"MaintenanceStart":200,"WarningStart":100})");
    backend.ClearMaintenance();
    EXPECT_EQ(Get("/prod/MaintenanceMode/current.json").Body, "{}");
}

TEST_F(GameServer, AClaimRemovesOnlyTheCreditsHandedOut) {
    EXPECT_EQ(WriteJson(Run("getPlayerCredits")), "{}");
    // The gems are posted before the fetch and the dust after it, so the claim covers the gems
    // alone. The second claim acts as a retry and must not take the dust, which has not been
    // handed out yet.
    backend.PostCredit(player.PlayerId, JsonObject{{"type", "gems"}, {"amount", 5}});
    Run("getPlayerCredits");
    backend.PostCredit(player.PlayerId, JsonObject{{"type", "dust"}, {"amount", 9}});
    Run("claimPlayerCredits");
    Run("claimPlayerCredits");
    EXPECT_EQ(WriteJson(Run("getPlayerCredits")), R"({"creditData":[{"type":"dust","amount":"9"}]})");
}

TEST_F(GameServer, ASaveGivesWayOnlyToANewerOrForcedOne) {
    EXPECT_TRUE(Run("getPlayerGameState").is_null());
    EXPECT_EQ(Int(Upload(R"({"n":1})", 100), "success"), 1);
    EXPECT_EQ(Text(Upload(R"({"n":2})", 99), "error"), "the server's copy is newer");
    // The play time of 500 would beat the stored 100, so it is the unreadable data that stops this
    // save; the next reads still find n at 1.
    EXPECT_EQ(ErrorOf("updatePlayerGameState", {{"playerData", "!"}, {"compressData", 1}, {"totalPlayTime", 500}}),
              "Unreadable playerData");

    const Json packed = Run("getPlayerGameState", {{"compressData", 1}});
    EXPECT_EQ(Inflate(Base64Decode(Text(packed, "playerData"))), R"({"n":1})");
    EXPECT_EQ(WriteJson(Run("getPlayerGameState")), R"({"forceRestore":0,"accountStatus":0,"playerData":"{\"n\":1}"})");

    Upload(R"({"n":3})", 5, {{"forceUpdate", 1}});
    EXPECT_EQ(backend.Save(player.PlayerId), R"({"n":3})");
}

TEST_F(GameServer, ARestoreOrderHoldsUntilItIsClearedAndKeepsTheSave) {
    // The last argument gives the restore order. While it stands even a forced upload is refused,
    // or it would overwrite the save to be restored.
    backend.SetSave(player.PlayerId, R"({"good":1})", true);
    EXPECT_NE(Text(Upload("{}", 999, {{"forceUpdate", 1}}), "error"), "");
    EXPECT_EQ(Int(Run("getPlayerGameState"), "forceRestore"), 1);
    // Carries no playerData: it clears the order and has to leave the save as it was.
    Run("updatePlayerGameState", {{"forceUpdate", 1}, {"forceRestore", 0}});
    EXPECT_EQ(Int(Run("getPlayerGameState"), "forceRestore"), 0);
    EXPECT_EQ(backend.Save(player.PlayerId), R"({"good":1})");
}

TEST_F(GameServer, NamesAreUniqueAndFreedByDeletion) {
    const int other = client.NewPlayer().PlayerId;
    // Asking also sets the name when it is free, so the order of the calls matters.
    const auto isTaken = [&](int id, std::string_view name) {
        return AsBool(Member(Run("validateAndSetPlayerName", {{"playerId", id}, {"playerName", name}}), "nameTaken"));
    };
    EXPECT_FALSE(isTaken(player.PlayerId, "Ada"));
    EXPECT_FALSE(isTaken(player.PlayerId, "Ada"));
    EXPECT_TRUE(isTaken(other, "ADA"));
    EXPECT_TRUE(isTaken(other, "frostfox"));
    EXPECT_FALSE(isTaken(other, "x'; DROP TABLE players; --"));

    EXPECT_EQ(Int(Run("accountDeletion"), "accountStatus"), 2);
    EXPECT_EQ(Int(Run("validatePlayerAccount"), "accountStatus"), 2);
    EXPECT_FALSE(isTaken(other, "Ada"));
}

TEST_F(GameServer, AMigrationCodeWorksOnceButSurvivesARetry) {
    // The play times add up, 10 + 90 = 100. The name stays the player's own, the id inside the
    // save becomes the player's, and coins, which this save lacks, come from the code's.
    Upload(R"({"playerName":"Ada","totalPlayTime":10})", 10);
    backend.AddMigrationCode("ACDE2346", R"({"pvpPlayerId":5,"playerName":"Old","totalPlayTime":90,"coins":7})");
    const auto migrate = [&](int id, std::string_view code) {
        return Run("migratePlayerGameStateByMigrationCode", {{"playerId", id}, {"migrationCode", code}});
    };
    EXPECT_EQ(WriteJson(Member(migrate(player.PlayerId, "WRONG"), "errorFlags")), R"({"invalidCode":true})");

    const Json reply = migrate(player.PlayerId, "ACDE2346");
    const JsonObject expected{
        {"pvpPlayerId", player.PlayerId}, {"playerName", "Ada"}, {"totalPlayTime", 100}, {"coins", 7}};
    EXPECT_EQ(ParseJson(Text(reply, "mergedPlayerData")).value(), Json(expected));
    // A client that lost the reply gets the same one again, with the 90 not added twice.
    EXPECT_EQ(migrate(player.PlayerId, "ACDE2346"), reply);
    EXPECT_EQ(Int(migrate(client.NewPlayer().PlayerId, "ACDE2346"), "success"), 0);
    Upload(R"({"migrationCompleted":true})", 101);
    EXPECT_EQ(Int(migrate(player.PlayerId, "ACDE2346"), "success"), 0);
}

TEST_F(GameServer, TheFaultyLinkLosesRepeatsAndDamagesWhatItIsTold) {
    // Stored is whether the backend kept the save, Answered whether a reply reached the client,
    // and Succeeded whether that reply could be read and reported success. A garbled reply is
    // stored and answered without succeeding.
    struct Case {
        Fault Mishap;
        bool Stored;
        bool Answered;
        bool Succeeded;
    };
    const Case cases[] = {{Fault::DropRequest, false, false, false},  {Fault::DropReply, true, false, false},
                          {Fault::GarbleRequest, false, true, false}, {Fault::GarbleReply, true, true, false},
                          {Fault::RepeatRequest, true, true, true},   {Fault::DelayReply, true, true, true}};
    FaultyLink link(backend);
    int id = 0;
    for (const Case& each : cases) {
        // The fault waits for the named command, so the getServerTime sent in between passes
        // unharmed and does not use it up.
        link.Inject(each.Mishap, "updatePlayerGameState");
        EXPECT_FALSE(link.Send(BackendClient::SignedCommand("getServerTime")).Mishap);
        // Each case has its own id, so a save from an earlier case cannot pass for this one's.
        const auto exchange = link.Send(BackendClient::SignedCommand(
            "updatePlayerGameState", {{"playerId", ++id}, {"playerData", "{}"}, {"totalPlayTime", 1}}));
        const std::optional<Response> reply = link.Deliver(exchange);

        EXPECT_EQ(exchange.ReplyDelay > 0s, each.Mishap == Fault::DelayReply) << id;
        EXPECT_EQ(backend.Save(id).has_value(), each.Stored) << id;
        EXPECT_EQ(reply.has_value(), each.Answered) << id;
        EXPECT_EQ(reply && Int(ParseJson(reply->Body).value_or(Json()), "_success") == 1, each.Succeeded) << id;
    }
    // One entry for each of the 6 sends, even where the request was dropped or repeated.
    EXPECT_EQ(link.Sent("updatePlayerGameState").size(), std::size(cases));
}

}  // namespace
}  // namespace Server

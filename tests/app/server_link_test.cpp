/*
 * Checks the traffic between client and game server: addresses, server time, signed commands,
 * judging of replies, retries, batches and the maintenance lock-out. Most tests run on the
 * fixture's network object, where Tamper rewrites a reply, Online cuts the connection and Requests
 * keeps what was sent. Two tests use the default HTTP client over loopback sockets instead and
 * have to wait in real time. The maintenance tests set a plan on the back end, move time on and
 * compare the order of the announced events.
 */
#include <thread>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/config/app_info.hpp"
#include "app/data/constants.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/net/service.hpp"
#include "app/net/service_request.hpp"
#include "backend/loopback_server.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/preferences.hpp"
#include "protocol/signing.hpp"
#include "support/game/data_fixture.hpp"

namespace Halvery::Vantrel {

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// Leaves connecting to each test, because some look at what happens before the server's time is
// known.
class ServerLink : public LinkFixture {
protected:
    // ASSERT_TRUE leaves only this function, so a test goes on after a failed connection and is
    // merely marked as failed.
    void Connect() { ASSERT_TRUE(Await(ConnectivityManager::Instance().ServerConnectionCheck())); }

    // Replaces every reply, whatever the command, until Tamper is set again. Body and status are
    // copied into the hook, which outlives this call.
    void AnswerWith(std::string body, int status = 200) {
        network->Tamper = [=](const HttpRequest&, HttpResponse& response) {
            response = HttpResponse::Answered(status, body);
        };
    }

    // Initialize() comes first because request settings have no effect before it. Values already
    // written to the settings survive the call.
    static SettingsData& ReadySettings() {
        GameDataManager::Instance().Initialize();
        return GameDataManager::Instance().Settings();
    }

    // Handlers are registered under this object's address, so it must live as long as they can be
    // called.
    std::shared_ptr<Object> owner = std::make_shared<Object>();
};

// Dividers at the start, at the end and twice in a row must not produce groups without files.
TEST(AppInfoAsset, SplitsTheFileOrderWithoutEmptyGroups) {
    const std::string division = AppInfo::GameDataDivisionString;
    AppInfoAsset asset;
    asset.GameDataFilesOrder = {division, "a", "b", division, division, "c", division};
    EXPECT_THAT(asset.GetGameDataListGroups(), ElementsAre(ElementsAre("a", "b"), ElementsAre("c")));
}

TEST_F(ServerLink, EveryAddressFollowsTheChosenServer) {
    // The address is given without a closing slash, and each of the three places has to add its
    // own.
    AppInfo::UseServer("https://example.test:9");
    EXPECT_EQ(Service::GetUserService(), "https://example.test:9/server/UserService.php");
    EXPECT_EQ(AppInfo::GameDataURL(), "https://example.test:9/GameData/");
    EXPECT_EQ(AppInfo::MaintenanceModePollUrl(), "https://example.test:9/prod/MaintenanceMode/current.json");
}

TEST_F(ServerLink, TheClockRunsOnFromTheServersTime) {
    auto& clock = TimeManager::Instance();
    // Asking too early is reported but does not stop the caller.
    clock.GetCurrentTime();
    EXPECT_TRUE(log.TakeError("Checking time before"));

    Connect();
    EXPECT_EQ(clock.GetCurrentTime(), StartTime);
    PassTime(90min);
    const DateTime now = clock.GetCurrentTime();
    EXPECT_EQ(now, StartTime + 90min);
    EXPECT_EQ(clock.GetLastMidnight(), DateTime(2031, 5, 14));
    // Fractions are cut towards zero in both directions: 1.9 seconds gives 1 and -1, not 2 and -2.
    EXPECT_EQ(clock.GetTimeIntervalSinceNow(now + 1900ms), 1);
    EXPECT_EQ(clock.GetTimeIntervalSinceNow(now - 1900ms), -1);
    // The distance is about 64 billion seconds, more than 32 bits hold, and the sign must survive
    // it.
    EXPECT_LT(clock.GetTimeIntervalSinceNow(DateTime::MinValue()), 0);
    EXPECT_EQ(TimeManager::TruncateDateTime({2031, 1, 1, 10, 17, 45}, 15min), DateTime(2031, 1, 1, 10, 15));

    // A time in a format that is not accepted fails the request and leaves the running clock as it
    // was, still in 2031.
    network->AnswerCommand("getServerTime", "2040-01-01 00:00:00");
    EXPECT_FALSE(Await(clock.GetTimeFromServer()));
    EXPECT_TRUE(log.TakeError("DateTime parsing error"));
    EXPECT_EQ(clock.GetCurrentTime().Year(), 2031);
}

TEST_F(ServerLink, CommandsCarryTheCommonFieldsAndASignatureThatTheServerAccepts) {
    Connect();
    // The request for the time cannot carry a time stamp itself, as the clock is not set yet. No
    // player is stored at this point either.
    EXPECT_FALSE(network->Commands("getServerTime").at(0).contains("ts"));
    EXPECT_FALSE(network->Commands("getServerTime").at(0).contains("playerId"));

    Prefs().SetString("LastLoadedPlayerID", "42");
    ServiceRequest request("getMinimumVersion");
    // Fractions, whole doubles, null and nested lists are values that two sides may write
    // differently. The signature matches only if client and server turn them into the same text.
    request.Parameters["extra"] =
        JsonObject{{"half", 0.5}, {"whole", 2.0}, {"none", nullptr}, {"list", JsonArray{true, "a"}}};
    EXPECT_EQ(Await(request.Run(true, true)).Error, "");

    const JsonObject sent = network->Commands("getMinimumVersion").at(0);
    // Stored as text but sent as a number.
    EXPECT_EQ(sent.at("playerId"), 42);
    EXPECT_EQ(sent.at("_os"), "android");
    // The time stamp is rounded to a multiple of 128 seconds, so it may lie up to 64 seconds from
    // the real time.
    EXPECT_EQ(AsInt64(sent.at("ts")) % 128, 0);
    EXPECT_NEAR(AsDouble(sent.at("ts")), StartTime.UnixSeconds(), 64);
}

TEST_F(ServerLink, JudgesTheReplyEnvelope) {
    Connect();
    // The signature for null data. The cases accept it beside the number 5 and refuse it beside an
    // object, whose content has to be signed.
    const std::string saltAlone = Protocol::Signature(Settings::Get("SIGNING_SALT"), nullptr);
    // Success is the number 1 or the text "1", but not true. Data may be null but not absent, and
    // a number must be whole and fit in 32 bits: 3000000000 is above 2147483647. Even a blank
    // error text outweighs a success mark, and a status of 500 outweighs a good body.
    const struct {
        std::string Body;
        std::string Error;
        bool Verify = false;
        int Status = 200;
    } cases[] = {
        {R"({"_success":"1","data":null})", ""},
        {R"({"_success":1,"data":5,"_sig":")" + saltAlone + "\"}", "", true},
        {R"({"_success":1,"data":{"a":1},"_sig":")" + saltAlone + "\"}", "Signature Check Failed", true},
        {R"({"_success":1,"data":{}})", "Signature Check Failed", true},
        {R"({"_success":1,"data":1.5})", "Unexpected data format"},
        {R"({"_success":1,"data":3000000000})", "Unexpected data format"},
        {R"({"_success":1})", "Missing response data"},
        {R"({"_success":1,"_error":" ","data":1})", "Server error detected"},
        {R"({"_success":true,"data":1})", "Server error detected"},
        {R"({"_success":0,"_error":"No"})", "No"},
        {R"({"_success":1,"data":1})", "Network Error", false, 500},
        {R"({"_success":1,"data")", "Network Error"},
        {"[1]", "Network Error"},
        {"null", "Network Error"},
        {"", "Network Error"},
    };
    for (const auto& [body, error, verify, status] : cases) {
        AnswerWith(body, status);
        EXPECT_EQ(Await(ServiceRequest("x").Run(true, verify)).Error, error) << body;
        // Also requires that a good reply logs no failure.
        EXPECT_EQ(log.TakeError("Cmd x failed."), !error.empty()) << body;
    }
}

TEST_F(ServerLink, RemembersTheMinimumVersionEvenFromAFailedReply) {
    // The refused reply carries the version, so it has to be stored before or regardless of the
    // verdict.
    Connect();
    AnswerWith(R"({"_success":0,"_minVersion":"0.9.1"})");
    Await(ServiceRequest("x").Run());
    EXPECT_TRUE(log.TakeError("Cmd x failed."));
    EXPECT_EQ(Prefs().GetString(Constants::LastClientMinVersionFromServer), "0.9.1");
}

TEST_F(ServerLink, NeverLogsALoginHash) {
    Connect();
    // The signature does not match, which forces the path that logs a failure, where the reply's
    // text could slip into the message.
    AnswerWith(R"({"_success":1,"data":{"hash":"s3cret"},"_sig":"forged"})");
    Await(ServiceRequest("getLegacyPlatformPlayerIdHash").Run(true, true));
    EXPECT_TRUE(log.TakeError("failed."));
    EXPECT_EQ(log.Count("s3cret"), 0);
}

TEST_F(ServerLink, RetriesOnlyOnceTheSettingsApplyAndReportsOnce) {
    Connect();
    // Written before Initialize(), so the first request ignores all three: it is sent once, with a
    // time limit of 60 seconds.
    auto& settings = GameDataManager::Instance().Settings();
    settings.AllowNetworkRetries = true;
    settings.RetryDelay = 100;
    settings.ServiceRequestTimeout = 7;
    AnswerWith("", 503);
    Await(ServiceRequest("early").Run(true));
    EXPECT_EQ(network->Commands("early").size(), 1);
    EXPECT_EQ(network->Requests.back().Timeout, 60s);
    // Empties the log, so that the count at the end covers the second request alone.
    log.TakeErrors();

    // Only the delay is set anew; the retry switch and the limit of 7 seconds still hold from
    // above.
    ReadySettings().RetryDelay = 2;
    int completions = 0;
    ServiceRequest request("late");
    request.OnCompleted(owner.get(), [&](const ServiceReply& reply) { completions += reply.IsNetworkError(); });
    const Seconds start = Time().GameTime();
    Await(request.Run(true));
    // The wait grows by the delay each time: 2, 4 and 6 seconds make 12, with three retries after
    // the first attempt.
    EXPECT_NEAR((Time().GameTime() - start).count(), 2 + 4 + 6, 0.5);
    const auto attempts = network->Commands("late");
    ASSERT_EQ(attempts.size(), 4);
    // A retry repeats the same fields, time stamp included, instead of building the command again.
    EXPECT_EQ(attempts.front(), attempts.back());
    EXPECT_EQ(network->Requests.back().Timeout, 7s);
    // The handler hears of the final outcome, not of each attempt, and the log likewise gets one
    // error.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log.TakeErrors().size(), 1);
}

TEST_F(ServerLink, HavingNoNetworkIsNotLoggedAsAnError) {
    Connect();
    network->Online = false;
    EXPECT_FALSE(Await(ConnectivityManager::Instance().ServerConnectionCheck()));
    EXPECT_EQ(ConnectivityManager::Instance().Status(), ConnectionStatus::Disconnected);
    EXPECT_FALSE(Await(ConnectivityManager::Instance().CheckInternetConnectionAsync()));
    // The check asks anew on each call, so it recovers without a new server connection.
    network->Online = true;
    EXPECT_TRUE(Await(ConnectivityManager::Instance().CheckInternetConnectionAsync()));
}

TEST_F(ServerLink, ABatchGivesEachMemberItsOwnReplyWhateverTheOthersDo) {
    Connect();
    std::vector<std::string> outcomes;
    const auto runBatch = [&] {
        outcomes.clear();
        // The empty first member has to be passed over: three outcomes are expected from four
        // entries.
        std::vector<std::optional<ServiceRequest>> members{std::nullopt};
        for (const char* cmd : {"getServerTime", "noSuchCommand", "getMinimumVersion"}) {
            members.emplace_back(cmd)->OnCompleted(owner.get(), [&](const ServiceReply& reply) {
                outcomes.push_back(reply.Succeeded() ? "ok" : reply.IsNetworkError() ? "network" : "refused");
                // The first handler throws after it has noted its outcome, and the members after
                // it must still get their replies.
                if (outcomes.size() == 1) throw std::runtime_error("a broken handler");
            });
        }
        Await(ServiceRequest::RunBatch(members, true, true));
        EXPECT_TRUE(log.TakeError("a broken handler"));
    };

    runBatch();
    EXPECT_THAT(outcomes, ElementsAre("ok", "refused", "ok"));
    // One result for three members: the first is served, and those without a result are told of a
    // network error instead of being left waiting.
    network->AnswerCommand("batchRequest", *ParseJson(R"({"results":[{"_success":1,"data":1}]})"));
    runBatch();
    EXPECT_THAT(outcomes, ElementsAre("ok", "network", "network"));
    network->Online = false;
    runBatch();
    EXPECT_THAT(outcomes, ElementsAre("network", "network", "network"));
}

TEST_F(ServerLink, AFormUploadReachesTheServerAndItsReplyIsNotParsed) {
    const std::string url = AppInfo::ServerUrl() + "player/PlayerDataBackup?playerId=" + NewGuid();
    const auto result = Await(Service::PutRequest(url, {{"playerData", "broken save"}}));
    EXPECT_EQ(result.ErrorMessage, "");
    // No parsed data, although the upload succeeded: the reply's plain text is the key under which
    // the back end finds the backup.
    EXPECT_FALSE(result.Data);
    EXPECT_EQ(backend.Backup(result.ResponseText), "broken save");
}

TEST_F(ServerLink, WorksOverRealHttp) {
    Server::Backend realTimeBackend;
    // Declared after the back end it serves, so it is destroyed first.
    const Server::LoopbackServer server(realTimeBackend);
    AppInfo::UseServer(server.Url());
    DefaultHttpCredentials() = {.Address = server.Url(),
                                .Headers = {{std::string(Protocol::AccessKeyHeader), server.AccessKey()}}};
    Provide<HttpClient>(HttpClient::CreateDefault());
    // Replies arrive in real time here, so the loop sleeps between frames. It has no time limit of
    // its own.
    const auto await = [this](const Task<bool>& task) {
        for (; !task.IsDone(); Step()) std::this_thread::sleep_for(1ms);
        return task.Result();
    };

    auto& link = ConnectivityManager::Instance();
    EXPECT_FALSE(await(link.CheckStartupMaintenanceMode()));
    EXPECT_TRUE(await(link.CheckInternetConnectionAsync()));
    EXPECT_TRUE(await(link.ServerConnectionCheck(true)));
    EXPECT_TRUE(await(GameDataManager::Instance().GetGameDataMethod()));
    EXPECT_TRUE(await(GameDataManager::Instance().GetGameData()));
    EXPECT_TRUE(GameDataManager::Instance().StringsData());
}

// The key of a private back end must reach that back end alone.
TEST_F(ServerLink, TheServersKeyGoesToItsAddressOnly) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, which getsockname() then reads back for the URL.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    // Listening starts before the request is sent, so a connection waits in the queue even if the
    // thread has not reached accept() yet.
    ASSERT_EQ(listen(listener, 4), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = fmt::format("http://127.0.0.1:{}/", ntohs(address.sin_port));
    Provide<HttpClient>(HttpClient::CreateDefault());

    // The address itself, another port on the same host, and a path that does not contain the
    // requested one. Only the first may get the key.
    for (const std::string& keyedAddress : {url, std::string("http://127.0.0.1:1/"), url + "elsewhere/"}) {
        SCOPED_TRACE(keyedAddress);
        DefaultHttpCredentials() = {.Address = keyedAddress, .Headers = {{"X-Access-Key", "k3y"}}};
        std::string received;
        // Serves one connection on its own thread, because this thread has to keep stepping frames
        // for the request to make progress.
        std::thread answer([&] {
            const int connection = accept(listener, nullptr, nullptr);
            char buffer[4096];
            // A request may arrive in pieces, so reading goes on up to the blank line that ends
            // the headers.
            while (!Contains(received, "\r\n\r\n")) {
                const ssize_t count = read(connection, buffer, sizeof buffer);
                if (count <= 0) break;
                received.append(buffer, count);
            }
            const std::string_view reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            // MSG_NOSIGNAL turns a connection closed by the client into an error code; otherwise
            // the signal would end the test program.
            send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(connection);
        });
        const Task<HttpResponse> request = Http().Send({.Url = url + "server/UserService.php"});
        for (; !request.IsDone(); Step()) std::this_thread::sleep_for(1ms);
        // Joining before the text is examined makes sure that the thread no longer writes to it.
        answer.join();
        EXPECT_EQ(request.Result().Status, 200);
        EXPECT_EQ(Contains(received, "X-Access-Key: k3y\r\n"), keyedAddress == url);
    }
    close(listener);
}

// Waits a frame before it throws, so the failure comes out of a running task and not out of the
// call that starts it.
Task<> FailingCleanUp() {
    co_await NextFrame();
    throw std::runtime_error("the battle would not unload");
}

// Notes the announcements in the order they are raised, so a test can compare the whole sequence
// and notice a repeated or missing one.
class Maintenance : public ServerLink {
protected:
    Maintenance() {
        Link().WarnMaintenanceMode.Subscribe(owner.get(), [this] { events.push_back("warn"); });
        Link().BeginMaintenanceMode.Subscribe(owner.get(), [this] { events.push_back("begin"); });
        Link().EndMaintenanceMode.Subscribe(owner.get(), [this] { events.push_back("end"); });
    }

    static ConnectivityManager& Link() { return ConnectivityManager::Instance(); }

    // Both times count from StartTime and not from the present moment, so a second plan in the
    // same test must allow for the time already passed. Negative values lie in the past.
    void Plan(std::chrono::seconds start, std::chrono::seconds warning) {
        const Server::Time origin{std::chrono::seconds(StartTime.UnixSeconds())};
        backend.SetMaintenance(origin + start, origin + warning);
    }

    // Time passes while the application is paused. The steps after resuming give the status check
    // that follows a pause the frames it needs.
    void PauseFor(Seconds duration) {
        application->SetPaused(true);
        PassTime(duration);
        application->SetPaused(false);
        Step(10);
    }

    std::vector<std::string> events;
};

TEST_F(Maintenance, WarnsOnceAndLocksOutAfterTheCleanUp) {
    // The warning time has already passed and the start has not, so the start-up check warns at
    // once and does not lock out.
    Plan(1h, -1min);
    const TaskSource<> cleanup;
    Link().AddCleanupForMaintenanceLockout(owner.get(), [cleanup] { return cleanup.GetTask(); });
    EXPECT_FALSE(Await(Link().CheckStartupMaintenanceMode()));
    EXPECT_THAT(events, ElementsAre("warn"));

    // 59 minutes and 61 seconds lead just past the start at one hour. The lock-out is active, but
    // its announcement waits for the clean-up.
    PauseFor(59min);
    RunFor(61s);
    EXPECT_THAT(events, ElementsAre("warn"));
    EXPECT_EQ(log.Count("Lockout activated"), 1);
    cleanup.SetResult();
    Step(2);
    EXPECT_THAT(events, ElementsAre("warn", "begin"));

    // Without a pause the end is noticed by regular polling, which here falls between three and
    // five minutes after the plan is cleared.
    backend.ClearMaintenance();
    RunFor(3min);
    EXPECT_EQ(events.back(), "begin");
    RunFor(2min);
    EXPECT_THAT(events, ElementsAre("warn", "begin", "end"));
}

// The lock-out notice cannot be dismissed: raised after the end, it would stay for good.
TEST_F(Maintenance, TheLockOutIsAnnouncedAfterItsCleanUpsOnlyWhileItLastsAndAlsoWhenOneFails) {
    Plan(1min, 0s);
    const TaskSource<> cleanup;
    Link().AddCleanupForMaintenanceLockout(owner.get(), [cleanup] { return cleanup.GetTask(); });
    Await(Link().CheckStartupMaintenanceMode());
    PauseFor(2min);
    EXPECT_EQ(log.Count("Lockout activated"), 1);
    // Maintenance ends while the clean-up is still running, so "end" arrives without a "begin",
    // and finishing the clean-up later must not raise one.
    backend.ClearMaintenance();
    PauseFor(1s);
    EXPECT_THAT(events, ElementsAre("warn", "end"));
    cleanup.SetResult();
    Step(2);
    EXPECT_THAT(events, ElementsAre("warn", "end"));

    // Takes the finished clean-up away first, so that the failing one is the only one left.
    Link().RemoveCleanupForMaintenanceLockout(owner.get());
    Link().AddCleanupForMaintenanceLockout(owner.get(), FailingCleanUp);
    // The start is already past, so the lock-out begins on resuming, without a new warning.
    Plan(-1min, -1h);
    PauseFor(1s);
    Step(5);
    EXPECT_THAT(events, ElementsAre("warn", "end", "begin"));
    EXPECT_TRUE(log.TakeError("the battle would not unload"));
}

TEST_F(Maintenance, AStartThatMovesAheadEndsTheLockOutAndCountsDownAgain) {
    Plan(-1min, -1h);
    // True means that the application starts locked out.
    EXPECT_TRUE(Await(Link().CheckStartupMaintenanceMode()));
    EXPECT_THAT(events, ElementsAre("begin"));
    // Counted from StartTime, the warning is due at 20 seconds and the start at 30, and the 31
    // seconds that follow cover both.
    Plan(30s, 20s);
    PauseFor(1s);
    RunFor(30s);
    EXPECT_THAT(events, ElementsAre("begin", "end", "warn", "begin"));
}

TEST_F(Maintenance, AStatusHostThatCannotBeReachedPingsTheGameServerToJudgeTheFailure) {
    network->Tamper = [](const HttpRequest& request, HttpResponse& response) {
        // Only the status host fails, so the ping to the game server still gets through and the
        // failure is logged as an error.
        if (request.Url == AppInfo::MaintenanceModePollUrl()) response = HttpResponse::Unreachable("host down");
    };
    const auto pings = [this] {
        return std::ranges::count_if(network->Requests, [](const HttpRequest& request) {
            return request.Method == "HEAD" && request.Url.ends_with("?cmd=ping");
        });
    };
    EXPECT_FALSE(Await(Link().CheckStartupMaintenanceMode()));
    EXPECT_EQ(pings(), 1);
    EXPECT_TRUE(log.TakeError("host down"));

    // Now the ping fails as well. The device is simply offline, and no further error may be
    // logged.
    network->Online = false;
    PauseFor(1s);
    EXPECT_EQ(log.Count("host down"), 1);
    EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
}

TEST_F(Maintenance, AStatusThatCannotBeReadAfterAPauseKeepsTheCountdownAndTheLockOut) {
    Plan(1min, 0s);
    Await(Link().CheckStartupMaintenanceMode());
    network->Online = false;
    // The start passes during this pause, so the lock-out has to come from the plan read earlier.
    // The second pause shows that an unreadable status does not count as the end.
    PauseFor(2min);
    PauseFor(2min);
    EXPECT_THAT(events, ElementsAre("warn", "begin"));
}

TEST_F(Maintenance, APauseDuringTheStartUpCheckDoesNotLeaveItUnanswered) {
    Plan(-1min, -1h);
    // Not awaited yet: the pause falls into the running check, which must still finish, and with
    // the right answer.
    const auto check = Link().CheckStartupMaintenanceMode();
    PauseFor(1s);
    EXPECT_TRUE(Await(check));
}

TEST_F(Maintenance, AnUnreachableHostLetsStartUpGoOn) {
    network->Online = false;
    // An unknown status counts as no maintenance, or a player without a connection could not
    // start.
    EXPECT_FALSE(Await(Link().CheckStartupMaintenanceMode()));
    Step(5);
}

TEST_F(Maintenance, AReleasedManagerStopsPolling) {
    Await(Link().CheckStartupMaintenanceMode());
    SingletonBase::ReleaseAll();
    network->Requests.clear();
    PauseFor(1s);
    // Longer than the five minutes within which a live manager polls again, so a poll that
    // survived the release would show up.
    RunFor(6min);
    EXPECT_TRUE(network->Requests.empty());
}

}  // namespace

}  // namespace Halvery::Vantrel

/*
 * Links an application to an in-process back end through a network that records requests and can
 * replace or alter the answers. The back end and the data directory belong to the fixture and
 * outlive a restart, while Link equips each new application. DataFixture then connects and
 * downloads the game data on top.
 */
#include "support/game/data_fixture.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/data/feature_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/device.hpp"
#include "protocol/signing.hpp"

namespace Halvery::Vantrel {

namespace {

JsonObject ParametersOf(const HttpRequest& request) {
    return AsObject(ParseJson(request.Body).value_or(Json()));
}

}  // namespace

std::vector<JsonObject> TestNetwork::Commands(std::string_view cmd) const {
    std::vector<JsonObject> commands;
    for (const auto& request : Requests) {
        if (auto parameters = ParametersOf(request); AsText(Member(parameters, "cmd")) == cmd)
            commands.push_back(std::move(parameters));
    }
    return commands;
}

HttpResponse TestNetwork::Answer(const HttpRequest& request) {
    Requests.push_back(request);
    HttpResponse response;
    // A prepared answer never reaches the back end, so the command changes nothing there.
    if (const Json* data = answers.Find(AsText(Member(ParametersOf(request), "cmd")))) {
        const std::string signature = Protocol::ReplySignature(Settings::Get("SIGNING_SALT"), *data);
        response =
            HttpResponse::Answered(200, WriteJson(JsonObject{{"_success", 1}, {"data", *data}, {"_sig", signature}}));
    } else {
        response = InProcessHttpClient::Answer(request);
    }
    // Runs after signing and on prepared answers too, so a change to the data leaves the old
    // signature in place.
    if (Tamper) Tamper(request, response);
    return response;
}

LinkFixture::LinkFixture()
    : backend({.Clock =
                   [this] {
                       // The application's real time starts over with each run, so the earlier
                       // runs are added. After a run of 90 seconds and 10 more since the restart,
                       // the server reads `StartTime` plus 100 seconds.
                       const DateTime now = StartTime + earlierRuns + Time().RealTime();
                       return std::chrono::system_clock::time_point(std::chrono::milliseconds(now.UnixMilliseconds()));
                   },
               .Seed = 1}) {
    Link();
}

// The application still writes to the data directory while it ends.
LinkFixture::~LinkFixture() {
    application.reset();
}

void LinkFixture::RestartApplication() {
    // Read first, because `emplace` destroys the old application along with its clock. The sum is
    // updated only afterwards: added earlier, this run would count twice for anything that asks
    // the server's time while the old application ends.
    const Seconds ran = Time().RealTime();
    application.emplace();
    earlierRuns += ran;
    Link();
}

void LinkFixture::Link() {
    SeedRandom(1);
    Device().SetDataDirectory(dataDirectory.Path());
    Time().SetDeviceClock([start = StartTime + earlierRuns] { return start + Time().RealTime(); }, TimeSpan::zero());
    // A new object for each link: after a restart the recorded requests, prepared answers and
    // `Tamper` are empty again.
    network = std::make_shared<TestNetwork>(backend);
    Provide<HttpClient>(network);
}

void DataFixture::LoadGameData() {
    AnalyticsManager::Instance().Initialize();
    EXPECT_TRUE(Await(ConnectivityManager::Instance().ServerConnectionCheck(true)));
    EXPECT_TRUE(Await(GameData().GetGameDataMethod()));
    EXPECT_TRUE(Await(GameData().GetGameData()));
    GameData().Initialize();
    // Leaves the tests a list without the requests made by this download.
    network->Requests.clear();
}

void DataFixture::SetRecord(std::string_view name, std::optional<std::string> text) {
    backend.SetGameDataRecord(name, std::move(text));
    EXPECT_TRUE(Await(GameData().GetGameData()));
}

void DataFixture::SetFeature(std::string_view name, bool enabled, const Json& payload) {
    backend.SetFeature(name, enabled, payload);
    Await(FeatureManager::Instance().GetFeatures());
}

}  // namespace Halvery::Vantrel

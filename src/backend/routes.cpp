/*
 * Decides which handler answers a request and wraps it in a transaction and an error reply. Route
 * compares path and method with the Paths table and hands the matching entry to Serve, which runs
 * the handler, commits and turns exceptions into the response form that the entry asks for. Game
 * commands share one path; their names are looked up separately through FindCommand in the
 * Commands table. Both tables are constant, so adding an endpoint or a command means adding a line
 * to one of them.
 */
#include <cstdio>

#include "backend/services.hpp"
#include "engine/core/text.hpp"

namespace Server {

namespace {

// An entry without a third value gets Outlasts::PowerCut from NamedCommand. FindCommand hands out
// the whole entry, so its caller receives the durability along with the handler. Names are
// compared exactly, case included, and the first match wins.
constexpr NamedCommand Commands[] = {
    {"getServerTime", StartUp::ServerTime},
    {"getMinimumVersion", StartUp::MinimumVersion},
    {"getGameDataMethod", StartUp::GameDataMethod},
    {"getGameDataManifest", StartUp::Manifest},
    {"getPropertyListFiles", StartUp::PropertyListFiles},
    {"getFeatures", StartUp::Features},
    {"getCravelConfig", StartUp::CrashReportConfig},
    {"serverMessage", StartUp::ServerMessage},
    {"getPlayerCredits", StartUp::PlayerCredits},
    {"claimPlayerCredits", StartUp::ClaimPlayerCredits},

    {"retrievePlayerIdFromToken", Players::IdFromToken},
    {"hasAccountUuid", Players::HasAccountUuid},
    {"saveAccountUuid", Players::SaveAccountUuid},
    {"findPlayerIdFromPlatformPlayerId", Players::FindByPlatformId},
    {"getLegacyPlatformPlayerIdHash", Players::LegacyHash},
    {"clearConflictingAuthAccount", Players::ClearConflictingAccount},
    {"clearConflictingPlatformPlayerId", Players::ClearConflictingPlatformId},
    {"validatePlayerAccount", Players::ValidateAccount},
    {"accountDeletion", Players::DeleteAccount},
    {"getPlayerName", Players::Name},
    {"validateAndSetPlayerName", Players::SetName},

    {"updatePlayerGameState", Saves::Update},
    {"getPlayerGameState", Saves::Get},
    {"migratePlayerGameStateByMigrationCode", Saves::Migrate},

    {"savePlayerStats", Arena::SaveProfile, Outlasts::Crash},
    {"getAsynchPVPValues", Arena::Values},
    {"getArenaPlayerData", Arena::PlayerData},
    {"savePVPEnergyChange", Arena::RefillRunes},
    {"getWeeklyLeaderboardTimeLeft", Arena::TimeLeft},
    {"getCurrentArenaSeason", Arena::Season},
    {"getWeeklyLeaderboardLeagueRanks", Arena::LeagueRanks},
    {"getArenaSeasonRanks", Arena::SeasonRanks},
    {"getWeeklyPlayerScore", Arena::PlayerScore},
    {"getPVPMatches", Arena::Matches, Outlasts::Crash},
    {"getDirectPVPOpponent", Arena::DirectOpponent},
    {"asynchPVPBattleStarted", Arena::BattleStarted, Outlasts::Crash},
    {"asynchPVPBattleFinished", Arena::BattleFinished, Outlasts::Crash},
    {"asynchPVPBattleStatus", Arena::BattleStatus, Outlasts::Crash},
    {"getWeeklyScoreLeaderboard", Arena::Leaderboard},

    {"getHeroicLeagueRanks", Heroic::LeagueRanks},
    {"getHeroicTimeLeft", Heroic::TimeLeft},
    {"getHeroicPlayerScore", Heroic::PlayerScore},
    {"heroicBattleFinished", Heroic::BattleFinished, Outlasts::Crash},
    {"getHeroicScoreLeaderboard", Heroic::Leaderboard},
};

// The envelope for paths that name no other: the message itself is the body, under the refusal's
// own status.
Response RefuseInPlainText(const Refusal& refusal) {
    return TextResponse(refusal.what(), refusal.HttpStatus);
}

// One line of the routing table. The entries are filled by position, so the order of the fields
// matters, and an entry that sets ForBrowser has to spell out Refuse and Durability before it.
struct Path {
    std::string_view Method;
    /// One that ends in "/" stands for everything below it.
    std::string_view Pattern;
    Endpoint* Handler;
    ErrorEnvelope* Refuse = RefuseInPlainText;
    // Used by Serve for its transaction, except for RunCommand, whose commands carry their own.
    Outlasts Durability = Outlasts::PowerCut;
    // Changes nothing about how the path is served; only IsBrowserPage reads it.
    bool ForBrowser = false;

    // "/GameData/" matches "/GameData/cards.json" and itself but not "/GameData". Any other
    // pattern must equal the path exactly, so a trailing slash in the request makes it miss.
    bool Matches(std::string_view path) const {
        return Pattern.ends_with('/') ? path.starts_with(Pattern) : path == Pattern;
    }
};

// Gives the bare true in the last column of the table a readable name.
constexpr bool BrowserPage = true;

// Route takes the first entry that fits both path and method, so one path may appear once for each
// method. Order would matter only if patterns overlapped, and nothing else here lies below the
// game data path. HEAD needs no entries, as Route treats it as GET.
constexpr Path Paths[] = {
    {"POST", "/server/UserService.php", GameServer::RunCommand, GameServer::Refuse},
    {"GET", "/server/UserService.php", GameServer::Ping},
    {"PUT", "/player/PlayerDataBackup", Saves::StoreBackup},
    {"GET", StartUp::GameDataPath, StartUp::GameDataFile},
    {"GET", "/prod/MaintenanceMode/current.json", StartUp::MaintenanceStatus},

    {"POST", "/auth/Anonymous/Account", Auth::RegisterAnonymous, Auth::Refuse},
    // A refresh only notes the time of the login and the analytics id; the refresh token stays as it was.
    {"POST", "/auth/Refresh", Auth::Refresh, Auth::Refuse, Outlasts::Crash},
    {"GET", "/auth/Account", Auth::AccountInfo, Auth::Refuse},
    {"DELETE", "/auth/Account", Auth::DeleteAccount, Auth::Refuse},
    {"POST", "/auth/Login", Auth::Login, Auth::Refuse},
    {"GET", "/auth/Login", Auth::LoginPage, RefuseInPlainText, Outlasts::PowerCut, BrowserPage},
    {"POST", "/auth/Link", Auth::Link, Auth::Refuse},
    {"GET", "/auth/Link", Auth::LinkPage, RefuseInPlainText, Outlasts::PowerCut, BrowserPage},
    {"DELETE", "/auth/Link", Auth::Unlink, Auth::Refuse},
    {"GET", "/auth/OAuthCallbackToken", Auth::CallbackResult, Auth::Refuse},
    {"POST", "/auth/EmailRegistration", Auth::RegisterEmail, Auth::Refuse},
    {"POST", "/auth/EmailVerificationRetry", Auth::ResendVerification, Auth::Refuse},
    {"GET", "/auth/EmailVerification", Auth::VerifyEmail, RefuseInPlainText, Outlasts::PowerCut, BrowserPage},
    {"POST", "/auth/ForgotPassword", Auth::ForgotPassword, Auth::Refuse},
    {"GET", "/auth/PasswordReset", Auth::ConfirmPasswordReset, RefuseInPlainText, Outlasts::PowerCut, BrowserPage},
    {"PUT", "/auth/Password", Auth::ChangePassword, Auth::Refuse},

    {"GET", "/Inbox", Inbox::List},
    {"DELETE", "/Inbox", Inbox::Delete},

    {"POST", "/payment/Purchase/Initiate", Payments::Initiate, Payments::Refuse},
    {"POST", "/payment/Purchase/Client/Initiate", Payments::Initiate, Payments::Refuse},
    {"PUT", "/payment/Purchase/Update", Payments::Update, Payments::Refuse},
    {"PUT", "/payment/Purchase/Client/Update", Payments::Update, Payments::Refuse},
    {"PUT", "/payment/Purchase/Finalize", Payments::Finalize, Payments::Refuse},
    {"PUT", "/payment/Purchase/IsFinalized", Payments::IsFinalized, Payments::Refuse},
    {"PUT", "/payment/Purchase/Client/IsFinalized", Payments::IsFinalized, Payments::Refuse},
    {"PUT", "/payment/Purchase/Client/ReportGrant", Payments::ReportGrant, Payments::Refuse},
};

// Runs one handler and always answers in the envelope of its path, whether the handler returns,
// refuses or fails.
Response Serve(Context& context, const Request& request, const Path& path) {
    try {
        // Checked inside the try block, so that a client receives this refusal in the same form as
        // those of the handler.
        if (request.Body.size() > MaxBodySize) throw Refusal("Request too large", Status::PayloadTooLarge);
        // Each command opens a transaction of its own, as durable as it needs.
        if (path.Handler == GameServer::RunCommand) return path.Handler(context, request);
        Database::Transaction transaction(context.Db, path.Durability);
        Response response = path.Handler(context, request);
        // Reached only when the handler returns. Throwing therefore skips the commit, whereas a
        // handler that returns an error response still has its writes committed. A commit that
        // throws is reported as a failure, since the response has not gone out yet.
        transaction.Commit();
        return response;
    } catch (const Refusal& refusal) {
        // A refusal is an expected answer and keeps its own message and status; it is not logged.
        return path.Refuse(refusal);
    } catch (const std::exception& failure) {
        // The game's log belongs to its main thread, which this may not be.
        fmt::print(stderr, "[Backend] {} {} failed: {}\n", path.Method, path.Pattern, failure.what());
        // The client learns only this fixed text; the details of the failure go to stderr.
        return path.Refuse(Refusal("Internal server error", Status::InternalError));
    }
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const NamedCommand* FindCommand(std::string_view name) {
    const auto found = std::ranges::find(Commands, name, &NamedCommand::Name);
    return found == std::end(Commands) ? nullptr : found;
}

// Tells whether a request is for a page marked for browsers, without running anything. The method
// counts too: GET /auth/Login is such a page, POST /auth/Login is not. HEAD is accepted because
// the marked entries are all GET and Route answers HEAD through them.
bool IsBrowserPage(const Request& request) {
    const std::string target = request.Path();
    return std::ranges::any_of(Paths, [&](const Path& path) {
        return path.ForBrowser && (request.Method == path.Method || request.Method == "HEAD") && path.Matches(target);
    });
}

Response Route(Context& context, const Request& request) {
    const std::string target = request.Path();
    // Two dots anywhere end the request here, even inside a name such as "a..b". This comes before
    // the matching because the prefix entry accepts whatever follows it.
    if (Contains(target, "..")) return TextResponse("Invalid path", Status::BadRequest);

    // Only the lookup sees GET; the handler still receives the request with its own method. Both
    // branches are views, so no temporary string is made that the view would outlive.
    const std::string_view method = request.Method == "HEAD" ? std::string_view("GET") : request.Method;
    bool isKnown = false;
    for (const Path& path : Paths) {
        if (!path.Matches(target)) continue;
        if (path.Method == method) return Serve(context, request, path);
        // The path exists under another method, so the search goes on. PUT /auth/Login passes both
        // its POST and GET entries and ends as "Method not allowed", while a path that matches no
        // entry ends as "Not found".
        isKnown = true;
    }
    return isKnown ? TextResponse("Method not allowed", Status::MethodNotAllowed)
                   : TextResponse("Not found", Status::NotFound);
}

}  // namespace Server

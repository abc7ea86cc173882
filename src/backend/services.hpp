#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/context.hpp"

// The handlers that the routing table names, and the little that services ask of one another.
namespace Server {

/// A game-server command: takes the request's members and gives the reply's "data".
using Command = Json(Context&, const Fields&);
using Endpoint = Response(Context&, const Request&);
using ErrorEnvelope = Response(const Refusal&);

struct NamedCommand {
    std::string_view Name;
    Command* Handler;
    Outlasts Durability = Outlasts::PowerCut;
};

/// Null for an unknown name.
const NamedCommand* FindCommand(std::string_view name);
/// Answers within a transaction of its own.
Response Route(Context& context, const Request& request);
bool IsBrowserPage(const Request& request);

namespace GameServer {
Endpoint Ping, RunCommand;
ErrorEnvelope Refuse;
}  // namespace GameServer

namespace StartUp {
Command ServerTime, MinimumVersion, GameDataMethod, Manifest, PropertyListFiles, Features, CrashReportConfig,
    ServerMessage, PlayerCredits, ClaimPlayerCredits;
Endpoint GameDataFile, MaintenanceStatus;

inline constexpr std::string_view GameDataPath = "/GameData/";

inline constexpr std::string_view MinimumVersionSetting = "minimum version";
inline constexpr std::string_view DataMethodSetting = "use manifest";
inline constexpr std::string_view ServerMessageSetting = "server message";
inline constexpr std::string_view MaintenanceSetting = "maintenance";

std::string RequiredVersion(Context& context);
}  // namespace StartUp

namespace Players {
Command IdFromToken, HasAccountUuid, SaveAccountUuid, FindByPlatformId, LegacyHash, ClearConflictingAccount,
    ClearConflictingPlatformId, ValidateAccount, DeleteAccount, Name, SetName;

/// The request's "playerId". A player that this back end has not met, such as one of a copied save, is taken in.
int Require(Context& context, const Fields& fields);
void Admit(Context& context, int playerId);
AccountStatus StatusOf(Context& context, int playerId);
void SetStatus(Context& context, int playerId, AccountStatus status);
std::optional<int> OfAccount(Context& context, std::string_view accountUuid);
/// The chosen name, or else the one last seen in the arena profile.
std::string DisplayName(Context& context, int playerId);
}  // namespace Players

namespace Saves {
Command Update, Get, Migrate;
Endpoint StoreBackup;

std::optional<std::string> PlainText(Context& context, int playerId);
void Replace(Context& context, int playerId, std::string_view text, bool forceRestore);
}  // namespace Saves

namespace Auth {
Endpoint RegisterAnonymous, Refresh, AccountInfo, DeleteAccount, Login, Link, Unlink, LoginPage, LinkPage,
    CallbackResult;
Endpoint RegisterEmail, ResendVerification, VerifyEmail, ForgotPassword, ConfirmPasswordReset, ChangePassword;
ErrorEnvelope Refuse;
}  // namespace Auth

namespace Inbox {
Endpoint List, Delete;

int Post(Context& context, const InboxMessage& message);
void Welcome(Context& context, int playerId);
}  // namespace Inbox

namespace Payments {
Endpoint Initiate, Update, Finalize, IsFinalized, ReportGrant;
ErrorEnvelope Refuse;

void Settle(Context& context, std::string_view transactionUuid);
}  // namespace Payments

namespace Arena {
Command SaveProfile, Values, PlayerData, RefillRunes, TimeLeft, Season, LeagueRanks, SeasonRanks, PlayerScore, Matches,
    DirectOpponent, BattleStarted, BattleFinished, BattleStatus, Leaderboard;
}  // namespace Arena

namespace Heroic {
Command LeagueRanks, TimeLeft, PlayerScore, BattleFinished, Leaderboard;
}  // namespace Heroic

}  // namespace Server

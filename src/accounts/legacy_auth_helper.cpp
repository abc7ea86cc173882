#include "accounts/legacy_auth_helper.hpp"

#include "accounts/account_manager.hpp"
#include "accounts/auth/authentication_service.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "accounts/login_rewards_manager.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "protocol/signing.hpp"

namespace Halvery::Vantrel {
namespace {

using Authentication::AuthProvider;
using Authentication::LegacyLoginParameters;

constexpr std::string_view Tag = "[LegacyAuthHelper]";

ServiceRequest ConflictRequest(std::string command, int targetPlayerId) {
    const PlayerPtr& actor = PlayerDataManager::Instance().Player();
    ServiceRequest request(std::move(command));
    request.Parameters["targetPlayerId"] = targetPlayerId;
    request.Parameters["actingPlayerId"] = actor ? std::to_string(actor->PlayerId) : "Unknown Player ID";
    return request;
}

Task<bool> ClearConflict(ServiceRequest request) {
    const ServiceReply reply = co_await request.Run(true, true);
    const bool isAccount = request.Cmd == "clearConflictingAuthAccount";
    if (reply.Succeeded() && isAccount) {
        Log::Info("{} clearConflictingAuthAccount - complete", Tag);
    } else if (reply.Succeeded()) {
        Log::Info("{} clearConflictingPlatformPlayerId - complete", Tag);
    } else if (isAccount) {
        Log::Error("{} clearConflictingAuthAccount - request failed: {}", Tag, reply.Error);
    } else {
        Log::Error("{} clearConflictingPlatformPlayerId - request failed: {}", Tag, reply.Error);
    }
    co_return reply.Succeeded();
}

/// Stands in, in the choice between two players, for one of whom the server has no save.
Task<PlayerPtr> CreateNamedPlayer(int playerId, std::string platformPlayerId, std::string reason) {
    const PlayerPtr player = Player::CreateNewPlayer(playerId, platformPlayerId, reason);
    co_await PlayerDataManager::RetrieveAndCachePlayerName(player);
    co_return player;
}

}  // namespace

LegacyAuthHelper::LegacyAuthHelper(AccountManager& accountManager, Authentication::AuthenticationService& service)
    : accountManager(accountManager), service(service) {}

bool LegacyAuthHelper::IsApple() {
    return Device().Platform == RuntimePlatform::IPhonePlayer;
}

bool LegacyAuthHelper::IsGoogle() {
    return Device().Platform == RuntimePlatform::Android;
}

std::string LegacyAuthHelper::GetDefaultAuthProviderName() {
    if (IsApple()) return Localized("Auth_ProviderApple");
    return Localized(IsGoogle() ? "Auth_ProviderGooglePlayGames" : "Auth_ProviderDefault");
}

bool LegacyAuthHelper::HasLegacyAuthProvider(const std::optional<Authentication::AccountInfo>& accountInfo) {
    return accountInfo && (accountInfo->HasAuthProvider(AuthProvider::Legacy) ||
                           accountInfo->HasAuthProvider(AuthProvider::LegacyApple) ||
                           accountInfo->HasAuthProvider(AuthProvider::Apple));
}

Task<bool> LegacyAuthHelper::LinkOrUnlinkLegacyAuthProvider() {
    const Ref<AccountManager> accounts = AccountManager::Instance();
    if (HasLegacyAuthProvider(co_await accounts->GetAccountInfo())) {
        Log::Info("{} Begin unlink legacy auth provider", Tag);
        if ((co_await accounts->UnlinkLegacyAccount()).IsError()) co_return false;
        co_await accounts->GetAccountInfo(true);
        co_return true;
    }

    Log::Info("{} Begin link legacy auth provider", Tag);
    const LegacyLinkResult link = co_await accounts->LinkLegacyAccount();
    if (!link.Succeeded()) {
        if (!link.DidUserCancel && !link.SwitchAccountInfo) ShowSmallPopup(link.Error);
        co_return false;
    }
    co_await accounts->GetAccountInfo(true);
    Log::Info("{} Link legacy auth provider success, check to grant login reward", Tag);
    LoginRewardsManager::Instance().TryGrantFirstTimeLoginReward();
    co_return true;
}

auto LegacyAuthHelper::FindPlayerIdFromPlatformPlayerId(std::string platformPlayerId) -> Task<PlayerIdLookup> {
    Log::Info("{} cmd 'findPlayerIdFromPlatformPlayerId' begin for {}", Tag, platformPlayerId);
    ServiceRequest request("findPlayerIdFromPlatformPlayerId");
    request.Parameters["platformPlayerId"] = platformPlayerId;
    const ServiceReply reply = co_await request.Run(true, true);
    if (!reply.Succeeded()) Log::Error("{} cmd 'findPlayerIdFromPlatformPlayerId' error: {}", Tag, reply.Error);

    const std::optional<int> playerId = reply.Data().is_string() ? ParseInt(AsText(reply.Data())) : std::nullopt;
    if (playerId) {
        Log::Info("{} cmd 'findPlayerIdFromPlatformPlayerId' returned {}", Tag, *playerId);
    } else {
        Log::Info("{} cmd 'findPlayerIdFromPlatformPlayerId' did not have player ID", Tag);
    }
    co_return {playerId.value_or(0), reply.Error};
}

Task<std::optional<LegacyLoginParameters>> LegacyAuthHelper::GetServerLegacyHash(std::string platformPlayerId,
                                                                                 int playerId) {
    ServiceRequest request("getLegacyPlatformPlayerIdHash");
    request.Parameters["platformPlayerId"] = platformPlayerId;
    request.Parameters["targetPlayerId"] = playerId;
    const ServiceReply reply = co_await request.Run(true, true);
    if (!reply.Succeeded()) {
        Log::Error("{} get server legacy hash - request failed: {}", Tag, reply.Error);
        co_return std::nullopt;
    }
    if (!reply.Data().is_object()) {
        Log::Error("{} get server legacy hash - failed to read response", Tag);
        co_return std::nullopt;
    }
    const auto data = FromJson<LegacyHashResponse>(reply.Data());
    co_return LegacyLoginParameters(*service, platformPlayerId, Protocol::LegacySalt(data.id, playerId), data.timestamp,
                                    data.hash);
}

auto LegacyAuthHelper::LoginWithLegacyPlatform(std::string platformPlayerId, int playerId,
                                               bool saveAndUseTokensOnSuccess, bool loginOnly) -> Task<TokenResult> {
    const std::string analyticsId = std::to_string(playerId);
    // The service knows a legacy account by its subject alone, so an id that the look-up failed to give changes
    // only the proof's salt.
    if (playerId <= 0) playerId = (co_await FindPlayerIdFromPlatformPlayerId(platformPlayerId)).PlayerId;

    const std::optional<LegacyLoginParameters> proof = co_await GetServerLegacyHash(platformPlayerId, playerId);
    if (!proof) {
        Log::Error("{} Error getting legacy hash ({})", Tag, Device().PlatformName());
        co_return TokenResult(AuthProvider::Legacy, "Unable to get legacy hash");
    }

    const TokenResult result = co_await (IsApple() ? service->LoginWithLegacySignInWithAppleCredentials(
                                                         *proof, analyticsId, saveAndUseTokensOnSuccess, loginOnly)
                                                   : service->LoginWithGenericLegacyCredentials(
                                                         *proof, analyticsId, saveAndUseTokensOnSuccess, loginOnly));
    if (result.IsError()) {
        Log::Write(loginOnly ? Log::Level::Warning : Log::Level::Error,
                   fmt::format("{} Error connecting legacy platform ({}) account: {}", Tag, Device().PlatformName(),
                               result.Error()));
    } else {
        Log::Info("{} successfully connected with JWT from legacy platform ({})", Tag, Device().PlatformName());
    }
    co_return result;
}

auto LegacyAuthHelper::LinkWithLegacyPlatform(std::string preparedPlatformPlayerId) -> Task<LegacyLinkResult> {
    const int ownId = CurrentPlayer().PlayerId;
    LegacyLoginManager::LegacyLoginResult signIn{std::move(preparedPlatformPlayerId)};
    if (signIn.PlatformUserId.empty()) signIn = co_await LegacyLoginManager::Instance().AttemptUserRequestedSignIn();
    const std::string& platformId = signIn.PlatformUserId;

    Log::Info("{} Link legacy platform{} - start", Tag, IsApple() ? " (Apple)" : "");
    if (platformId.empty()) {
        co_return {.Error = "Missing platform player ID to link account with", .DidUserCancel = signIn.DidUserCancel};
    }

    const PlayerIdLookup known = co_await FindPlayerIdFromPlatformPlayerId(platformId);
    if (!known.Error.empty()) co_return {.Error = known.Error};
    const int existingId = known.PlayerId;
    Log::Info("{} Link legacy platform - found player ID {}, generating legacy hash", Tag, existingId);
    const std::optional<LegacyLoginParameters> proof = co_await GetServerLegacyHash(platformId, existingId);
    if (!proof) co_return {.Error = "Failed to generate legacy hash"};

    const TokenResult probe = co_await LoginWithLegacyPlatform(platformId, existingId, false, true);
    if (!probe.IsError() && existingId >= 1) co_return co_await DescribeOtherAccount(platformId, existingId, probe);
    if (existingId <= 0 || existingId == ownId) co_return co_await LinkToCurrentAccount(*proof, ownId);
    // A switch to a player believed to have no account strips them of the one they have.
    if (probe.ErrorType() != Authentication::ErrorType::NotFound) co_return {.Error = probe.Error()};
    co_return co_await DescribeOtherPlayer(*proof, existingId, ownId);
}

auto LegacyAuthHelper::LinkToCurrentAccount(LegacyLoginParameters proof, int ownId) -> Task<LegacyLinkResult> {
    if (IsApple()) {
        Log::Info("{} Link legacy platform - Apple", Tag);
    } else {
        Log::Info("{} Link legacy platform - generic", Tag);
    }
    const std::string analyticsId = std::to_string(ownId);
    const auto link = co_await (IsApple() ? service->LinkAccountToLegacySignInWithAppleId(proof, analyticsId)
                                          : service->LinkAccountToGenericLegacyId(proof, analyticsId));
    if (ToLower(link.Error()) == "cannot link account") {
        Log::Warning(
            "{} Link legacy platform - [Apple? {}] dangling auth provider edge case (likely) where player data for "
            "platform player ID {} was never saved, but is already linked in auth service (may need to manually unlink "
            "in auth service due to retool/user linking shenanigans)",
            Tag, IsApple(), proof.SubjectId);
    }
    co_return {.Error = link.Error()};
}

auto LegacyAuthHelper::DescribeOtherAccount(std::string platformPlayerId, int existingId, TokenResult probe)
    -> Task<LegacyLinkResult> {
    Log::Info(
        "{} Link legacy platform - platform player ID exists on different auth service account; prompt switch/replace",
        Tag);
    const int otherId = co_await accountManager->RetrievePlayerIdFromToken(probe.JwtToken());
    ServerGameState other = co_await PlayerDataManager::Instance().GetPlayerGameState(otherId);
    if (!other.Error.empty()) co_return {.Error = other.Error};

    static constexpr char Loaded[] =
        "{0} Link legacy platform - (conflicting auth account's GK ID) loading account info for {1}, found player "
        "data: {2}";
    Log::Info(Loaded, Tag, existingId, other.Player != nullptr);
    if (!other.Player) {
        Log::Info("{} Link legacy platform - found an uninitialized player or dangling auth account", Tag);
        other.Player = co_await CreateNamedPlayer(
            otherId, {},
            fmt::format("Checked player ID {} is not on server, creating new player data for switching prompt",
                        otherId));
    }
    other.Player->GKPlayerId = platformPlayerId;
    co_return {.SwitchAccountInfo = SwitchAccountInfo{.TargetPlayer = other.Player,
                                                      .TargetPlayerId = otherId,
                                                      .TargetPlatformPlayerId = platformPlayerId,
                                                      .TargetJwtToken = probe.JwtToken(),
                                                      .TargetRefreshToken = probe.RefreshToken,
                                                      .TargetAccountUuid = probe.AccountUuid()}};
}

auto LegacyAuthHelper::DescribeOtherPlayer(LegacyLoginParameters proof, int existingId, int ownId)
    -> Task<LegacyLinkResult> {
    Log::Info("{} Link legacy platform - platform player ID exists on different player account; prompt switch/replace",
              Tag);
    ServerGameState other = co_await PlayerDataManager::Instance().GetPlayerGameState(existingId);
    if (!other.Error.empty()) co_return {.Error = other.Error};

    static constexpr char Loaded[] =
        "{0} Link legacy platform - (conflicting player game state's GK ID) loading account info for {1}, found player "
        "data: {2}";
    Log::Info(Loaded, Tag, existingId, other.Player != nullptr);
    if (!other.Player) {
        other.Player = co_await CreateNamedPlayer(
            existingId, proof.SubjectId,
            fmt::format("Checked platform player ID is on a different account (mine: {0}, server [platform]: {1}) but "
                        "player data is empty, creating new player data for prompt",
                        ownId, existingId));
    }
    co_return {.SwitchAccountInfo = SwitchAccountInfo{.TargetPlayer = other.Player,
                                                      .TargetPlayerId = existingId,
                                                      .TargetPlatformPlayerId = proof.SubjectId,
                                                      .LegacyLoginParameters = proof}};
}

Task<bool> LegacyAuthHelper::RemoveConflictingAuthAccountFromPlayerGameState(int conflictingPlayerId) {
    Log::Info(
        "{} clearPlayerForSwitching - removing auth account from player {} to prep assigning this auth account to it",
        Tag, conflictingPlayerId);
    return ClearConflict(ConflictRequest("clearConflictingAuthAccount", conflictingPlayerId));
}

Task<bool> LegacyAuthHelper::RemoveConflictingPlatformPlayerId(int conflictingPlayerId, bool moveAccountUuidToSelf) {
    Log::Info("{} clearPlatformPlayerId - removing platform player ID on player {}, moving Account UUID to self: {}",
              Tag, conflictingPlayerId, moveAccountUuidToSelf);
    ServiceRequest request = ConflictRequest("clearConflictingPlatformPlayerId", conflictingPlayerId);
    request.Parameters["moveAccountUuidToActor"] = moveAccountUuidToSelf;
    return ClearConflict(std::move(request));
}

Task<Authentication::AuthenticationResult> LegacyAuthHelper::UnlinkFromLegacyPlatform() {
    Log::Info("{} Start legacy ({}) unlink", Tag, IsApple() ? "apple" : "generic");
    const auto account = co_await accountManager->GetAccountInfo();
    const std::vector<AuthProvider> candidates =
        IsApple() ? std::vector{AuthProvider::LegacyApple, AuthProvider::Apple} : std::vector{AuthProvider::Legacy};
    for (const AuthProvider provider : candidates) {
        if (!account || !account->HasAuthProvider(provider)) continue;
        Log::Info("{} Found the {} provider, unlinking it", Tag, provider);
        co_return co_await service->UnlinkAccount(provider);
    }

    Authentication::AuthenticationResult result;
    result.SetError("No account found to unlink");
    Log::Warning("{} {}", Tag, result.Error());
    co_return result;
}

}  // namespace Halvery::Vantrel

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "accounts/auth/account_info.hpp"
#include "accounts/auth/legacy_login_parameters.hpp"
#include "engine/core/task.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

class AccountManager;

/// Bridges the platform's player ids, by which the game server used to know its players, to the authentication
/// service's legacy providers.
class LegacyAuthHelper : public Object {
public:
    using TokenResult = Authentication::AuthenticationTokenResult;

    /// What it takes to switch to the player who holds a platform id, or to take the id over.
    struct SwitchAccountInfo {
        PlayerPtr TargetPlayer;
        int TargetPlayerId = 0;
        std::string TargetPlatformPlayerId;
        /// When the other player has no account.
        std::optional<Authentication::LegacyLoginParameters> LegacyLoginParameters;
        /// When the other player has one.
        std::string TargetJwtToken;
        std::string TargetRefreshToken;
        std::string TargetAccountUuid;
    };

    struct LegacyLinkResult {
        std::string Error;
        bool DidUserCancel = false;
        std::optional<LegacyAuthHelper::SwitchAccountInfo> SwitchAccountInfo;

        bool Succeeded() const { return Error.empty() && !SwitchAccountInfo; }
        bool IsProviderAlreadyLinkedToOtherAccount() const { return SwitchAccountInfo.has_value(); }
    };

    /// The game server's legacy proof for a platform player id.
    struct LegacyHashResponse {
        std::string hash;
        std::string id;
        std::int64_t timestamp = 0;

        void Fields(auto& field) {
            field("hash", hash);
            field("id", id);
            field("timestamp", timestamp);
        }
    };

    /// Without an error, an id of 0 means that the server knows no such player.
    struct PlayerIdLookup {
        int PlayerId = 0;
        std::string Error;
    };

    LegacyAuthHelper(AccountManager& accountManager, Authentication::AuthenticationService& service);

    static bool IsApple();
    static bool IsGoogle();
    static std::string GetDefaultAuthProviderName();
    static bool HasLegacyAuthProvider(const std::optional<Authentication::AccountInfo>& accountInfo);
    /// Unlinks the platform account when one is linked, else links it and grants the reward. True on success.
    static Task<bool> LinkOrUnlinkLegacyAuthProvider();

    Task<PlayerIdLookup> FindPlayerIdFromPlatformPlayerId(std::string platformPlayerId);
    Task<std::optional<Authentication::LegacyLoginParameters>> GetServerLegacyHash(std::string platformPlayerId,
                                                                                   int playerId);
    /// A player id of 0 is looked up first. With `loginOnly` no account is created.
    Task<TokenResult> LoginWithLegacyPlatform(std::string platformPlayerId, int playerId,
                                              bool saveAndUseTokensOnSuccess, bool loginOnly);
    Task<LegacyLinkResult> LinkWithLegacyPlatform(std::string preparedPlatformPlayerId);
    Task<bool> RemoveConflictingAuthAccountFromPlayerGameState(int conflictingPlayerId);
    Task<bool> RemoveConflictingPlatformPlayerId(int conflictingPlayerId, bool moveAccountUuidToSelf);
    Task<Authentication::AuthenticationResult> UnlinkFromLegacyPlatform();

private:
    Task<LegacyLinkResult> LinkToCurrentAccount(Authentication::LegacyLoginParameters proof, int ownId);
    Task<LegacyLinkResult> DescribeOtherAccount(std::string platformPlayerId, int existingId, TokenResult probe);
    Task<LegacyLinkResult> DescribeOtherPlayer(Authentication::LegacyLoginParameters proof, int existingId, int ownId);

    Ref<AccountManager> accountManager;
    Ref<Authentication::AuthenticationService> service;
};

}  // namespace Halvery::Vantrel

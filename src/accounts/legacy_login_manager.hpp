#pragma once

#include <optional>
#include <string>

#include "engine/platform/sign_in.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

/// Owns the sign-in to the platform's game service and keeps its player id in the save.
class LegacyLoginManager : public Singleton<LegacyLoginManager>, public IManager {
public:
    static constexpr char LoginRejectedFlag[] = "GameCenterLoginRejected";

    struct LegacyLoginResult {
        /// Empty when not signed in.
        std::string PlatformUserId;
        bool DidUserCancel = false;
    };

    /// After every finished sign-in, failed or not, and after a sign-out.
    Event<> AuthenticationCompleted;
    /// Empty when not signed in.
    std::string PlayerPlatformId;

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    bool Authenticated() const;
    const std::string& PlayerName() const { return playerName; }
    void SetPlayerName(const std::string& name);
    bool HasAvailableFirstTimeLoginReward() const;
    bool UserRejectedLogin() const;
    void SetUserRejectedLogin(bool rejected);

    Task<LegacyLoginResult> AttemptAutomaticSignIn();
    Task<LegacyLoginResult> AttemptUserRequestedSignIn();
    void SignOut();
    /// Stores a known platform id in the loaded player.
    void CheckPlayerAndPlatformPlayerLoggedIn();

private:
    Task<LegacyLoginResult> AttemptSignIn(SignInInteractivity interactivity);
    void AuthenticatePGS(SignInInteractivity interactivity);
    void OnPlatformAnswer(SignInStatus status, bool isAutomatic);
    void OnAuthenticationCompleted();
    void SavePlatformPlayerId();
    /// A player is loaded.
    bool validPlayerStatus() const;

    ManagerStates state = ManagerStates::Uninitialized;
    /// Shared by every attempt that waits for the platform.
    std::optional<TaskSource<>> legacyLoginCompletionSource;
    std::string playerName;
    bool didPlayerCancelAuthProvider = false;
};

}  // namespace Halvery::Vantrel

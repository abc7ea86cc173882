#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/named_enum.hpp"
#include "engine/core/task.hpp"
#include "engine/platform/provided.hpp"

namespace Engine {

NAMED_ENUM(SignInInteractivity, CanPromptOnce, CanPromptAlways);
NAMED_ENUM(SignInStatus, Success, UiSignInRequired, DeveloperError, NetworkError, InternalError, Canceled,
           AlreadyInProgress, Failed, NotAuthenticated);

struct SignInConfiguration {
    bool RequestServerAuthCode = false;
    bool ForceNewAuthCode = false;
    bool RequestIdToken = false;
    bool DebugLog = false;
};

/// The platform's game service. Reach it with `Provided<PlatformSignIn>()`.
class PlatformSignIn {
public:
    /// One local account, named by the settings PLATFORM_PLAYER_ID (empty: one per installation) and
    /// PLATFORM_PLAYER_NAME. An automatic sign-in succeeds only once the player has asked for one.
    static std::shared_ptr<PlatformSignIn> CreateDefault();

    virtual ~PlatformSignIn() = default;
    virtual void Initialize(const SignInConfiguration& configuration) = 0;
    virtual bool IsAuthenticated() const = 0;
    /// Both are empty while nobody is signed in.
    virtual std::string UserId() const = 0;
    virtual std::string DisplayName() const = 0;
    /// Always answers, perhaps before it returns.
    virtual void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> answer) = 0;
    virtual void SignOut() = 0;
};

/// The identity provider's sign-in plug-in on the device. Reach it with `Provided<NativeSignIn>()`.
/// Its static methods "Login" and "Authorize" take the OAuth client id, the name of a root node and the name of the
/// method to answer; "Logout" takes the last two. Each answers on a later frame with one text, through `SendMessage`:
/// JSON with "Id", "IdToken" and "ServerAuthCode", or with "Error" and "StatusCode".
class NativeSignIn : public Object {
public:
    /// Signs the platform's local account in without asking.
    static std::shared_ptr<NativeSignIn> CreateDefault();

    virtual void CallStatic(std::string method, std::vector<std::string> arguments) = 0;
};

}  // namespace Engine

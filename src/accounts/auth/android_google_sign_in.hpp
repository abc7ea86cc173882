#pragma once

#include <string>

#include "engine/core/task.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Authentication {

struct AndroidGoogleSignInResult {
    /// For a failure found in the client.
    static constexpr int InternalErrorCode = -1;

    std::string GoogleIdToken;
    /// The server authorisation code, when there is one.
    std::string Code;
    int ErrorCode = 0;
    std::string Error;

    bool Succeeded() const { return ErrorCode == 0 && Error.empty(); }
};

/// The device's own sign-in, through the platform's `NativeSignIn`.
class AndroidGoogleSignIn {
public:
    explicit AndroidGoogleSignIn(std::string clientId) : oauthClientId(std::move(clientId)) {}

    Task<AndroidGoogleSignInResult> Login() const;
    Task<AndroidGoogleSignInResult> Authorize() const;
    static Task<> Logout();
    /// Reads the plug-in's answer.
    static AndroidGoogleSignInResult HandleCallback(const std::string& answer);

private:
    std::string oauthClientId;
};

}  // namespace Halvery::Authentication

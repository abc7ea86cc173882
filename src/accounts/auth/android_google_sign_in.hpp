#pragma once

#include <functional>
#include <string>

#include "accounts/auth/namespaces.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/messages.hpp"

namespace Halvery::Authentication::Google {

/// The answer of the device's sign-in plug-in.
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

/// Receives the plug-in's answer, sent to its node by name, and hands it on.
class SendMessageCallbackHandlerString : public Component, public MessageReceiver {
public:
    /// The answer is sent to the method of this name.
    static constexpr char MethodName[] = "OnSendMessage";

    bool DestroyObjectAfterCallback = true;

    /// On a new root node of its own, named after this class and a count.
    static SendMessageCallbackHandlerString& CreateCallbackHandler(std::function<void(std::string)> callback);
    void OnSendMessage(const std::string& value);
    bool ReceiveMessage(const std::string& method, const std::string& value) override;

private:
    std::function<void(std::string)> _callback;
};

/// The Google sign-in on the device, through the platform's plug-in.
class AndroidGoogleSignIn {
public:
    using Callback = std::function<void(AndroidGoogleSignInResult)>;

    explicit AndroidGoogleSignIn(std::string clientId) : _oauthClientId(std::move(clientId)) {}

    void Login(Callback callback) const;
    void Authorize(Callback callback) const;
    /// The answer's text is not read.
    void Logout(std::function<void()> callback) const;
    /// Reads the plug-in's answer.
    static AndroidGoogleSignInResult HandleCallback(const std::string& answer);

private:
    void Call(const char* method, Callback callback) const;

    std::string _oauthClientId;
};

}  // namespace Halvery::Authentication::Google

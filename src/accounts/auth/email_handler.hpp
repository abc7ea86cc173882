#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "accounts/auth/base_handler.hpp"

namespace Halvery::Authentication::Email {

/// How far a forgotten password's reset has come.
struct EmailPasswordResetContext {
    enum class ContextState { ReadyToSendResetEmail, AwaitingEmailLinkCallback, ReadyToSetNewPassword };

    std::string Email;
    /// Held until the mailed link has been opened.
    std::string EmailCallbackToken;
    std::string PasswordChangeJwt;

    ContextState State() const;
    void Clear() { *this = {}; }
};

struct EmailPasswordResetEventData {
    enum class ResetEventName { RequestPasswordReset, GotPasswordResetJwt, ChangedPassword };

    ResetEventName EventName;
    /// The live context, not a copy.
    std::shared_ptr<const EmailPasswordResetContext> Context;
    std::string Error;

    bool IsError() const { return !Error.empty(); }
    const std::string& Email() const { return Context->Email; }
    EmailPasswordResetContext::ContextState State() const { return Context->State(); }
};

/// Accounts that log in with an address and a password.
class EmailHandler : public BaseHandler, public IApplicationResumableHandler {
public:
    using BaseHandler::BaseHandler;

    const Authentication::EmailPasswordResetContext& EmailPasswordResetContext() const { return *context; }

    /// Issues no tokens: the address has yet to be confirmed.
    Task<AuthenticationPasswordResult> RegisterWithEmail(std::string email, std::string password,
                                                         std::string analyticsId, std::string successCallbackUrl);
    Task<AuthenticationProviderResult> LoginWithEmail(std::string email, std::string password, std::string analyticsId);
    Task<AuthenticationResult> ResendVerificationEmail(std::string email);
    Task<AuthenticationResult> RequestPasswordResetEmail(std::string email, std::chrono::seconds pollPeriod,
                                                         std::string successCallbackUrl);
    /// Without a token, the session's is used.
    Task<AuthenticationPasswordResult> ChangeEmailPassword(std::string password, std::string jwtToken);
    void CancelPasswordResetFlow() { context->Clear(); }
    void OnApplicationResumed() override { TryGetPasswordResetJwtWithCallbackToken(); }

private:
    using ResetEventName = EmailPasswordResetEventData::ResetEventName;

    std::string GenerateNewEmailCallbackToken();
    Task<> PollForPasswordResetCallbackToken(std::chrono::seconds pollPeriod);
    Task<> TryGetPasswordResetJwtWithCallbackToken();
    void FireEmailPasswordResetEvent(ResetEventName eventName, const std::string& error) const;

    std::shared_ptr<Authentication::EmailPasswordResetContext> context =
        std::make_shared<Authentication::EmailPasswordResetContext>();
};

}  // namespace Halvery::Authentication::Email

#include "accounts/auth/email_handler.hpp"

#include "accounts/auth/authentication_service.hpp"
#include "accounts/auth/utilities.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Authentication::Email {

using ContextState = EmailPasswordResetContext::ContextState;

ContextState EmailPasswordResetContext::State() const {
    if (!PasswordChangeJwt.empty()) return ContextState::ReadyToSetNewPassword;
    return EmailCallbackToken.empty() ? ContextState::ReadyToSendResetEmail : ContextState::AwaitingEmailLinkCallback;
}

Task<AuthenticationPasswordResult> EmailHandler::RegisterWithEmail(std::string email, std::string password,
                                                                   std::string analyticsId,
                                                                   std::string successCallbackUrl) {
    if (!IsValidEmail(email)) co_return AuthenticationPasswordResult(ErrorStrings::InvalidEmail);

    const JsonObject body{{"Email", email}, {"Password", password}, {"CallbackUrl", successCallbackUrl}};
    const WebResponse response = co_await service->Request("POST", Endpoints::EmailRegistration,
                                                           AddCommonAuthenticationBodyFields(body, analyticsId));
    AuthenticationPasswordResult result;
    service->Accept(response, "Registration email error", result);
    co_return result;
}

Task<AuthenticationProviderResult> EmailHandler::LoginWithEmail(std::string email, std::string password,
                                                                std::string analyticsId) {
    const JsonObject body{{"Email", email}, {"Password", password}};
    const WebResponse response =
        co_await service->Request("POST", Endpoints::Login, AddCommonAuthenticationBodyFields(body, analyticsId));
    AuthenticationProviderResult result(AuthProvider::Email);
    const bool accepted = service->Accept(response, "Login email error", result);
    service->OnAccountAuthenticated(accepted ? response.Body : JsonObject(), result);
    co_return result;
}

Task<AuthenticationResult> EmailHandler::ResendVerificationEmail(std::string email) {
    if (!IsValidEmail(email)) co_return AuthenticationPasswordResult(ErrorStrings::InvalidEmail);

    const std::string path = fmt::format("{}?email={}", Endpoints::ResendEmailVerification, UrlEscape(email));
    const WebResponse response = co_await service->Request("POST", path);
    AuthenticationResult result;
    service->Accept(response, "Resend verification email error", result);
    co_return result;
}

Task<AuthenticationResult> EmailHandler::RequestPasswordResetEmail(std::string email, std::chrono::seconds pollPeriod,
                                                                   std::string successCallbackUrl) {
    if (!IsValidEmail(email)) co_return AuthenticationPasswordResult(ErrorStrings::InvalidEmail);

    const JsonObject body{
        {"Email", email}, {"CallbackToken", GenerateNewEmailCallbackToken()}, {"CallbackUrl", successCallbackUrl}};
    const WebResponse response = co_await service->Request("POST", Endpoints::RequestResetPassword, body);
    AuthenticationResult result;
    if (service->Accept(response, "Request password reset email error", result)) {
        context->Email = email;
        PollForPasswordResetCallbackToken(pollPeriod);
    } else {
        context->EmailCallbackToken.clear();
    }
    FireEmailPasswordResetEvent(ResetEventName::RequestPasswordReset, result.Error());
    co_return result;
}

std::string EmailHandler::GenerateNewEmailCallbackToken() {
    return context->EmailCallbackToken = AuthenticationService::GenerateCallbackTokenString();
}

Task<> EmailHandler::PollForPasswordResetCallbackToken(std::chrono::seconds pollPeriod) {
    if (pollPeriod.count() <= 0) co_return;
    while (context->State() == ContextState::AwaitingEmailLinkCallback) {
        co_await Delay(pollPeriod);
        TryGetPasswordResetJwtWithCallbackToken();
    }
}

Task<> EmailHandler::TryGetPasswordResetJwtWithCallbackToken() {
    if (context->EmailCallbackToken.empty()) co_return;

    const WebResponse response = co_await service->RequestCallbackOutcome(context->EmailCallbackToken);
    AuthenticationResult result;
    if (service->Accept(response, "Obtain password reset JWT error", result)) {
        if (response.Body.contains("Jwt")) {
            context->PasswordChangeJwt = TextOf(response.Body, "Jwt");
            context->EmailCallbackToken.clear();
        } else {
            result.SetError(ErrorStrings::MissingJwt);
            Log::Error("{}", result.Error());
        }
    }
    FireEmailPasswordResetEvent(ResetEventName::GotPasswordResetJwt, result.Error());
}

Task<AuthenticationPasswordResult> EmailHandler::ChangeEmailPassword(std::string password, std::string jwtToken) {
    const bool hasOwnToken = !jwtToken.empty();
    const JsonObject body{{"Password", password}, {"DeviceId", AuthenticationService::GetDeviceId()}};
    const WebResponse response = co_await service->Request(
        "PUT", Endpoints::ChangePassword, body,
        hasOwnToken ? AuthenticationService::BearerHeaders(jwtToken) : AuthenticationHeaders());

    const AuthenticationPasswordResult result(response.ErrorMessage);
    if (response.IsError()) {
        CheckServerError(fmt::format("Change email password ({}) error", hasOwnToken ? "Unauthed" : "Authed"),
                         response.ErrorMessage, response.IsAuthTokenExpired);
    } else {
        context->PasswordChangeJwt.clear();
    }

    if (!service->IsAuthenticated()) {
        FireEmailPasswordResetEvent(ResetEventName::ChangedPassword, result.Error());
        // A password that is merely too weak may be followed by a better one under the same token.
        if (!Contains(result.Error(), ErrorStrings::PasswordErrors)) context->Clear();
    }
    co_return result;
}

void EmailHandler::FireEmailPasswordResetEvent(ResetEventName eventName, const std::string& error) const {
    service->OnEmailResetPasswordEvent({eventName, context, error});
}

}  // namespace Halvery::Authentication::Email

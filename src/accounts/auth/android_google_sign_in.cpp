#include "accounts/auth/android_google_sign_in.hpp"

#include "accounts/auth/web_util.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/sign_in.hpp"

namespace Halvery::Authentication {
namespace {

AndroidGoogleSignInResult InternalError(std::string error) {
    return {.ErrorCode = AndroidGoogleSignInResult::InternalErrorCode, .Error = std::move(error)};
}

Task<AndroidGoogleSignInResult> ReadAnswer(Task<std::string> answer) {
    co_return AndroidGoogleSignIn::HandleCallback(co_await answer);
}

}  // namespace

Task<AndroidGoogleSignInResult> AndroidGoogleSignIn::Login() const {
    return ReadAnswer(Provided<NativeSignIn>().Login(oauthClientId));
}

Task<AndroidGoogleSignInResult> AndroidGoogleSignIn::Authorize() const {
    return ReadAnswer(Provided<NativeSignIn>().Authorize(oauthClientId));
}

Task<> AndroidGoogleSignIn::Logout() {
    co_await Provided<NativeSignIn>().Logout();
}

AndroidGoogleSignInResult AndroidGoogleSignIn::HandleCallback(const std::string& answer) {
    std::string parseFailure;
    const Json json = ParseJson(answer, &parseFailure).value_or(Json());
    const JsonObject& fields = AsObject(json);

    if (const Json* error = fields.if_contains("Error")) {
        const AndroidGoogleSignInResult result{.ErrorCode = AsInt(Member(fields, "StatusCode")),
                                               .Error = AsText(*error, WriteJson(*error))};
        Log::Info("LoginWithGoogleCallback: {} {}", result.Error, result.ErrorCode);
        return result;
    }
    Log::Info("LoginWithGoogleCallback: ");

    if (!json.is_object()) {
        const AndroidGoogleSignInResult result = InternalError("Failed to parse json result: " + parseFailure);
        Log::Warning("{}", result.Error);
        return result;
    }
    for (const std::string key : {"Id", "IdToken"}) {
        const Json* value = fields.if_contains(key);
        if (!value) return InternalError("Failed to find key: " + key);
        if (!value->is_string()) {
            return InternalError(fmt::format("Failed to convert key: {} value: {} type: {} to string", key,
                                             WriteJson(*value), std::string_view(to_string(value->kind()))));
        }
    }
    return {.GoogleIdToken = TextOf(fields, "IdToken"), .Code = TextOf(fields, "ServerAuthCode")};
}

}  // namespace Halvery::Authentication

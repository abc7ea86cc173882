#include "accounts/auth/android_google_sign_in.hpp"

#include "accounts/auth/web_util.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/sign_in.hpp"
#include "engine/scene/node.hpp"

namespace Halvery::Authentication::Google {
namespace {

AndroidGoogleSignInResult InternalError(std::string error) {
    return {.ErrorCode = AndroidGoogleSignInResult::InternalErrorCode, .Error = std::move(error)};
}

struct CallbackHandlers {
    std::int64_t _callbackHandlerCounter = 0;
};

}  // namespace

SendMessageCallbackHandlerString& SendMessageCallbackHandlerString::CreateCallbackHandler(
    std::function<void(std::string)> callback) {
    const std::int64_t count = ++Global<CallbackHandlers>()._callbackHandlerCounter;
    Node& receiver =
        Node::Create(fmt::format("Halvery.Authentication.Google.SendMessageCallbackHandlerString{}", count));
    receiver.KeepAcrossScenes();
    auto& handler = receiver.AddComponent<SendMessageCallbackHandlerString>();
    handler._callback = std::move(callback);
    return handler;
}

bool SendMessageCallbackHandlerString::ReceiveMessage(const std::string& method, const std::string& value) {
    if (method != MethodName) return false;
    OnSendMessage(value);
    return true;
}

void SendMessageCallbackHandlerString::OnSendMessage(const std::string& value) {
    if (_callback) _callback(value);
    if (DestroyObjectAfterCallback) GetNode().Destroy();
}

void AndroidGoogleSignIn::Call(const char* method, Callback callback) const {
    const auto& receiver =
        SendMessageCallbackHandlerString::CreateCallbackHandler([callback = std::move(callback)](std::string answer) {
            const AndroidGoogleSignInResult result = HandleCallback(answer);
            if (callback) callback(result);
        });
    Provided<NativeSignIn>().CallStatic(
        method, {_oauthClientId, receiver.Name(), SendMessageCallbackHandlerString::MethodName});
}

void AndroidGoogleSignIn::Login(Callback callback) const {
    Call("Login", std::move(callback));
}

void AndroidGoogleSignIn::Authorize(Callback callback) const {
    Call("Authorize", std::move(callback));
}

void AndroidGoogleSignIn::Logout(std::function<void()> callback) const {
    const auto& receiver = SendMessageCallbackHandlerString::CreateCallbackHandler(
        [callback = std::move(callback)](std::string) { callback(); });
    Provided<NativeSignIn>().CallStatic("Logout", {receiver.Name(), SendMessageCallbackHandlerString::MethodName});
}

AndroidGoogleSignInResult AndroidGoogleSignIn::HandleCallback(const std::string& answer) {
    std::string parseFailure;
    const Json json = ParseJson(answer, &parseFailure).value_or(Json());
    const JsonObject& fields = AsObject(json);

    if (const Json* error = fields.if_contains("Error")) {
        const AndroidGoogleSignInResult result{.ErrorCode = AsInt(Member(fields, "StatusCode")),
                                               .Error = AsText(*error, WriteJson(*error))};
        const Json* status = fields.if_contains("StatusCode");
        Log::Info("LoginWithGoogleCallback: {} {}", result.Error, status ? AsText(*status, WriteJson(*status)) : "");
        return result;
    }
    Log::Info("LoginWithGoogleCallback: ");

    if (!json.is_object()) {
        // "null" reads as nothing; any other value that is not an object cannot be read as the answer.
        if (!json.is_null()) parseFailure = fmt::format("{} is not a JSON object", WriteJson(json));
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

}  // namespace Halvery::Authentication::Google

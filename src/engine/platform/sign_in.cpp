#include "engine/platform/sign_in.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/json.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/scene/messages.hpp"

namespace Engine {
namespace {

// Not a preference: switching accounts wipes those, and the platform would still remember its user.
constexpr std::string_view ConsentKey = "PlatformSignInAccepted";

std::string LocalAccountId() {
    const std::string configured = Settings::Get("PLATFORM_PLAYER_ID");
    return configured.empty() ? "g" + HexEncode(Sha256(Device().UniqueIdentifier())).substr(0, 20) : configured;
}

class LocalPlatformSignIn final : public PlatformSignIn {
public:
    void Initialize(const SignInConfiguration&) override {}
    bool IsAuthenticated() const override { return signedIn; }
    std::string UserId() const override { return signedIn ? LocalAccountId() : ""; }
    std::string DisplayName() const override { return signedIn ? Settings::Get("PLATFORM_PLAYER_NAME") : ""; }

    void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> answer) override {
        if (interactivity == SignInInteractivity::CanPromptAlways) {
            Secrets().Write(ConsentKey, "yes");
            Secrets().Flush();
        }
        signedIn = Secrets().Read(ConsentKey).has_value();
        answer(signedIn ? SignInStatus::Success : SignInStatus::NotAuthenticated);
    }

    void SignOut() override {
        signedIn = false;
        Secrets().Remove(ConsentKey);
        Secrets().Flush();
    }

private:
    bool signedIn = false;
};

Task<> Answer(std::string receiver, std::string method, std::string text) {
    co_await NextFrame();
    SendMessage(receiver, method, text);
}

class LocalNativeSignIn final : public NativeSignIn {
public:
    void CallStatic(std::string method, std::vector<std::string> arguments) override {
        if ((method == "Login" || method == "Authorize") && arguments.size() == 3) {
            // The local back end knows an outside account by its token alone, so the token must not change.
            const std::string token = HexEncode(HmacSha256(Device().UniqueIdentifier(), arguments[0]));
            Answer(arguments[1], arguments[2], WriteJson(JsonObject{{"Id", LocalAccountId()}, {"IdToken", token}}));
        } else if (method == "Logout" && arguments.size() == 2) {
            Answer(arguments[0], arguments[1], "{}");
        } else {
            throw std::invalid_argument(
                fmt::format("The sign-in plug-in has no method {} of {} texts", method, arguments.size()));
        }
    }
};

}  // namespace

std::shared_ptr<PlatformSignIn> PlatformSignIn::CreateDefault() {
    return std::make_shared<LocalPlatformSignIn>();
}

std::shared_ptr<NativeSignIn> NativeSignIn::CreateDefault() {
    return std::make_shared<LocalNativeSignIn>();
}

}  // namespace Engine

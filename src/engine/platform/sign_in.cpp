#include "engine/platform/sign_in.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/json.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/preferences.hpp"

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

class LocalNativeSignIn final : public NativeSignIn {
public:
    Task<std::string> Login(std::string clientId) override {
        co_await NextFrame();
        // The local back end knows an outside account by its token alone, so the token must not change.
        const std::string token = HexEncode(HmacSha256(Device().UniqueIdentifier(), clientId));
        co_return WriteJson(JsonObject{{"Id", LocalAccountId()}, {"IdToken", token}});
    }

    Task<std::string> Authorize(std::string clientId) override { return Login(std::move(clientId)); }

    Task<std::string> Logout() override {
        co_await NextFrame();
        co_return "{}";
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

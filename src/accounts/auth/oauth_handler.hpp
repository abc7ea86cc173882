#pragma once

#include <string>

#include "accounts/auth/base_handler.hpp"

namespace Halvery::Authentication::Google {
struct AndroidGoogleSignInResult;
}  // namespace Halvery::Authentication::Google

namespace Halvery::Authentication::OAuth {

enum class OAuthAction { None, Login, Link };

/// What the running sign-in with an outside provider is for.
struct OAuthContext {
    Authentication::OAuthAction OAuthAction = OAuthAction::None;
    AuthProvider OAuthProvider = AuthProvider::Anonymous;
    /// Held while a browser flow is outstanding.
    std::string OAuthCallbackToken;

    void Clear();
};

/// Signs in with an outside identity provider: on the device for Google, in the browser for the others. The outcome of
/// a browser flow is asked for each time the application regains focus.
class OAuthHandler : public BaseHandler, public IApplicationResumableHandler {
public:
    using BaseHandler::BaseHandler;

    Authentication::OAuthContext OAuthContext;

    /// Replaces whatever flow was running.
    OAuthLoginFlowType LoginWithOAuth(AuthProvider provider, const std::string& analyticsId,
                                      const std::string& successCallbackUrl, const std::string& errorCallbackUrl);
    void LoginWithOAuthBrowser(AuthProvider provider, const std::string& analyticsId,
                               const std::string& successCallbackUrl, const std::string& errorCallbackUrl);
    /// For the flow that the context describes.
    void LoginWithNativeGoogle(std::string analyticsId);
    std::string GenerateNewOAuthCallbackToken();
    void CancelLoginWithOAuthFlow();
    Task<AuthenticationTokenResult> LoginWithOAuthDeviceJwt(AuthProvider provider, const std::string& analyticsId,
                                                            const std::string& deviceJwt, bool saveAndUseTokens);
    void OnApplicationResumed() override;
    Task<> LoginWithOAuthCallbackToken();

    /// The query of the service's login and link pages.
    static std::string BrowserPageQuery(AuthProvider provider, const std::string& callbackToken,
                                        const std::string& successCallbackUrl, const std::string& errorCallbackUrl,
                                        const std::string& jwt, const std::string& analyticsId);

private:
    void OnNativeLoginAnswered(const std::string& analyticsId, const AndroidGoogleSignInResult& answer);
    void OnNativeLoginSucceeded(const std::string& analyticsId, const std::string& deviceJwt);
    void OnNativeLoginFailed(AuthProvider provider, const std::string& error);
};

}  // namespace Halvery::Authentication::OAuth

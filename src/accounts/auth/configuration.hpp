#pragma once

#include <string>

#include "accounts/auth/namespaces.hpp"

namespace Halvery::Authentication {

class IAuthenticationConfiguration {
public:
    virtual ~IAuthenticationConfiguration() = default;
    virtual std::string AndroidGoogleSignInOAuthClientId() const = 0;
    virtual std::string PexoCryptoKey() const = 0;
    virtual std::string LegacyCryptoKey() const = 0;
    /// Without a trailing slash.
    virtual std::string AuthenticationServiceBaseUrl() const = 0;
    virtual std::string OAuthSuccessCallbackUrl() const = 0;
    virtual std::string OAuthErrorCallbackUrl() const = 0;
    virtual std::string EmailRegistrationCallbackUrl() const = 0;
    virtual std::string EmailResetPasswordCallbackUrl() const = 0;
    /// How long before its expiry a session token is renewed.
    virtual double EarlyRefreshWindowSeconds() const = 0;
};

/// A configuration read from an asset. A callback address that it leaves out is the service's own test page.
class AuthenticationConfiguration : public IAuthenticationConfiguration {
public:
    std::string DefaultServiceBaseUrl = "http://localhost:7070";
    std::string EditorServiceBaseUrl = DefaultServiceBaseUrl;
    std::string AndroidDevelopmentServiceBaseUrl = "http://10.0.2.2:7070";
    std::string IOSDevelopmentServiceBaseUrl = "http://192.168.0.2:7070";

    std::string AndroidGoogleSignInOAuthClientId() const final { return androidGoogleSignInOAuthClientId; }
    std::string PexoCryptoKey() const final { return pexoCryptoKey; }
    std::string LegacyCryptoKey() const final { return legacyCryptoKey; }
    std::string AuthenticationServiceBaseUrl() const override { return DefaultServiceBaseUrl; }
    std::string OAuthSuccessCallbackUrl() const override { return OrTestPage(oauthSuccessCallbackUrl); }
    std::string OAuthErrorCallbackUrl() const override { return OrTestPage(oauthErrorCallbackUrl); }
    std::string EmailRegistrationCallbackUrl() const override { return OrTestPage(emailRegistrationCallbackUrl); }
    std::string EmailResetPasswordCallbackUrl() const override { return OrTestPage(emailResetPasswordCallbackUrl); }
    double EarlyRefreshWindowSeconds() const final { return earlyRefreshWindowSeconds; }

    void Fields(auto& field) {
        field("DefaultServiceBaseUrl", DefaultServiceBaseUrl);
        field("EditorServiceBaseUrl", EditorServiceBaseUrl);
        field("AndroidDevelopmentServiceBaseUrl", AndroidDevelopmentServiceBaseUrl);
        field("IOSDevelopmentServiceBaseUrl", IOSDevelopmentServiceBaseUrl);
        field("androidGoogleSignInOAuthClientId", androidGoogleSignInOAuthClientId);
        field("pexoCryptoKey", pexoCryptoKey);
        field("legacyCryptoKey", legacyCryptoKey);
        field("oauthSuccessCallbackUrl", oauthSuccessCallbackUrl);
        field("oauthErrorCallbackUrl", oauthErrorCallbackUrl);
        field("emailRegistrationCallbackUrl", emailRegistrationCallbackUrl);
        field("emailResetPasswordCallbackUrl", emailResetPasswordCallbackUrl);
        field("earlyRefreshWindowSeconds", earlyRefreshWindowSeconds);
    }

private:
    std::string OrTestPage(const std::string& url) const {
        return url.empty() ? AuthenticationServiceBaseUrl() + "/TestCallback?code={0}" : url;
    }

    std::string androidGoogleSignInOAuthClientId;
    std::string pexoCryptoKey;
    std::string legacyCryptoKey;
    std::string oauthSuccessCallbackUrl;
    std::string oauthErrorCallbackUrl;
    std::string emailRegistrationCallbackUrl;
    std::string emailResetPasswordCallbackUrl;
    double earlyRefreshWindowSeconds = 3600;
};

}  // namespace Halvery::Authentication

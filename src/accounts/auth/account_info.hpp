#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "accounts/auth/results.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/ordered_map.hpp"

namespace Halvery::Authentication {

/// What the service knows of an account.
struct AccountInfo {
    /// Reads milliseconds since 1970, or the tick count that old records hold.
    static DateTime ToDateTime(std::int64_t timestamp);

    struct DeviceRefreshTokenInfo {
        std::int64_t Expiration = 0;

        DateTime ExpirationDateTime() const { return ToDateTime(Expiration); }

        void Fields(auto& field) { field("Expiration", Expiration); }
    };

    struct AuthProviderInfo {
        std::string AuthProvider;
        std::string Subject;
        std::string Email;
        int FailedLoginAttempts = 0;
        std::string AuthProviderAccountId;
        std::string GameAccountId;
        std::int64_t LastLogin = 0;
        std::int64_t LinkDate = 0;

        DateTime LastLoginDateTime() const { return ToDateTime(LastLogin); }
        DateTime LinkDateTime() const { return ToDateTime(LinkDate); }

        void Fields(auto& field) {
            field("AuthProvider", AuthProvider);
            field("Subject", Subject);
            field("Email", Email);
            field("FailedLoginAttempts", FailedLoginAttempts);
            field("Uuid", AuthProviderAccountId);
            field("AccountUuid", GameAccountId);
            field("LastLogin", LastLogin);
            field("LinkDate", LinkDate);
        }
    };

    std::string AnalyticsId;
    std::string GameAccountId;
    std::int64_t CreateDate = 0;
    std::int64_t LastLogin = 0;
    bool IsMarkedForDeletion = false;
    bool IsAdmin = false;
    std::string UnverifiedEmail;
    OrderedMap<std::string, DeviceRefreshTokenInfo> RefreshTokensByDeviceId;
    /// By the provider's name.
    OrderedMap<std::string, AuthProviderInfo> AccountAuthProviders;

    DateTime CreateDateTime() const { return ToDateTime(CreateDate); }
    DateTime LastLoginDateTime() const { return ToDateTime(LastLogin); }
    bool HasAuthProvider(AuthProvider provider) const { return AccountAuthProviders.contains(ToString(provider)); }
    std::string GetAuthProviderEmail(AuthProvider provider) const;
    /// Of this device, unless another is named.
    bool IsRefreshTokenExpired(const std::string& deviceId = {}) const;

    void Fields(auto& field) {
        field("AnalyticsId", AnalyticsId);
        field("Uuid", GameAccountId);
        field("CreateDate", CreateDate);
        field("LastLogin", LastLogin);
        field("MarkedForDeletion", IsMarkedForDeletion);
        field("Admin", IsAdmin);
        field("UnverifiedEmail", UnverifiedEmail);
        field("RefreshTokensByDeviceId", RefreshTokensByDeviceId);
        field("AccountAuthProviders", AccountAuthProviders);
    }
};

}  // namespace Halvery::Authentication

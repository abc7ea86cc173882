#include "accounts/auth/account_info.hpp"

#include "accounts/auth/authentication_service.hpp"
#include "engine/core/log.hpp"

namespace Halvery::Authentication {

DateTime AccountInfo::ToDateTime(std::int64_t timestamp) {
    if (timestamp <= DateTime::MaxValue().UnixMilliseconds()) return DateTime::FromUnixMilliseconds(timestamp);
    Log::Warning("May have encountered a legacy 'ticks' timestamp, treating {} as such", timestamp);
    return DateTime::FromTicks(timestamp);
}

std::string AccountInfo::GetAuthProviderEmail(AuthProvider provider) const {
    const AuthProviderInfo* info = AccountAuthProviders.Find(ToString(provider));
    return info ? info->Email : std::string();
}

bool AccountInfo::IsRefreshTokenExpired(const std::string& deviceId) const {
    const DeviceRefreshTokenInfo* token =
        RefreshTokensByDeviceId.Find(deviceId.empty() ? AuthenticationService::GetDeviceId() : deviceId);
    return !token || Time().UtcNow() >= token->ExpirationDateTime();
}

}  // namespace Halvery::Authentication

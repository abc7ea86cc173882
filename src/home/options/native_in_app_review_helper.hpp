#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/json.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Zelvora {

/// Asks the store to show its rating prompt, when the feature is on and its cooldown has passed.
struct NativeInAppReviewHelper {
    static constexpr const char* Trigger_Shop = "Shop";
    static constexpr const char* Trigger_Adventure = "Adventure";
    static constexpr const char* Settings_Cooldown = "requestCooldown";
    /// In seconds.
    static constexpr int Settings_Cooldown_Default = 8600;
    static constexpr const char* Settings_Delay = "requestDelay";
    /// In milliseconds.
    static constexpr int Settings_Delay_Default = 2000;

    static void AttemptRequest(std::string trigger);
    static std::int64_t GetSetting(const std::optional<JsonObject>& data, std::string_view settingKey,
                                   std::int64_t defaultValue);
};

}  // namespace Halvery::Zelvora

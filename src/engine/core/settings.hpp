#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Salts, keys and addresses: the entries of assets/config/settings.json. The environment variable VANTREL_<NAME>
/// overrides the entry <NAME>. Safe to call from any thread. Values may be secret, so never log one.
namespace Engine::Settings {

std::optional<std::string> Find(std::string_view name);

/// These throw std::runtime_error when the setting is missing or has the wrong form.
std::string Get(std::string_view name);
int GetInt(std::string_view name);
bool GetBool(std::string_view name);

}  // namespace Engine::Settings

/*
 * Loads the currency configuration from the assets once and answers lookups in it by name or
 * analytics name.
 */
#include "player/currencies/currency_config.hpp"

#include <algorithm>

#include "engine/core/files.hpp"
#include "engine/core/global.hpp"
#include "engine/core/json.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Vantrel {
namespace {

using Entry = CurrencyConfig::Config;

// `key` selects the field to compare, so both lookups share one search. The first of several
// matches wins, and the returned reference stays valid only while `config` does.
const Entry& FindEntry(const CurrencyConfig& config, std::string Entry::* key, std::string_view value) {
    const auto found = std::ranges::find_if(config.Configurations,
                                            [&](const Entry& entry) { return EqualsIgnoreCase(entry.*key, value); });
    return found == config.Configurations.end() ? config.UnknownConfig : *found;
}

}  // namespace

const CurrencyConfig& CurrencyConfig::Shipped() {
    auto& shipped = Global<std::optional<CurrencyConfig>>();
    if (!shipped) {
        const std::filesystem::path file = Files::AssetsDirectory() / "config" / "currency_config.json";
        const std::optional<Json> json = ParseJson(Files::Read(file));
        // Thrown before `shipped` is filled, so the next call reads the file again.
        if (!json) throw std::runtime_error(file.string() + " is not JSON");
        shipped = FromJson<CurrencyConfig>(*json);
    }
    return *shipped;
}

const Entry& CurrencyConfig::GetConfig(std::string_view name) const {
    return FindEntry(*this, &Config::Name, name);
}

const Entry& CurrencyConfig::GetConfigByAnalyticsName(std::string_view analyticsName) const {
    return FindEntry(*this, &Config::AnalyticsName, analyticsName);
}

}  // namespace Halvery::Vantrel

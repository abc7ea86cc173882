/*
 * Looks a setting up in the environment first and then in a JSON file, which is loaded at the
 * first lookup the environment does not answer. The typed getters parse the text that lookup
 * returns. A missing or malformed setting becomes an exception that carries its name but not its
 * value.
 */
#include "engine/core/settings.hpp"

#include <cstdlib>

#include <boost/json.hpp>

#include "engine/core/files.hpp"
#include "engine/core/text.hpp"

namespace Engine::Settings {
namespace {

boost::json::object Load() {
    const std::filesystem::path file = Files::AssetsDirectory() / "config/settings.json";
    boost::json::error_code error;
    const boost::json::value document = boost::json::parse(Files::Read(file), error);
    if (error || !document.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
    return document.get_object();
}

template <class T>
T Required(std::optional<T> value, std::string_view name, std::string_view fault) {
    if (!value) throw std::runtime_error(fmt::format("The setting {} is {}", name, fault));
    return *std::move(value);
}

}  // namespace

std::optional<std::string> Find(std::string_view name) {
    if (const char* overridden = std::getenv(fmt::format("VANTREL_{}", name).c_str())) return overridden;
    // Concurrent first calls wait for a single load. If it throws, the next lookup tries again.
    static const boost::json::object entries = Load();
    const boost::json::value* entry = entries.if_contains(name);
    if (!entry) return std::nullopt;
    // Other JSON types come back as JSON text, so the number 5 becomes "5", which GetInt can
    // parse.
    return entry->is_string() ? std::string(entry->get_string()) : boost::json::serialize(*entry);
}

std::string Get(std::string_view name) {
    return Required(Find(name), name, "missing");
}

int GetInt(std::string_view name) {
    return Required(ParseInt(Get(name)), name, "not a whole number");
}

bool GetBool(std::string_view name) {
    return Required(ParseBool(Get(name)), name, "neither true nor false");
}

}  // namespace Engine::Settings

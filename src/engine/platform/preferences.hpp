#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json.hpp>

#include "engine/core/global.hpp"
#include "engine/core/no_copies.hpp"

namespace Engine {

/// Small typed values that last between runs. A key holds one value; reading it as another type gives the fallback.
/// Changes reach the disk at `Save`, and when the application pauses or ends.
class Preferences : private NoCopies {
public:
    /// In the data directory.
    static constexpr const char* FileName = "preferences.json";

    Preferences();
    explicit Preferences(std::filesystem::path file);
    ~Preferences();

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// A failure is logged, and the next call tries again.
    void Save();

private:
    std::filesystem::path file;
    boost::json::object values;
    boost::json::object saved;
};

inline Preferences& Prefs() {
    return Global<Preferences>();
}

/// Tokens, apart from the preferences and encrypted under a random key of this installation.
/// Changes reach the disk at `Flush`, and when the application pauses or ends.
class SecureStore : private NoCopies {
public:
    SecureStore();
    explicit SecureStore(const std::filesystem::path& directory);
    ~SecureStore();

    std::optional<std::string> Read(std::string_view key) const;
    void Write(std::string_view key, std::string_view value);
    void Remove(std::string_view key);
    /// A failure is logged, and the next call tries again.
    void Flush();

private:
    std::string LoadOrCreateKey() const;

    std::filesystem::path file;
    std::filesystem::path keyFile;
    boost::json::object values;
    boost::json::object saved;
};

inline SecureStore& Secrets() {
    return Global<SecureStore>();
}

}  // namespace Engine

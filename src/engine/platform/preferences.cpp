#include "engine/platform/preferences.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"

namespace Engine {
namespace {

constexpr std::size_t KeySize = 32;

JsonObject ParseValues(std::string_view text, const std::filesystem::path& file) {
    boost::json::error_code error;
    const Json document = boost::json::parse(text, error);
    if (!error && document.is_object()) return document.get_object();
    Log::Warning("{} is damaged and will be replaced", file.string());
    return {};
}

}  // namespace

Preferences::Preferences() : Preferences(Device().DataDirectory() / FileName) {}

Preferences::Preferences(std::filesystem::path file) : file(std::move(file)) {
    if (const auto text = Files::TryRead(this->file)) values = saved = ParseValues(*text, this->file);
}

Preferences::~Preferences() {
    Save();
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const Json* value = values.if_contains(key);
    return value && value->is_int64() ? static_cast<int>(value->get_int64()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const Json* value = values.if_contains(key);
    return value && value->is_double() ? static_cast<float>(value->get_double()) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const Json* value = values.if_contains(key);
    return value && value->is_string() ? std::string(value->get_string()) : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) {
    values[key] = value;
}

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no word for the others, and one would make the whole file unreadable.
    values[key] = std::isfinite(value) ? static_cast<double>(value) : 0.0;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values[key] = ToValidUtf8(value);
}

bool Preferences::HasKey(std::string_view key) const {
    return values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    values.erase(key);
}

void Preferences::DeleteAll() {
    values.clear();
}

void Preferences::Save() {
    if (values == saved) return;
    try {
        // Unlike WriteJson, this keeps a whole float apart from an integer.
        Files::Replace(file, boost::json::serialize(values));
        saved = values;
    } catch (const FileError& error) {
        Log::Error("{}", error.what());
    }
}

SecureStore::SecureStore() : SecureStore(Device().DataDirectory()) {}

SecureStore::SecureStore(const std::filesystem::path& directory)
    : file(directory / "tokens.bin"), keyFile(directory / "tokens.key") {
    const auto sealed = Files::TryRead(file);
    if (!sealed) return;
    try {
        values = saved = ParseValues(AesGcmDecrypt(*sealed, Files::TryRead(keyFile).value_or("")), file);
    } catch (const CodecError&) {
        Log::Warning("{} cannot be decrypted and will be replaced", file.string());
    }
}

SecureStore::~SecureStore() {
    Flush();
}

std::optional<std::string> SecureStore::Read(std::string_view key) const {
    const Json* value = values.if_contains(key);
    return value ? TryText(*value) : std::nullopt;
}

void SecureStore::Write(std::string_view key, std::string_view value) {
    values[key] = ToValidUtf8(value);
}

void SecureStore::Remove(std::string_view key) {
    values.erase(key);
}

void SecureStore::Flush() {
    if (values == saved) return;
    try {
        Files::Replace(file, AesGcmEncrypt(WriteJson(values), LoadOrCreateKey()));
        saved = values;
    } catch (const std::runtime_error& error) {
        Log::Error("{}", error.what());
    }
}

std::string SecureStore::LoadOrCreateKey() const {
    if (auto key = Files::TryRead(keyFile); key && key->size() == KeySize) return *key;
    std::string key = SecureRandomBytes(KeySize);
    Files::Replace(keyFile, key);
    return key;
}

}  // namespace Engine

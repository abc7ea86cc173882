#pragma once

#include <string>

#include "framework/namespaces.hpp"

/// Preferences with a checksum: a value that was changed from outside reads as the default. Read a value with the
/// method it was written with. Nothing here saves the preferences.
namespace Ostrell::Tamber::SecurePlayerPrefs {

enum class EncryptionMethod { None, Simple, Rijndael };

void SetInt(const std::string& key, int value, EncryptionMethod method);
int GetInt(const std::string& key, int defaultValue, EncryptionMethod method);
void SetFloat(const std::string& key, float value, EncryptionMethod method);
float GetFloat(const std::string& key, float defaultValue, EncryptionMethod method);
void SetString(const std::string& key, const std::string& value, EncryptionMethod method);
std::string GetString(const std::string& key, const std::string& defaultValue, EncryptionMethod method);

bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);

}  // namespace Ostrell::Tamber::SecurePlayerPrefs

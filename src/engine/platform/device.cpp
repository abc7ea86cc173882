/*
 * Describes the machine and the application, and decides where the game's data lives. The
 * constructor reads settings, locale and system names once, while the data directory and the
 * identifier are worked out on first use and then cached. The identifier is a file in that
 * directory, so the two change together.
 */
#include "engine/platform/device.hpp"

#include <SDL_power.h>
#include <sys/utsname.h>

#include "engine/core/codecs.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"

namespace Engine {
namespace {

constexpr std::size_t IdentifierBytes = 16;

std::string SystemLocale() {
    const char* language = std::getenv("LANG");
    const std::string tag = ReplaceAll(Split(language ? language : "", '.').front(), "_", "-");
    // "de_DE.UTF-8" becomes "de-DE"; "C" or an unset variable has no hyphen and gives "en-US".
    return Contains(tag, '-') ? tag : "en-US";
}

}  // namespace

DeviceInfo::DeviceInfo()
    : AppVersion(Settings::Get("APP_VERSION")), AppIdentifier(Settings::Get("APP_IDENTIFIER")), Locale(SystemLocale()) {
    utsname system{};
    uname(&system);
    Model = fmt::format("{} PC ({})", system.sysname, system.machine);
    OperatingSystem = fmt::format("{} {}", system.sysname, system.release);
}

std::string DeviceInfo::PlatformName() const {
    if (Platform == RuntimePlatform::IPhonePlayer) return "iOS";
    if (Platform == RuntimePlatform::WebGLPlayer) return "Web";
#if defined(__ANDROID__)
    // Tested before Linux, since Android compilers define __linux__ as well.
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unknown";
#endif
}

float DeviceInfo::BatteryLevel() const {
    int percent = -1;
    SDL_GetPowerInfo(nullptr, &percent);
    return percent < 0 ? -1.F : static_cast<float>(percent) / 100;
}

const std::string& DeviceInfo::UniqueIdentifier() {
    if (!uniqueIdentifier.empty()) return uniqueIdentifier;
    const std::filesystem::path file = DataDirectory() / "device-id";
    std::string identifier = Trim(Files::TryRead(file).value_or(""));
    // 16 bytes make 32 digits; a missing file or a text of another length is replaced by a new
    // identifier.
    if (identifier.size() != 2 * IdentifierBytes) {
        identifier = HexEncode(SecureRandomBytes(IdentifierBytes));
        Files::Replace(file, identifier);
    }
    return uniqueIdentifier = identifier;
}

const std::filesystem::path& DeviceInfo::DataDirectory() {
    if (dataDirectory.empty()) dataDirectory = temporary.emplace().Path();
    return dataDirectory;
}

void DeviceInfo::SetDataDirectory(const std::filesystem::path& directory) {
    Files::CreatePrivateDirectory(directory);
    // Made absolute so that a later change of working directory does not move it.
    dataDirectory = std::filesystem::absolute(directory);
    // The cached identifier belongs to the previous directory.
    uniqueIdentifier.clear();
}

}  // namespace Engine

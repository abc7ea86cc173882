#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/files.hpp"
#include "engine/core/global.hpp"
#include "engine/core/named_enum.hpp"

namespace Engine {

NAMED_ENUM(RuntimePlatform, Android, IPhonePlayer, WebGLPlayer);
NAMED_ENUM(NetworkReachability, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork);

/// What the application knows of itself and the machine it runs on.
class DeviceInfo {
public:
    DeviceInfo();

    /// The flavour of store and sign-in that the build speaks; the desktop stands in for an Android phone.
    RuntimePlatform Platform = RuntimePlatform::Android;
    NetworkReachability Reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string AppVersion;
    /// The application's package identifier.
    std::string AppIdentifier;
    std::string Model;
    std::string OperatingSystem;
    /// A tag such as "en-US".
    std::string Locale;

    /// The system the game runs on, as a person names it ("Android", "Linux" ...), which the store flavour need not be.
    std::string PlatformName() const;
    /// From 0 to 1, or -1 without a battery.
    float BatteryLevel() const;
    /// 32 hexadecimal digits, drawn once per data directory. It says nothing about the machine.
    const std::string& UniqueIdentifier();

    /// Where saves, caches and preferences go. Until one is set it is a temporary folder, so nothing is kept.
    const std::filesystem::path& DataDirectory();
    /// Creates the folder. Call it before anything reads from there.
    void SetDataDirectory(const std::filesystem::path& directory);

private:
    std::filesystem::path dataDirectory;
    std::optional<TemporaryDirectory> temporary;
    std::string uniqueIdentifier;
};

inline DeviceInfo& Device() {
    return Global<DeviceInfo>();
}

}  // namespace Engine

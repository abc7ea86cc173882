/*
 * Reads the build's identity from its JSON asset, keeps it in a global once loaded, and forms the
 * version text from it.
 */
#include "app/config/build_spec.hpp"

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/device.hpp"

namespace Halvery::Vantrel {

const BuildSpec* BuildSpec::Spec() {
    auto& spec = Global<std::optional<BuildSpec>>();
    if (!spec) {
        const auto text = Files::TryRead(Files::AssetsDirectory() / "config" / "BuildSpec.json");
        spec = TryFromJson<BuildSpec>(ParseJson(text.value_or("")).value_or(Json()));
    }
    // A failure is not remembered, so each later call tries the file again and logs again.
    if (!spec) Log::Error("Failed to load a BuildSpec!");
    return spec ? &*spec : nullptr;
}

std::string BuildSpec::Version() {
    const BuildSpec* spec = Spec();
    return fmt::format("v{} build {}", Device().AppVersion, spec ? spec->RunNumber : "");
}

}  // namespace Halvery::Vantrel

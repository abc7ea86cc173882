#include <cstddef>
#include <cstdint>

#include "engine/application.hpp"
#include "engine/core/text.hpp"
#include "framework/strings/strings_manager.hpp"

// A downloaded strings table: every line it holds can be looked up afterwards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::Application application;
    const std::string csv(reinterpret_cast<const char*>(data), size);
    Ostrell::Tamber::StringsManager::Load(csv);
    for (const std::string& line : Engine::Split(csv, '\n', Engine::EmptyParts::Drop)) {
        const std::string id = line.substr(0, line.find(','));
        Ostrell::Tamber::StringsManager::Instance().GetString(id, {}, {});
    }
    return 0;
}

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/json.hpp"
#include "framework/storage/file_util.hpp"

// A save file as found on the disk: decoded as the game decodes it, then read as JSON. Failures must be thrown.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Engine::TemporaryDirectory directory;
    const std::filesystem::path file = directory.Path() / "pdatafile";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        std::optional<std::string> reached;
        const std::string text = Ostrell::Tamber::FileUtil::ReadFile(
            file, reached, Ostrell::Tamber::FileFlags::Compressed | Ostrell::Tamber::FileFlags::SimpleEncryption);
        Engine::ParseJson(text);
    } catch (const std::exception&) {
    }
    return 0;
}

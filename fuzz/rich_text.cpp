/*
 * Parses each input three ways, as rich text, as plain text, and escaped and then read as rich
 * text, and traps when the last two results differ in size.
 */
#include <cstddef>
#include <cstdint>

#include "engine/application.hpp"
#include "engine/text/text_layout.hpp"

// Escaped text reads back as the characters it was made from.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::Application application;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Engine::TextStyle style;
    Engine::ParseText(text, style, Engine::TextMode::Rich);
    const auto plain = Engine::ParseText(text, style, Engine::TextMode::Plain);
    const auto escaped = Engine::ParseText(Engine::EscapeRichText(text), style, Engine::TextMode::Rich);
    if (plain.size() != escaped.size()) __builtin_trap();
    return 0;
}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json.hpp"

namespace Engine {

/// Writes the compact text of WriteJson piece by piece, so that the largest documents can be written straight from
/// their records instead of being built as a tree first. Commas are placed by the writer.
class JsonTextWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { text += '}'; }
    void BeginArray() { Open('['); }
    void EndArray() { text += ']'; }
    /// Starts the member with that name; its value follows.
    void Key(std::string_view name);

    void Write(const Json& json);
    void Write(const JsonObject& object);
    void Write(const JsonArray& array);
    void WriteText(std::string_view content);
    void WriteInteger(std::int64_t number);

    /// Room for that many bytes of text, so that a large document is not copied again each time it outgrows it.
    void Reserve(std::size_t size) { text.reserve(size); }
    std::string Take() { return std::move(text); }

private:
    void Put(std::string_view token);
    void Open(char bracket);
    /// Separates a value from the one before it in the same object or array.
    void Separate();
    void Quote(std::string_view content);
    void WriteNumber(double number);
    void WriteEscaped(char letter);

    std::string text;
};

}  // namespace Engine

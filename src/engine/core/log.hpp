#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include <fmt/format.h>

/// The process's log. Safe to call from any thread.
namespace Engine::Log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

/// Replaces where lines go and returns the sink that was in place. The first sink is `ToStandardError`.
Sink SetSink(Sink sink);
void ToStandardError(Level level, std::string_view line);

void Write(Level level, std::string_view line);
void WriteFormatted(Level level, fmt::string_view format, fmt::format_args arguments);
void Exception(const std::exception_ptr& failure);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteFormatted(Level::Info, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteFormatted(Level::Warning, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteFormatted(Level::Error, format, fmt::make_format_args(arguments...));
}

}  // namespace Engine::Log

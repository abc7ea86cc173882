/*
 * Passes log lines to one replaceable sink, and errors also to one observer. The header's
 * templates end in WriteFormatted, which builds the text and hands it to Write. One mutex guards
 * sink and observer and stays held while they run, so lines arrive one at a time.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <mutex>
#include <utility>

#include "engine/core/log_observer.hpp"

namespace Engine::Log {
namespace {

// Recursive, because a sink or observer may log again on the same thread, where a plain mutex
// would deadlock.
std::recursive_mutex mutex;
std::function<void(std::string_view)> errorObserver;

Sink& CurrentSink() {
    static Sink sink = ToStandardError;
    return sink;
}

}  // namespace

Sink SetSink(Sink sink) {
    std::scoped_lock lock(mutex);
    return std::exchange(CurrentSink(), std::move(sink));
}

void SetErrorObserver(std::function<void(std::string_view)> observer) {
    std::scoped_lock lock(mutex);
    errorObserver = std::move(observer);
}

void ToStandardError(Level level, std::string_view line) {
    // Indexed by the level's number, so the order must match Level.
    constexpr std::string_view Prefixes[] = {"info", "warning", "error"};
    std::fputs(fmt::format("{}: {}\n", Prefixes[static_cast<int>(level)], line).c_str(), stderr);
}

void Write(Level level, std::string_view line) {
    std::scoped_lock lock(mutex);
    // An empty sink drops the line, yet an error still reaches the observer.
    if (CurrentSink()) CurrentSink()(level, line);
    if (level == Level::Error && errorObserver) errorObserver(line);
}

void WriteFormatted(Level level, fmt::string_view format, fmt::format_args arguments) {
    Write(level, fmt::vformat(format, arguments));
}

void Exception(const std::exception_ptr& failure) {
    try {
        // The pointer must not be null; rethrowing it is what lets the handlers tell the types
        // apart.
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        Error("Exception: {}", exception.what());
    } catch (...) {
        Error("Exception of an unknown type");
    }
}

}  // namespace Engine::Log

/*
 * Puts a tag in front of messages and passes them to the engine's log at info, warning or error
 * level.
 */
#pragma once

#include "engine/core/log.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// Writes "[tag] message" to the log. Tags and messages are anything that can be formatted.
struct Logger {
    // The forms with a tag do the writing; the others end up here or in its two neighbours.
    static void LogMessage(const auto& tag, const auto& message) { Log::Info("[{}] {}", tag, message); }
    static void LogWarning(const auto& tag, const auto& message) { Log::Warning("[{}] {}", tag, message); }
    static void LogError(const auto& tag, const auto& message) { Log::Error("[{}] {}", tag, message); }
    // Without a tag, a fixed one for the level is used: `LogError("x")` writes "[OV_ERROR] x".
    static void LogMessage(const auto& message) { LogMessage("OV_LOG", message); }
    static void LogWarning(const auto& message) { LogWarning("OV_WARNING", message); }
    static void LogError(const auto& message) { LogError("OV_ERROR", message); }

    // The debug forms are not filtered here. They write at the same levels as the plain ones and
    // differ in their default tags.
    static void DebugLog(const auto& tag, const auto& message) { LogMessage(tag, message); }
    static void DebugLogWarning(const auto& tag, const auto& message) { LogWarning(tag, message); }
    static void DebugLogError(const auto& tag, const auto& message) { LogError(tag, message); }
    static void DebugLog(const auto& message) { LogMessage("OV_DEBUG_LOG", message); }
    static void DebugLogWarning(const auto& message) { LogWarning("OV_DEBUG_WARNING", message); }
    static void DebugLogError(const auto& message) { LogError("OV_DEBUG_ERROR", message); }
};

}  // namespace Ostrell::Tamber

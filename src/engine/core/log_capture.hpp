#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/no_copies.hpp"

namespace Engine {

/// Records the log while it exists, so that a test or a driven run can fail on an error line.
class LogCapture : private NoCopies {
public:
    enum class Echo { Nothing, Problems, Everything };

    explicit LogCapture(Echo echo = Echo::Nothing);
    ~LogCapture();

    /// From now on a line of any level that holds `text` is an error line.
    void CountAsError(std::string text);

    /// The error lines since the last call.
    std::vector<std::string> TakeErrors();
    /// Removes the error lines that hold `text`; false when there was none.
    bool TakeError(std::string_view text);
    bool HasErrors() const;
    /// How many lines of any level held `text`.
    int Count(std::string_view text) const;
    /// The last lines of any level, oldest first.
    std::string Tail(std::size_t count) const;

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    std::vector<std::string> alsoErrors;
    Log::Sink previous;
};

}  // namespace Engine

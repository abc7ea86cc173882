/*
 * Takes the place of the log's sink for as long as the object lives, and sorts the lines it
 * receives into all lines and error lines. Logging threads write these lists through the sink
 * while the query methods read or empty them, so both sides take the capture's own mutex. Captures
 * that overlap must end in reverse order, since each one puts back the sink it found.
 */
#include "engine/core/log_capture.hpp"

#include <algorithm>
#include <utility>

namespace Engine {
namespace {

// A long run must not grow without bound.
constexpr std::size_t MostLines = 20'000;

// The predicate keeps only a view, so the text must outlive it. An empty text is found in every
// line.
auto Holds(std::string_view text) {
    return [text](const std::string& line) { return line.find(text) != std::string::npos; };
}

}  // namespace

LogCapture::LogCapture(Echo echo) {
    // The sink captures this, so the object must stay at one address. The replaced sink gets no
    // lines meanwhile; an echo goes straight to standard error.
    previous = Log::SetSink([this, echo](Log::Level level, std::string_view line) {
        if (echo == Echo::Everything || (echo == Echo::Problems && level != Log::Level::Info)) {
            Log::ToStandardError(level, line);
        }
        std::scoped_lock lock(mutex);
        // At 20,000 lines the oldest 10,000 go at once, so the cost of shifting the rest is paid
        // rarely and not on each line.
        if (lines.size() == MostLines) lines.erase(lines.begin(), lines.begin() + MostLines / 2);
        lines.emplace_back(line);
        const auto isHeld = [&](const std::string& text) { return Holds(text)(lines.back()); };
        if (level == Log::Level::Error || std::ranges::any_of(alsoErrors, isHeld)) errors.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    // SetSink waits for the log's mutex, so a line being written on another thread is finished
    // before the members go.
    Log::SetSink(std::move(previous));
}

void LogCapture::CountAsError(std::string text) {
    std::scoped_lock lock(mutex);
    alsoErrors.push_back(std::move(text));
}

std::vector<std::string> LogCapture::TakeErrors() {
    std::scoped_lock lock(mutex);
    return std::exchange(errors, {});
}

bool LogCapture::TakeError(std::string_view text) {
    std::scoped_lock lock(mutex);
    return std::erase_if(errors, Holds(text)) > 0;
}

bool LogCapture::HasErrors() const {
    std::scoped_lock lock(mutex);
    return !errors.empty();
}

int LogCapture::Count(std::string_view text) const {
    std::scoped_lock lock(mutex);
    return static_cast<int>(std::ranges::count_if(lines, Holds(text)));
}

std::string LogCapture::Tail(std::size_t count) const {
    std::scoped_lock lock(mutex);
    std::string tail;
    // The minimum keeps the unsigned subtraction from wrapping: with 3 lines, a count of 2 starts
    // at 1 and a count of 10 starts at 0.
    for (std::size_t i = lines.size() - std::min(count, lines.size()); i < lines.size(); ++i) {
        tail += lines[i].substr(0, 240) + '\n';
    }
    return tail;
}

}  // namespace Engine

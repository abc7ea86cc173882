#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/json.hpp"
#include "engine/core/no_copies.hpp"

namespace Engine {

/// A timed piece of work. One without a parent is a transaction, reported with its children when it finishes.
class TraceSpan {
public:
    TraceSpan(std::string operation, std::string description);

    const std::string& Operation() const { return operation; }
    /// A transaction's name.
    const std::string& Description() const { return description; }
    bool IsFinished() const { return end.has_value(); }
    /// Zero until it has finished.
    Seconds Duration() const { return end.value_or(start) - start; }

    std::shared_ptr<TraceSpan> StartChild(std::string operation, std::string description = {});
    /// The innermost, latest span below this one that is still open.
    std::shared_ptr<TraceSpan> LastActiveSpan() const;
    /// A cancelled piece of work is reported as such, so that it is not taken for one that ran to its end.
    void Finish(bool cancelled = false);
    bool IsCancelled() const { return cancelled; }

private:
    friend class CrashReporter;

    JsonObject Describe() const;

    std::string operation;
    std::string description;
    Seconds start;
    std::optional<Seconds> end;
    bool cancelled = false;
    std::vector<std::shared_ptr<TraceSpan>> children;
    bool reportWhenFinished = false;
};

struct CrashEvent {
    std::string Message;
    std::optional<std::string> ExceptionMessage;
    std::optional<std::string> InnerExceptionMessage;
};

struct TraceSamplingContext {
    std::string TransactionName;
    std::optional<bool> IsParentSampled;
};

struct CrashReportOptions {
    std::string Environment;
    std::string Release;
    /// The chance that a transaction is traced; without an answer, all are.
    std::function<std::optional<double>(const TraceSamplingContext&)> TracesSampler;
    /// False drops the report.
    std::function<bool(const CrashEvent&)> BeforeSend;
    std::function<bool(const TraceSpan&)> BeforeSendTransaction;
};

/// Keeps errors and traces, with the tags and contexts of the moment, in a Journal. Nothing leaves the machine.
class CrashReporter : private NoCopies {
public:
    static constexpr std::string_view JournalName = "crash-reports.jsonl";

    CrashReporter() = default;
    ~CrashReporter();

    /// Nothing is reported before this call; after it, so is every error that the main thread logs.
    void Start(CrashReportOptions options);

    void SetTag(std::string_view name, std::string_view value);
    std::optional<std::string> Tag(std::string_view name) const;
    void SetContext(std::string_view name, Json context);
    const Json& Context(std::string_view name) const;

    void Capture(const CrashEvent& event);
    std::shared_ptr<TraceSpan> StartTransaction(std::string name, std::string operation);

private:
    friend class TraceSpan;

    void CaptureTransaction(const TraceSpan& transaction);
    void Report(JsonObject report);

    std::optional<CrashReportOptions> options;
    JsonObject tags;
    JsonObject contexts;
    bool capturing = false;
};

inline CrashReporter& CrashReports() {
    return Global<CrashReporter>();
}

}  // namespace Engine

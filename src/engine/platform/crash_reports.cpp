/*
 * Times nested pieces of work and writes errors and sampled transactions to a journal as JSON.
 * Errors arrive through the log's error observer or a direct Capture, traces when a transaction
 * marked by StartTransaction finishes. Both pass an optional filter and end in Report, which adds
 * the environment, release and tags. Until Start stores the options, Capture returns at once and
 * new transactions are never marked for reporting.
 */
#include "engine/platform/crash_reports.hpp"

#include <thread>

#include "engine/core/log_observer.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/journal.hpp"

namespace Engine {

TraceSpan::TraceSpan(std::string operation, std::string description)
    : operation(std::move(operation)), description(std::move(description)), start(Time().RealTime()) {}

std::shared_ptr<TraceSpan> TraceSpan::StartChild(std::string childOperation, std::string childDescription) {
    return children.emplace_back(std::make_shared<TraceSpan>(std::move(childOperation), std::move(childDescription)));
}

// Goes depth first, newest child first, so an open grandchild wins over its open parent and is
// found even below a finished child. Null means nothing below is open; the span itself is never
// the answer.
std::shared_ptr<TraceSpan> TraceSpan::LastActiveSpan() const {
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (auto inner = (*child)->LastActiveSpan()) return inner;
        if (!(*child)->IsFinished()) return *child;
    }
    return nullptr;
}

// Only the first call counts. Children are not finished along with it, so one still open is
// described with 0 seconds.
void TraceSpan::Finish(bool isCancelled) {
    if (IsFinished()) return;
    end = Time().RealTime();
    cancelled = isCancelled;
    if (reportWhenFinished) CrashReports().CaptureTransaction(*this);
}

JsonObject TraceSpan::Describe() const {
    JsonObject entry{{"operation", operation}, {"seconds", Duration().count()}};
    if (!description.empty()) entry["description"] = description;
    entry["status"] = cancelled ? "cancelled" : "ok";
    JsonArray spans;
    for (const auto& child : children) spans.push_back(child->Describe());
    if (!spans.empty()) entry["spans"] = std::move(spans);
    return entry;
}

CrashReporter::~CrashReporter() {
    // The observer captures this object, so it must not outlive it.
    if (options) Log::SetErrorObserver(nullptr);
}

void CrashReporter::Start(CrashReportOptions chosen) {
    options = std::move(chosen);
    Log::SetErrorObserver([this, mainThread = std::this_thread::get_id()](std::string_view line) {
        // Errors logged by other threads are dropped, because tags, contexts and the capturing
        // flag have no lock.
        if (std::this_thread::get_id() == mainThread) Capture({.Message = std::string(line)});
    });
}

void CrashReporter::SetTag(std::string_view name, std::string_view value) {
    tags[name] = value;
}

std::optional<std::string> CrashReporter::Tag(std::string_view name) const {
    return TryText(Member(tags, name));
}

void CrashReporter::SetContext(std::string_view name, Json context) {
    contexts[name] = std::move(context);
}

const Json& CrashReporter::Context(std::string_view name) const {
    return Member(contexts, name);
}

void CrashReporter::Capture(const CrashEvent& event) {
    // An error logged by the filter must not be reported in turn.
    if (!options || std::exchange(capturing, true)) return;
    Guarded([&] {
        if (options->BeforeSend && !options->BeforeSend(event)) return;
        Report({{"error", event.ExceptionMessage.value_or(event.Message)},
                {"cause", ToJson(event.InnerExceptionMessage)},
                {"contexts", contexts}});
    });
    capturing = false;
}

std::shared_ptr<TraceSpan> CrashReporter::StartTransaction(std::string name, std::string operation) {
    auto transaction = std::make_shared<TraceSpan>(std::move(operation), name);
    if (options) {
        const auto rate = options->TracesSampler ? options->TracesSampler({.TransactionName = name}) : std::nullopt;
        // With a rate of 0.25, a draw of 0.1 is reported and one of 0.4 is not.
        transaction->reportWhenFinished = LooksRandom().NextDouble() < rate.value_or(1);
    }
    return transaction;
}

void CrashReporter::CaptureTransaction(const TraceSpan& transaction) {
    // The options are read unchecked: only a transaction started while they existed gets here.
    if (options->BeforeSendTransaction && !options->BeforeSendTransaction(transaction)) return;
    Report(transaction.Describe());
}

void CrashReporter::Report(JsonObject report) {
    report.insert({{"environment", options->Environment}, {"release", options->Release}, {"tags", tags}});
    Journal(JournalName).Append(std::move(report));
}

}  // namespace Engine

/*
 * Keeps the sampling rates in one process-wide `Rates` object, and hands the crash reporter
 * callbacks that compare a random draw with them. The callbacks read the rates anew for each
 * report, so `Configure` may run before `GetConfig` has finished, and new rates apply without
 * configuring again. Until then the default rates of 1 hold, which thin out only noisy errors and
 * the traces limited by `SampleTrace`.
 */
#include "app/analytics/cravel_runtime_configuration.hpp"

#include "app/config/app_info.hpp"
#include "app/config/build_spec.hpp"
#include "app/net/service_request.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Vantrel {
namespace {

using Configuration = CravelRuntimeConfiguration;

// Looked for as parts of the error text; a single match is enough to make the event noisy.
constexpr std::array NoisyTexts{"InternalError: Network Error", "Cannot resolve destination host",
                                "NameResolutionFailure", "Network is unreachable"};

struct Rates {
    float Events = Configuration::DefaultRate;
    float Transactions = Configuration::DefaultTransactionRate;
};

// Takes both rates or neither: if `sampleRate` is 0.2 but `sampleTransactionRate` cannot be read,
// both become 1.
Rates ReadRates(const Json& data) {
    if (data.is_null()) {
        Log::Warning("[Cravel Options] Could not get sample rate, using {}.", Configuration::DefaultRate);
        return {};
    }
    const auto events = TryDouble(Member(data, "sampleRate"));
    const auto transactions = TryDouble(Member(data, "sampleTransactionRate"));
    if (events && transactions) return {static_cast<float>(*events), static_cast<float>(*transactions)};
    Log::Error("[Cravel Options] Unreadable sample rates: {}", WriteJson(data));
    return {};
}

std::optional<double> SampleTrace(const TraceSamplingContext& context) {
    // Follows the parent's decision before looking at names, so that a trace is not kept in part.
    if (context.IsParentSampled) return *context.IsParentSampled ? 1 : 0;
    const std::string& name = context.TransactionName;
    if (name == Configuration::AutoStartupTransactionName || name == Configuration::AutoSceneTransactionName)
        return 0.1;
    if (name == Configuration::StartTransactionName) return 1;
    if (name == Configuration::RestartTransactionName) return 0.5;
    return std::nullopt;
}

}  // namespace

float CravelRuntimeConfiguration::SampleRate() {
    return Global<Rates>().Events;
}

float CravelRuntimeConfiguration::SampleTransactionRate() {
    return Global<Rates>().Transactions;
}

Task<> CravelRuntimeConfiguration::GetConfig() {
    const ServiceReply reply = co_await ServiceRequest("getCravelConfig").Run(true, true);
    Global<Rates>() = ReadRates(reply.Data());
    Log::Info("[Cravel Options] SampleRate[{}] SampleTransactionRate[{}]", SampleRate(), SampleTransactionRate());
}

void CravelRuntimeConfiguration::Configure(CrashReportOptions& options) {
    options.Environment = AppInfo::EnvironmentString();
    options.Release = BuildSpec::Version();
    options.TracesSampler = SampleTrace;
    options.BeforeSend = OnBeforeSend;
    options.BeforeSendTransaction = OnBeforeSendTransaction;
}

// Noisy events have a fixed share that the server's rate does not change. With a `SampleRate` of
// 0.5, a draw of 0.3 keeps an ordinary event but drops a noisy one, as 0.3 is not below 0.1.
bool CravelRuntimeConfiguration::OnBeforeSend(const CrashEvent& event) {
    const double draw = LooksRandom().NextDouble();
    return IsNoisyEvent(event) ? draw < NoisySampleRate : draw <= SampleRate();
}

// Comes on top of `SampleTrace`, so the shares multiply: a restart trace sampled at 0.5 with a
// server rate of 0.4 is sent about 0.2 of the time.
bool CravelRuntimeConfiguration::OnBeforeSendTransaction(const TraceSpan&) {
    return LooksRandom().NextDouble() <= SampleTransactionRate();
}

bool CravelRuntimeConfiguration::IsNoisyEvent(const CrashEvent& event) {
    // The inner message is searched as well, since a wrapping exception may hide the network
    // failure there. The event's own message counts only when there is no exception message.
    const std::string text =
        event.ExceptionMessage ? *event.ExceptionMessage + event.InnerExceptionMessage.value_or("") : event.Message;
    return std::ranges::any_of(NoisyTexts, [&](std::string_view noise) { return Contains(text, noise); });
}

}  // namespace Halvery::Vantrel

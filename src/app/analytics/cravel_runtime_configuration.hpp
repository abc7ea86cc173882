#pragma once

#include "engine/core/task.hpp"
#include "engine/platform/crash_reports.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Decides which errors and traces the crash reporter keeps. The shares come from the game server.
struct CravelRuntimeConfiguration {
    static constexpr float DefaultRate = 1;
    static constexpr float DefaultTransactionRate = 1;
    static constexpr double NoisySampleRate = 0.1;
    static constexpr const char* AutoStartupTransactionName = "runtime.initialization";
    static constexpr const char* AutoSceneTransactionName = "scene.loading";
    static constexpr const char* StartTransactionName = "StartupManager.InitTask.Start";
    static constexpr const char* RestartTransactionName = "StartupManager.InitTask.Restart";

    static float SampleRate();
    static float SampleTransactionRate();

    /// Any failure means keeping everything.
    static Task<> GetConfig();
    static void Configure(CrashReportOptions& options);

    /// Both are false to drop the report.
    static bool OnBeforeSend(const CrashEvent& event);
    static bool OnBeforeSendTransaction(const TraceSpan& transaction);
    /// It only says that the network is down.
    static bool IsNoisyEvent(const CrashEvent& event);
};

}  // namespace Halvery::Vantrel

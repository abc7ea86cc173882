#pragma once

#include "framework/component_singleton.hpp"

namespace Engine {

class Label;

}  // namespace Engine

namespace Halvery::Vantrel {

/// Turns the application's pausing, resuming and quitting into the game's life cycle.
class AppManager : public ComponentSingleton<AppManager> {
public:
    /// True on a pause and false on a resume; also during start-up.
    static Event<bool>& AppPaused();
    /// Every frame.
    static Event<>& DebugToolDrawn();

    /// Tags the crash reports with the player's id.
    static void UpdateCravelPlayerID();
    static void CloseGame();

    /// Notes the exit time and sends the arena profile. It does not save.
    void OnExitGame();
    /// Ignored while the checks of an earlier resume are running.
    void OnResumeGame();
    void AbandonResumeChecks();

private:
    void Bind(Binder& bind) override;
    void Initialize() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    Task<> CheckAfterResume(CancellationToken token);
    Task<> PerformResumeGameChecks(CancellationToken token);
    void PrintDebugInfo();

    Ref<Label> debugInfo;
    Task<> resumeChecks;
    CancellationSource resumeCancellation;
};

}  // namespace Halvery::Vantrel

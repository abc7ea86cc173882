#pragma once

#include <memory>
#include <string>

#include "framework/component_singleton.hpp"

namespace Engine {

class TraceSpan;
class VideoPlayer;

}  // namespace Engine

namespace Halvery::Vantrel {

/// Runs the start-up chain and the soft restart.
class StartupManager : public ComponentSingleton<StartupManager> {
public:
    static constexpr const char* GameScene = "Game";

    /// The chain has opened the main menu.
    bool GameInitialized() const { return gameInitialized; }
    bool IsVideoPlaying() const;
    /// The chain stops the next time it waits for a manager.
    void CancelInitialization() { mustCancelInit = true; }
    /// Call while handling an exception: logs it, stops the chain and tells the player.
    void FailInitialization();
    /// Tears the game down to the boot scene and starts it again.
    void RestartGame();

    /// Null when no start-up transaction is running.
    std::shared_ptr<TraceSpan> GetLastActiveSpan() const;
    std::shared_ptr<TraceSpan> StartSpan(const std::string& operation, const std::string& description = {},
                                         const std::shared_ptr<TraceSpan>& parentSpan = {});
    void EndSpan(const std::shared_ptr<TraceSpan>& span);
    /// In seconds; 0 until it has finished.
    static double TotalSpanTime(const TraceSpan& span);
    static double TotalTransactionTime(const TraceSpan& transaction) { return TotalSpanTime(transaction); }

private:
    void Bind(Binder& bind) override;
    void Initialize() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    /// True while the chain only loads: no video, popup or other screen waits on the player.
    bool IsOnlyLoading() const;

    Task<> InitTask(bool isRestart);
    Task<> StartAnalytics();
    Task<> PlayIntroVideo();
    Task<> StartInterface();
    Task<> ReachServer();
    Task<> WaitOutMaintenance();
    Task<> GetServerTime();
    Task<> GetMinimumClientVersion();
    Task<> LoadGameData();
    // These three are false when cancelled.
    Task<bool> InitializeManagers();
    template <class Manager>
    Task<bool> InitializeUnlessCancelled(std::string eventName = {});
    Task<bool> StartPlayerServices();
    Task<> StartAudio();
    void EnterGame();
    Task<> LetGoOfTheWayToTheMenu();
    Task<> KeepStartupArt();
    void KeepStartupArtNow();
    Task<> PaintSessionArtAhead();
    Task<> PaintResultsArtAhead();
    void KeepSessionArt();
    Task<> Restart();

    void BeginStep(const std::string& eventName, const std::string& operation, const std::string& description = {});
    void EndStep();
    void StartInitTransaction(bool isRestart);
    void FinishInitTransaction(bool cancelled);

    Ref<Node> splashCanvas;
    Ref<Node> videoElements;
    Ref<VideoPlayer> videoPlayer;
    Task<> chain;
    Task<> restart;
    std::shared_ptr<TraceSpan> initTransaction;
    std::shared_ptr<TraceSpan> stepSpan;
    bool gameInitialized = false;
    bool mustCancelInit = false;
    bool skipVideo = false;
    bool startupArtPending = false;
    bool sessionArtKept = false;
};

}  // namespace Halvery::Vantrel

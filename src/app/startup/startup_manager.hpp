#pragma once

#include <memory>
#include <string>

#include "framework/component_singleton.hpp"

namespace Engine {

class TraceSpan;

}  // namespace Engine

namespace Halvery::Vantrel {

/// Runs the start-up chain and the soft restart.
class StartupManager : public ComponentSingleton<StartupManager> {
public:
    static constexpr const char* GameScene = "Game";

    /// The chain has opened the main menu.
    bool GameInitialized() const { return gameInitialized; }
    bool IsVideoPlaying() const;
    void CancelInitialization() { mustCancelInit = true; }
    void RestartGame();

    /// Null when no start-up transaction is running.
    std::shared_ptr<TraceSpan> GetLastActiveSpan() const;
    std::shared_ptr<TraceSpan> StartSpan(const std::string& operation, const std::string& description,
                                         const std::shared_ptr<TraceSpan>& parentSpan = {});
    void EndSpan(const std::shared_ptr<TraceSpan>& span);

protected:
    void Initialize() override;

private:
    bool gameInitialized = false;
    bool mustCancelInit = false;
};

}  // namespace Halvery::Vantrel

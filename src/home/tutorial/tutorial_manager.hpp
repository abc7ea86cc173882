#pragma once

#include <string_view>

#include "framework/singleton.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

/// The progress of every tutorial. Each step is a user flag of the player, under the tutorial's tag.
class TutorialManager : public Singleton<TutorialManager> {
public:
    static constexpr const char* FTUEMainTutorial = "FTUEMainTutorial";
    static constexpr const char* FTUERecycle = "FTUERecycle";
    static constexpr int FTUEStepsCompleted = 101;

    /// A tutorial that the settings do not enable reads as finished.
    static int GetTutorialCurrentStep(std::string_view tag, const Player& player);
    int GetTutorialCurrentStep(std::string_view tag) const;

    bool MainTutorialCompleted() const { return GetTutorialCurrentStep(FTUEMainTutorial) >= FTUEStepsCompleted; }
    bool IsRecycleTutorialActive() const { return GetTutorialCurrentStep(FTUERecycle) < FTUEStepsCompleted; }
};

}  // namespace Halvery::Vantrel

#pragma once

#include <memory>
#include <string>

#include "cards/model/card_fwd.hpp"
#include "framework/singleton.hpp"
#include "player/model/player_fwd.hpp"

namespace Engine {

class TraceSpan;

}  // namespace Engine

namespace Halvery::Vantrel {

/// Logs in and brings up the features' managers. It stays `Uninitialized` after a failed login.
class GameManager : public Singleton<GameManager>, public IManager {
public:
    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    /// Null until one is loaded.
    const PlayerPtr& Player() const;

    /// True when the local player is known to be at least as current as the server's copy.
    Task<bool> CheckServerPlayerGameState();
    /// Fetches the arena and heroic state in one batch.
    Task<> CheckServerPlayerLeaderboardsData();

    /// The counters, achievements, save and report that follow a card's upgrade.
    void OnCardUpgraded(const CardPtr& card, int upgradeCost, const std::string& gameFeature);
    /// Raises the card by one level and consumes its pair. The cost is only reported.
    void FuseCards(const CardPtr& card, const CardPtr& fusionPair, const std::string& gameFeature, int upgradeCost);

    // These fill the look-ups of `Constants` from the game data.
    static void GenerateRarityList();
    static void GeneratePortraitLookup();
    static void GenerateFactionLookup();

private:
    Task<> InitializeGameTask(LoadingTextFn updateLoadingScreenTextFn);
    Task<bool> LogIn(LoadingTextFn updateLoadingScreenTextFn);
    Task<> InitializeFeatures(LoadingTextFn updateLoadingScreenTextFn);
    template <class Manager>
    Task<> InitializeManager(const LoadingTextFn& updateLoadingScreenTextFn);
    /// Runs the action on the next frame, in a span of its own.
    Task<> TimeAndLogInitializeEvent(Action initEvent, std::string initEventName);

    ManagerStates state = ManagerStates::Uninitialized;
    std::shared_ptr<TraceSpan> gameManagerInitSpan;
};

}  // namespace Halvery::Vantrel

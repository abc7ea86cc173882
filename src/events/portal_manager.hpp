#pragma once

#include <string>
#include <vector>

#include "events/portal_event.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

enum class GachaPrizeTierTypes { DiamondTier, RareTier, UpgradeTier, AllTiers };

/// The timed portal events and the player's progress in them.
class PortalManager : public Singleton<PortalManager>, public IManager {
public:
    using EventpassType = Vantrel::EventpassType;
    using Rewards = std::vector<PortalRewardData>;
    /// By card name, how often the chests have given it.
    using PrizeCounts = OrderedMap<std::string, int>;

    static constexpr const char* PortalProgressInfoFlag = "PortalProgressInfo";
    static constexpr const char* PlayerPaidForPortalSpin = "PaidForPortalSpin";
    static constexpr const char* PlayerFirstPaidPortalSpin = "PaidPortalSpin";
    static constexpr const char* PlayerFirstFreePortalSpin = "FreePortalSpin";
    static constexpr const char* PlayerSpinsDiamondWon = "PlayerSpinDiamond";
    static constexpr const char* PlayerSpinsUpgradeWon = "PlayerSpinUpgrade";

    /// The event that the player has opened, or null.
    PortalEventPtr SelectedPortal;
    Event<> EventPassPurchased;

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn = {}) override { state = ManagerStates::Initialized; }
    bool HasUnlockedEvents() const;
    void SetSelectedPortal(PortalEventPtr event) { SelectedPortal = std::move(event); }

    // Event lists. One is rebuilt, with new event objects, whenever the clock has changed who belongs to it.

    const PortalEventList& GetAllCurrentPortalEvents();
    /// Earliest start first.
    const PortalEventList& GetAllUpcomingPortalEvents();
    const PortalEventList& GetAllInactivePortalEvents();
    /// As they were last built.
    const PortalEventList& CurrentPortals() const { return currentPortals.Events; }
    const PortalEventList& UpcomingPortals() const { return upcomingPortals.Events; }
    /// Both are null when there is none.
    PortalEventPtr GetNextPortalEvent();
    PortalEventPtr GetNextPortalEventToClose();
    void ResetLTEData();

    // Progress. Records are handed out as copies: store a changed one with `SavePortalProgressInfo`.

    std::vector<PortalProgressInfo> GetPortalProgressInfoList();
    /// Creates the record when there is none.
    PortalProgressInfo GetPortalProgressInfo(const std::string& saveName);
    /// Writes it into the player, without saving the game.
    void SavePortalProgressInfo(const PortalProgressInfo& record);
    /// The records of the events that are not running.
    std::vector<PortalProgressInfo> GetInactivePortalProgressInfo();
    /// Spares a record that still has something to claim.
    void DeleteInactivePortalProgressInfo();

    // Tiers and their rewards

    Rewards GetAllPossibleRewardsFromEvent(const PortalEvent& event);
    /// False when that tier of that track was claimed before.
    bool GrantTierRewards(const std::string& tier, EventpassType track, const PortalEvent& event);
    Rewards ClaimAllRewardsFromEvent(const PortalEvent& event);
    /// In the answer, "ComboCard" is replaced by the name of the granting event's card.
    Rewards ClaimAllFinishedEventsRewards();
    /// Moves the selected event up by one tier at most. Stays true once all tiers are completed.
    bool AdvanceTier();
    void MarkEventPassAsPurchased(const std::string& saveName);
    void ShowTierRewardsEarned(int tier, EventpassType track) const;

    // The chests of the selected event

    /// Draws a prize and adds a copy to the library. Null, with an error, when nothing can be drawn.
    CardPtr AwardGatchaPrize();
    bool CheckIfAllCardsWon(GachaPrizeTierTypes prizeTier = GachaPrizeTierTypes::AllTiers);
    /// How many Diamond or upgrade cards may come in a row; 0 for any number.
    int GetStreakLimits() const;
    void SaveCardStreak(const AlchemyCard& card);
    /// By the events' save names.
    OrderedMap<std::string, PrizeCounts>& PortalCardLimits();
    std::vector<int>& PortalGatchaPrice();

private:
    struct EventCache {
        /// Also names the entries that no event could be built from.
        std::vector<std::string> SaveNames;
        PortalEventList Events;

        const PortalEventList& Refresh(bool (*belongs)(const PortalConfigData&));
    };

    bool HasSomethingToClaim(PortalProgressInfo record);

    ManagerStates state = ManagerStates::Uninitialized;
    EventCache inactivePortals;
    EventCache currentPortals;
    EventCache upcomingPortals;
};

}  // namespace Halvery::Vantrel

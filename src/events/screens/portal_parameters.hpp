#pragma once

#include <string>
#include <vector>

#include "events/portal_event.hpp"
#include "framework/screens/ui_manager.hpp"

// What the popups and the chests of the portal events are opened with.

namespace Halvery::Vantrel {

struct PortalOpenPopupParameters : ScreenParameters {
    Action OnExitCallback;
    PortalEventPtr SelectedPortalEvent;
};

struct PortalPreviewTierRewardPopupParameters : ScreenParameters {
    bool ShowGetPassButton = false;
    std::vector<PortalRewardData> Rewards;
    std::string Tier;
    std::string SaveName;
    EventpassType Rewardtype = EventpassType::FreePass;
};

struct PortalEndEventClaimPopupParameters : ScreenParameters {
    std::vector<PortalRewardData> Rewards;
    bool IsPreview = false;
};

struct PortalRewardPopupParameters : ScreenParameters {
    Vantrel::CardList CardList;
    /// The number of rewards that the cards came from.
    int CardTypes = 0;
};

enum class PortalRewardsTabTypes { Tier, Treasure };

struct PortalRewardListParameters : ScreenParameters {
    PortalRewardsTabTypes Tab = PortalRewardsTabTypes::Tier;
    PortalEventPtr CurrentEvent;
};

struct LTEChestsScreenParameters : ScreenParameters {
    PortalEventPtr CurrentEvent;
    /// The prizes that the row of chests stands for.
    CardList DisplayedPrizePool;
    bool OpenKeysShop = false;
    FlowModeExit ExitMode = FlowModeExit::NORMAL;
};

}  // namespace Halvery::Vantrel

#pragma once

#include <string>
#include <vector>

#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

struct PortalConfigData;

struct PortalProgressInfo {
    std::string PortalSaveName;
    int PortalCurrentTier = 1;
};

/// The timed portal events and the player's progress in them.
class PortalManager : public Singleton<PortalManager> {
public:
    /// The game data's record of the event that the player has opened, or null.
    const PortalConfigData* SelectedPortal = nullptr;

    std::vector<const PortalConfigData*> GetAllInactivePortalEvents();
    bool HasUnlockedEvents() const;
    std::vector<const PortalConfigData*> GetAllCurrentPortalEvents();
    void MarkEventPassAsPurchased(const std::string& saveName);
    /// Creates the record of an event that has none.
    PortalProgressInfo GetPortalProgressInfo(const std::string& saveName);
};

}  // namespace Halvery::Vantrel

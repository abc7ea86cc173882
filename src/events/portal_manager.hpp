#pragma once

#include <vector>

#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

struct PortalConfigData;

/// The timed portal events and the player's progress in them.
class PortalManager : public Singleton<PortalManager> {
public:
    /// The game data's record of the event that the player has opened, or null.
    const PortalConfigData* SelectedPortal = nullptr;

    std::vector<const PortalConfigData*> GetAllInactivePortalEvents();
};

}  // namespace Halvery::Vantrel

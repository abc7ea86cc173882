#pragma once

#include <string>

#include "app/asset_utility.hpp"
#include "app/net/time_manager.hpp"
#include "engine/ui/image.hpp"
#include "events/portal_event.hpp"
#include "framework/utility/utility.hpp"

namespace Halvery::Vantrel {

/// "3 days"; a date in the past counts as now.
inline std::string TimeUntilText(DateTime date) {
    return Utility::SecondsToString(std::max(0, TimeManager::Instance().GetTimeIntervalSinceNow(date)), true);
}

/// An event without art of its own leaves the image as it is.
inline void ShowEventBackground(Image& image, const PortalEvent& event) {
    if (event.BackgroundData) image.SetSprite(AssetUtility::LoadSpriteFromAtlas(*event.BackgroundData));
}

}  // namespace Halvery::Vantrel

#pragma once

#include <string>

#include "app/asset_utility.hpp"
#include "app/net/time_manager.hpp"
#include "engine/ui/image.hpp"
#include "events/portal_event.hpp"
#include "framework/utility/utility.hpp"

namespace Halvery::Vantrel {

/// By the server's clock; a date in the past counts as now.
inline int SecondsUntil(DateTime date) {
    return std::max(0, TimeManager::Instance().GetTimeIntervalSinceNow(date));
}

/// "3 days".
inline std::string TimeUntilText(DateTime date) {
    return Utility::SecondsToString(SecondsUntil(date), true);
}

/// An event without art of its own leaves the image as it is.
inline void ShowEventBackground(Image& image, const PortalEvent& event) {
    if (event.BackgroundData) image.SetSprite(AssetUtility::LoadSpriteFromAtlas(*event.BackgroundData));
}

}  // namespace Halvery::Vantrel

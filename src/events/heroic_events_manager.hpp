#pragma once

#include "engine/core/date_time.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

/// The player's result in the last finished heroic week.
struct LastHeroicPrizeData {
    int LastScore = 0;
    int LastRank = 0;
    /// 1 is the best; 0 for a player who did not take part.
    int LastLeague = 0;
    DateTime PrizeDate;
};

/// The weekly heroic event and the player's attempts at it.
class HeroicEventsManager : public Singleton<HeroicEventsManager> {
public:
    LastHeroicPrizeData LastHeroicPrize;
};

}  // namespace Halvery::Vantrel

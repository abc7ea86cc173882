#pragma once

#include <memory>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// The player's class.
NAMED_ENUM(ThaumerType, None, Healing, Attack, Item);
NAMED_ENUM(BattleSpeeds, Normal, Fast, Fastest);
/// The state of the reward for linking an account.
NAMED_ENUM(LoginRewardStatus, None, Unavailable, Available, Pending, Claimed);
NAMED_ENUM(HeroicTrialProgress, HeroicTrialNotStarted, HeroicTrialBoss1, HeroicTrialBoss2, HeroicTrialBoss3,
           HeroicTrialBoss4, HeroicTrialBoss5, HeroicTrialBoss6, HeroicTrialBoss7, HeroicTrialBoss8, HeroicTrialBoss9,
           HeroicTrialBoss10, HeroicTrialBossComplete = 41);
NAMED_ENUM(InboxMessageFlags, None, Read, Deleted);
/// The milestones of a player's first day; their names are what is stored and sent.
NAMED_ENUM(D0BundleEvents, D0Bundle1_battles, D0Bundle2_battles_research, D0Bundle3_battles_upgrade, D0Bundle4_all);

namespace Models {

class Player;
using PlayerPtr = std::shared_ptr<Player>;

}  // namespace Models
}  // namespace Halvery::Vantrel

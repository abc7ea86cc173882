/*
 * Spars a new player's starter deck against the bosses of its road, once for each of three
 * ThaumerType values, and holds win rates and fight lengths to bounds. SparAtLocationOf sums the
 * tallies of the bosses that share a location, so a bound applies to the whole location and not to
 * one boss. The player's progress carries over between calls, so the order of the steps within a
 * test is part of what is measured.
 */
#include "support/game/game_test.hpp"
#include "support/game/sparring.hpp"

namespace Halvery::Vantrel {
namespace {

using Sparring::Boss;
using Sparring::Tally;

Tally SparAtLocationOf(const Boss& boss, const std::vector<Boss>& road, int mastery = 0) {
    Tally tally;
    for (const Boss& other : road) {
        if (other.LocationKey == boss.LocationKey) tally += Sparring::Spar(other, 15, mastery);
    }
    return tally;
}

void ExpectTypicalLength(const Tally& tally) {
    EXPECT_GE(tally.TurnsAt(50), 5);
    EXPECT_LE(tally.TurnsAt(50), 12);
}

/// A small sample of what vantrel-balance measures.
class Balance : public GameTest, public testing::WithParamInterface<ThaumerType> {};

TEST_P(Balance, TheStarterDeckOpensItsWorldAndTheRoadPaysForTheEnd) {
    StartVeteran();
    const std::vector<Boss> road = Sparring::StartNewPlayer(GetParam());

    const Tally tutorial = Sparring::PlayTutorial(road.front());
    EXPECT_EQ(tutorial.WinPercent(), 100);
    EXPECT_EQ(tutorial.TurnsAt(0), 2);
    EXPECT_GE(Sparring::Spar(road.front(), 15).TurnsAt(0), 3) << "the first boss is a real fight the second time";

    const Tally opening = SparAtLocationOf(road.front(), road);
    EXPECT_GE(opening.WinPercent(), 80);
    ExpectTypicalLength(opening);
    EXPECT_LE(SparAtLocationOf(road.back(), road).WinPercent(), 25);

    // The last location's bosses are left out, so the second measurement there shows what the rest
    // of the road is worth: at most 25 percent won before this loop, at least 50 after it.
    for (const Boss& boss : road) {
        if (boss.LocationKey != road.back().LocationKey) Sparring::BeatAndImprove(boss);
    }
    const Tally ending = SparAtLocationOf(road.back(), road);
    EXPECT_GE(ending.WinPercent(), 50);
    ExpectTypicalLength(ending);
}

TEST_P(Balance, TheFirstBossesStayWithinReachOfTheStarterDeckOnceTheyHaveThreeStars) {
    StartVeteran();
    const std::vector<Boss> road = Sparring::StartNewPlayer(GetParam());
    EXPECT_GE(SparAtLocationOf(road.front(), road, 3).WinPercent(), 60);
}

INSTANTIATE_TEST_SUITE_P(, Balance, testing::Values(ThaumerType::Healing, ThaumerType::Attack, ThaumerType::Item),
                         [](const auto& type) { return ToString(type.param); });

}  // namespace
}  // namespace Halvery::Vantrel

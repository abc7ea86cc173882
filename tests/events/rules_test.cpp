/*
 * Puts the portal and heroic event managers, both reached as singletons, through their rules with
 * a starter player. The portal tests select an event, move the clock with PassTime or save a
 * progress record by hand, and then read back lists, records and rewards. The heroic tests build
 * battles from the saved attempt, change the player's side, conclude them and look at what the
 * player keeps. Managers, player and clock are shared state, so the order of calls matters: an
 * event is selected before prizes are drawn, and an attempt is started before its battles are
 * made.
 */
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "app/startup/app_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/rules/pvp_power.hpp"
#include "events/battle/heroic_mode.hpp"
#include "events/battle/portal_mode.hpp"
#include "events/data/portal_data.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/portal_manager.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;

class PortalRules : public StarterFixture {
protected:
    static PortalManager& Portals() { return PortalManager::Instance(); }

    // The value of the assignment is what is returned, so the event handed back is also the
    // manager's selected one. With no current event, at(0) throws and the test ends there instead
    // of going on with a null pointer.
    static PortalEventPtr Select() { return Portals().SelectedPortal = Portals().GetAllCurrentPortalEvents().at(0); }
};

TEST_F(PortalRules, TheListsFollowTheClockWhicheverIsAskedFirst) {
    const PortalEventPtr first = Select();
    const PortalEventPtr second = Portals().GetNextPortalEvent();
    // Counted before the clock moves, since other events may have ended already; the test can then
    // ask for exactly one more.
    const std::size_t ended = Portals().GetAllInactivePortalEvents().size();
    EXPECT_EQ(Portals().GetAllCurrentPortalEvents().front(), first);

    PassTime(14 * 24h);
    // The current list is asked before the ended one here, so neither may rely on the other having
    // been refreshed first.
    EXPECT_EQ(Portals().GetAllCurrentPortalEvents().at(0)->SaveName, second->SaveName);
    // An ASSERT, because back() on an empty list would be undefined.
    ASSERT_EQ(Portals().GetAllInactivePortalEvents().size(), ended + 1);
    EXPECT_EQ(Portals().GetAllInactivePortalEvents().back()->SaveName, first->SaveName);
}

TEST_F(PortalRules, AnEventIsListedFromItsStartAndCountsAsEndedFromItsLastSecond) {
    const PortalEventPtr first = Select();
    const PortalEventPtr second = Portals().GetNextPortalEvent();
    const auto now = [] { return TimeManager::Instance().GetCurrentTime().UnixSeconds(); };
    for (PortalConfigData& entry : GameDataManager::Instance().PortalConfigsData()) {
        // Puts the second event's start one hour ahead, so that the two-hour step below crosses it
        // while the first event is still running.
        if (entry.SaveName == second->SaveName) entry.StartTimestamp = now() + 3600;
    }
    EXPECT_EQ(Portals().GetAllCurrentPortalEvents().size(), 1U);
    // Kept until every listed event had ended, the list would leave out the one that has just begun.
    PassTime(2h);
    EXPECT_EQ(Portals().GetAllCurrentPortalEvents().size(), 2U);

    // At its very end an event is no longer running, so the end-of-event claim takes it in.
    PassTime(Seconds(TotalSeconds(first->EndDate - TimeManager::Instance().GetCurrentTime())));
    // Confirms that the clock stands exactly on the end date; a second to either side would test a
    // different case.
    ASSERT_EQ(TimeManager::Instance().GetTimeIntervalSinceNow(first->EndDate), 0);
    // The projection compares events by SaveName and not by pointer. Counts of 1 and 0 mean that
    // at the boundary the event is in one list, not in both or in neither.
    EXPECT_EQ(std::ranges::count(Portals().GetAllInactivePortalEvents(), first->SaveName, &PortalEvent::SaveName), 1);
    EXPECT_EQ(std::ranges::count(Portals().GetAllCurrentPortalEvents(), first->SaveName, &PortalEvent::SaveName), 0);
}

TEST_F(PortalRules, AnEndedEventGrantsTheUnclaimedRestOnceBeforeItsRecordGoes) {
    const PortalEventPtr event = Select();
    // A record at tier 3 lets tier 2 be claimed by hand first, so the final claim has a claimed
    // part to leave out as well as a rest to grant.
    Portals().SavePortalProgressInfo(
        {.PortalSaveName = event->SaveName, .PortalCurrentTier = 3, .PortalEventpassUnlocked = true});
    EXPECT_TRUE(Portals().GrantTierRewards("2", EventpassType::FreePass, *event));
    EXPECT_FALSE(Portals().GrantTierRewards("2", EventpassType::FreePass, *event));

    PassTime(14 * 24h);
    Portals().SelectedPortal = nullptr;
    // A cleanup before the claim has to keep this record, which still has rewards to give; without
    // it the claim below would come back empty.
    Portals().DeleteInactivePortalProgressInfo();
    std::vector<std::string> granted;
    for (const auto& reward : Portals().ClaimAllFinishedEventsRewards()) granted.push_back(reward.RewardValue);
    // ElementsAre fixes both number and order, so granting the claimed reward of tier 2 again
    // would show as an extra entry. The balance and the card count then show that the rewards
    // reached the player.
    EXPECT_THAT(granted, testing::ElementsAre("1", event->ComboCard->CardName(), "2"));
    EXPECT_EQ(CurrenciesManager::Instance().LTEKeyBalance(), 3);
    EXPECT_EQ(CurrentPlayer().GetNumberOwned(event->ComboCard->CardName()), 1);

    // With nothing left to claim, the same cleanup that kept the record before now removes it.
    EXPECT_TRUE(Portals().ClaimAllFinishedEventsRewards().empty());
    Portals().DeleteInactivePortalProgressInfo();
    EXPECT_TRUE(Portals().GetInactivePortalProgressInfo().empty());
}

TEST_F(PortalRules, BadRewardValuesAreSkippedAndTheTierIsStillClaimed) {
    const PortalEventPtr event = Select();
    // The two malformed upgrade values have a count that is no number and a count of zero. Rare:3
    // alone accounts for the three boosts expected below.
    event->Tiers["1"].FreeRewards = {
        {"Coins", "many"}, {"Upgrade", "Rare:x"}, {"Upgrade", "Rare:0"}, {"Upgrade", "Rare:3"}, {"Hats", "1"}};
    const std::size_t boosts = CurrentPlayer().GetUpgradeAlchemyCards().size();

    EXPECT_TRUE(Portals().GrantTierRewards("1", EventpassType::FreePass, *event));
    EXPECT_TRUE(log.TakeError("Wrong value for the reward Coins"));
    EXPECT_TRUE(log.TakeError("no valid count"));
    EXPECT_EQ(CurrentPlayer().GetUpgradeAlchemyCards().size(), boosts + 3);
    // Skipped rewards do not leave the tier open: the claim is on record, so a retry is refused.
    EXPECT_FALSE(Portals().GrantTierRewards("1", EventpassType::FreePass, *event));

    // A tier that the event does not have grants nothing, and no claim of it is kept.
    EXPECT_FALSE(Portals().GrantTierRewards("99", EventpassType::FreePass, *event));
    EXPECT_FALSE(Portals()
                     .GetPortalProgressInfo(event->SaveName)
                     .PortalEventpassClaimedTiers[EventpassType::FreePass]
                     .Find("99"));
    // Without a selected event both calls must return a false or null result instead of following
    // the null pointer.
    Portals().SelectedPortal = nullptr;
    EXPECT_FALSE(Portals().AdvanceTier());
    EXPECT_FALSE(Portals().AwardGatchaPrize());
}

TEST_F(PortalRules, TiersAdvanceOneAtATimeAndWinsStopCountingAfterTheLast) {
    const PortalEventPtr event = Select();
    // Builds a new battle for each result and sets the opponent up from tier 1 first, so that
    // nothing is left over from the battle before. It returns the coins from the battle's reward
    // dictionary.
    const auto conclude = [&](ResultTags result) {
        event->Opponent->Init(event->GetTier(1));
        const auto battle = std::make_shared<BattleManager>(std::make_shared<PortalMode>(event));
        battle->ConcludeBattle(result);
        return AsInt(Member(battle->RewardDict, "Coins"));
    };
    const auto progress = [&] { return Portals().GetPortalProgressInfo(event->SaveName); };
    // A tie pays no coins and must not count as a win, or the count after the win below would be 2
    // and not 1.
    EXPECT_EQ(conclude(ResultTags::Tied), 0);
    EXPECT_FALSE(Portals().AdvanceTier());
    EXPECT_EQ(conclude(ResultTags::Won), event->GetTier(1).BattleCoinsReward);
    EXPECT_EQ(progress().PortalBattleWins, 1);

    // With 999 wins on record, a lack of wins holds no tier back, so the single step of each call
    // can be seen. If the event had five tiers, calls 1 to 7 would leave the current tier at 2, 3,
    // 4, 5, 6, 6 and 6. One past the last tier means complete, and further calls still return
    // true.
    Portals().SavePortalProgressInfo({.PortalSaveName = event->SaveName, .PortalBattleWins = 999});
    for (int call = 1; call <= event->TierCount() + 2; ++call) {
        EXPECT_TRUE(Portals().AdvanceTier());
        EXPECT_EQ(progress().PortalCurrentTier, std::min(call, event->TierCount()) + 1);
    }
    conclude(ResultTags::Won);
    EXPECT_EQ(progress().PortalBattleWins, 999);
}

TEST_F(PortalRules, CompletingAnyRunOfAnEventMeetsItsAchievement) {
    const PortalEventPtr event = Select();
    const AchievementInfo goal{.Data = event->EventKey, .AchievementType = AchievementTypes::Portal};
    EXPECT_FALSE(AchievementManager::Instance().AchievementMet(goal));
    EXPECT_TRUE(Portals().GetInactivePortalProgressInfo().empty());

    // One past the last tier is where AdvanceTier leaves a completed event. The goal names the
    // EventKey while the record is kept under the SaveName, so the check has to get from one to
    // the other.
    Portals().SavePortalProgressInfo({.PortalSaveName = event->SaveName, .PortalCurrentTier = event->TierCount() + 1});
    EXPECT_TRUE(AchievementManager::Instance().AchievementMet(goal));
}

TEST_F(PortalRules, TheChestsGiveEveryPrizeUpToItsLimitAndThenStartOver) {
    const PortalEventPtr event = Select();
    CurrentPlayer().PlayerBucketRandomNum = 2;
    PortalManager::PrizeCounts limits;
    int total = 0;
    for (const CardPtr& card : event->AllPrizes()) {
        // The inner assignment yields the limit, so one pass fills the map and adds up the draws.
        // The total matches the map only while no card name appears twice among the prizes.
        total += limits[card->CardName()] = PortalEvent::GetLimitsForCardType(*card);
    }
    for (int draw = 0; draw < total; ++draw) ASSERT_TRUE(Portals().AwardGatchaPrize());
    // After exactly as many draws as the limits allow, a count at its limit for each card means
    // that none went over. The last of these draws does not clear the counts; the next one does.
    for (const auto& [name, limit] : limits) EXPECT_EQ(Portals().PortalCardLimits()[event->SaveName][name], limit);

    ASSERT_TRUE(Portals().AwardGatchaPrize());
    EXPECT_FALSE(Portals().CheckIfAllCardsWon());
}

TEST_F(PortalRules, ADrawWithLittleOrNothingToGiveEnds) {
    const PortalEventPtr event = Select();
    auto& counts = Portals().PortalCardLimits()[event->SaveName];
    // Marks the event's own prizes as used up. The boost's count is written after this loop, so it
    // holds even if the boost is among those prizes.
    for (const CardPtr& card : event->AllPrizes()) counts[card->CardName()] = 9;
    const std::string diamondBoost = MakeUpgradeCard("Diamond")->CardName();
    counts[diamondBoost] = 3;
    // No kind of prize takes in a common card.
    event->PrizePool.push_back(CurrentPlayer().Deck().front());

    // A count of 3 leaves the boost room for one more draw. After that just the common card is
    // left, and the draw has to give up with an empty result and an error instead of trying again
    // without end.
    EXPECT_EQ(Portals().AwardGatchaPrize()->CardName(), diamondBoost);
    EXPECT_FALSE(Portals().AwardGatchaPrize());
    EXPECT_TRUE(log.TakeError("can be drawn"));
}

class HeroicRules : public StarterFixture {
protected:
    static HeroicEventsManager& Trial() { return HeroicEventsManager::Instance(); }

    // Makes and starts the battle that the saved attempt calls for, with the boss picked by
    // progress and difficulty. It reads that state when called, so call it after StartAttempt,
    // ContinueAttempt or the conclusion of the battle before.
    static std::shared_ptr<BattleManager> NextBattle() {
        const auto boss =
            Trial().GetNextHeroicOpponent(Trial().HeroicAttemptProgress(), Trial().GetCurrentHeroicBossDifficulty());
        auto battle = std::make_shared<BattleManager>(std::make_shared<HeroicMode>(boss));
        battle->StartGame();
        return battle;
    }
};

TEST_F(HeroicRules, TheLadderRepeatsItsBossesAtRisingDifficulty) {
    const struct {
        int Progress, Boss, Difficulty;
    } rungs[] = {{0, 1, 0}, {9, 9, 0}, {10, 10, 1}, {11, 1, 1}, {20, 10, 2}, {39, 9, 3}, {40, 10, 3}};
    // Bosses run from 1 to 10 and repeat: progress 11 meets boss 1 again, and 20 meets boss 10.
    // Difficulty is the number of full tens, so it rises on the tenth boss itself, and it stops at
    // 3, as progress 40 shows. Progress 0 gives boss 1.
    for (const auto& [progress, boss, difficulty] : rungs) {
        Trial().SetHeroicAttemptProgress(progress);
        EXPECT_EQ(Trial().GetCurrentHeroicBossDifficulty(), difficulty) << progress;
        EXPECT_EQ(Trial().GetNextHeroicOpponent(progress, difficulty), Trial().HeroicValuesData().Opponents[boss]);
    }
}

TEST_F(HeroicRules, OnlyTheBestAttemptOfTheDayCounts) {
    // A higher score wins whatever its turns, and an equal score wins with fewer turns. So 20
    // points in 2 turns change nothing, 30 in 7 replace 30 in 9, and 45 in 12 replace both values.
    const struct {
        int Score, Turns, Points, WeeklyTurns;
    } attempts[] = {{30, 9, 30, 9}, {20, 2, 30, 9}, {30, 11, 30, 9}, {30, 7, 30, 7}, {45, 12, 45, 12}};
    for (const auto& [score, turns, points, weeklyTurns] : attempts) {
        Trial().StartAttempt();
        Trial().CalculateNewHeroicScore(score, turns);
        EXPECT_EQ(CurrentPlayer().HeroicPoints, points);
        EXPECT_EQ(CurrentPlayer().HeroicWeeklyTurns, weeklyTurns);
    }
}

TEST_F(HeroicRules, AWinCarriesHealthAndCardsOverAndALossDoesNot) {
    Trial().StartAttempt();
    const std::size_t cards = CurrentPlayer().HeroicDeck.size();
    for (const ResultTags result : {ResultTags::Won, ResultTags::Won, ResultTags::Lost}) {
        const auto battle = NextBattle();
        battle->CombatPlayer.IncrementHealthUnmitigated(-3);
        // Needs a card in hand, which StartGame has to have dealt; pop_back on an empty hand would
        // be undefined.
        battle->CombatPlayer.Hand.pop_back();
        battle->ConcludeBattle(result);
    }
    // Three battles cost 3 health and one card each, but the saved values are down by 6 and 2: the
    // changes of the lost battle were not written back.
    EXPECT_EQ(CurrentPlayer().HeroicHealth, GameData().Settings().StartingHealth - 6);
    EXPECT_EQ(CurrentPlayer().HeroicDeck.size(), cards - 2);
    EXPECT_EQ(Trial().HeroicAttemptProgress(), 3);
    EXPECT_TRUE(CurrentPlayer().HeroicTrialFailed);

    Trial().ContinueAttempt();
    const auto battle = NextBattle();
    // Continuing restores the full deck, including the cards dropped in the two wins.
    EXPECT_EQ(battle->CombatPlayer.OriginalDeck.size(), cards);
    // With hand and draw pile empty, the win still moves progress from 3 to 4, but it leaves no
    // cards to go on with, so the trial counts as failed.
    battle->CombatPlayer.Hand.clear();
    battle->CombatPlayer.ShuffledDeck.clear();
    battle->ConcludeBattle(ResultTags::Won);
    EXPECT_EQ(Trial().HeroicAttemptProgress(), 4);
    EXPECT_TRUE(CurrentPlayer().HeroicTrialFailed);
}

TEST_F(HeroicRules, APauseKeepsTheHealthWithoutTheMasterHealersBonus) {
    for (const std::string power : {PVPPower::MasterHealerPower, PVPPower::GreedPower}) {
        SCOPED_TRACE(power);
        Player& player = CurrentPlayer();
        // The power has to be set before the attempt and its battle are made, as the bonus is part
        // of the health that the battle starts with.
        player.AlchemyPowerLevels[power] = 1;
        player.PVPPowerName = power;
        Trial().StartAttempt();
        const auto battle = NextBattle();
        Combatant& side = battle->CombatPlayer;
        const int bonus = power == PVPPower::MasterHealerPower ? static_cast<int>(player.GetCurrentPVPPowerValue()) : 0;
        // With a bonus of 0, the healer's case would pass without testing anything. The greed
        // power is the case where nothing may be taken off.
        if (power == PVPPower::MasterHealerPower) ASSERT_GT(bonus, 0);
        const int health = side.Health(), limit = side.MaxHealth;

        // While paused, both the saved health and the limit are without the bonus, and resuming
        // puts it back. With a health of 50 and a bonus of 10, for example, 40 is saved and the
        // battle goes on at 50.
        AppManager::AppPaused().Raise(true);
        EXPECT_EQ(player.HeroicHealth, health - bonus);
        EXPECT_EQ(side.MaxHealth, limit - bonus);
        AppManager::AppPaused().Raise(false);
        EXPECT_EQ(side.Health(), health);
        EXPECT_EQ(side.MaxHealth, limit);
        battle->ConcludeBattle(ResultTags::Won);
    }
}

TEST_F(HeroicRules, TheResultsNameTheNextLeaguesRankOnlyWhenItIsKnown) {
    Trial().WeeklyHeroicRanks.clear();
    Trial().WeeklyHeroicRanks[1] = 50;
    const struct {
        int Tier;
        bool Shown;
        int NextLeague, NextRank;
    } cases[] = {{1, false, 0, 0}, {2, true, 1, 50}, {3, false, 0, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Tier);
        CurrentPlayer().HeroicTier = each.Tier;
        const auto data = Trial().GetProgressRewardData();
        EXPECT_EQ(data.ShowNextTierInfo, each.Shown);
        EXPECT_EQ(data.NextLeague, each.NextLeague);
        EXPECT_EQ(data.NextRank, each.NextRank);
    }
}

TEST_F(HeroicRules, PrizeCodesNameABoostOrADrawFromAPool) {
    EXPECT_TRUE(Trial().GetHeroicPrizeCard("Rare")->IsUpgrade());
    // A suffix does not by itself turn the prize into a pool draw: this code still gives a boost,
    // while Onyx:Combo gives an onyx card that is none.
    EXPECT_TRUE(Trial().GetHeroicPrizeCard("Rare:combo")->IsUpgrade());
    const CardPtr onyx = Trial().GetHeroicPrizeCard("Onyx:Combo");
    EXPECT_TRUE(onyx->IsRarityOnyx() && !onyx->IsUpgrade());
    // A code without a pool gives a null card and a logged error.
    EXPECT_FALSE(Trial().GetHeroicPrizeCard("Tin:FF"));
    EXPECT_TRUE(log.TakeError("no card pool"));
}

}  // namespace
}  // namespace Halvery::Vantrel

/*
 * Checks the rules of daily rewards, achievements and the inbox by calling their manager
 * singletons and reading the balance, state or log that results. The daily login tests, and the
 * achievement tests that need their own goals, overwrite the shared game data before asking the
 * manager for anything. The inbox tests drive a complete game against its back end: a letter is
 * posted there, fetched by a refresh, found by its id and then deleted, and it is the deletion
 * that pays out. Some of them kill and restart the game to see what was really saved.
 */
#include "accounts/account_manager.hpp"
#include "backend/backend.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/daily_login/daily_login_rewards_manager.hpp"
#include "home/inbox/inbox_message_manager.hpp"
#include "home/inbox/player_service_manager.hpp"
#include "support/game/game_test.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using State = DailyLoginRewardsCauldronState;

class DailyLoginTest : public StarterFixture {
protected:
    static DailyLoginRewardsManager& Daily() { return DailyLoginRewardsManager::Instance(); }

    static void Start(std::vector<DailyLoginRewardsDayConfig> track) {
        DailyLoginRewardsConfig& config = GameData().DailyLoginRewardsConfig();
        // The assignment replaces the whole configuration, so the days have to be numbered after
        // it, and the manager is initialised last, when the track is complete.
        config = {.DayRewardConfigs = std::move(track)};
        config.NumberDays();
        Daily().Initialize();
    }

    // The amount is text, as in the game data, so a test can also put in one that is not a number.
    static DailyLoginRewardsDayConfig Coins(std::string amount) {
        return {.RewardType = "Coins", .RewardAmount = std::move(amount)};
    }

    void PassADay() {
        PassTime(std::chrono::days(1));
        RunFor(Seconds(1.1));
    }
};

// With two days on the track, the third claim pays the first day again, and one full round counts
// as one consecutive completion.
TEST_F(DailyLoginTest, AStreakRunsRoundTheTrackAndIsLostAfterAMissedDay) {
    Start({Coins("1"), Coins("20")});
    player->CurrencyBalance = 0;
    for (int day = 0; day < 3; ++day) {
        EXPECT_TRUE(Daily().ClaimReward().ClaimSuccess);
        // A second claim on the same day is refused and logged, and must leave the balance alone,
        // or the sum after the loop would be too high.
        EXPECT_FALSE(Daily().ClaimReward().ClaimSuccess);
        EXPECT_TRUE(log.TakeError("Charging State"));
        PassADay();
        EXPECT_EQ(Daily().CauldronState(), State::ReadyTimer);
    }
    // Three claims over the two days: 1 + 20 + 1 = 22.
    EXPECT_EQ(player->CurrencyBalance, 22);
    EXPECT_EQ(Daily().CurrentStreakDay(), 2);
    EXPECT_EQ(Daily().ConsecutiveCompletions(), 1);

    // The loop has already passed into a day whose reward is ready but unclaimed. Letting that day
    // go by as well is what breaks the streak.
    PassADay();
    EXPECT_EQ(Daily().CauldronState(), State::ReadyNoTimer);
    EXPECT_EQ(Daily().CurrentStreakDay(), 1);
    EXPECT_EQ(Daily().ConsecutiveCompletions(), 0);
}

TEST_F(DailyLoginTest, ADayOutsideTheTrackIsTheFirstAndAFailedGrantUsesItUp) {
    Start({Coins("abc"), Coins("20")});
    // Day 9 does not exist on a track of two, so the claim falls back to day 1, as the logged
    // streak shows. Its amount "abc" cannot be granted, yet the streak still moves on to day 2 and
    // the cauldron charges, so one broken reward does not hold the player on the same day.
    player->DailyLoginRewardsCurrentStreakDay = 9;
    EXPECT_FALSE(Daily().ClaimReward().ClaimSuccess);
    EXPECT_TRUE(log.TakeError("RewardAmount: abc. Streak: 1"));
    EXPECT_EQ(Daily().CurrentStreakDay(), 2);
    EXPECT_EQ(Daily().CauldronState(), State::Charging);
}

TEST_F(DailyLoginTest, AnEmptyTrackRefusesTheClaim) {
    Start({});
    EXPECT_FALSE(Daily().ClaimReward().ClaimSuccess);
    EXPECT_TRUE(log.TakeError("no rewards"));
    // A refused claim on an empty track does not start the charging, unlike a claim whose grant
    // fails.
    EXPECT_EQ(Daily().CauldronState(), State::ReadyNoTimer);
}

using AchievementRulesTest = StarterFixture;

TEST_F(AchievementRulesTest, OneCheckEarnsEveryStepReachedAndTheNextStepShows) {
    const auto wins = [](int step, std::string goal) {
        return AchievementInfo{.StackIndex = step, .Data = std::move(goal), .AchievementType = AchievementTypes::PVP};
    };
    // The step with goal 99 stands before the one with goal 50 both in this list and by key, so
    // showing 50 next can come only from the stack index.
    GameData().AchievementData() = {
        {"ten", wins(1, "10")}, {"some", wins(2, "25")}, {"all", wins(4, "99")}, {"many", wins(3, "50")}};
    // 30 wins reach the goals 10 and 25 but not 50, so one check has two steps to earn and a
    // repeated check finds nothing new.
    player->PVPGamesWon = 30;
    auto& achievements = AchievementManager::Instance();
    EXPECT_TRUE(achievements.CheckAchievementCompletion(AchievementTypes::PVP));
    EXPECT_FALSE(achievements.CheckAchievementCompletion(AchievementTypes::PVP));
    EXPECT_THAT(player->GetUserFlag<std::vector<std::string>>(Player::NewAchievements),
                testing::IsSupersetOf({"some", "ten"}));

    const auto visible = achievements.GetVisibleAchievements();
    // The four steps form one stack, which shows a single entry: the first step not yet earned.
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(achievements.GetAchievementProgress(visible[0]), 30);
    EXPECT_EQ(achievements.GetAchievementGoal(visible[0]), 50);
}

TEST_F(AchievementRulesTest, AnUnreadableSingleNumberAsksForNothingWhileOtherBadDataIsNeverMet) {
    using enum AchievementTypes;
    // The last value says whether the achievement counts as met. For the types that hold a single
    // number, unreadable text asks for nothing and is met at once. For those with a structured
    // requirement, bad data must never be met, even where a part of it can be read, as in
    // "0,9999".
    const std::vector<std::tuple<AchievementTypes, std::string, bool>> cases{{PVP, "ten", true},
                                                                             {Research, "", true},
                                                                             {Collect, "many", true},
                                                                             {Fuse, "5x", true},
                                                                             {Shopping, "lots", true},
                                                                             {League, "gold", false},
                                                                             {Upgrade, "0", false},
                                                                             {Upgrade, "0,9999", false},
                                                                             {Upgrade, "three,5", false},
                                                                             {Goblin, "0", false},
                                                                             {Goblin, "one,OnyxGoblin", false}};
    for (const auto& [type, data, met] : cases) {
        EXPECT_EQ(AchievementManager::Instance().AchievementMet({.Data = data, .AchievementType = type}), met) << data;
    }
    // None of the rows above may log an error of the manager, in contrast to the world mastery
    // data below.
    EXPECT_FALSE(log.TakeError("[AchievementManager]"));

    // Two fields of the expected three fail on the format. The next case has all three, so it gets
    // past that check and fails on the map instead.
    EXPECT_FALSE(AchievementManager::Instance().AchievementMet(
        {.Data = "Nowhere,0", .AchievementType = AchievementTypes::WorldMastery}));
    EXPECT_TRUE(log.TakeError("Expected format is 'WorldKey,MapIndex,MasteryRequired'"));

    // A map that is not in the game has no bosses to master, which must not read as all of them mastered.
    EXPECT_FALSE(AchievementManager::Instance().AchievementMet(
        {.Data = "Nowhere,0,3", .AchievementType = AchievementTypes::WorldMastery}));
    EXPECT_TRUE(log.TakeError("Unknown map 0 of world Nowhere"));
}

TEST_F(AchievementRulesTest, TheUpgradeRequirementIsCountAndLevelOrNothing) {
    const auto parsed = [](const std::string& data) {
        const auto required = AchievementManager::ParseUpgradeRequirements(data);
        return std::pair(required.Count, required.Level);
    };
    EXPECT_EQ(parsed("3,5"), std::pair(3, 5));
    // A count without a level is not kept as half a requirement: both values become -1.
    EXPECT_EQ(parsed("3"), std::pair(-1, -1));
    EXPECT_EQ(parsed(""), std::pair(-1, -1));
}

TEST_F(AchievementRulesTest, EqualSortIndexesFollowTheAlphabetWhateverTheCase) {
    GameData().AchievementData() = {{"beta", {.SortIndex = 1}},
                                    {"Alpha", {.SortIndex = 1}},
                                    {"alpha", {.SortIndex = 1}},
                                    {"first", {.SortIndex = 0}}};
    std::vector<std::string> keys;
    for (const Achievement& achievement :
         AchievementManager::Instance().GetObtainableAchievements(AchievementSortType::SortIndex)) {
        keys.push_back(achievement.Key());
    }
    // Plain character order would put "Alpha" before "alpha", as capitals have the lower codes.
    // Here case is ignored first, which keeps both ahead of "beta", and then the lower case
    // spelling wins the tie.
    EXPECT_THAT(keys, testing::ElementsAre("first", "alpha", "Alpha", "beta"));
}

class InboxRulesTest : public GameTest {
protected:
    static InboxMessageManager& Inbox() { return InboxMessageManager::Instance(); }

    // Gives null when the inbox does not list the id, which the tests also use to show that a
    // letter is gone.
    static InboxMessagePtr Find(int id) {
        const auto found = std::ranges::find(Inbox().Messages(), id, &InboxMessageModel::MessageId);
        return found == Inbox().Messages().end() ? nullptr : *found;
    }

    // Steps the game with no time limit of its own, so the task has to end even when its request
    // fails.
    void Finish(const Task<>& task) {
        while (!task.IsDone()) game.Step();
    }

    void Refresh() {
        game.Away(Seconds(60));
        Finish(Inbox().RetrieveAndUpdateMessages());
    }
};

TEST_F(InboxRulesTest, ClaimedRewardsSurviveAKillAndTheirMessagesStayAway) {
    StartVeteran();
    const std::string gems = R"([{"type": "Gems", "amount": 7}])";
    const int broadcast = game.Backend().PostInboxMessage({.Title = "All", .Payload = gems});
    const int personal = game.Backend().PostInboxMessage(
        {.PlayerId = std::to_string(CurrentPlayer().PlayerId), .Title = "You", .Payload = gems});
    const int before = CurrentPlayer().PremiumBalance;
    Refresh();
    for (const int id : {broadcast, personal}) {
        const InboxMessagePtr message = Find(id);
        ASSERT_TRUE(message);
        message->Select();
        EXPECT_TRUE(message->IsRead());
        // Two deletions of the same letter run at once and must pay once: 7 gems for each of the
        // two letters gives the 14 expected below, not 28.
        Finish(WhenAll({message->Delete(), message->Delete()}));
    }

    // A kill leaves no orderly shutdown to save in, so the gems must have been saved by the time
    // the deletions were done.
    game.Kill();
    game.Start();
    WaitForStartup();
    Refresh();
    EXPECT_EQ(CurrentPlayer().PremiumBalance, before + 14);
    EXPECT_FALSE(Find(broadcast) || Find(personal));
}

TEST_F(InboxRulesTest, AFailedDeletionGrantsNothingAndCanBeRepeated) {
    StartVeteran();
    // The reward type is a number here and a name in the other tests. The premium balance must
    // grow by 7 all the same.
    const int id = game.Backend().PostInboxMessage({.Title = "All", .Payload = R"([{"type": 0, "amount": 7}])"});
    const int before = CurrentPlayer().PremiumBalance;
    Refresh();
    ASSERT_TRUE(Find(id));
    game.AllowError("[PlayerService] Response Error");
    // Set up after the refresh has its reply, so that the deletion is the request that gets
    // dropped. The second deletion goes through.
    Link().Inject(Server::Fault::DropRequest, "/Inbox");
    Finish(Find(id)->Delete());
    EXPECT_EQ(CurrentPlayer().PremiumBalance, before);
    ASSERT_TRUE(Find(id));
    Finish(Find(id)->Delete());
    EXPECT_EQ(CurrentPlayer().PremiumBalance, before + 7);
}

TEST_F(InboxRulesTest, ALetterTheServiceRefusesIsNeverGranted) {
    StartVeteran();
    game.AllowError("[PlayerService] Response Error");
    const std::string coins = R"([{"type": "Coins", "amount": 77}])";
    const std::string mine = std::to_string(CurrentPlayer().PlayerId);
    // The refresh below skips 60 of these 90 seconds, which leaves the letter alive to be listed.
    // The second skip brings it to 120, past its lifetime.
    const int expiring = game.Backend().PostInboxMessage(
        {.PlayerId = mine, .Title = "Soon gone", .Payload = coins, .Lifetime = std::chrono::seconds(90)});
    const int claimedElsewhere =
        game.Backend().PostInboxMessage({.PlayerId = mine, .Title = "Yours", .Payload = coins});
    Refresh();
    ASSERT_TRUE(Find(expiring) && Find(claimedElsewhere));
    const int before = CurrentPlayer().CurrencyBalance;

    game.Away(Seconds(60));
    // Another copy of the game on the same account claims it first.
    const Task<DeletionAnswer> elsewhere = PlayerServiceManager::Instance().DeleteMessage(claimedElsewhere);
    game.RunUntil("the other copy's claim", [&] { return elsewhere.IsDone(); });
    ASSERT_EQ(elsewhere.Result(), DeletionAnswer::Deleted);
    for (const int id : {expiring, claimedElsewhere}) {
        // No refresh has come in between, so both letters can still be found here although the
        // service will refuse them.
        Finish(Find(id)->Delete());
        EXPECT_EQ(CurrentPlayer().CurrencyBalance, before) << id;
    }
    // Killed before anything else is saved: the next start knows of no claim left to settle.
    game.Kill();
    game.Start();
    WaitForStartup();
    Refresh();
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, before);
    // A refused claim must also be struck from this record. One left in it could be settled at the
    // next start and pay out 77 coins after all.
    EXPECT_FALSE(CurrentPlayer().HasUserFlag(InboxMessageManager::InboxClaimsInFlightFlag));
}

TEST_F(InboxRulesTest, AnEmptyTokenStopsRequestsUntilAnyTokenArrives) {
    StartVeteran();
    // Asks the service itself instead of the inbox. A reply without a value means that the request
    // was not served.
    const auto isServed = [this] {
        const auto reply = PlayerServiceManager::Instance().RetrieveMessages();
        game.RunUntil("the reply", [&] { return reply.IsDone(); });
        return reply.Result().has_value();
    };
    game.AllowError("[PlayerService");
    AccountManager& accounts = AccountManager::Instance();
    // Raises the event by hand, so the service hears of a changed token without any sign-in.
    accounts.JwtChanged.Raise("");
    EXPECT_FALSE(isServed());
    accounts.JwtChanged.Raise(accounts.JwtToken());
    EXPECT_TRUE(isServed());
}

}  // namespace
}  // namespace Halvery::Vantrel

#include <cstdlib>

#include "home/inbox/inbox_message_manager.hpp"
#include "player/model/player.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using Server::Fault;

/// tools/soak plays other seeds.
int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

struct BadNetwork : GameTest {
    static std::uint64_t Seed() { return Setting("VANTREL_SOAK_SEED", 1); }

    BadNetwork() : GameTest({.Seed = Seed()}) {}

    void Finish(const Task<>& task) {
        game.RunUntil("the reply", [&] { return task.IsDone(); });
    }

    /// The letters that the back end still lists.
    std::vector<InboxMessagePtr> Listed(const std::vector<int>& ids) {
        game.Away(60s);
        Finish(InboxMessageManager::Instance().RetrieveAndUpdateMessages());
        std::vector<InboxMessagePtr> listed;
        for (const InboxMessagePtr& message : InboxMessageManager::Instance().Messages()) {
            if (std::ranges::count(ids, message->MessageId()) > 0) listed.push_back(message);
        }
        return listed;
    }

    /// Whether the claim of the letter ever had its answer lost, late, cut short or overtaken by a second one.
    bool ReplyWentAstray(int id) {
        return std::ranges::any_of(Link().Exchanges("/Inbox"), [&](const Server::FaultyLink::Exchange& each) {
            return each.Sent.Method == "DELETE" && each.Sent.Query("messageId") == std::to_string(id) &&
                   (each.Mishap == Fault::DropReply || each.Mishap == Fault::DelayReply ||
                    each.Mishap == Fault::GarbleReply || each.Mishap == Fault::RepeatRequest);
        });
    }
};

TEST_F(BadNetwork, AFifthOfAllExchangesGoingWrongNeitherHangsNorLosesOrDoublesRewards) {
    StartVeteran();
    game.AllowError("");
    Link().Disturb(20, Seed());
    game.Monkey(Setting("VANTREL_SOAK_ROUNDS", 1) * 100, Seed());
    game.Run(2s);

    // Letters worth powers of three: the gems gained tell which were granted, and how often.
    std::vector<int> ids, worth;
    for (int gems = 1; gems <= 243; gems *= 3) {
        worth.push_back(gems);
        ids.push_back(
            game.Backend().PostInboxMessage({.PlayerId = std::to_string(CurrentPlayer().PlayerId),
                                             .Title = "Gift",
                                             .Payload = fmt::format(R"([{{"type": "Gems", "amount": {}}}])", gems)}));
    }
    const int before = CurrentPlayer().PremiumBalance;
    // As in the inbox: the letter is opened, then claimed.
    const auto claimAll = [&] {
        for (const InboxMessagePtr& letter : Listed(ids)) {
            letter->Select();
            Finish(letter->Delete());
        }
    };
    for (int attempt = 0; attempt < 3; ++attempt) claimAll();
    Link().Heal();
    claimAll();
    ASSERT_THAT(Listed(ids), testing::IsEmpty());

    int gained = CurrentPlayer().PremiumBalance - before;
    ASSERT_GE(gained, 0);
    for (std::size_t i = 0; i < ids.size(); ++i, gained /= 3) {
        SCOPED_TRACE(fmt::format("the letter of {} gems", worth[i]));
        EXPECT_LE(gained % 3, 1) << "granted twice";
        if (gained % 3 == 0) EXPECT_TRUE(ReplyWentAstray(ids[i])) << "lost, though every reply to its claim arrived";
    }
    EXPECT_EQ(gained, 0);
}

}  // namespace
}  // namespace Halvery::Vantrel

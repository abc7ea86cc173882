/*
 * Runs a game over a link that spoils a share of its exchanges, and then proves from the gems
 * gained that rewards were neither lost nor doubled. Both tests go the same way: note the balance,
 * disturb the link, claim or buy, heal the link, let the game settle what is left, and compare.
 * One seed feeds the game, the link's faults and the random input. The amounts are chosen, or the
 * purchases counted, so that the final balance alone shows what was granted.
 */
#include "app/messages/messages_manager.hpp"
#include "engine/platform/app_store.hpp"
#include "engine/platform/provided.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/inbox/inbox_message_manager.hpp"
#include "payments/payment_service_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "shop/shop_manager.hpp"
#include "support/game/game_test.hpp"
#include "support/game/long_runs.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using Server::Fault;

struct BadNetwork : GameTest {
    // Read from the setting at each use, so the game, the faults and the random input share one
    // number and a failed run can be repeated with it.
    static std::uint64_t Seed() { return LongRunSetting("VANTREL_SOAK_SEED", 1); }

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
            // The inbox may hold other letters too, so only those with the given ids are returned.
            if (std::ranges::count(ids, message->MessageId()) > 0) listed.push_back(message);
        }
        return listed;
    }

    /// Whether the claim of the letter ever had its answer lost, late, cut short or overtaken by a second one.
    bool ReplyWentAstray(int id) {
        // A dropped request is left out on purpose: the back end never saw it, so the letter is
        // still there to be claimed and that is no excuse for losing it.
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
    game.Monkey(LongRunSetting("VANTREL_SOAK_ROUNDS", 1) * 100, Seed());
    game.Run(2s);

    // Letters and credits worth powers of three: the gems gained tell which were granted, and how often.
    const int player = CurrentPlayer().PlayerId;
    std::vector<int> letters;
    // Six letters worth 1, 3, 9, 27, 81 and 243 gems. The two credits carry on the row with 729
    // and 2187.
    for (int gems = 1; gems <= 243; gems *= 3) {
        letters.push_back(
            game.Backend().PostInboxMessage({.PlayerId = std::to_string(player),
                                             .Title = "Gift",
                                             .Payload = fmt::format(R"([{{"type": "Gems", "amount": {}}}])", gems)}));
    }
    // Taken after the random input, whose own gains and spending must not count.
    const int before = CurrentPlayer().PremiumBalance;
    game.Backend().PostCredit(player, JsonObject{{"type", "gems"}, {"amount", "729"}});
    game.Backend().PostCredit(player, JsonObject{{"type", "gems"}, {"amount", "2187"}});

    // As in the inbox: a letter is opened, then claimed. Credits are looked for at every resume.
    const auto claimAll = [&] {
        for (const InboxMessagePtr& letter : Listed(letters)) {
            letter->Select();
            Finish(letter->Delete());
        }
        MessagesManager::Instance().CheckServerMessages();
        game.Run(3s);
        while (game.CanTap("ServerMessagePopup/ok")) game.Tap("ServerMessagePopup/ok");
    };
    // Two rounds over the disturbed link, then two over the healed one, in which claims left
    // unsettled can still be finished.
    for (int attempt = 0; attempt < 2; ++attempt) claimAll();
    Link().Heal();
    claimAll();
    claimAll();
    // With no letter left to claim, one that was not granted is lost for good and not just
    // waiting.
    ASSERT_THAT(Listed(letters), testing::IsEmpty());

    int gained = CurrentPlayer().PremiumBalance - before;
    // A negative remainder would pass the check for double grants below, so a loss of gems has to
    // stop the test here.
    ASSERT_GE(gained, 0);
    // Reads the gain digit by digit in base three, one digit per letter: 0 is not granted, 1 is
    // once, 2 is twice. If only the letter of 9 is missing, the gain is 3271, the remainders are
    // 1, 1, 0, 1, 1, 1, and 4 is left over.
    for (std::size_t i = 0, worth = 1; i < letters.size(); ++i, worth *= 3, gained /= 3) {
        SCOPED_TRACE(fmt::format("the letter of {} gems", worth));
        EXPECT_LE(gained % 3, 1) << "granted twice";
        if (gained % 3 == 0)
            EXPECT_TRUE(ReplyWentAstray(letters[i])) << "lost, though every reply to its claim arrived";
    }
    // Six divisions by three turn 729 into 1 and 2187 into 3. Unlike a letter, a credit has no
    // excuse for going missing.
    EXPECT_EQ(gained, 1 + 3) << "the credits of 729 and 2187 gems are not granted once each";
}

/// Counts the purchases that it closes, each of which was paid for.
struct CountingStore : LocalAppStore {
    int Closed = 0;

    void ConfirmPendingPurchase(const std::string& productId) override {
        // Counts the drop in open purchases, not the calls, so confirming a product that has none
        // open adds nothing.
        const std::size_t open = OpenPurchaseCount();
        LocalAppStore::ConfirmPendingPurchase(productId);
        Closed += static_cast<int>(open - OpenPurchaseCount());
    }
};

TEST_F(BadNetwork, PaidPurchasesAreGrantedOnceHoweverTheirExchangesGoWrong) {
    constexpr int BagOfGems = 440;
    StartVeteran();
    game.AllowError("");
    const auto store = std::make_shared<CountingStore>();
    // Copies the state of the store in use into the counting one, which has to happen before that
    // store is replaced. The counter is not part of the copied base and stays 0.
    static_cast<LocalAppStore&>(*store) = dynamic_cast<LocalAppStore&>(Provided<AppStore>());
    Provide<AppStore>(store);
    const int before = CurrenciesManager::Instance().PremiumBalance();
    const ShopItemPtr bag = ShopManager::Instance().GetShopItemWithKey("GemBag");

    Link().Disturb(40, Seed());
    for (int purchase = 0; purchase < 3 * LongRunSetting("VANTREL_SOAK_ROUNDS", 1); ++purchase) {
        ShopManager::Instance().PurchaseItem(bag, "Shop", false, true, "paid", "shop_card_packs");
        game.Run(1s);
        game.RunUntil(
            "the purchase to end", [] { return !ManagerLocator::PaymentServiceManager()->HasPendingTransaction(); },
            120s);
        game.Run(10s);
        UI().CloseAllGUIs();
    }
    Link().Heal();
    game.Run(10s);
    // What is still open in the store is handed over at the next start, and offered.
    const int paid = store->Closed + static_cast<int>(store->OpenPurchaseCount());
    RestartToMenu();
    // The comma runs the game for three seconds before each look, which gives the next offer time
    // to appear.
    for (int offers = 0; game.Run(3s), Driver::IsShown("ConfirmFulfillmentPopup"); ++offers) {
        ASSERT_LT(offers, 10) << "a purchase is offered again and again";
        game.Tap("ConfirmFulfillmentPopup/confirm");
        game.WaitUntilClosed("ConfirmFulfillmentPopup");
        game.Run(3s);
        UI().CloseAllGUIs();
    }
    EXPECT_EQ(dynamic_cast<LocalAppStore&>(Provided<AppStore>()).OpenPurchaseCount(), 0);
    EXPECT_EQ(CurrenciesManager::Instance().PremiumBalance() - before, BagOfGems * paid);
    // Without a single paid purchase the comparison above would hold as 0 = 0 and prove nothing.
    EXPECT_GT(paid, 0);
}

}  // namespace
}  // namespace Halvery::Vantrel

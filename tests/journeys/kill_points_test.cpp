#include <sys/stat.h>

#include "app/messages/messages_manager.hpp"
#include "app/startup/startup_manager.hpp"
#include "engine/platform/app_store.hpp"
#include "engine/platform/provided.hpp"
#include "home/inbox/inbox_message_manager.hpp"
#include "payments/payment_service_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "shop/shop_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using Server::Fault;
namespace fs = std::filesystem;

const std::string Offer = "ConfirmFulfillmentPopup";
constexpr int BagOfGems = 440;

/// What a kill at one moment leaves: the device's files as they are then, and a back end that hears nothing more.
class Freeze {
public:
    void Take(const fs::path& directory, Server::FaultyLink& link) {
        for (const fs::path& file : Files::List(directory)) files[fs::relative(file, directory)] = Files::Read(file);
        link.Inject(Fault::DropRequest, "", Server::FaultyLink::Always);
        isTaken = true;
    }

    bool IsTaken() const { return isTaken; }

    /// Puts the files back as they were at the moment.
    void Restore(const fs::path& directory) const {
        for (const fs::path& file : Files::List(directory)) {
            if (!files.contains(fs::relative(file, directory))) fs::remove(file);
        }
        for (const auto& [name, bytes] : files) {
            Files::CreatePrivateDirectory((directory / name).parent_path());
            Files::Replace(directory / name, bytes);
        }
    }

private:
    std::map<fs::path, std::string> files;
    bool isTaken = false;
};

/// Lets a test act at the very moment the store closes a purchase.
struct WatchedStore : LocalAppStore {
    std::function<void()> BeforeClosing, AfterClosing;

    void ConfirmPendingPurchase(const std::string& productId) override {
        if (BeforeClosing) std::exchange(BeforeClosing, {})();
        LocalAppStore::ConfirmPendingPurchase(productId);
        if (AfterClosing) std::exchange(AfterClosing, {})();
    }
};

class KilledAt : public GameTest {
protected:
    void SetUp() override {
        StartVeteran();
        gems = CurrenciesManager::Instance().PremiumBalance();
        coins = CurrenciesManager::Instance().CurrencyBalance();
        game.AllowError("returned an different transactionUuid");
    }

    static LocalAppStore& Store() { return dynamic_cast<LocalAppStore&>(Provided<AppStore>()); }
    static IPaymentServiceManager& Payments() { return *ManagerLocator::PaymentServiceManager(); }
    int GemsGained() const { return CurrenciesManager::Instance().PremiumBalance() - gems; }
    int CoinsGained() const { return CurrenciesManager::Instance().CurrencyBalance() - coins; }

    static void StartBuying() {
        ShopManager::Instance().PurchaseItem(ShopManager::Instance().GetShopItemWithKey("GemBag"), "Shop", false, true,
                                             "paid", "shop_card_packs");
    }

    WatchedStore& WatchStore() {
        const auto watched = std::make_shared<WatchedStore>();
        static_cast<LocalAppStore&>(*watched) = Store();
        Provide<AppStore>(watched);
        return *watched;
    }

    /// Ends the game, leaves its folder as the freeze found it, and starts it again.
    void KillAndStart(const std::function<void()>& whileDown = {}) {
        game.Kill();
        if (freeze.IsTaken()) freeze.Restore(game.DataDirectory());
        freeze = {};
        if (whileDown) whileDown();
        Link().Heal();
        game.Start();
        WaitForStartup();
        game.Run(2s);
    }

    /// Claims whatever the game offers, as a player would.
    void TakeOffers() {
        for (int offers = 0; Driver::IsShown(Offer); ++offers) {
            ASSERT_LT(offers, 3) << "the purchase is offered again and again";
            game.Tap(Offer + "/confirm");
            game.WaitUntilClosed(Offer);
            game.Run(2s);
            if (Driver::CanTap("GenericPurchasePopup/ok")) game.Tap("GenericPurchasePopup/ok");
            game.Run(2s);
        }
    }

    /// Buys, and kills the game at the moment the store's hook runs.
    void KillWhenTheStoreCloses(std::function<void()>& moment) {
        moment = [&] { freeze.Take(game.DataDirectory(), Link()); };
        StartBuying();
        game.RunUntil("the store to close the purchase", [&] { return freeze.IsTaken(); });
        KillAndStart();
        ExpectGrantedOnce();
    }

    /// The purchase gave its gems once, also across another start and a second purchase of the same product.
    void ExpectGrantedOnce() {
        TakeOffers();
        EXPECT_EQ(GemsGained(), BagOfGems);
        EXPECT_EQ(Store().OpenPurchaseCount(), 0);
        KillAndStart();
        EXPECT_FALSE(Driver::IsShown(Offer));
        StartBuying();
        game.Wait("GenericPurchasePopup");
        game.Tap("GenericPurchasePopup/ok");
        EXPECT_EQ(GemsGained(), 2 * BagOfGems);
        EXPECT_EQ(Store().OpenPurchaseCount(), 0);
    }

    /// The back end's list, fetched anew.
    std::vector<InboxMessagePtr> Letters() {
        game.Away(60s);
        const Task<> fetch = InboxMessageManager::Instance().RetrieveAndUpdateMessages();
        game.RunUntil("the letters", [&] { return fetch.IsDone(); });
        return InboxMessageManager::Instance().Messages();
    }

    std::optional<InboxMessagePtr> Listed(int id) {
        for (const InboxMessagePtr& letter : Letters()) {
            if (letter->MessageId() == id) return letter;
        }
        return std::nullopt;
    }

    InboxMessagePtr PostLetter(int coinsInside) {
        const int id = game.Backend().PostInboxMessage(
            {.PlayerId = std::to_string(CurrentPlayer().PlayerId),
             .Title = "Gift",
             .Payload = fmt::format(R"([{{"type": "Coins", "amount": {}}}])", coinsInside)});
        if (auto letter = Listed(id)) return *letter;
        throw std::runtime_error("The letter is not listed");
    }

    /// The letter is still listed, and claiming it now gives its coins once, also across another start.
    void ExpectClaimedOnceMore(int id, int coinsInside) {
        const auto again = Listed(id);
        ASSERT_TRUE(again) << "the back end let the letter go, though no claim of it was kept";
        const Task<> claim = (*again)->Delete();
        game.RunUntil("the claim", [&] { return claim.IsDone(); });
        EXPECT_EQ(CoinsGained(), coinsInside);
        KillAndStart();
        Letters();
        EXPECT_EQ(CoinsGained(), coinsInside);
    }

    /// From now on no save can be written, as on a disk whose last few kilobytes take the back end's small changes
    /// but not the save, nor the back end's copy of it. The last save written stays as it is.
    /// Claims the letter while its answer is lost on the way back: the back end lets it go all the same.
    void ClaimWithItsAnswerLost(const InboxMessagePtr& letter) {
        Link().Inject(Fault::DropReply, "/Inbox", 1);
        const Task<> claim = letter->Delete();
        game.RunUntil("the claim", [&] { return claim.IsDone(); });
    }

    void ClaimAgain(const InboxMessagePtr& letter) {
        const Task<> again = letter->Delete();
        game.RunUntil("the second claim", [&] { return again.IsDone(); });
    }

    // A letter of 100 coins whose first claim reached the back end while its answer was lost.
    InboxMessagePtr LetterWhoseClaimLostItsAnswer() {
        game.AllowError("");
        InboxMessagePtr letter = PostLetter(100);
        ClaimWithItsAnswerLost(letter);
        return letter;
    }

    // The next fetch grants the letter's 100 coins, and a kill and a start grant them no second time.
    void ExpectTheLetterGrantedOnceAcrossAKill(const char* why) {
        Letters();
        EXPECT_EQ(CoinsGained(), 100) << why;
        KillAndStart();
        Letters();
        EXPECT_EQ(CoinsGained(), 100);
    }

    void FillTheDisk() {
        const fs::path save = PlayerDataManager::SAVE_FILE_PATH();
        lastWrittenSave = Files::Read(save);
        fs::remove(save);
        fs::create_directories(save / "in the way");
        Link().Inject(Fault::Refuse, "updatePlayerGameState", Server::FaultyLink::Always);
        game.AllowError("Could not write the save file");
        game.AllowError("Cmd updatePlayerGameState failed");
        game.AllowError("updatePlayerGameState returned null data or error");
    }

    /// A full disk holds the grant of a purchase back, the game is killed, and the device's token file is lost
    /// (and the other file named, if any): the next start plays on under a new account.
    void LoseTheTokensWhileAFullDiskHoldsAGrantBack(const fs::path& alsoLost = {}) {
        game.AllowError("Account token missing");
        FillTheDisk();
        StartBuying();
        game.Wait("GenericPurchasePopup");
        game.Run(20s);
        ASSERT_EQ(Store().OpenPurchaseCount(), 1);
        const int player = CurrentPlayer().PlayerId;
        FreeTheDisk();
        KillAndStart([&] {
            fs::remove(game.DataDirectory() / "tokens.bin");
            if (!alsoLost.empty()) fs::remove(game.DataDirectory() / alsoLost);
        });
        ASSERT_NE(CurrentPlayer().PlayerId, player) << "the device reached its old account";
    }

    void FreeTheDisk() {
        const fs::path save = PlayerDataManager::SAVE_FILE_PATH();
        fs::remove_all(save);
        Files::Replace(save, lastWrittenSave);
        Link().Heal();
    }

    Freeze freeze;
    std::string lastWrittenSave;
    int gems = 0;
    int coins = 0;
};

TEST_F(KilledAt, TheMomentTheBackEndHasFinalisedAndItsAnswerIsOnTheWay) {
    Link().Inject(Fault::DelayReply, "Purchase/Finalize", 1, 3s);
    StartBuying();
    game.RunUntil("finalising", [&] { return !Link().Sent("Purchase/Finalize").empty(); });
    game.Run(1s);
    KillAndStart();
    ExpectGrantedOnce();
}

TEST_F(KilledAt, TheMomentTheStoreHasClosedThePurchase) {
    KillWhenTheStoreCloses(WatchStore().AfterClosing);
}

TEST_F(KilledAt, TheMomentBeforeTheStoreClosesThePurchase) {
    KillWhenTheStoreCloses(WatchStore().BeforeClosing);
}

TEST_F(KilledAt, ASoftRestartThatHoldsTheGrantBack) {
    Link().Inject(Fault::DelayReply, "Purchase/Finalize", 1, 1s);
    Link().Inject(Fault::DelayReply, "getMinimumVersion", 1, 10s);
    StartBuying();
    game.RunUntil("finalising", [&] { return !Link().Sent("Purchase/Finalize").empty(); });
    StartupManager::Instance().RestartGame();
    game.RunUntil("the purchase to be finalised during the start-up",
                  [&] { return !Payments().HasPendingTransaction() || StartupManager::Instance().GameInitialized(); });
    ASSERT_FALSE(StartupManager::Instance().GameInitialized());
    KillAndStart();
    ExpectGrantedOnce();
}

TEST_F(KilledAt, TheMomentTheBackEndHasLetAClaimedLetterGo) {
    const InboxMessagePtr letter = PostLetter(100);
    Link().Inject(Fault::DelayReply, "/Inbox", 1, 20s);
    letter->Delete();
    game.Run(1s);
    ASSERT_EQ(CoinsGained(), 0);
    KillAndStart();
    game.Run(3s);
    EXPECT_EQ(CoinsGained(), 100);
    EXPECT_FALSE(Listed(letter->MessageId()));

    KillAndStart();
    Letters();
    EXPECT_EQ(CoinsGained(), 100);
    EXPECT_FALSE(CurrentPlayer().HasUserFlag(InboxMessageManager::InboxClaimsInFlightFlag));
}

TEST_F(KilledAt, TheMomentBeforeTheBackEndHearsOfAClaim) {
    const InboxMessagePtr letter = PostLetter(100);
    Link().Inject(Fault::DelayRequest, "/Inbox", 1, 20s);
    letter->Delete();
    game.Run(1s);
    KillAndStart();
    game.Run(3s);
    EXPECT_EQ(CoinsGained(), 0);
    ExpectClaimedOnceMore(letter->MessageId(), 100);
}

TEST_F(KilledAt, NothingWhenTheAnswerToAClaimIsLostYetTheLetterIsGone) {
    const InboxMessagePtr letter = LetterWhoseClaimLostItsAnswer();
    EXPECT_EQ(CoinsGained(), 0);
    EXPECT_FALSE(Listed(letter->MessageId()));
    EXPECT_EQ(CoinsGained(), 100);
    ClaimAgain(letter);
    KillAndStart();
    Letters();
    EXPECT_EQ(CoinsGained(), 100);
}

TEST_F(KilledAt, AClaimTriedAgainAfterItsAnswerWasLost) {
    const InboxMessagePtr letter = LetterWhoseClaimLostItsAnswer();
    ASSERT_EQ(CoinsGained(), 0);
    // Tapped again before the letters are fetched anew: the back end has let the letter go, and refuses.
    ClaimAgain(letter);
    ExpectTheLetterGrantedOnceAcrossAKill("the letter that the back end let go is lost");
}

TEST_F(KilledAt, AClaimThatCannotBeSavedAfterItsAnswerWasLost) {
    const InboxMessagePtr letter = LetterWhoseClaimLostItsAnswer();
    FillTheDisk();
    ClaimAgain(letter);
    FreeTheDisk();
    ExpectTheLetterGrantedOnceAcrossAKill("the letter that the back end let go is lost");
}

TEST_F(KilledAt, AFullDiskThatHeldAPurchasesGrantBack) {
    FillTheDisk();
    StartBuying();
    game.Wait("GenericPurchasePopup");
    game.Run(20s);
    EXPECT_EQ(GemsGained(), BagOfGems);
    EXPECT_TRUE(Driver::IsShown("GenericSmallPopup")) << "the player is not told that progress is not saved";
    EXPECT_EQ(Store().OpenPurchaseCount(), 1) << "the purchase is confirmed, though its grant is not on the device";
    FreeTheDisk();
    KillAndStart();
    ExpectGrantedOnce();
}

TEST_F(KilledAt, AFullDiskFreedWhileAPurchaseWaitsForItsSave) {
    FillTheDisk();
    StartBuying();
    game.Wait("GenericPurchasePopup");
    game.Run(20s);
    ASSERT_EQ(Store().OpenPurchaseCount(), 1);
    FreeTheDisk();
    game.Run(6s);
    EXPECT_EQ(Store().OpenPurchaseCount(), 0) << "the save is not tried again";
    KillAndStart();
    EXPECT_FALSE(Driver::IsShown(Offer));
    EXPECT_EQ(GemsGained(), BagOfGems);
}

// Without its tokens the device plays on under a new account, and its store hands it the purchase paid under the old.
TEST_F(KilledAt, AFullDiskThatHeldAPurchasesGrantBackAndThenTheLossOfTheTokens) {
    LoseTheTokensWhileAFullDiskHoldsAGrantBack();
    ExpectGrantedOnce();
}

// The same folder on another device: its new account is not the one that paid.
TEST_F(KilledAt, APurchaseOpenUnderAnAccountOfAnotherDevice) {
    game.AllowError("The purchase belongs to another account");
    LoseTheTokensWhileAFullDiskHoldsAGrantBack("device-id");
    ASSERT_TRUE(Driver::IsShown(Offer));
    game.Tap(Offer + "/confirm");
    game.Run(5s);
    EXPECT_EQ(GemsGained(), 0);
    EXPECT_EQ(Store().OpenPurchaseCount(), 1);
}

TEST_F(KilledAt, AFullDiskWhenALetterIsClaimed) {
    const InboxMessagePtr letter = PostLetter(100);
    FillTheDisk();
    const Task<> claim = letter->Delete();
    game.RunUntil("the claim", [&] { return claim.IsDone(); });
    EXPECT_EQ(CoinsGained(), 0);
    FreeTheDisk();
    KillAndStart();
    ExpectClaimedOnceMore(letter->MessageId(), 100);
}

TEST_F(KilledAt, AFullDiskWhenCreditsAreGranted) {
    constexpr int Credited = 729;
    game.Backend().PostCredit(CurrentPlayer().PlayerId, JsonObject{{"type", "gems"}, {"amount", "729"}});
    FillTheDisk();
    MessagesManager::Instance().CheckServerMessages();
    game.Wait("ServerMessagePopup");
    EXPECT_EQ(GemsGained(), Credited);
    // A resume looks for credits again meanwhile.
    MessagesManager::Instance().CheckServerMessages();
    game.Run(20s);
    FreeTheDisk();
    KillAndStart();
    game.Run(3s);
    EXPECT_EQ(GemsGained(), Credited) << "the credits are lost, or granted twice";
    KillAndStart();
    game.Run(3s);
    EXPECT_EQ(GemsGained(), Credited);
}

TEST_F(KilledAt, AnyMomentOfASaveLeavesNoTemporaryFileBehind) {
    const fs::path folder = PlayerDataManager::SAVE_FILE_PATH().parent_path();
    const std::string save = PlayerDataManager::SAVE_FILE_PATH().filename().string();
    // A kill between writing the temporary file and renaming it leaves it as this, also before the first save; the
    // others are the player's own copies, mode and all, which are not ours to remove.
    const std::vector<std::string> left{save + ".vantrel-unfinished-Xa3k9Q",
                                        "store_purchases.json.vantrel-unfinished-q0ZZ1a",
                                        "never.saved.vantrel-unfinished-AbCd12"};
    const std::vector<std::string> kept{
        save + ".backup", save + ".backup1", "tokens.bin.before", "preferences.json.bak001",
        save + ".Xa3k9Q", "notes.Xa3k9Q",    save + ".Xa3k-Q",    save + ".vantrel-unfinished-Xa3k9",
        "loose"};
    Files::Replace(folder / "store_purchases.json", "[]");
    for (const auto& name : left) Files::Replace(folder / name, "half a save");
    for (const auto& name : kept) Files::Replace(folder / name, "not a temporary");
    const std::string readable = save + ".vantrel-unfinished-Zz1Yy2";
    Files::Replace(folder / readable, "readable by all");
    chmod((folder / readable).c_str(), 0644);
    game.Kill();
    game.Start();
    WaitForStartup();
    for (const auto& name : left) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(Files::Read(folder / name), "not a temporary") << name;
    EXPECT_TRUE(fs::exists(folder / readable));
    EXPECT_TRUE(fs::exists(PlayerDataManager::SAVE_FILE_PATH()));
}

}  // namespace
}  // namespace Halvery::Vantrel

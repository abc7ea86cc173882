/*
 * Drives the shop's screens and popups through a running game, tapping and dragging nodes found by
 * path and comparing shown texts and open screens with the player's balances and library. A test
 * usually notes a balance, opens a screen through the fixture's helpers, buys or dismisses
 * something, then checks both the display and the player's data. Game time moves only through the
 * game driver, so a check made right after a direct manager call sees the state before animations
 * have played. Catalogue items, settings and the display are reached through singletons or
 * globals, so changes made to them affect whatever is opened next. Some tests restart to the menu
 * to prove that a result was saved and not merely held in memory.
 */
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/render/display.hpp"
#include "engine/ui/scroll_snap.hpp"
#include "engine/ui/scroll_view.hpp"
#include "framework/pools/pool_manager.hpp"
#include "home/data/achievement_info.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "shop/screens/buy_energy_popup_parameters.hpp"
#include "shop/screens/card_pool_popup_parameters.hpp"
#include "shop/screens/energy_recharge_popup_parameters.hpp"
#include "shop/screens/generic_purchase_popup_parameters.hpp"
#include "shop/screens/reveal_pack_popup_parameters.hpp"
#include "shop/screens/shop_screen_parameters.hpp"
#include "shop/screens/tile_shop_screen_parameters.hpp"
#include "shop/views/card_reveal_view.hpp"
#include "shop/views/carousel_item_views.hpp"
#include "shop/views/shop_item_views.hpp"
#include "shop/views/shop_section_tab.hpp"
#include "support/game/game_test.hpp"
#include "support/game/shop_tiles.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// Uses that append a path wrap one side in std::string first, because two C strings cannot be
// joined with +.
constexpr const char* Details = "ShopItemStandardDetailsPopup";

// Shared helpers for the tests below. The game driver named game comes from GameTest, and so does
// the restart used by tests that check what is kept.
class ShopScreens : public GameTest {
protected:
    // Closes whatever the start brought up, so that a test begins with no screen open and must
    // open its own. The second run gives the closing time to finish before the test body starts.
    void SetUp() override {
        StartVeteran();
        game.Run(1s);
        UI().CloseAllGUIs();
        game.Run(1s);
    }

    // Hands out the catalogue's own item, not a copy: a test that writes through this pointer
    // changes what a shop opened afterwards shows. Tests that need a variant copy the item with
    // make_shared first.
    static ShopItemPtr Item(const std::string& key) { return ShopManager::Instance().GetShopItemWithKey(key); }
    static CurrenciesManager& Purse() { return CurrenciesManager::Instance(); }

    // Returns once the GUI has appeared and a further second has passed, so callers can tap at
    // once. It would wait in vain for a GUI that refuses to open; such a case calls ActivateGUI
    // directly.
    void Open(const std::string& gui, AnyParameters parameters = {}) {
        UI().ActivateGUI(gui, std::move(parameters));
        game.Wait(gui);
        game.Run(1s);
    }

    /// Opens a shop at the arena tutorial's armory step, whose end hides the guide and closes the shop.
    template <class Parameters>
    void OpenAtTheArmoryStep(const std::string& gui, Parameters parameters) {
        // The callback runs long after this function has returned, when the guide is tapped, so it
        // holds its own copy of the name. A reference to the parameter could dangle by then.
        parameters.ArenaTutorialCallback = [gui] {
            TutorialScreen::Hide();
            UI().DeactivateGUI(gui);
        };
        UI().ActivateGUI(gui, std::move(parameters));
        game.Run(3s);
        game.Picture(gui + "-tutorial");
        ExpectTheGuideHidesNoLitPrice();
    }

    // Without a section the optional stays empty and the shop picks where it starts. Tests that
    // check a title right after opening pass a section.
    void OpenShop(std::optional<ShopSections> section = {}) {
        TileShopScreenParameters parameters;
        parameters.JumpToSection = section;
        Open("TileShopScreen", parameters);
    }

    // Stops at the confirmation and does not wait for the outcome, because that differs by test: a
    // purchase popup, a notice of too few coins or gems, or a reveal. The caller has to wait for
    // the popup it expects and dismiss it.
    void Buy(const std::string& key) {
        TapShopTile(game, key);
        game.Tap(Details + std::string("/buy"));
        game.Tap("PrePurchaseConfirmationPopup/confirm");
    }

    // The pause lets the popup's entrance finish before the tap. Waiting for the close at the end
    // means that a popup which ignores its button fails here and not in some later step.
    void Dismiss(const std::string& gui, const std::string& button) {
        game.Wait(gui);
        game.Run(1.5s);
        game.Tap(gui + "/" + button);
        game.WaitUntilClosed(gui);
    }

    /// In the shop, opened from the gem counter. Returns the balance before.
    int GainEightyGemsBehindTheirPopup() {
        Open("MainMenuScreen");
        game.Tap("MainMenuScreen/gems");
        game.Wait("TileShopScreen");
        // Read before the gems are earned, so callers can compare the counter with both the old
        // and the new balance.
        const int gems = Purse().PremiumBalance();
        Purse().EarnedGems(80, "shop_gems", "paid");
        // Called in the same step as the gain, with no game time in between, so the popup is
        // requested before the counter behind it has had a frame to start counting.
        ShopManager::Instance().ShowGenericPurchasePopup(Item("AlchemistBundle"), nullptr,
                                                         ShopItemCurrencyData{"Gems", 80});
        game.Run(2s);
        return gems;
    }

    // The sale began a minute ago and lasts two more hours of game time, so it is running from the
    // first frame and cannot end within a test. Call it before opening the screen that should show
    // the reduced prices.
    void StartDiscount(int percentage) {
        const auto now = game.Now().UnixSeconds();
        GameDataManager::Instance().Settings().LimitedTimeDiscount =
            LimitedTimeDiscount{now - 60, now + 7200, percentage};
    }
};

TEST_F(ShopScreens, APackIsBoughtRevealedAndKept) {
    // Entries can exist with a value other than true, so the list's size would overstate the
    // goals. Only those marked true are counted.
    const auto earned = [] {
        return std::ranges::count_if(CurrentPlayer().AchievementList,
                                     [](const auto& entry) { return entry.value() == true; });
    };
    const auto goals = earned();
    const auto owned = CurrentPlayer().Library.size();
    const int coins = Purse().CurrencyBalance();
    Open("MainMenuScreen");
    game.Tap("MainMenuScreen/shop");
    game.Wait("TileShopScreen");
    game.Run(1s);
    game.Picture("TileShopScreen-packs");
    TapShopTile(game, "New Rare Pack");
    game.Wait(Details);
    game.Run(1s);
    game.Tap("ShopItemStandardDetailsPopup/buy");
    // Turning down the confirmation must leave the coins alone and the details open, since the
    // next step taps the same buy button again.
    Dismiss("PrePurchaseConfirmationPopup", "close");
    EXPECT_EQ(Purse().CurrencyBalance(), coins);

    game.Tap("ShopItemStandardDetailsPopup/buy");
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    game.Wait("RevealPackPopup");
    EXPECT_FALSE(Driver::IsShown(Details)) << "a confirmed purchase closes the details";
    game.Run(0.5s);
    game.Picture("RevealPackPopup-tearing");
    // Pressed half a second in, while the pack is still being torn. The reveal has to survive the
    // back key here; the assertion after the next 1.6 seconds stops the test if it closed, as the
    // later steps need it.
    game.Back();
    game.Run(1.6s);
    ASSERT_TRUE(Driver::IsShown("RevealPackPopup"));
    game.Picture("RevealPackPopup-turning");
    game.Run(3s);
    game.Picture("RevealPackPopup-revealed");
    EXPECT_EQ(Driver::Text("RevealPackPopup/message"), "You obtained 5 Cards!");
    EXPECT_FALSE(Driver::Find("RevealPackPopup/cards/scrollbar")) << "five cards fit";
    Dismiss("RevealPackPopup", "close");
    ASSERT_GT(earned(), goals) << "collecting the pack earns a goal";
    const auto goalsAfter = earned();
    // Buy was tapped twice but confirmed once, so 600 coins are gone once, and the counter in the
    // shop agrees with the purse.
    EXPECT_EQ(Driver::Text("TileShopScreen/coins/value"), std::to_string(coins - 600));
    game.Tap("TileShopScreen/RESOURCES");
    game.Run(1s);
    EXPECT_EQ(Driver::Text("TileShopScreen/title"), "RESOURCES");
    // The selection went with the details, so one tap opens them again.
    TapShopTile(game, "ApprenticePack");
    game.Wait(Details);

    // From here the values come from the restarted game: the five cards and the goals must have
    // been saved by the purchase and the collecting, without any further step by the player.
    RestartToMenu();
    EXPECT_EQ(CurrentPlayer().Library.size(), owned + 5);
    EXPECT_EQ(earned(), goalsAfter) << "the goals earned by collecting are kept";
}

TEST_F(ShopScreens, TheSectionFollowsJumpsTabsAndScrolling) {
    OpenShop(ShopSections::RESOURCES);
    EXPECT_EQ(Driver::Text("TileShopScreen/title"), "RESOURCES");
    game.Picture("TileShopScreen-resources");
    game.Tap("TileShopScreen/ARMORY");
    game.Run(1s);
    game.Picture("TileShopScreen-armory");
    EXPECT_TRUE(Driver::Find("TileShopScreen/orbs"));
    EXPECT_FALSE(Driver::Find("TileShopScreen/coins"));
    // Dragging to the right pulls earlier sections into view. The test asks only that the title
    // has left ARMORY, not which section it names, because that depends on where the strip comes
    // to rest.
    for (int swipe = 0; swipe < 2; ++swipe) game.Drag("TileShopScreen/strip", {400, 0});
    game.Run(2s);
    EXPECT_NE(Driver::Text("TileShopScreen/title"), "ARMORY");
    game.Back();
    game.Wait("MainMenuScreen");
}

TEST_F(ShopScreens, AtEveryShapeTheLastSectionReachesTheRightEdgeAndTheTabsKeepClearOfTheTiles) {
    CurrentPlayer().ArenaRequirementsMet = false;  // so that the short resources section comes last
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        // The size is set before the shop opens, so each pass lays out a new shop at its own
        // shape. Closing the GUIs at the end of the pass keeps the previous shop from being
        // measured again.
        Global<Display>().Resize({width, height});
        OpenShop(ShopSections::RESOURCES);
        const Rect view = Driver::Find("TileShopScreen/strip")->WorldRect();
        // The bounds start swapped so that the first tile replaces both. With a view from 100 to
        // 900, left starts at 900 and right at 100; a tile from 120 to 300 makes them 120 and 300.
        // With no tiles, right stays at the view's left edge and the check of the right edge
        // fails, so an empty section cannot pass.
        float left = view.Max().x, right = view.X;
        const auto& tiles = Driver::Find("TileShopScreen/RESOURCES")->GetComponent<Views::ShopSectionTab>()->Tiles();
        for (const auto& tile : tiles) {
            left = std::min(left, tile->GetNode().WorldRect().X);
            right = std::max(right, tile->GetNode().WorldRect().Max().x);
        }
        EXPECT_GE(left, view.X) << "the section starts in view";
        // A wide window shows the end of the section before rather than a band of nothing after this one.
        EXPECT_GE(right, view.Max().x);
        for (const auto& tab : Driver::Find("TileShopScreen/sections")->ChildRefs()) {
            for (const auto& tile : tiles) {
                EXPECT_FALSE(tab->WorldRect().Overlaps(tile->GetNode().WorldRect()))
                    << tab->Name() << " over " << tile->ItemData()->ItemKey;
            }
        }
        UI().CloseAllGUIs();
        game.Run(1s);
    }
    // The display is global and would otherwise keep the last, widest size after this test.
    Global<Display>().Resize({1024, 768});
}

TEST_F(ShopScreens, AFirstVisitKeepsTheSectionItWasOpenedAtWhileTheStarterPacksArrive) {
    // Clearing both timer flags makes this visit count as the first one, which is what starts the
    // starter packs and brings the reload under test.
    for (const char* timer : {Constants::FastStarterPackTimer, Constants::StarterPackTimer}) {
        CurrentPlayer().ClearUserFlag(timer);
    }
    OpenShop(ShopSections::RESOURCES);
    ASSERT_TRUE(ShopTile("StarterPack1")) << "the visit started the starter packs, which reloaded the tiles";
    EXPECT_EQ(Driver::Text("TileShopScreen/title"), "RESOURCES");
}

TEST_F(ShopScreens, ASectionPutsItsTilesInTheirOrderWhateverOrderTheyCameIn) {
    GameDataManager::Instance().Settings().TileShopSections.push_back({"EXTRA"});
    // Each offer is its own copy of the catalogue's item. Sharing one item would give the three
    // added tiles the same ordering, and changing it would also move the tile the shop made
    // itself.
    const auto offer = [](int ordering) {
        auto item = std::make_shared<CardPackShopItem>(*Item("GemPouch"));
        item->Section = "EXTRA";
        item->ShopOrdering = ordering;
        return item;
    };
    // These two lines change the catalogue's item, so the shop itself places one tile with
    // ordering 50 in the new section. They must come before the shop opens.
    Item("GemPouch")->Section = "EXTRA";
    Item("GemPouch")->ShopOrdering = 50;
    OpenShop();
    ShopSectionTab& section = *Driver::Find("TileShopScreen/EXTRA")->GetComponent<ShopSectionTab>();
    // The orderings arrive unsorted so that front and middle insertion are both tried: 50 alone
    // becomes 10, 50, then 10, 30, 50, and finally 5, 10, 30, 50. Appending each tile would give
    // 50, 10, 30, 5.
    for (const int ordering : {10, 30, 5}) {
        auto tile = TakeFromPool<TileShopItemView>(PoolType::TileShopItemView_Single, section.Marker().Parent());
        tile->Populate(offer(ordering), {}, {}, "shop_card_packs");
        section.AddItemView(*tile);
    }
    std::vector<int> shown;
    // The marker's parent holds more than this section's tiles, so nodes without a tile view and
    // tiles of other sections are passed over. What remains is the order in which the tiles stand
    // in the row.
    for (const Ref<Node>& node : section.Marker().Parent()->ChildRefs()) {
        const auto tile = node->GetComponent<TileShopItemView>();
        if (tile && tile->ItemData()->Section == "EXTRA") shown.push_back(tile->ItemData()->ShopOrdering);
    }
    EXPECT_EQ(shown, std::vector({5, 10, 30, 50}));
}

TEST_F(ShopScreens, UnderADiscountTheShownPriceIsTheChargedOne) {
    game.LeaveGallery();  // The announcement opens alone here; a player meets it over the menu.
    StartDiscount(25);
    DiscountSalePopupParameters announcement;
    announcement.Discount.Percentage = 25;
    Open("DiscountSalePopup", announcement);
    game.Tap("DiscountSalePopup/shop");
    game.Wait("TileShopScreen");
    game.Run(1s);
    EXPECT_TRUE(CurrentPlayer().HasDeclinedPopup("Discount"));

    const auto shownPrice = [](const char* key) {
        return ShopTile(key)->GetNode().FindDescendant("currencyPrice")->GetComponent<Label>()->Text();
    };
    // The first two prices are not reduced and show no countdown. Only DustJar is on sale: 300 is
    // what 25 percent off leaves of 400, and the same 300 must appear in the confirmation and
    // leave the purse.
    EXPECT_EQ(shownPrice("GladiatorPack"), "200");
    EXPECT_EQ(shownPrice("QuibPrimer"), "60");
    EXPECT_EQ(shownPrice("DustJar"), "300");
    const auto countsDown = [](const char* key) {
        return ShopTile(key)->GetNode().FindDescendant("timeContainer")->ActiveSelf();
    };
    EXPECT_TRUE(countsDown("DustJar"));
    for (const char* undiscounted : {"GladiatorPack", "QuibPrimer", "GemBag"}) EXPECT_FALSE(countsDown(undiscounted));
    const int coins = Purse().CurrencyBalance();
    TapShopTile(game, "DustJar");
    game.Tap("ShopItemStandardDetailsPopup/buy");
    game.Wait("PrePurchaseConfirmationPopup");
    EXPECT_EQ(Driver::Text("currencyQuantity"), "300");
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    Dismiss("GenericPurchasePopup", "ok");
    EXPECT_EQ(Purse().CurrencyBalance(), coins - 300);
}

TEST_F(ShopScreens, AShortageLeadsToWhereTheCurrencyIsFound) {
    // Both balances are emptied up front because the test runs into two shortages in one visit,
    // first of gems and then of coins.
    Purse().SetPremiumBalance(0);
    Purse().SetCurrencyBalance(0);
    OpenShop();
    Buy("New Super Rare Pack");
    Dismiss("OutOfGemsPopup", "shop");
    game.Run(1s);
    EXPECT_EQ(Driver::Text("TileShopScreen/title"), "RESOURCES");

    Buy("DustJar");
    Dismiss("OutOfCoinsPopup", "adventure");
    game.Wait("PelkAdventureWorldsScreen");
    EXPECT_FALSE(Driver::IsShown("TileShopScreen"));
}

TEST_F(ShopScreens, AShortageOfCoinsAlsoLeadsToTheArena) {
    Purse().SetCurrencyBalance(0);
    OpenShop();
    Buy("ApprenticePack");
    Dismiss("OutOfCoinsPopup", "arena");
    game.RunUntil("the arena", [] { return Driver::IsShown("ArenaScreen"); });
    EXPECT_FALSE(Driver::IsShown("TileShopScreen"));
}

TEST_F(ShopScreens, AStarterPackIsSoldOnce) {
    OpenShop();
    TapShopTile(game, "StarterPack1");
    game.Wait("ShopItemBundleDetailsPopup");
    game.Run(1s);
    game.Picture("ShopItemBundleDetailsPopup-starter");
    EXPECT_EQ(Driver::Text("ShopItemBundleDetailsPopup/storePrice"), "$1.99");
    EXPECT_EQ(Driver::Text("ShopItemBundleDetailsPopup/discountText"), "$3.98");
    game.Tap("ShopItemBundleDetailsPopup/buy");
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    Dismiss("GenericMerchandisingPopup", "ok");
    EXPECT_FALSE(Driver::IsShown("ShopItemBundleDetailsPopup"));
    // ShopTile throws when no tile has the key, so the exception is how these tests see that an
    // offer has gone. The same check after the restart shows that the sale was saved.
    EXPECT_THROW(ShopTile("StarterPack1"), DriverError);

    RestartToMenu();
    OpenShop();
    EXPECT_THROW(ShopTile("StarterPack1"), DriverError);
}

TEST_F(ShopScreens, TheArmorySaysWhatItGaveAndSellsAPowerOnce) {
    // Owned powers are recorded in the achievement list, so the entry is removed to let the power
    // be bought once in the loop and refused afterwards.
    CurrentPlayer().AchievementList.erase("GreedPower");
    const int orbs = Purse().PVPCurrencyBalance();
    OpenShop(ShopSections::ARMORY);
    for (const auto& [key, gift] :
         {std::pair{"GladiatorPack", "2 Lion Cards"}, {"ArmoryFragments", ""}, {"GreedPower", "10% more coins"}}) {
        Buy(key);
        game.Wait("GenericPurchasePopup");
        // Fragments list no contents of their own.
        if (*gift) EXPECT_THAT(Driver::Text("GenericPurchasePopup/message"), HasSubstr(gift));
        Dismiss("GenericPurchasePopup", "ok");
    }
    TapShopTile(game, "GreedPower");
    game.Wait(Details);
    // A power already owned would take the orbs and give nothing, whoever asks for it.
    EXPECT_FALSE(Driver::CanTap(Details + std::string("/buy")));
    EXPECT_EQ(Driver::Text(Details + std::string("/requirement")), "You already own this power.");
    // Goes straight to the manager, past the details popup with its disabled button. The refusal
    // therefore has to come from the purchase itself as well as from the screen.
    ShopManager::Instance().PurchaseItem(Item("GreedPower"), "Shop", false, true, "paid", "armory");
    game.Wait("ArenaMessagePopup");
    EXPECT_EQ(Driver::Text("ArenaMessagePopup/message"), "You already own this power.");
    // No battle earns what is already owned: the refusal only closes.
    EXPECT_FALSE(Driver::CanTap("ArenaMessagePopup/battle"));
    game.Tap("ArenaMessagePopup/confirm");
    game.WaitUntilClosed("ArenaMessagePopup");
    EXPECT_TRUE(Driver::IsShown("TileShopScreen"));
    // 450 orbs is the price of the three purchases in the loop together. A charge for the refused
    // second GreedPower would make the difference larger.
    EXPECT_EQ(Purse().PVPCurrencyBalance(), orbs - 450);

    // Orbs are won in battle, so that refusal leads to one.
    Purse().SetPVPCurrencyBalance(0);
    // This query does more than answer: when the orbs do not suffice it also opens the message
    // popup, which the following lines read. Callers should expect that popup whenever it returns
    // false for this reason.
    EXPECT_FALSE(ShopManager::Instance().IsPurchasePossible(*Item("ArmoryFragments"), 0));
    game.Wait("ArenaMessagePopup");
    EXPECT_THAT(Driver::Text("ArenaMessagePopup/message"), HasSubstr("You need more dark orbs."));
    EXPECT_TRUE(Driver::CanTap("ArenaMessagePopup/battle"));
    EXPECT_FALSE(Driver::CanTap("ArenaMessagePopup/confirm"));
}

TEST_F(ShopScreens, ARevealCardTakenBackInTheMiddleOfItsTurnLeavesTheTurnBehind) {
    using Views::CardRevealView;
    using Side = CardRevealView::Side;
    Open("MainMenuScreen");
    const Ref<CardRevealView> view =
        TakeFromPool<CardRevealView>(PoolType::CardRevealView, Driver::Find("MainMenuScreen"));
    // Used for both halves of the turn, so a full turn lasts one second. The view is taken back
    // after 0.2 seconds, well inside the first half, with the turn's callback still to come.
    const SimpleTweenConfig half{Seconds(0.5)};
    std::vector<std::string> turned;
    view->Populate(MakeCard("Crab"), false, half, half, [&] { turned.push_back("first"); });
    view->SetSide(Side::Back);
    view->SetSide(Side::Front);
    game.Run(Seconds(0.2));
    view->DisableRevealFXs();
    // Reused for the next reveal, which first shows every card's back.
    view->Populate(MakeCard("Rabbit"), false, half, half, [&] { turned.push_back("second"); });
    view->SetSide(Side::Back);
    // Two seconds is twice the length of a full turn, so a leftover callback from the first card
    // would have run by now and filled the list.
    game.Run(Seconds(2));
    EXPECT_THAT(turned, testing::IsEmpty()) << "the old turn would end as the new card's";
    EXPECT_EQ(view->GetSide(), Side::Back);
}

TEST_F(ShopScreens, GainedGemsAreCountedUpOnceThePopupsHaveClosed) {
    const int gems = GainEightyGemsBehindTheirPopup();
    game.Picture("GenericPurchasePopup-gems");
    // The bundle names no amount of its own, so the gain is told.
    EXPECT_EQ(Driver::Text("GenericPurchasePopup/message"), "You received 80 Gems!");
    // The purse already holds 80 more, yet the counter keeps the old number while the popup covers
    // it. Only after the popup is dismissed and three seconds have passed does it reach the new
    // balance.
    EXPECT_EQ(Driver::Text("TileShopScreen/gems/value"), std::to_string(gems));
    Dismiss("GenericPurchasePopup", "ok");
    game.Run(3s);
    EXPECT_EQ(Driver::Text("TileShopScreen/gems/value"), std::to_string(gems + 80));

    // A copy again, so that the catalogue's bundle keeps no amount. With an amount of 100 on the
    // item and 80 passed along, the message must name the item's 100.
    auto offered = std::make_shared<CardPackShopItem>(*Item("AlchemistBundle"));
    offered->Amount = 100;
    ShopManager::Instance().ShowGenericPurchasePopup(offered, nullptr, ShopItemCurrencyData{"Gems", 80});
    game.Wait("GenericPurchasePopup");
    EXPECT_EQ(Driver::Text("GenericPurchasePopup/message"), "You received 100 Gems!");
}

TEST_F(ShopScreens, AGemGainWaitingForThePopupsPlaysAlsoWhenTheBalanceFellBackMeanwhile) {
    const int gems = GainEightyGemsBehindTheirPopup();
    // Earning 80 and then spending 100 leaves the balance 20 below where it began. Spending shows
    // on the counter at once, without any game time, even though the gain is still waiting behind
    // the popup.
    Purse().SpendGems(100, "shop_gems", "paid");
    EXPECT_EQ(Driver::Text("TileShopScreen/gems/value"), std::to_string(gems - 20));
    Dismiss("GenericPurchasePopup", "ok");
    // Half a second catches the gain label while it is still shown. The counter is read again only
    // after three more seconds, when it must have settled on the real balance and not on 80 above
    // it.
    game.Run(Seconds(0.5));
    EXPECT_EQ(Driver::Text("TileShopScreen/gemsGain"), "+80");
    game.Run(3s);
    EXPECT_EQ(Driver::Text("TileShopScreen/gems/value"), std::to_string(gems - 20));
}

TEST_F(ShopScreens, TheWishingWellShowsItsOddsAndSellsItsVariants) {
    const auto owned = CurrentPlayer().Library.size();
    OpenShop();
    TapShopTile(game, "WishingWell");
    game.Wait("ShopItemGachaDetailsPopup");
    game.Run(1s);
    const std::string first = Driver::Text("detailsName");
    game.Drag("ShopItemGachaDetailsPopup/carousel", {-400, 0});
    game.Run(2s);
    game.Picture("ShopItemGachaDetailsPopup-odds");
    EXPECT_NE(Driver::Text("detailsName"), first);
    game.Tap("dropRates");
    game.Wait("DropRatesPopup");
    EXPECT_THAT(Driver::Text("DropRatesPopup/rates"), HasSubstr("%"));
    Dismiss("DropRatesPopup", "close");

    // More than one variant has a buy button in the popup, so the path alone is ambiguous. The
    // last one belongs to the variant that gives ten cards, as the library's growth confirms.
    game.Tap(Driver::FindAll("ShopItemGachaDetailsPopup/buy").back());
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    game.Wait("RevealPackPopup");
    game.Run(7s);
    game.Picture("RevealPackPopup-ten");
    EXPECT_TRUE(Driver::Find("RevealPackPopup/cards/scrollbar"))
        << "a row longer than the window shows that it runs on";
    // Scrolled to its end, the row shows whole cards only, none cut by the edge of its view.
    const Rect view = Driver::Find("RevealPackPopup/cards/viewport")->WorldRect();
    int whole = 0;
    for (const Ref<Node>& card : Driver::FindAll("RevealPackPopup/cards/content/face")) {
        // A card counts as whole when both of its corners lie in the view; otherwise it must not
        // touch the view at all. A face straddling the edge meets neither condition and fails. The
        // boolean adds one to the count for each whole card.
        const Rect face = card->WorldRect();
        const bool inside = view.Contains(face.Min()) && view.Contains(face.Max());
        EXPECT_TRUE(inside || !view.Overlaps(face)) << face.Min().x << " to " << face.Max().x;
        whole += inside;
    }
    // Without this the loop would also pass if every card had been scrolled out of view.
    EXPECT_GE(whole, 5);
    Dismiss("RevealPackPopup", "close");
    EXPECT_EQ(CurrentPlayer().Library.size(), owned + 10);
}

TEST_F(ShopScreens, ARevealWithoutCardsCanBeClosedAndBuyAgainWaitsForTheResetNotice) {
    game.AllowError("Trying to initialize RevealPackPopup will null parameters!");
    // Two different kinds of nothing: parameters that are present but list no cards, and no
    // parameters at all. Both must still open a popup whose close button works.
    for (const AnyParameters& none : {AnyParameters(RevealPackPopupParameters()), AnyParameters()}) {
        Open("RevealPackPopup", none);
        Dismiss("RevealPackPopup", "close");
        UI().CloseAllGUIs();
        game.Run(1s);
    }

    const int coins = Purse().CurrencyBalance();
    RevealPackPopupParameters reveal;
    reveal.CardList = {MakeCard("Dragon"), MakeUpgradeCard("Rare")};
    reveal.ItemData = Item("ApprenticePack");
    reveal.ShowPackResetPopup = true;
    Open("RevealPackPopup", reveal);
    game.Run(3s);
    game.Picture("RevealPackPopup-again");
    const auto paper = Driver::FindAll("RevealPackPopup/paper");
    ASSERT_EQ(paper.size(), 1u) << "the Dragon throws paper, the boost none";
    EXPECT_TRUE(paper.front()->IsWithin(*Driver::Find("RevealPackPopup/slots")))
        << "the paper flies from the row of slots, which is drawn under every card";
    // Asking for another pack costs nothing yet, because the notice about the reset pool comes
    // first. The 150 coins leave the purse only after that notice is confirmed and the next reveal
    // opens.
    Dismiss("RevealPackPopup", "buyMore");
    EXPECT_EQ(Purse().CurrencyBalance(), coins);
    game.Tap("ConfirmationPopup/confirm");
    game.Wait("RevealPackPopup");
    EXPECT_EQ(Purse().CurrencyBalance(), coins - 150);
}

TEST_F(ShopScreens, ARevealWithoutBuyAgainTellsOfAResetPoolOnTheWayBackOnly) {
    // Both buttons close the reveal, but only leave brings the notice. It is confirmed inside the
    // loop so that the second pass starts without it and can show that close brings none.
    for (const std::string& button : {"leave", "close"}) {
        RevealPackPopupParameters reveal;
        reveal.CardList = {MakeCard("Dragon")};
        reveal.ItemData = Item("ApprenticePack");
        reveal.ShowPackResetPopup = true;
        reveal.ShowBuyMore = false;
        Open("RevealPackPopup", reveal);
        game.Run(3s);
        EXPECT_FALSE(Driver::CanTap("RevealPackPopup/buyMore"));
        Dismiss("RevealPackPopup", button);
        EXPECT_EQ(Driver::IsShown("ConfirmationPopup"), button == "leave") << button;
        if (button == "leave") {
            EXPECT_THAT(Driver::Text("ConfirmationPopup/message"), HasSubstr("filled anew"));
            game.Tap("ConfirmationPopup/confirm");
            game.WaitUntilClosed("ConfirmationPopup");
        }
    }
}

TEST_F(ShopScreens, OffersOpenedWithoutTheirItemSaySoAndCanBeLeft) {
    game.LeaveGallery();  // An offer without its item is not one a player meets.
    game.AllowError("SaleItemPopup - Parameters are null");
    // Not opened through the helper, which waits for the popup to appear. This one logs its error
    // and never shows, while the card pool below does open without parameters and has to be closed
    // by its button.
    UI().ActivateGUI("SaleItemPopup");
    game.Run(1s);
    EXPECT_FALSE(Driver::IsShown("SaleItemPopup"));

    game.AllowError("CardPoolPopup - Parameters are null");
    Open("CardPoolPopup");
    Dismiss("CardPoolPopup", "close");
}

TEST_F(ShopScreens, AGoalEarnedAsAPurchaseIsAcknowledgedIsKept) {
    game.LeaveGallery();  // The purchase popup opens alone here, over no shop.
    const std::string goal = "Shopping1";
    CurrentPlayer().AchievementList.erase(goal);
    // Lowers the goal's threshold so that acknowledging this one purchase is enough to earn it.
    // The entry erased above makes sure it was not earned before.
    GameDataManager::Instance().AchievementData().at(goal).Data = "0";
    GenericPurchasePopupParameters purchase;
    purchase.ItemData = Item("GreedPower");
    Open("GenericPurchasePopup", purchase);
    Dismiss("GenericPurchasePopup", "ok");
    ASSERT_TRUE(CurrentPlayer().HasEarnAchievement(goal));
    RestartToMenu();
    EXPECT_TRUE(CurrentPlayer().HasEarnAchievement(goal));
}

TEST_F(ShopScreens, AReloadDuringTheArmoryStepKeepsOneViewPerItem) {
    // Set before the screen opens, since the screen starts its tutorial step from the step it
    // finds on opening.
    TutorialManager::Instance().SetArenaTutorialCurrentStep(ArenaTutorialStep::WeeklyRewards_3);
    ArenaArmoryScreenParameters parameters;
    parameters.TutorialCallback = [] { TutorialScreen::Hide(); };
    Open("ArenaArmoryScreen", parameters);
    game.Run(2s);
    ASSERT_TRUE(Driver::IsShown("TutorialScreen"));
    // Raised while the guide is up, when the highlighted item has been lifted out of the list. A
    // reload that made a new view for it, followed by the guide handing the old one back, would
    // leave the list with one view too many; a lost view would leave one too few.
    ShopManager::Instance().ShopItemsChanged.Raise(ShopManager::ShopType::PVP);
    game.Run(1s);
    game.Tap("TutorialScreen/background");
    game.Run(1s);
    EXPECT_EQ(Driver::Find("ArenaArmoryScreen/list")->GetComponentsInChildren<ShopItemViewBase>().size(),
              ShopManager::Instance().OrderedPVPItems().size());
}

TEST_F(ShopScreens, ARevealOfNothingButCurrencySaysWhatWasGiven) {
    // With no card among the winnings there is nothing to turn over, so the manager picks the
    // plain purchase popup in place of the reveal.
    ShopManager::Instance().ShowRevealPackPopup({ShopItemCurrencyData{"Coins", 500}}, Item("ApprenticePack"), false);
    game.Wait("GenericPurchasePopup");
    EXPECT_FALSE(Driver::IsShown("RevealPackPopup"));
    EXPECT_THAT(Driver::Text("GenericPurchasePopup/message"), HasSubstr("500"));
}

TEST_F(ShopScreens, ARevealShownAgainKeepsItsCardsTurnedUp) {
    game.LeaveGallery();  // The Onyx explainer opens alone here; a player meets it over the menu.
    ShopManager::Instance().ShowRevealPackPopup({MakeCard("Wolf"), MakeCard("Dragon")}, Item("ApprenticePack"), true);
    game.Wait("RevealPackPopup");
    game.Run(4s);
    // Another screen hides the reveal for a while.
    UI().ActivateGUI("OnyxTutorialPopup", FlowModeEnter::DISABLE_OTHERS);
    Dismiss("OnyxTutorialPopup", "close");
    // Long enough for the reveal to play from the start again if being shown anew reset it. Both
    // cards must still lie face up.
    game.Run(4s);
    const auto turned = Driver::Find("RevealPackPopup")->GetComponentsInChildren<CardRevealView>();
    ASSERT_EQ(turned.size(), 2u);
    for (const auto& card : turned) EXPECT_EQ(card->GetSide(), BaseCardView::Side::Front);
}

TEST_F(ShopScreens, TheRevealLeadsToRecyclingAndBackToTheShop) {
    OpenShop();
    ShopManager::Instance().ShowRevealPackPopup({MakeCard("Wolf")}, Item("ApprenticePack"), true);
    game.Run(2s);
    Dismiss("RevealPackPopup", "recycle");
    game.Wait("UpgradeRecycleScreen");
    EXPECT_TRUE(Driver::CanTap("UpgradeRecycleScreen/upgradeArea"));
    game.Run(1s);
    game.Back();
    game.Wait("TileShopScreen");
    TapShopTile(game, "ApprenticePack");
    game.Wait(Details);
}

TEST_F(ShopScreens, ALongCarouselLoopsAroundACentredBoostGroup) {
    game.LeaveGallery();  // The offer opens alone here, over no shop.
    // The 54 winnings make 52 carousel entries: Wolf cards at 0 to 49, the gems at 50, and the
    // three equal boosts sharing entry 51. The strip has only 45 panels, so panels must be
    // refilled with other entries as it moves.
    Winnings winnings(50, MakeCard("Wolf"));
    winnings.emplace_back(ShopItemCurrencyData{"Gems", 120});
    winnings.insert(winnings.end(), 3, MakeUpgradeCard("Rare"));
    ShopManager::Instance().ShowGenericMerchandisingPopup(winnings, Item("StarterPack1"));
    game.Wait("GenericMerchandisingPopup");
    ScrollSnap& strip = *Driver::Find("carousel")->GetComponent<ScrollSnap>();
    ASSERT_EQ(strip.PanelCount(), 45);
    // Jumping to the last panel centres the last entry, the boost group. Its neighbours must be
    // entry 50 on panel 43 and, past the end of the strip, entry 0 on panel 0, which shows the
    // loop closing without a gap.
    strip.JumpToPanel(44);
    game.Run(1s);
    const auto entryOf = [&](int panel) { return strip.Panel(panel).GetComponent<CarouselItemView>()->EntryIndex; };
    EXPECT_EQ(std::vector({entryOf(43), entryOf(44), entryOf(0)}), std::vector({50, 51, 0}));
    Dismiss("GenericMerchandisingPopup", "ok");
}

TEST_F(ShopScreens, ARefillAddsTheMaximumAtFullPriceAndTheRechargeNoticeReportsOnce) {
    game.LeaveGallery();  // The energy popups open alone here, over no screen.
    StartDiscount(50);
    CurrentPlayer().SetEnergy(5);
    const int gems = Purse().PremiumBalance();
    BuyEnergyPopupParameters offer;
    offer.Message = "Full energy in 12:30.";
    // The popup leaves closing to its opener: this callback is what takes it down after a
    // successful purchase, and the wait below relies on it.
    offer.BuyEnergySucceeded = [] { UI().DeactivateGUI("BuyEnergyPopup"); };
    Open("BuyEnergyPopup", offer);
    game.Tap("BuyEnergyPopup/buy");
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    game.WaitUntilClosed("BuyEnergyPopup");
    // The refill is added on top of what is left and not capped: with a maximum of 30, the player
    // would go from 5 to 35. The 15 gems are the full price although a 50 percent sale is running.
    EXPECT_EQ(CurrentPlayer().CurrentEnergy, 5 + CurrentPlayer().GetMaxEnergy());
    EXPECT_EQ(Purse().PremiumBalance(), gems - 15);

    int closings = 0;
    EnergyRechargePopupParameters notice;
    // Counts calls instead of setting a flag, so that a close reported twice, once by the back key
    // and once by the popup itself, would be noticed.
    notice.OnPopupClosedCallback = [&] { ++closings; };
    Open("EnergyRechargePopup", notice);
    game.Back();
    game.WaitUntilClosed("EnergyRechargePopup");
    EXPECT_EQ(closings, 1);
}

TEST_F(ShopScreens, ARefillMissingFromTheGameDataShowsNoPriceAndBuysNothing) {
    game.LeaveGallery();  // A refill missing from the game data is not one a player meets.
    // Must happen before the popup opens, which looks up the item for its price and falls back to
    // -1. The buy button still takes the tap, but no confirmation opens and energy, gems and the
    // callback stay untouched.
    GameDataManager::Instance().CardPackShopItemData().erase("EnergyRecharge");
    game.AllowError("There is no Shop Item with key EnergyRecharge");
    game.AllowError("[BuyEnergyPopup] Unable to buy energy because the EnergyRecharge shop item cannot be found");
    CurrentPlayer().SetEnergy(5);
    const int gems = Purse().PremiumBalance();
    int successes = 0;
    BuyEnergyPopupParameters offer;
    offer.BuyEnergySucceeded = [&] { ++successes; };
    Open("BuyEnergyPopup", offer);
    EXPECT_THAT(Driver::Text("BuyEnergyPopup/offer"), HasSubstr("-1"));
    game.Tap("BuyEnergyPopup/buy");
    game.Run(1s);
    EXPECT_FALSE(Driver::IsShown("PrePurchaseConfirmationPopup"));
    EXPECT_TRUE(Driver::IsShown("BuyEnergyPopup"));
    EXPECT_EQ(CurrentPlayer().CurrentEnergy, 5);
    EXPECT_EQ(Purse().PremiumBalance(), gems);
    EXPECT_EQ(successes, 0);
}

TEST_F(ShopScreens, TheArmoryStepInTheCataloguesRunsOnlyForAnOpenerThatLeadsOutOfIt) {
    TutorialManager& tutorials = TutorialManager::Instance();
    tutorials.SetArenaTutorialCurrentStep(ArenaTutorialStep::WeeklyRewards_3);
    // The step ignores the back key, so without a way out it would keep the player in the shop for good.
    OpenShop();
    // Opened without a callback, the shop leaves the step where it was, and the back key still
    // closes it. The same step is then taken up by the opening below, which does pass a callback.
    EXPECT_EQ(tutorials.ArenaTutorialCurrentStep(), ArenaTutorialStep::WeeklyRewards_3);
    game.Back();
    game.WaitUntilClosed("TileShopScreen");
    game.Run(1s);

    TileShopScreenParameters step;
    step.JumpToSection = ShopSections::ARMORY;
    OpenAtTheArmoryStep("TileShopScreen", step);
    // While the guide runs, the back key must do nothing. Only the tap on its background calls the
    // opener's callback, which hides the guide and closes the shop.
    game.Back();
    game.Run(1s);
    EXPECT_TRUE(Driver::IsShown("TileShopScreen"));
    EXPECT_EQ(tutorials.ArenaTutorialCurrentStep(), ArenaTutorialStep::Armory_4);
    game.Tap("TutorialScreen/background");
    game.WaitUntilClosed("TileShopScreen");
    game.Run(1s);
    OpenShop();
    UI().CloseAllGUIs();
    game.Run(1s);

    // The first catalogue moved the tutorial on to Armory_4, so the step is put back before the
    // tabbed shop is tried.
    tutorials.SetArenaTutorialCurrentStep(ArenaTutorialStep::WeeklyRewards_3);
    ShopScreenParameters tabbed;
    tabbed.Tab = ShopTabTypes::Armory;
    OpenAtTheArmoryStep("ShopScreen", tabbed);
    EXPECT_EQ(tutorials.ArenaTutorialCurrentStep(), ArenaTutorialStep::Armory_4);
    game.Tap("TutorialScreen/background");
    game.WaitUntilClosed("ShopScreen");
}

TEST_F(ShopScreens, TheArmoryScreensShowTheirStepWithOrWithoutAWayOn) {
    TutorialManager& tutorials = TutorialManager::Instance();
    struct Case {
        std::string Gui;
        bool WithCallback;
    };
    for (const auto& [gui, withCallback] :
         {Case{"ArenaArmoryScreen", false}, Case{"ArenaArmoryScreen", true}, Case{"ShopGenericScreen", true}}) {
        SCOPED_TRACE(gui);
        // Showing the guide advances the step, so each case has to set it again or the second
        // screen would open without one.
        tutorials.SetArenaTutorialCurrentStep(ArenaTutorialStep::WeeklyRewards_3);
        int continued = 0;
        // Refers to a counter local to this pass of the loop; the pass closes the GUIs holding the
        // callback before the counter goes out of scope.
        const Action onContinue = [&continued] { ++continued; };
        if (gui == "ShopGenericScreen") {
            ShopGenericScreenParameters armory;
            armory.Type = ShopManager::ShopType::PVP;
            armory.PVPTutorialCallback = onContinue;
            Open(gui, armory);
        } else {
            ArenaArmoryScreenParameters parameters;
            if (withCallback) parameters.TutorialCallback = onContinue;
            Open(gui, parameters);
        }
        game.Run(2s);
        game.Picture(withCallback ? gui + "-tutorial" : gui + "-tutorial-alone");
        ExpectTheGuideHidesNoLitPrice();
        EXPECT_TRUE(Driver::IsShown("TutorialScreen"));
        EXPECT_EQ(tutorials.ArenaTutorialCurrentStep(), ArenaTutorialStep::Armory_4);
        // The armory's words, not the line of the arena's lesson that asks for a name.
        EXPECT_EQ(game.Text("TutorialScreen/bubble/text"), Localized("ArenaTutorial_4"));
        const Ref<ShopItemViewBase> first = ShopTile("PvP Health Upgrade"), second = ShopTile("GladiatorPack");
        // Only the first view is lifted over the guide's shade, where its row had put it.
        EXPECT_EQ(first->GetNode().Parent(), Driver::Find("TutorialScreen/highlighted"));
        EXPECT_NE(second->GetNode().Parent(), Driver::Find("TutorialScreen/highlighted"));
        // The two tiles share a row, so the second one serves as the measure: the lifted tile must
        // stay level with it while under another parent, and again after the tap has ended the
        // guide.
        EXPECT_FLOAT_EQ(first->GetNode().WorldRect().Y, second->GetNode().WorldRect().Y);
        game.Tap("TutorialScreen/background");
        game.Run(1s);
        // The tap has to end the step even without a callback, and with one it must be called
        // exactly once.
        EXPECT_EQ(continued, withCallback ? 1 : 0);
        EXPECT_FLOAT_EQ(first->GetNode().WorldRect().Y, second->GetNode().WorldRect().Y);
        UI().CloseAllGUIs();
        game.Run(1s);
    }
}

TEST_F(ShopScreens, TheVaultSellsFromItsTilesAndTheArmoryRefusesUnmetRequirements) {
    const int skulls = Purse().HeroicCurrencyBalance();
    ShopGenericScreenParameters vault;
    vault.Type = ShopManager::ShopType::Heroic;
    Open("ShopGenericScreen", vault);
    TapShopTile(game, "VaultPack");
    game.Run(1s);
    game.Picture("ShopGenericScreen-vault");
    game.Tap("ShopGenericScreen/buy");
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    game.Run(1s);
    game.Picture("GenericPurchasePopup-card");
    Dismiss("GenericPurchasePopup", "ok");
    EXPECT_EQ(Driver::Text("balance/value"), std::to_string(skulls - 150));
    // Here the requirement is found unmet only after the confirmation, which ends in a failure
    // popup. The armory item further down is refused earlier, by a buy button that cannot be
    // tapped.
    TapShopTile(game, "VaultGenie");
    game.Tap("ShopGenericScreen/buy");
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    game.Wait("HeroicPurchaseFailedPopup");
    game.LetRest();
    EXPECT_EQ(Driver::Text("HeroicPurchaseFailedPopup/title"), "Heroic Tier Required");
    UI().CloseAllGUIs();
    game.Run(1s);

    Open("ArenaArmoryScreen");
    TapShopTile(game, "Greed3Power");
    game.Run(1s);
    game.Picture("ArenaArmoryScreen-locked");
    EXPECT_FALSE(Driver::CanTap("ArenaArmoryScreen/buy"));
    EXPECT_THAT(Driver::Text("requirement"), HasSubstr("league"));
}

TEST_F(ShopScreens, TheTabbedShopOpensBundlesAndSales) {
    Open("ShopScreen", ShopScreenParameters());
    game.Picture("ShopScreen-bundles");
    TapShopTile(game, "StarterPack1");
    Dismiss("ShopItemBundleDetailsPopup", "close");
    game.Tap("tabGems");
    game.Run(1s);
    game.Picture("ShopScreen-gems");
    EXPECT_TRUE(ShopTile("GemBag")->GetNode().FindDescendant("bonus")->ActiveInHierarchy());

    game.Tap("ShopScreen/sales/item");
    game.Wait("SaleItemPopup");
    EXPECT_EQ(Driver::Text("timeHeader"), "ONE TIME OFFER");
    Dismiss("SaleItemPopup", "close");
    // Closing the offer without buying is recorded as declining it.
    EXPECT_TRUE(CurrentPlayer().HasDeclinedPopup("Starter"));
}

TEST_F(ShopScreens, TheCardPoolReturnsToItsSaleAndMayCloseWhileZoomed) {
    // The menu offers the sale, and a shop's wishing well its pool.
    Open("MainMenuScreen");
    SaleItemPopupParameters sale;
    sale.ItemData = Item("HarvestPack");
    Open("SaleItemPopup", sale);
    game.Picture("SaleItemPopup-seasonal");
    game.Tap("SaleItemPopup/cardPool");
    game.Wait("CardPoolPopup");
    EXPECT_EQ(Driver::Text("CardPoolPopup/title"), "Harvest Cards");
    // The pool's own picture shows it at rest, before a card is zoomed.
    game.LetRest();
    game.Tap("CardPoolPopup/cell");
    game.Run(0.5s);
    game.Picture("CardPoolPopup-zoomed");
    // A single press closes the pool even with a card zoomed, since the next step already works on
    // the sale beneath it.
    game.Back();
    Dismiss("SaleItemPopup", "close");

    OpenShop();
    CardPoolPopupParameters pool;
    pool.ItemData = Item("WishingWell");
    // With this flag set, leaving the pool through its ok button brings up the confirmation that
    // the last line waits for.
    pool.ShowPackResetPopup = true;
    Open("CardPoolPopup", pool);
    game.Picture("CardPoolPopup-sale");
    game.Tap("CardPoolPopup/cell");
    game.Run(0.5s);
    game.Tap("CardPoolPopup/zoom");
    game.Run(0.5s);
    EXPECT_EQ(Driver::FindAll("CardPoolPopup/cardName").size(), 20u);
    Dismiss("CardPoolPopup", "ok");
    game.Wait("ConfirmationPopup");
}

TEST_F(ShopScreens, FragmentsAreShownBeforeThePacksCards) {
    OpenShop();  // A bought pack's fragments are shown over the shop.
    const ShopItemPtr pack = Item("LEGACY_FragmentPack2");
    Winnings winnings = ShopManager::Instance().GrantFreePack(pack, "Shop", "free", "popup");
    // The granted pack supplies the fragments and the Wolf is added by hand, so the winnings hold
    // both kinds. The fragments popup must come first, and dismissing it must lead on to the
    // reveal with no further call.
    winnings.emplace_back(MakeCard("Wolf"));
    ShopManager::Instance().ShowPostPurchasePopup(pack, winnings, false);
    Dismiss("FragmentsRewardPopup", "ok");
    game.Wait("RevealPackPopup");
}

}  // namespace
}  // namespace Halvery::Vantrel

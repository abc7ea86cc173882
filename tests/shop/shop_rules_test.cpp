#include "app/data/constants.hpp"
#include "app/data/feature_manager.hpp"
#include "app/net/time_manager.hpp"
#include "app/startup/startup_manager.hpp"
#include "arena/arena_manager.hpp"
#include "engine/ui/label.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/portal_manager.hpp"
#include "framework/utility/string_util.hpp"
#include "shop/loot_system.hpp"
#include "shop/pack_draws.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/card_reveal_view.hpp"
#include "shop/views/countdown_timer_controller.hpp"
#include "support/game/game_test.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using testing::ElementsAre;
using testing::Pair;

ShopManager& Shop() {
    return ShopManager::Instance();
}

TEST(ShopItemTest, PricesAndPromotions) {
    CardPackShopItem item{.Cost = 250};
    EXPECT_EQ(item.GetPrice(15), 212);
    item.ChangeCost(10);
    EXPECT_EQ(item.GetPrice(33), 10);

    item.BonusPercentage = "12.5%";
    EXPECT_EQ(item.GetPromoType(), ItemPromoType::Bonus);
    EXPECT_EQ(item.GetPromoPercentAmount(), 12.5);
    item.NonSalePriceMultiplier = 1.1;
    EXPECT_EQ(item.GetPromoType(), ItemPromoType::Discount);
    EXPECT_EQ(item.GetPromoPercentAmount(), 10);
}

class ShopRulesTest : public StarterFixture {
protected:
    static constexpr const char* Boxes = R"({"Box": {"name": "Box", "groups": [{"pityTrackingName": "p", "numRolls": 1,
        "maxPityCount": 2, "tables": [{"tableName": "Dull", "weight": 1000000},
                                      {"tableName": "Shiny", "weight": 1, "isPityTable": true}]}]}})";
    static constexpr const char* Tables = R"({
        "Dull": {"items": [{"weight": 1, "itemType": "Card", "itemName": "UpgradeBoost:Common", "amount": 1}]},
        "Shiny": {"items": [{"weight": 1, "itemType": "Currency", "itemName": "Gems", "amount": 5}]}})";

    static LootSystem& Loot() { return LootSystem::Instance(); }
    /// What the loot system has learnt of the boxes stays for as long as it lives.
    static void FreshLoot() {
        LootSystem::Release();
        LootSystem::Init();
    }

    void UseSmallLoot() {
        SetRecord("LootBoxes", Boxes);
        SetRecord("LootTables", Tables);
        FreshLoot();
    }

    static bool IsOnSale(const std::string& key) {
        return std::ranges::count(Shop().GetCurrentSalePacks(), key, &CardPackShopItem::ItemKey) > 0;
    }
};

TEST_F(ShopRulesTest, DetailsListWhatAPackHolds) {
    CardPackShopItem item{.Currencies = {{"Coins", 1}}};
    item.NumberOfCards = 6;
    item.MaxNumberRares = 2;
    item.Guaranteed = "Genie";
    item.GuaranteedNumber = 1;
    item.GuaranteedLevel = 3;
    item.UpgradeCardChance = 250;
    item.UpgradeCardRarity = "Rare";
    EXPECT_EQ(item.GetDetailsStr(false, false, false, true, false),
              "1 Lvl. 3 Genie Card\n2 Guaranteed Rares\n3 Random Cards\n2 Rare Upgrade Boosts\n"
              "<color=#FFD96A>1 Coin</color>\n");
}

TEST_F(ShopRulesTest, ASaleTellsItsTimeLeftWhenItEndsWithinAYearOfTheDevicesDate) {
    CardPackShopItem item;
    item.IsLimitedTimeItem = true;
    const DateTime now = TimeManager::Instance().GetCurrentTime();
    const auto timeLine = [&](DateTime end) {
        item.EndDate = end;
        return item.GetDetailsStr(false, true, false, false, false);
    };
    EXPECT_EQ(timeLine(now.AddSeconds(7500)), StringUtil::IntToHMS(7500) + " Remaining!\n");
    EXPECT_EQ(timeLine(now.AddYears(10)), "");
    EXPECT_EQ(timeLine(now.AddDays(540)), "");
    Time().SetDeviceClock([now] { return now.AddYears(2); }, TimeSpan::zero());
    EXPECT_NE(timeLine(now.AddDays(540)), "");
}

TEST(CardRevealViewTest, EachSideOfEachRarityHasItsEffect) {
    using Views::CardRevealView;
    using Side = CardRevealView::Side;
    const std::vector<std::tuple<Side, std::string, std::string>> cases{
        {Side::Back, "Common", "CommonGlow"},
        {Side::Front, "Common", "CommonReveal"},
        {Side::Back, "Diamond", "DiamondGlow"},
        {Side::Front, "Onyx", "OnyxReveal"},
        {Side::Back, "diamond", "Bad Side/Rarity: Back, diamond"},
        {Side::Front, "", "Bad Side/Rarity: Front, "}};
    for (const auto& [side, rarity, state] : cases) EXPECT_EQ(CardRevealView::EffectStateName(side, rarity), state);
}

TEST_F(ShopRulesTest, PityFiresOnTheDrawAfterItsCountAndStartsOver) {
    UseSmallLoot();
    std::vector<bool> hits;
    for (int roll = 0; roll < 7; ++roll) hits.push_back(Loot().RollLootBox("Box")->front().IsPityTable);
    EXPECT_THAT(hits, ElementsAre(false, false, true, false, false, true, false));
    EXPECT_EQ(player->LootPityCounts.ValueOr("Box-p"), 1);
}

TEST_F(ShopRulesTest, AnswersFollowOverridesAndTheBoostFilter) {
    UseSmallLoot();
    const auto before = Loot().GetDropRatesForLootBox(*Loot().GetLootBox("Box"));
    LootSystem::Init();
    EXPECT_EQ(Loot().GetDropRatesForLootBox(*Loot().GetLootBox("Box")), before);
    // A list kept from a call with the other filter would show boosts to one caller and hide them from the other.
    EXPECT_TRUE(Loot().GetAllUniqueCardsFromLootBox(*Loot().GetLootBox("Box"), true).empty());
    EXPECT_EQ(Loot().GetAllUniqueCardsFromLootBox(*Loot().GetLootBox("Box"), false).size(), 1u);

    SetFeature(FeatureNames::OverrideLootTables, true, *ParseJson(R"({"Dull": {"items": [
        {"weight": 1, "itemType": "Card", "itemName": "UpgradeBoost:Rare", "amount": 1}]}})"));
    EXPECT_THAT(Loot().GetDropRatesForLootBox(*Loot().GetLootBox("Box")),
                ElementsAre(Pair("GoldUpgrade", testing::FloatNear(1, 0.001f))));
}

TEST_F(ShopRulesTest, AGachaCountsItsDrawsAndStartsItsPoolAgainOnceAllAreDrawn) {
    const ShopItemPtr well = Shop().GetShopItemWithKey("WishingWell");
    const auto& pool = *GameData().GachaCardListData().Find(well->SeasonalType);
    const auto drawnSoFar = [&] {
        int total = 0;
        for (const auto& [name, count] : PortalManager::Instance().PortalCardLimits()[well->ItemKey]) total += count;
        return total;
    };
    const auto cardsIn = [](const Winnings& winnings) {
        return std::ranges::count_if(winnings, [](const GrantedItem& item) { return item.index() == 1; });
    };
    ASSERT_EQ(drawnSoFar(), 0);
    const Winnings first = Shop().GrantFreePack(well, "Shop", "paid", "shop_card_packs");
    ASSERT_GT(cardsIn(first), 0);
    EXPECT_EQ(drawnSoFar(), cardsIn(first));
    EXPECT_FALSE(Shop().IsGachaResetPending());

    for (const auto& [name, copies] : pool) PortalManager::Instance().PortalCardLimits()[well->ItemKey][name] = copies;
    const Winnings afterAll = Shop().GrantFreePack(well, "Shop", "paid", "shop_card_packs");
    EXPECT_TRUE(Shop().IsGachaResetPending());
    EXPECT_EQ(drawnSoFar(), cardsIn(afterAll));
}

TEST_F(ShopRulesTest, BrokenLootGivesTheEmptyResult) {
    UseSmallLoot();
    auto& items = GameData().LootTables().at("Dull").Items;
    items = {{.Weight = 1, .ItemType = LootItemType::LootTable, .ItemName = "Dull"}};
    EXPECT_EQ(Loot().RollLootBox("Box")->front().ResultItem.LootType, LootItemType::None);
    EXPECT_TRUE(log.TakeError("recursion limit"));
    items.front().Weight = 0;
    EXPECT_EQ(Loot().RollLootBox("Box")->front().ResultItem.LootType, LootItemType::None);
    EXPECT_TRUE(log.TakeError("nothing to draw"));
}

TEST_F(ShopRulesTest, RollsMatchTheShownRates) {
    SeedRandom(7);
    constexpr int Rolls = 20000;
    UseSmallLoot();
    GameData().LootTables().at("Dull").Items.push_back({3, LootItemType::Card, "UpgradeBoost:Rare", 1});
    GameData().LootBoxes().at("Box").Groups.front().MaxPityCount = Rolls;
    FreshLoot();
    float rares = 0;
    for (int roll = 0; roll < Rolls; ++roll) {
        rares += Loot().RollLootBox("Box")->front().ResultItem.Name == "UpgradeBoost:Rare";
    }
    EXPECT_NEAR(rares / Rolls, 0.75, 0.02);
    EXPECT_NEAR(Loot().GetDropRatesForLootBox(*Loot().GetLootBox("Box")).at("GoldUpgrade"), 0.75, 0.001);
}

TEST_F(ShopRulesTest, ADrawWithoutAQualifyingCardEnds) {
    EXPECT_EQ(PackDraws::GetRandomLTECardFromArray(NamesOf(player->Deck()), true), nullptr);
    EXPECT_TRUE(log.TakeError("can be drawn"));
}

TEST_F(ShopRulesTest, StarterPacksFollowTheirTimer) {
    FinishTutorials();
    const std::string first = Constants::StarterPacksIds().front();
    Shop().TriggerStarterPack(false);
    Shop().TriggerStarterPack(true);
    EXPECT_FALSE(IsOnSale(first));
    PassTime(Seconds(Constants::StarterPacksWaitTime()));
    EXPECT_TRUE(IsOnSale(first));
    PassTime(Seconds(Constants::StarterPackDuration()));
    EXPECT_FALSE(IsOnSale(first));
}

TEST_F(ShopRulesTest, AStarterPackWaitsFromTheMomentItWasTriggered) {
    FinishTutorials();
    const std::string first = Constants::StarterPacksIds().front();
    PassTime(Seconds(0.6));
    const DateTime triggered = Now();
    Shop().TriggerStarterPack(false);
    PassTime(Seconds(Constants::StarterPacksWaitTime() - 1.3));
    EXPECT_FALSE(IsOnSale(first)) << "the start is 1.3 s away";
    PassTime(Seconds(0.5));
    EXPECT_TRUE(IsOnSale(first));
    EXPECT_EQ(player->UserFlags.at(Constants::StarterPackTimer),
              ToJson(DateTime::FromUnixSeconds(triggered.UnixSeconds())))
        << "the save keeps whole seconds";
}

TEST_F(ShopRulesTest, AScheduledSaleRunsBetweenItsDates) {
    const std::int64_t now = Now().UnixSeconds();
    SetRecord("SalesData", fmt::format(R"({{"Sales": [{{"ItemKey": "QuibPrimer", "SaveName": "Spring",
        "StartTimestamp": {}, "EndTimestamp": {}}}]}})",
                                       now + 100, now + 300));
    for (const bool isOffered : {false, true, false}) {
        EXPECT_EQ(IsOnSale("QuibPrimer"), isOffered);
        PassTime(Seconds(200));
    }
}

TEST_F(ShopRulesTest, ASoftPricedOneTimeCustomSaleIsSoldOnce) {
    FinishTutorials();
    SetFeature(FeatureNames::CustomSaleV1, true, JsonObject{{"shopitemkey", "DustJar"}, {"isOneTimePurchase", true}});
    player->CurrencyBalance = 10000;
    ASSERT_TRUE(IsOnSale("DustJar"));
    Await(Shop().PurchaseItem(Shop().GetShopItemWithKey("DustJar"), "", true, false, "paid", "shop"));
    EXPECT_FALSE(IsOnSale("DustJar"));
}

TEST_F(ShopRulesTest, TheCountdownShowsDaysThenTicksAndEndsOnce) {
    Node& node = Build(R"(<node class="CountdownTimerController">
        <node id="timeContainer"><label id="timeText"/></node></node>)");
    auto& timer = *node.GetComponent<CountdownTimerController>();
    const Label& text = *node.GetComponentInChildren<Label>(Inactive::Include);
    int ends = 0;
    timer.Initialize(Now().AddSeconds(100), [&] { ++ends; });
    timer.Initialize(Now().AddDays(2.5));
    RunFor(Seconds(1));
    EXPECT_EQ(text.Text(), "2 Days");

    // Whole days left, as a popup opened later counts them: the count drops the moment a day has passed, and the
    // last day ticks.
    timer.Initialize(Now().AddDays(3));
    EXPECT_EQ(text.Text(), "3 Days");
    RunFor(Seconds(1.5));
    EXPECT_EQ(text.Text(), "2 Days");
    timer.Initialize(Now().AddSeconds(86'401));
    EXPECT_EQ(text.Text(), "1 Day");
    RunFor(Seconds(2.5));
    EXPECT_THAT(text.Text(), testing::StartsWith("23:59:5"));

    timer.Initialize(Now().AddSeconds(2.5), [&] { ++ends; });
    EXPECT_EQ(text.Text(), "00:02");
    RunFor(Seconds(4));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(text.IsActiveAndEnabled());

    // An owner that gives the timer its next date when the time is up must not see the new countdown hidden.
    timer.Initialize(Now().AddSeconds(1), [&] { timer.Initialize(Now().AddSeconds(100)); });
    RunFor(Seconds(3));
    EXPECT_TRUE(text.IsActiveAndEnabled());
    EXPECT_THAT(text.Text(), testing::StartsWith("01:3"));
}

using ShopCatalogueTest = GameTest;

TEST_F(ShopCatalogueTest, EverySoftItemChargesItsShownPriceAndItsCardsAreSaved) {
    StartVeteran();
    ArenaManager::Instance().UnclaimedArenaPrize = ArenaPrize{.LastLeague = 99};
    HeroicEventsManager::Instance().LastHeroicPrize.LastLeague = 1;
    const std::int64_t now = TimeManager::Instance().GetCurrentTime().UnixSeconds();
    Player& player = CurrentPlayer();
    for (const int percentage : {0, 15}) {
        GameDataManager::Instance().Settings().LimitedTimeDiscount =
            percentage > 0 ? std::optional(LimitedTimeDiscount{now - 10, now + 9999, percentage}) : std::nullopt;
        for (const auto& [key, item] : GameDataManager::Instance().CardPackShopItemData()) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(item->GetSaleDetailsStr().empty());
            if (item->IsCash || (!item->IsPermanent && !item->UseLootBox && !item->IsGacha && !item->IsLTE())) continue;
            int& balance = item->IsVaultItem()    ? player.HeroicCurrencyBalance
                           : item->IsArmoryItem() ? player.PVPCurrencyBalance
                           : item->IsPremium      ? player.PremiumBalance
                                                  : player.CurrencyBalance;
            const bool isPower = !item->PVPPowerUnlock.empty();
            if (isPower) player.AchievementList.erase(key);
            balance = Shop().GetChargedPrice(*item);
            const auto purchase = Shop().PurchaseItem(item, "", false, false, "paid", "shop");
            while (!purchase.IsDone()) game.Step();

            const Winnings winnings = purchase.Result();
            ASSERT_FALSE(winnings.empty());
            EXPECT_GE(std::ssize(CardsIn(winnings)), item->NumberOfCards);
            EXPECT_EQ(player.HasUnlockedPVPPower(item->PVPPowerUnlock), isPower);
            int refund = 0;
            for (const auto& amount : CurrenciesIn(winnings)) {
                if (amount.Type == item->GetCurrencyTypeFromCardPackShopItem()) refund += amount.Amount;
            }
            EXPECT_EQ(balance, refund);
        }
    }
    EXPECT_EQ(Shop().GetChargedPrice(*Shop().GetShopItemWithKey("ApprenticePack")), 127);

    const std::size_t owned = player.Library.size();
    const auto pity = player.LootPityCounts.Values();
    game.Kill();
    game.Start();
    WaitForStartup();
    EXPECT_EQ(CurrentPlayer().Library.size(), owned);
    EXPECT_EQ(CurrentPlayer().LootPityCounts.Values(), pity);
}

TEST_F(ShopCatalogueTest, EveryStoreItemGrantsWhatItLists) {
    StartVeteran();
    const Player& player = CurrentPlayer();
    LootSystem& loot = LootSystem::Instance();
    for (const auto& [key, item] : GameDataManager::Instance().CardPackShopItemData()) {
        if (!item->IsCash || item->IsEventPass()) continue;
        SCOPED_TRACE(key);
        const LootBox* box = loot.GetLootBox(key);
        const auto boxed = box ? loot.GetAllCurrenciesFromLootBox(*box) : LootSystem::Totals();
        const int gems = player.PremiumBalance + (box ? boxed.ValueOr("Gems") : item->GetGems());
        const int coins = player.CurrencyBalance + (box ? boxed.ValueOr("Coins") : item->GetCoins());
        const std::size_t owned = player.Library.size();

        const auto isFinished = std::make_shared<bool>(false);
        Shop().PurchaseItem(item, "Shop", false, true, "paid", "shop", [=] { *isFinished = true; });
        game.RunUntil("the purchase", [&] { return *isFinished; });
        EXPECT_EQ(player.PremiumBalance, gems);
        EXPECT_EQ(player.CurrencyBalance, coins);
        EXPECT_EQ(player.Library.size() > owned, box != nullptr);
        game.Tap(box ? "GenericMerchandisingPopup/ok" : "GenericPurchasePopup/ok");
        game.Run(Seconds(0.5));
    }
}

TEST_F(ShopCatalogueTest, AnUnreadableSpendingTotalKeepsBackNothingPaidFor) {
    StartVeteran();
    game.AllowError("Failed to get flag");
    CurrentPlayer().UserFlags[Constants::TotalRealMoneySpent] = "a lot";
    ShopItemPtr item;
    for (const auto& [key, candidate] : GameDataManager::Instance().CardPackShopItemData()) {
        if (candidate->IsCash && !candidate->IsEventPass() && candidate->GetGems() > 0 &&
            !LootSystem::Instance().GetLootBox(key))
            item = candidate;
    }
    ASSERT_TRUE(item);
    const int gems = CurrentPlayer().PremiumBalance;

    const auto isFinished = std::make_shared<bool>(false);
    Shop().PurchaseItem(item, "Shop", false, true, "paid", "shop", [=] { *isFinished = true; });
    game.RunUntil("the purchase", [&] { return *isFinished; });
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems + item->GetGems());
}

TEST_F(ShopCatalogueTest, AnItemWithoutItsLootBoxIsNotSold) {
    StartVeteran();
    game.AllowError("Loot box not found! Missing");
    const auto item = Shop().GetShopItemWithKey("ApprenticePack")->CopyOffer();
    item->ItemKey = "Missing";
    const int coins = CurrentPlayer().CurrencyBalance;
    EXPECT_TRUE(Shop().PurchaseItem(item, "", true, false, "paid", "shop").Result().empty());
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins);
}

TEST_F(ShopCatalogueTest, AnEventPassGrantedOnceItsEventIsOverSaysSoAndAnnouncesNoPurchase) {
    StartVeteran();
    game.AllowError("Player tried to purchase the event pass, but the event is no longer active");
    const auto pass = Shop().GetShopItemWithKey("StarRiftPass")->CopyOffer();
    pass->ItemKey = "EndedRiftPass";
    EXPECT_EQ(Shop().ProvideContent(pass, "shop"), "EventPass Shop Item Key:EndedRiftPass");
    game.Wait("ErrorPopup");
    EXPECT_EQ(game.Text("ErrorPopup/message"), Localized("UI_EventPassPurchaseError"));
    // Its purchase popup would tell of a pass that the player did not get.
    game.Run(Seconds(2));
    EXPECT_FALSE(game.IsShown("GenericPurchasePopup"));
}

TEST_F(ShopCatalogueTest, APassForAnEventThatIsOverIsRefusedBeforeTheStoreIsAsked) {
    StartVeteran();
    const auto pass = Shop().GetShopItemWithKey("StarRiftPass")->CopyOffer();
    pass->ItemKey = "EndedRiftPass";
    bool succeeded = false;
    Shop().PurchaseItem(pass, "Shop", false, true, "paid", "eventpass", [&] { succeeded = true; });
    game.Wait("GenericSmallPopup");
    EXPECT_EQ(game.Text("GenericSmallPopup/message"), Localized("UI_EventPassPurchaseError"));
    game.Run(Seconds(3));
    // Asked, the store would take the money for a pass that can no longer be given.
    EXPECT_EQ(game.Log().Count("Successfully purchased item"), 0);
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(game.IsShown("ProcessingPopup"));
}

TEST_F(ShopCatalogueTest, TheLootSystemLastsThroughASoftRestartAndFollowsTheFeaturesOfTheRestartedGame) {
    StartVeteran();
    const Ref<LootSystem> loot = LootSystem::Instance();
    const auto rates = [&] { return loot->GetDropRatesForLootBox(*loot->GetLootBox("ApprenticePack")); };
    const auto before = rates();
    EXPECT_FALSE(before.contains("GoldUpgrade"));
    StartupManager::Instance().RestartGame();
    game.RunUntil("the soft restart",
                  [&] { return game.Log().Count("Transaction Start - StartupManager.InitTask.Restart") == 1; });
    WaitForStartup();
    ASSERT_TRUE(loot);
    EXPECT_EQ(&LootSystem::Instance(), loot.Get());
    EXPECT_EQ(rates(), before);

    // The restart's feature manager is a new one: a later download must still reach the odds shown.
    GameDataManager::Instance().LootTables().at("RareCards").Items = {{1, LootItemType::Card, "UpgradeBoost:Rare", 1}};
    const Task<> download = FeatureManager::Instance().GetFeatures();
    game.RunUntil("the feature download", [&] { return download.IsDone(); });
    EXPECT_GT(rates().ValueOr("GoldUpgrade"), 0);
}

}  // namespace
}  // namespace Halvery::Vantrel

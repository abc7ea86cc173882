/*
 * Fills the pack, gem and armory lists together from the ShopManager, so that a change of tab
 * loads no items and only redirects shared state. The current tab decides which list snapping
 * works on and which feature name a purchase reports. Item views of the three lists share one
 * vector, while the sale banners have their own, which is handed back separately. Opening needs an
 * order: the list in use is set before Begin, and the tab callbacks are attached after it.
 */
#include <array>

#include "app/audio/sound_id.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/widgets/tab.hpp"
#include "shop/screens/catalogue_screen.hpp"
#include "shop/screens/shop_screen_parameters.hpp"

namespace Halvery::Vantrel::Screens {

/// The catalogue on three tabs, beside the banners of the running sales.
class ShopScreen : public CatalogueScreen {
    struct Page {
        ShopTabTypes Type;
        std::string AnalyticsName;
        std::string GameFeature;
        Ref<Tab> Header;
        Ref<ScrollView> List;
    };

    // Indexes by enum value, so the pages must stand in the order of ShopTabTypes: Armory comes
    // third there and is pages[2] here. A value beyond the array throws.
    Page& PageOf(ShopTabTypes type) { return pages.at(static_cast<std::size_t>(type)); }

    void Bind(Binder& bind) override {
        CatalogueScreen::Bind(bind);
        for (Page& page : pages) {
            bind(fmt::format("tab{}", page.Type), page.Header);
            bind(fmt::format("list{}", page.Type), page.List);
        }
        bind("sales", salesList);
    }

    void OnTamberUIInit() override {
        auto parameters = GetParameters<ShopScreenParameters>();
        if (!parameters) parameters = std::make_shared<ShopScreenParameters>();
        currentList = PageOf(currentTab).List;
        Begin(parameters->OpenedFromGUI, parameters->ArenaTutorialCallback);
        for (Page& page : pages) {
            page.Header->OnShowCallback = WhileAlive([this, type = page.Type](Tab&) { OnTabShow(type); });
        }
        SetActive(PageOf(ShopTabTypes::Armory).Header, IsArmoryOpen());
        SetActive(orbsCounter, IsArmoryOpen());
        PageOf(parameters->Tab).Header->SelectTab();
        // If SelectTab has already run the callback, this call finds the tab unchanged and
        // returns. Opening on Packs, the initial tab, therefore plays no click and sends no event
        // from OnTabShow.
        OnTabShow(parameters->Tab);
    }

    void OnTabShow(ShopTabTypes type) {
        if (std::exchange(currentTab, type) == type) return;
        HideSelectedItemDetails();
        PlaySound(SoundId::ButtonClick);
        currentList = PageOf(type).List;
        SendClickShopEvent(PageOf(type).AnalyticsName);
    }

    std::string GetGameFeatureId() const override { return pages.at(static_cast<std::size_t>(currentTab)).GameFeature; }

    void LoadItems() override {
        const ShopManager& shop = ShopManager::Instance();
        for (const ShopItemPtr& item : shop.OrderedShopItems()) {
            if (!item->IsGachaVariant()) AddPopupView(PoolType::ShopItemPopupView, PageOf(ShopTabTypes::Packs), item);
        }
        const Page& gems = PageOf(ShopTabTypes::Gems);
        for (const ShopItemPtr& item : shop.OrderedCurrencyItems()) {
            AddInlineItemView(PoolType::ShopItemView, *gems.List, item, gems.GameFeature);
        }
        for (const ShopItemPtr& item : shop.OrderedPVPItems()) {
            AddPopupView(PoolType::ShopItemPopupViewWithRequirement, PageOf(ShopTabTypes::Armory), item);
            // AddPopupView has just appended the view, so back() is this item's; only the first
            // one is kept, for the arena step.
            if (!firstArenaItem) firstArenaItem = shopViewsList.back()->GetNode();
        }
        for (const ShopItemPtr& item : shop.CurrentSalePacks()) {
            if (!item->SaleBannerImageData || item->IsLTESpin || item->IsArmoryItem()) continue;
            saleViewsList.push_back(TakeFromPool<ShopSaleItemView>(PoolType::ShopSaleItemView, &salesList->Content()));
            saleViewsList.back()->Populate(item);
        }
    }

    void AddPopupView(PoolType pool, const Page& page, const ShopItemPtr& item) {
        const auto view = TakeFromPool<ShopItemPopupView>(pool, &page.List->Content());
        // The page's own feature name, not GetGameFeatureId(), since the three lists fill while a
        // single tab is current.
        view->Populate(item, ItemClickHandler(), BuyHandler(), page.GameFeature);
        shopViewsList.emplace_back(view);
    }

    void ReturnItems() override {
        CatalogueScreen::ReturnItems();
        ReturnToPool(saleViewsList);
        // Left set, it would stop the next LoadItems from picking its first armory view, and the
        // arena step would highlight a stale node.
        firstArenaItem = nullptr;
    }

    void ProgressArenaStep() override {
        // Must precede the step, or the row could put a lifted view back in its place.
        FreeFromLayout(PageOf(ShopTabTypes::Armory).List->Content());
        ShowArenaStep(firstArenaItem ? std::vector{firstArenaItem} : std::vector<Ref<Node>>());
    }

    std::array<Page, 3> pages{Page{ShopTabTypes::Packs, "card_packs", "shop_card_packs", {}, {}},
                              Page{ShopTabTypes::Gems, "gems", "shop_gems", {}, {}},
                              Page{ShopTabTypes::Armory, "armory", "armory", {}, {}}};
    ShopTabTypes currentTab = ShopTabTypes::Packs;
    Ref<ScrollView> salesList;
    std::vector<Ref<ShopSaleItemView>> saleViewsList;
    Ref<Node> firstArenaItem;
};

REGISTER_COMPONENT(ShopScreen);

}  // namespace Halvery::Vantrel::Screens

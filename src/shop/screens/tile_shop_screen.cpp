#include <stdexcept>

#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "engine/ui/layout.hpp"
#include "events/portal_manager.hpp"
#include "framework/pools/pool_manager.hpp"
#include "shop/screens/catalogue_screen.hpp"
#include "shop/screens/tile_shop_screen_parameters.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/shop_section_tab.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

PoolType GetPooledTileType(const CardPackShopItem& item) {
    if (item.TileType == "Double") return PoolType::TileShopItemView_Double;
    if (item.TileType == "Half") return PoolType::TileShopItemView_Half;
    if (item.TileType != "Single") {
        Log::Error("Invalid TileType '{}' for '{}', defaulting to Single type!", item.TileType, item.DisplayName);
    }
    return PoolType::TileShopItemView_Single;
}

/// Hidden first, since a destroyed node takes part in the layout until the frame ends.
void Discard(Node& node) {
    node.SetActive(false);
    node.Destroy();
}

}  // namespace

/// The whole catalogue as one strip of tiles, with a tab for each of its sections.
class TileShopScreen : public CatalogueScreen {
    void Bind(Binder& bind) override {
        CatalogueScreen::Bind(bind);
        bind("title", sectionText);
        bind("strip", currentList);
        bind("sectionChecker", sectionChecker);
        bind("sections", sectionTabContainer);
        bind.Attribute("sectionMarkerTemplate", sectionMarkerTemplate);
        bind.Attribute("sectionTabTemplate", sectionTabTemplate);
    }

    void OnAwake() override {
        CatalogueScreen::OnAwake();
        currentList->OnValueChanged.Subscribe(this, &TileShopScreen::OnScrollChanged);
        ShopManager::Instance().SectionRequested.Subscribe(this, &TileShopScreen::SetSectionByEnum);
    }

    void OnTamberUIInit() override {
        auto parameters = GetParameters<TileShopScreenParameters>();
        if (!parameters) parameters = std::make_shared<TileShopScreenParameters>();
        Begin(parameters->OpenedFromGUI, parameters->ArenaTutorialCallback);
        if (parameters->JumpToSection) SetSectionByEnum(*parameters->JumpToSection);
    }

    std::string GetGameFeatureId() const override { return currentSection ? currentSection->Config().Name : ""; }
    bool CanEnterPortal() const override {
        return PortalManager::Instance().SelectedPortal && CatalogueScreen::CanEnterPortal();
    }

    void LoadItems() override {
        for (const SectionConfig& config : GameSettings().TileShopSections) {
            CreateSection(config);
        }
        if (!shopSections.empty()) CreateTiles();
        PruneEmptySections();
        if (shopSections.empty()) return Log::Error("The shop has no section to show");

        Node& endSpacer = Node::Create("EndSpacer", &currentList->Content());
        endSpacer.SetSize({currentList->Viewport().Width() / 3, 0});
        ShopSectionTab* last = FindSection(lastSelectedItemSectionName);
        SetSection(last ? *last : *shopSections.front(), true);
    }

    void CreateSection(const SectionConfig& config) {
        Node& marker = sectionMarkerTemplate.Instantiate(&currentList->Content());
        const Ref<ShopSectionTab> tab = sectionTabTemplate.Instantiate<ShopSectionTab>(sectionTabContainer.Get());
        tab->Initialize(config, marker, WhileAlive([this, tab] { SetSection(*tab, true); }));
        shopSections.push_back(tab);
    }

    void CreateTiles() {
        const ShopManager& shop = ShopManager::Instance();
        for (const ShopItemPtr& item : shop.OrderedShopItems()) {
            if (!item->IsGachaVariant()) CreateTile(item);
        }
        for (const ShopItemPtr& item : shop.OrderedCurrencyItems()) CreateTile(item);
        if (!IsArmoryOpen()) return;
        for (const ShopItemPtr& item : shop.OrderedPVPItems()) armoryItems.emplace_back(CreateTile(item).GetNode());
    }

    TileShopItemView& CreateTile(const ShopItemPtr& item) {
        TileShopItemView& tile = *TakeFromPool<TileShopItemView>(GetPooledTileType(*item), &currentList->Content());
        tile.Populate(item, ItemClickHandler(), BuyHandler(), "shop_card_packs");
        ShopSectionTab* section = FindSection(item->Section);
        if (!section) {
            Log::Error("Invalid Section '{}' for '{}', defaulting to first section!", item->Section, item->DisplayName);
        }
        (section ? *section : *shopSections.front()).AddItemView(tile);
        shopViewsList.emplace_back(tile);
        return tile;
    }

    void PruneEmptySections() {
        std::erase_if(shopSections, [](const Ref<ShopSectionTab>& section) {
            if (!section->Tiles().empty()) return false;
            Discard(section->Marker());
            Discard(section->GetNode());
            return true;
        });
    }

    void ReturnItems() override {
        CatalogueScreen::ReturnItems();
        armoryItems.clear();
        currentSection = nullptr;
        shopSections.clear();
        for (const Ref<Node>& leftover : currentList->Content().ChildRefs()) Discard(*leftover);
        for (const Ref<Node>& tab : sectionTabContainer->ChildRefs()) Discard(*tab);
    }

    ShopSectionTab* FindSection(std::string_view name) const {
        const auto found =
            std::ranges::find_if(shopSections, [&](const auto& tab) { return tab->Config().Name == name; });
        return found == shopSections.end() ? nullptr : found->Get();
    }

    void SetSectionByEnum(ShopSections wanted) {
        const std::string name = fmt::format("{}", wanted);
        ShopSectionTab* section = FindSection(name);
        if (!section)
            throw std::logic_error(fmt::format("SetSectionByEnum failed, no section named '{}' found.", name));
        // A first visit starts the starter-pack timer, whose reload must not undo the jump.
        lastSelectedItemSectionName = name;
        SetSection(*section, true);
    }

    void SetSection(ShopSectionTab& section, bool snapTo) {
        if (currentSection.Get() == &section) return;
        currentSection = section;
        const SectionConfig& config = section.Config();
        SetText(sectionText, config.Name);
        for (const auto& tab : shopSections) tab->SetSelected(tab.Get() == &section);
        SetActive(coinsCounter, config.ShowCoinCurrency);
        SetActive(gemsCounter, config.ShowGemCurrency);
        SetActive(orbsCounter, config.ShowArmoryCurrency);
        if (!snapTo) return;
        // A fixed way left of the middle: at the shape the layout was made for, the left edge. A wider window shows
        // the end of the section before, rather than a band of nothing after a short last section.
        SnapTo(section.Marker(), -UI().ReferenceScreenWidth() / 2);
        SendClickShopEvent(config.Name);
    }

    void OnScrollChanged() {
        // The arena lesson hides the strip once it has lifted the armory out of it, and the strip, shortened by that,
        // scrolls back: what it then brings into view is nothing the player sees.
        if (!currentList->Content().ActiveSelf()) return;
        ShopSectionTab* inView = nullptr;
        for (const auto& section : shopSections) {
            if (section->Marker().WorldRect().X >= sectionChecker->WorldRect().X) break;
            inView = section.Get();
        }
        if (inView) SetSection(*inView, false);
    }

    void ChooseItem(ShopItemViewBase& tile) override {
        lastSelectedItemSectionName = tile.ItemData()->Section;
        // Before the purchase, which may reload the tiles.
        if (tile.ItemData()->SkipPrePurchaseDetails) SnapTo(tile.GetNode(), 0);
        CatalogueScreen::ChooseItem(tile);
    }

    void ProgressArenaStep() override {
        // The step hides the rest of the strip, so the tiles move left by what a window wider than the layout's own
        // shape put before them, and lie where the layout means the section to start.
        Layout::Flush();
        const float beyond = std::max(0.0f, (currentList->Viewport().Width() - UI().ReferenceScreenWidth()) / 2);
        const float shift = GetNode().ToWorld(Vec3(beyond, 0, 0)).x - GetNode().ToWorld(Vec3(0)).x;
        for (const Ref<Node>& tile : armoryItems) tile->SetWorldPosition(tile->WorldPosition() - Vec3(shift, 0, 0));
        ShowArenaStep(armoryItems);
        currentList->Content().SetActive(false);
    }

    Ref<Label> sectionText;
    Ref<Node> sectionChecker, sectionTabContainer;
    Template sectionMarkerTemplate, sectionTabTemplate;
    std::vector<Ref<ShopSectionTab>> shopSections;
    Ref<ShopSectionTab> currentSection;
    std::vector<Ref<Node>> armoryItems;
    std::string lastSelectedItemSectionName;
};

REGISTER_COMPONENT(TileShopScreen);

}  // namespace Halvery::Vantrel::Screens

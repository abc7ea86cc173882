/*
 * Shows the details of a shop item in one of three layouts, and a gacha's drop rates in a popup of
 * their own. Each layout reads its own parameters and passes them to ShowOffer, which must come
 * first because the later steps work on the stored offer. Nothing is bought here: a buy button
 * leads to BuyButtonClick, which hands the item to the opener's callback. The gacha layout has one
 * button for each number of pulls, and its carousel drives the line of details about the centred
 * card.
 */
#include <cmath>

#include "app/data/game_data_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/text.hpp"
#include "framework/screens/screen.hpp"
#include "framework/utility/utility.hpp"
#include "shop/loot_system.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/carousel_scroller.hpp"
#include "shop/views/shop_item_views.hpp"

namespace Halvery::Vantrel::Screens {

// The gacha details popup fills this in and the drop rates popup reads it back, so both must use
// the same type.
struct DropRatesPopupParameters : ScreenParameters {
    ShopItemPtr Item;
};

/// Describes an item and reports taps on its buy buttons to its opener.
class ShopItemDetailsPopup : public Screen {
protected:
    bool SendPopupEvents() const override { return true; }

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", titleText);
        bind("countdown", countdownTimerController);
        // Only some layouts contain a carousel, so code in this base class has to test the
        // reference. The bundle and gacha layouts use it directly and need it to be there.
        bind.Optional("carousel", carouselScroller);
        bind.OnClick("close", &ShopItemDetailsPopup::OnBackButtonPressed);
    }

    void OnBackButtonPressed() override {
        Deactivate();
        // The opener hears of a closing only through the close button or the back button. If the
        // popup is deactivated in another way, OnClose is not called.
        if (offer.OnClose) offer.OnClose();
    }

    void OnUIDestroy() override {
        if (carouselScroller) carouselScroller->Clear();
    }

    void ShowOffer(const ShopItemDetailsParameters& parameters) {
        // Only the part shared by the layouts is stored. Extra fields of a layout's own parameters
        // have to be read from those parameters. The item must not be null, because its name is
        // read next.
        offer = parameters;
        SetText(titleText, offer.ShopItemData->DisplayName);
        countdownTimerController->Initialize(offer.TimerEndTime);
    }

    void BuyButtonClick(const ShopItemPtr& item) {
        OnCallToActionClicked();
        // The popup stays open after this call. Whether it closes is up to the opener.
        if (offer.OnViewBuyClick) offer.OnViewBuyClick(item);
    }

    ShopItemDetailsParameters offer;
    Ref<CarouselScroller> carouselScroller;

private:
    Ref<Label> titleText;
    Ref<CountdownTimerController> countdownTimerController;
};

class ShopItemStandardDetailsPopup : public ShopItemDetailsPopup {
protected:
    void Bind(Binder& bind) override {
        ShopItemDetailsPopup::Bind(bind);
        bind("picture", picture);
        bind("packDetails", packDetailsText);
        bind("requirement", unreachedRequirementsText);
        bind("buy", buyButton);
        // The button and the cost view are two components of the same "buy" element.
        bind("buy", costView);
        bind.OnClick("buy", [this] { BuyButtonClick(offer.ShopItemData); });
    }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<ShopItemStandardDetailsPopupParameters>();
        if (!parameters) return Log::Error("ShopItemBundleDetailsPopup - Parameters are null");
        ShowOffer(*parameters);
        const CardPackShopItem& item = *offer.ShopItemData;
        SetText(packDetailsText,
                TrimEnd(item.GetDetailsStr(parameters->PackDetailsIncludesItemDescription, false, true, true, true)));
        // This is a virtual call, so the bundle layout can replace the picture with its carousel
        // while the rest of the setup stays shared.
        SetupDetailsVisual(item);
        costView->Populate(offer.ShopItemData);

        // Only armory items have requirements to check here. An empty result means that nothing
        // stands in the way: the button works and the requirement line is hidden.
        const auto unmet =
            item.IsArmoryItem() ? ShopManager::Instance().GetArmoryUnreachedRequirementDescription(item) : std::nullopt;
        buyButton->SetInteractable(!unmet);
        SetActive(unreachedRequirementsText, unmet.has_value());
        SetText(unreachedRequirementsText, unmet.value_or(""));
    }

    virtual void SetupDetailsVisual(const CardPackShopItem& item) { picture->Populate(item, true, false); }

    Ref<ShopItemPicture> picture;

private:
    Ref<Label> packDetailsText, unreachedRequirementsText;
    Ref<Button> buyButton;
    Ref<ShopItemCostView> costView;
};

class ShopItemBundleDetailsPopup : public ShopItemStandardDetailsPopup {
    void Bind(Binder& bind) override {
        ShopItemStandardDetailsPopup::Bind(bind);
        bind("description", descriptionText);
    }

    void SetupDetailsVisual(const CardPackShopItem& item) override {
        SetText(descriptionText, item.ItemDescriptionTitle);
        // Exactly one of the carousel and the picture is visible, depending on whether the item
        // uses a loot box.
        SetActive(carouselScroller, item.UseLootBox);
        SetActive(picture, !item.UseLootBox);
        if (item.UseLootBox) {
            carouselScroller->SetupFromCardPackShopItem(item);
        } else {
            ShopItemStandardDetailsPopup::SetupDetailsVisual(item);
        }
    }

    Ref<Label> descriptionText;
};

/// Buys one number of pulls. It stays hidden for an item without a usable loot box.
class GachaBuyButton : public BaseComponent {
public:
    void Init(const ShopItemPtr& item, ShopItemCallback buyAction) {
        const LootBox* box = LootSystem::Instance().GetLootBox(item->ItemKey);
        // The button becomes visible only further down, so these early returns leave it as the
        // layout set it, which has to be hidden. A missing loot box is passed over silently, while
        // one without groups is logged.
        if (!box) return;
        if (box->Groups.empty()) {
            return Log::Error("The {} lootbox config does not have valid groups. Group count: {}", item->ItemKey, 0);
        }
        SetActive(true);
        // The number of pulls is taken from the first group alone, which is why an empty list had
        // to be ruled out above.
        SetTextForID(buyQuantityText, "UI_GachaNumberOfPulls",
                     {{"numberOfPulls", std::to_string(box->Groups.front().NumRolls)}});
        costView->Populate(item);
        // The handler keeps its own item, so each button reports its own number of pulls rather
        // than the item that the popup was opened with.
        buyButton->OnClick.Subscribe(this, [item, buy = std::move(buyAction)] { buy(item); });
        itemBanners->ShowFor(*item);
    }

private:
    void Bind(Binder& bind) override {
        bind("buy", buyButton);
        bind("buy", costView);
        bind("quantity", buyQuantityText);
        bind("banners", itemBanners);
    }

    Ref<Button> buyButton;
    Ref<ShopItemCostView> costView;
    Ref<Label> buyQuantityText;
    Ref<ShopItemBanners> itemBanners;
};

class ShopItemGachaDetailsPopup : public ShopItemDetailsPopup {
    void Bind(Binder& bind) override {
        ShopItemDetailsPopup::Bind(bind);
        bind("detailsName", detailsNameText);
        bind("detailsRarity", detailsRarityText);
        bind.All("pulls", buyButtons);
        bind.OnClick("dropRates", &ShopItemGachaDetailsPopup::OpenDropRatesPopup);
    }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<ShopItemGachaDetailsPopupParameters>();
        if (!parameters) return Log::Error("ShopItemGachaDetailsPopup - Parameters are null");
        ShowOffer(*parameters);
        carouselScroller->SetupFromCardPackShopItem(
            *offer.ShopItemData, WhileAlive([this](const CarouselItemView& view) { UpdateDetailsBar(view); }));
        SetupBuyButtons(offer.ShopItemData);
    }

    void SetupBuyButtons(const ShopItemPtr& item) {
        ShopItemList choices = GameDataManager::Instance().BaseToVariantCardPackShopItems.ValueOr(item->ItemKey);
        // The item itself goes before its variants and so gets the first button. An item without
        // variants still gets that one.
        choices.insert(choices.begin(), item);
        // The shorter list sets the limit. With three choices and four buttons the last button is
        // never initialised and stays hidden; with five choices and four buttons the fifth choice
        // is not offered.
        for (std::size_t index = 0; index < std::min(choices.size(), buyButtons.size()); ++index) {
            buyButtons[index]->Init(choices[index],
                                    WhileAlive([this](const ShopItemPtr& chosen) { BuyButtonClick(chosen); }));
        }
    }

    void UpdateDetailsBar(const CarouselItemView& centered) {
        // A carousel item may have no card. Both texts are then emptied, so that they do not go on
        // describing the card centred before.
        const CardPtr& card = centered.CurrentCard();
        SetText(detailsNameText, card ? card->DisplayName : "");
        SetText(detailsRarityText,
                card ? Localized("UI_CardRarity", {{"cardRarity", Utility::GetRarityString(card->CardRarity)}}) : "");
    }

    void OpenDropRatesPopup() {
        DropRatesPopupParameters rates;
        rates.Item = offer.ShopItemData;
        UI().ActivateGUI("DropRatesPopup", std::move(rates));
    }

    Ref<Label> detailsNameText, detailsRarityText;
    std::vector<Ref<GachaBuyButton>> buyButtons;
};

class DropRatesPopup : public Screen {
    bool SendPopupEvents() const override { return true; }

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("header", appearanceRatesText);
        bind("rates", dropRatesText);
        bind.OnClick("close", &DropRatesPopup::OnBackButtonPressed);
    }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<DropRatesPopupParameters>();
        if (!parameters || !parameters->Item) return Log::Error("ShopItemGachaDetailsPopup - Parameters are null");
        const LootBox* box = LootSystem::Instance().GetLootBox(parameters->Item->ItemKey);
        // An item without a loot box leaves the header and the text as the layout has them.
        if (!box) return;
        // A text given in the loot box's configuration replaces the computed rates and is shown as
        // it stands, without the header.
        const bool isComputed = box->OverrideDropRates.empty();
        SetActive(appearanceRatesText, isComputed);
        SetText(dropRatesText, isComputed ? DescribeRates(*box) : box->OverrideDropRates);
    }

    static std::string DescribeRates(const LootBox& box) {
        const LootSystem::DropRates rates = LootSystem::Instance().GetDropRatesForLootBox(box);
        std::string text;
        // The lines follow the order of the enum, so its values must run without gaps from
        // BronzeUpgrade to OnyxFF, and a new group has to lie between them to be listed.
        for (int group = static_cast<int>(DropRateCardGroup::BronzeUpgrade);
             group <= static_cast<int>(DropRateCardGroup::OnyxFF); ++group) {
            // The formatted enum name is both the key into the rates and the end of the text's
            // key, so renaming a group affects both lookups.
            const std::string name = fmt::format("{}", static_cast<DropRateCardGroup>(group));
            const float* rate = rates.Find(name);
            // Groups that this loot box has no rate for get no line.
            if (!rate) continue;
            // Rounds to two decimals of a percent: a rate of 0.01234 becomes 123.4, then 123, and
            // is shown as 1.23%.
            const double percent = std::nearbyint(*rate * 10000.0) / 100;
            text += Localized("UI_DropRates_" + name, {{"dropRatePercent", fmt::format("{}%", percent)}}) + "\n";
        }
        return text;
    }

    Ref<Node> appearanceRatesText;
    Ref<Label> dropRatesText;
};

REGISTER_COMPONENT(ShopItemStandardDetailsPopup);
REGISTER_COMPONENT(ShopItemBundleDetailsPopup);
REGISTER_COMPONENT(GachaBuyButton);
REGISTER_COMPONENT(ShopItemGachaDetailsPopup);
REGISTER_COMPONENT(DropRatesPopup);

}  // namespace Halvery::Vantrel::Screens

/*
 * Shows shop items as full views, tiles and sale banners, and leads from a tap to a details popup
 * or a purchase. ShopItemViewBase fills the shared parts and reports taps through callbacks; the
 * views built on it call its Populate first, then add their own texts and buy callbacks.
 * ShopItemPopupView opens its details in a separate popup chosen by the kind of item.
 * ShopSaleItemView stands apart: it opens popups itself and can start a purchase through
 * ShopManager. Most handlers read itemData, so Populate must come before any tap.
 */
#include "shop/views/shop_item_views.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/text.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel::Views {
namespace {

constexpr const char* StandardDetailsPopup = "ShopItemStandardDetailsPopup";
constexpr const char* BundleDetailsPopup = "ShopItemBundleDetailsPopup";
constexpr const char* GachaDetailsPopup = "ShopItemGachaDetailsPopup";

// Decides three things: which popup opens, whether the amount and bonus are shown, and whether the
// popup's pack details include the item description.
bool IsBundle(const CardPackShopItem& item) {
    return item.IsCustomSaleV1() || item.IsStarterPack() || item.IsCurrencyBundle();
}

const char* DetailsPopupOf(const CardPackShopItem& item) {
    // Gacha is tested first, so a gacha item that is also a bundle still gets the gacha popup.
    if (item.IsGacha) return GachaDetailsPopup;
    return IsBundle(item) ? BundleDetailsPopup : StandardDetailsPopup;
}

void CloseIfOpen(const std::string& guiName) {
    if (UI().GetActiveGUI(guiName)) UI().DeactivateGUI(guiName);
}

}  // namespace

REGISTER_COMPONENT(ShopItemView);
REGISTER_COMPONENT(ShopItemPopupView);
REGISTER_COMPONENT(TileShopItemView);
REGISTER_COMPONENT(ShopSaleItemView);

// Parts bound as optional may be missing from a layout. A derived view that overrides this has to
// call it, or the cost, picture, banners and item click stay unbound.
void ShopItemViewBase::Bind(Binder& bind) {
    bind("cost", costView);
    bind("picture", picture);
    bind("banners", itemBanners);
    bind.Optional("itemBackground", itemBackground);
    bind.Optional("countdown", countdownTimerController);
    bind.Optional("extraCountdown", extraCountdownTimer);
    bind.Optional("amount", gemsAmountContainer);
    bind.Optional("amountText", gemsAmountText);
    bind.Optional("bonus", bonusContainer);
    bind.Optional("bonusText", bonusText);
    bind.OnClick("item", &ShopItemViewBase::OnViewButtonClick);
}

void ShopItemViewBase::OnEnable() {
    // A countdown forgets its date when it is shown, which for a child happens after this.
    Tweens::After(*this, Seconds(0), [this] {
        // The view can be enabled before its first Populate, when there is no item to time yet.
        if (itemData) InitializeTimer();
    });
}

void ShopItemViewBase::Populate(ShopItemPtr item, std::string gameFeature, ClickCallback itemClick, bool isTileView) {
    // Stored first, since the helpers called below read itemData rather than take the item as a
    // parameter.
    itemData = std::move(item);
    gameFeatureId = std::move(gameFeature);
    onItemClick = std::move(itemClick);
    costView->Populate(itemData);
    ShowBackground();
    picture->Populate(*itemData, true, isTileView);
    ShowBanners();
    InitializeTimer();
    ShowAmountAndBonus();
}

void ShopItemViewBase::ShowBackground() {
    if (!itemBackground) return;
    const auto& authored = itemData->ShopBackgroundImageData;
    itemBackground->SetSprite(authored ? AssetUtility::LoadSpriteFromAtlas(*authored, DefaultShopItemBackgroundPath)
                                       : AssetUtility::LoadSpriteFromResources(DefaultShopItemBackgroundPath));
    // White is applied even when the item has no tint, so the tint of an earlier item does not
    // stay on the background.
    Color tint = Color::White;
    if (!itemData->BackgroundTint.empty()) ParseAttribute(itemData->BackgroundTint, tint);
    itemBackground->SetColor(tint);
}

void ShopItemViewBase::ShowAmountAndBonus() {
    // Only a single pack bought with real money has an amount to show; a bundle is sold for cash
    // too but is left out. The bonus also needs a percentage text.
    const bool showsAmount = itemData->IsCash && !IsBundle(*itemData);
    SetActive(gemsAmountContainer, showsAmount);
    SetText(gemsAmountText, std::to_string(itemData->Amount));
    SetActive(bonusContainer, showsAmount && !itemData->BonusPercentage.empty());
    SetText(bonusText, itemData->BonusPercentage + "\nBonus");
}

void ShopItemViewBase::InitializeTimer() {
    std::optional<DateTime> end;
    if (itemData->IsLimitedTimeItem) end = itemData->EndDate;
    // Only a price that the discount lowers ends with it.
    ShopManager& shop = ShopManager::Instance();
    const auto discount = shop.GetCurrentDiscount();
    // With a Cost of 100 and a charged price of 80, the countdown runs to the end of the discount,
    // replacing the item's own end date. At a charged price of 100 the item's date stands, if it
    // is a limited time item.
    if (discount && shop.GetChargedPrice(*itemData) < itemData->Cost) end = discount->EndDate();
    // Called without a date as well, which hides the countdown that an earlier item may have left
    // running.
    if (countdownTimerController) countdownTimerController->Initialize(end);
    OnTimerInit(end);
}

void ShopItemViewBase::OnTimerInit(std::optional<DateTime> endDate) {
    if (extraCountdownTimer) extraCountdownTimer->Initialize(endDate);
}

// The tap is announced before the callback runs, because the callback may change itemData and the
// event would then name another item.
void ShopItemViewBase::OnViewButtonClick() {
    AnnounceTap("touch");
    RaiseItemClick();
}

// Calls a copy, because Populate assigns onItemClick and would otherwise replace the function
// while it is running. It sends no event and plays no sound, so it also suits clicks that are not
// a tap on the item, such as a popup closing.
void ShopItemViewBase::RaiseItemClick() {
    // The callback may have this view populated anew.
    if (const ClickCallback callback = onItemClick) callback(*this);
}

void ShopItemViewBase::AnnounceTap(const std::string& action) const {
    Analytics().SendCustomEvent("PurchasePack", {{"action", action},
                                                 {"itemName", itemData->DisplayName},
                                                 {"isStarter", itemData->IsStarterPack()},
                                                 {"is_migrated", CurrentPlayer().MigrationCompleted},
                                                 {"purchaseLocation", "Shop"},
                                                 {"gameFeature", gameFeatureId}});
    PlaySound(SoundId::ButtonClick);
}

void ShopItemView::Bind(Binder& bind) {
    ShopItemViewBase::Bind(bind);
    bind("details", detailsPanel);
    bind("detailsText", detailsText);
    bind("detailsImage", detailsImage);
    bind("buy", buyButton);
    bind("cardPool", cardpoolButton);
    bind.Optional("requirement", unreachedRequirementsText);
    bind.OnClick("buy", &ShopItemView::OnViewBuyClick);
    bind.OnClick("cardPool", &ShopItemView::OnViewCardPoolClick);
}

void ShopItemView::Populate(ShopItemPtr item, ClickCallback itemClick, ShopItemCallback buyClick,
                            ShopItemCallback cardPoolClick, std::string gameFeature) {
    // Passes false for isTileView, so the picture uses the ordinary image. The base also replaces
    // itemData, which the lines below rely on, as item has been moved from.
    ShopItemViewBase::Populate(std::move(item), std::move(gameFeature), std::move(itemClick), false);
    onBuyClick = std::move(buyClick);
    onCardPoolClick = std::move(cardPoolClick);
    SetText(detailsText, itemData->GetDetailsStr(true, true, true, true, true));
    SetActive(detailsImage, itemData->DetailsImage.has_value());
    if (itemData->DetailsImage) detailsImage->SetSprite(AssetUtility::LoadSpriteFromAtlas(*itemData->DetailsImage));
    SetActive(cardpoolButton, false);
    ToggleDetails(false);

    // Only armory items can have an unmet requirement. For the others this is empty, which hides
    // the text and leaves the buy button enabled.
    const auto unmet = itemData->IsArmoryItem()
                           ? ShopManager::Instance().GetArmoryUnreachedRequirementDescription(*itemData)
                           : std::nullopt;
    SetText(unreachedRequirementsText, unmet.value_or(""));
    SetActive(unreachedRequirementsText, unmet.has_value());
    buyButton->SetInteractable(!unmet);
}

// Lifts the lock and clears the text that an unmet requirement left behind; the next Populate
// works both out again.
void ShopItemView::OnDisable() {
    if (buyButton) buyButton->SetInteractable(true);
    SetText(unreachedRequirementsText, "");
}

void ShopItemView::OnViewBuyClick() {
    AnnounceTap("buy");
    // The callback and the item pointer are both copied, so a purchase that has this view
    // populated anew does not change them midway.
    if (const ShopItemCallback buy = onBuyClick) buy(ShopItemPtr(itemData));
}

void ShopItemView::OnViewCardPoolClick() {
    PlaySound(SoundId::ButtonClick);
    if (onCardPoolClick) onCardPoolClick(itemData);
}

void ShopItemPopupView::CloseAllPrePurchasePopups() {
    // Goes through all three names because no item is at hand to tell which popup is open; those
    // that are not open are skipped.
    for (const char* popup : {StandardDetailsPopup, BundleDetailsPopup, GachaDetailsPopup}) CloseIfOpen(popup);
}

void ShopItemPopupView::Populate(ShopItemPtr item, ClickCallback itemClick, ShopItemCallback buyClick,
                                 std::string gameFeature, bool isTileView) {
    ShopItemViewBase::Populate(std::move(item), std::move(gameFeature), std::move(itemClick), isTileView);
    onBuyClick = std::move(buyClick);
}

void ShopItemPopupView::OnTimerInit(std::optional<DateTime> endDate) {
    ShopItemViewBase::OnTimerInit(endDate);
    // Kept so that ToggleDetails can give the popup the same end date. The base calls this on each
    // timer set-up, so the date follows the current item and discount.
    timerEndDate = endDate;
}

void ShopItemPopupView::ToggleDetails(bool value) {
    const char* popup = DetailsPopupOf(*itemData);
    // Closes only the popup that belongs to the current item's kind.
    if (!value) return CloseIfOpen(popup);

    // Generic because the gacha and standard popups take different parameter types that share
    // these four fields.
    const auto open = [&](auto parameters) {
        parameters.ShopItemData = itemData;
        // The popup is a separate screen and may outlast this view, so both callbacks that capture
        // this are wrapped in WhileAlive.
        parameters.OnViewBuyClick = WhileAlive([this](const ShopItemPtr& item) { OnViewBuyClick(item); });
        parameters.TimerEndTime = timerEndDate;
        // The screen still has this view selected, so the click clears its selection.
        parameters.OnClose = WhileAlive([this] { RaiseItemClick(); });
        UI().ActivateGUI(popup, std::move(parameters));
    };
    if (itemData->IsGacha) return open(ShopItemGachaDetailsPopupParameters());
    ShopItemStandardDetailsPopupParameters parameters;
    parameters.PackDetailsIncludesItemDescription = IsBundle(*itemData);
    open(std::move(parameters));
}

void ShopItemPopupView::OnViewBuyClick(const ShopItemPtr& item) {
    AnnounceTap("buy");
    // Buys the item that the popup hands back, not itemData, which may have been replaced since
    // the popup opened.
    if (const ShopItemCallback buy = onBuyClick) buy(item);
}

void TileShopItemView::Bind(Binder& bind) {
    ShopItemPopupView::Bind(bind);
    bind("tileTitle", titleText);
    bind("subtitle", subtitleText);
    // A click on the price selects the tile just as one on the item does, but goes straight to
    // RaiseItemClick and so is not announced as a tap.
    bind.OnClick("cost", [this] { RaiseItemClick(); });
}

void TileShopItemView::Populate(ShopItemPtr item, ClickCallback itemClick, ShopItemCallback buyClick,
                                std::string gameFeature) {
    ShopItemPopupView::Populate(std::move(item), std::move(itemClick), std::move(buyClick), std::move(gameFeature),
                                true);
    SetText(titleText, itemData->DisplayName);
    SetText(subtitleText, itemData->SubtitleText);
    // A blank subtitle hides its label, and a later item with text shows it again.
    SetActive(subtitleText, !IsBlank(itemData->SubtitleText));
}

void ShopSaleItemView::Bind(Binder& bind) {
    bind("itemName", itemNameText);
    bind.Optional("saleImage", backgroundImage);
    bind.OnClick("item", &ShopSaleItemView::OnButtonClick);
}

void ShopSaleItemView::Populate(ShopItemPtr item) {
    itemData = std::move(item);
    SetText(itemNameText, itemData->DisplayName);
    // Without a banner image the background keeps the sprite it already has.
    if (const auto& banner = itemData->SaleBannerImageData) {
        SetSprite(backgroundImage, AssetUtility::LoadSpriteFromAtlas(*banner));
    }
}

void ShopSaleItemView::OnButtonClick() {
    // Both flags are needed for the gacha popup; a gacha item that does not use a loot box goes to
    // the sale popup like the rest.
    if (itemData->IsGacha && itemData->UseLootBox) {
        ShopItemGachaDetailsPopupParameters details;
        details.ShopItemData = itemData;
        // A static function that takes its item from the popup, so it needs neither this view nor
        // WhileAlive.
        details.OnViewBuyClick = &OnGachaBuyClick;
        details.TimerEndTime = itemData->EndDate;
        return UI().ActivateGUI(GachaDetailsPopup, std::move(details));
    }
    SaleItemPopupParameters sale;
    sale.ItemData = itemData;
    UI().ActivateGUI("SaleItemPopup", std::move(sale));
}

void ShopSaleItemView::OnGachaBuyClick(const ShopItemPtr& item) {
    // The purchase starts only from the confirmation's callback. That may run after this function
    // has returned, so the item is captured by value.
    ShopManager::Instance().ShowPrePurchaseConfirmation(item, [item] { Purchase(item, GachaDetailsPopup, "popup"); });
}

// The parameters are taken by value because a coroutine keeps its own copies across a suspension,
// while references could outlive the callback that started it.
Task<> ShopSaleItemView::Purchase(ShopItemPtr item, std::string context, std::string feature) {
    co_await ShopManager::Instance().PurchaseItem(item, context, false, true, "paid", feature);
}

}  // namespace Halvery::Vantrel::Views

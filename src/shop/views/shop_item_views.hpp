/*
 * Declares the views of shop items: a base with what the tiles have in common, subclasses that
 * differ in where the details appear, and a separate banner for sales. A view is filled through
 * the Populate of its own class, which hides the base's, so the caller has to know the concrete
 * type there. Afterwards ItemData and the virtual ToggleDetails work through the base. Taps leave
 * a view through the callbacks handed to Populate.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shop/screens/offer_popup_parameters.hpp"
#include "shop/views/countdown_timer_controller.hpp"
#include "shop/views/shop_item_parts.hpp"

namespace Halvery::Vantrel::Views {

using ShopItemCallback = std::function<void(const ShopItemPtr&)>;

/// What every shop tile shows: price, background, picture, banner, countdown, gem amount and bonus.
class ShopItemViewBase : public BaseComponent {
public:
    using ClickCallback = std::function<void(ShopItemViewBase&)>;
    static constexpr const char* DefaultShopItemBackgroundPath = "Sprites/Shop/pelk_shop_item_Bg_01";

    // Not virtual: the subclasses declare a Populate with other parameters and hide this one.
    // Called through a base reference, it would leave their buy callbacks unset.
    void Populate(ShopItemPtr item, std::string gameFeature, ClickCallback itemClick, bool isTileView);
    const ShopItemPtr& ItemData() const { return itemData; }
    // Does nothing here, so a tile without details can be toggled like the others.
    virtual void ToggleDetails(bool value) {}

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    // Reads through itemData, so an item must have been set before the banners are shown.
    virtual void ShowBanners() { itemBanners->ShowFor(*itemData); }
    virtual void OnTimerInit(std::optional<DateTime> endDate);

    void RaiseItemClick();
    /// Reports the tap to analytics and plays its sound.
    void AnnounceTap(const std::string& action) const;

    Ref<ShopItemCostView> costView;
    ShopItemPtr itemData;

private:
    void OnViewButtonClick();
    void ShowBackground();
    void ShowAmountAndBonus();
    void InitializeTimer();

    Ref<Image> itemBackground;
    Ref<ShopItemPicture> picture;
    Ref<ShopItemBanners> itemBanners;
    Ref<CountdownTimerController> countdownTimerController, extraCountdownTimer;
    Ref<Node> gemsAmountContainer, bonusContainer;
    Ref<Label> gemsAmountText, bonusText;
    ClickCallback onItemClick;
    std::string gameFeatureId;
};

/// Shows its details, and its buy button, on a panel inside the tile.
class ShopItemView : public ShopItemViewBase {
public:
    void Populate(ShopItemPtr item, ClickCallback itemClick, ShopItemCallback buyClick, ShopItemCallback cardPoolClick,
                  std::string gameFeature);
    // Goes through detailsPanel, so the view must be bound first.
    void ToggleDetails(bool value) override { SetActive(detailsPanel, value); }

private:
    void Bind(Binder& bind) override;
    /// A view put back in its pool lets go of the armory's refusal.
    void OnDisable() override;
    void OnViewBuyClick();
    void OnViewCardPoolClick();

    Ref<Node> detailsPanel;
    Ref<Button> buyButton, cardpoolButton;
    Ref<Label> detailsText, unreachedRequirementsText;
    Ref<Image> detailsImage;
    ShopItemCallback onBuyClick, onCardPoolClick;
};

/// Shows its details in the popup that suits the item.
class ShopItemPopupView : public ShopItemViewBase {
public:
    // Static, so the popups can be closed without a view at hand.
    static void CloseAllPrePurchasePopups();

    void Populate(ShopItemPtr item, ClickCallback itemClick, ShopItemCallback buyClick, std::string gameFeature,
                  bool isTileView = false);
    void ToggleDetails(bool value) override;

protected:
    void OnTimerInit(std::optional<DateTime> endDate) override;

private:
    void OnViewBuyClick(const ShopItemPtr& item);

    ShopItemCallback onBuyClick;
    std::optional<DateTime> timerEndDate;
};

// Its Populate leaves out isTileView, so a caller holding this type does not choose it.
// ShopSectionTab sorts these tiles by their item's ShopOrdering.
class TileShopItemView : public ShopItemPopupView {
public:
    void Populate(ShopItemPtr item, ClickCallback itemClick, ShopItemCallback buyClick, std::string gameFeature);

private:
    void Bind(Binder& bind) override;

    Ref<Label> titleText, subtitleText;
};

/// The banner of a running sale.
class ShopSaleItemView : public BaseComponent {
public:
    // Takes its arguments by value, so the task does not depend on how long the caller's own last.
    static Task<> Purchase(ShopItemPtr item, std::string context, std::string feature);

    void Populate(ShopItemPtr item);

private:
    static void OnGachaBuyClick(const ShopItemPtr& item);

    void Bind(Binder& bind) override;
    void OnButtonClick();

    Ref<Label> itemNameText;
    Ref<Image> backgroundImage;
    ShopItemPtr itemData;
};

}  // namespace Halvery::Vantrel::Views

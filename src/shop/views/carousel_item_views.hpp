#pragma once

#include <string>
#include <variant>

#include "cards/views/card_ui_view.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

/// How much text an entry shows; the last is its name and quantity.
NAMED_ENUM(CarouselDetailType, None, QuantityOnly, TypeAndQuality);

struct UpgradeBoostsCarouselModel {
    std::string Rarity;
    int Quantity = 0;
};

using CarouselModel = std::variant<CardPtr, ShopItemCurrencyData, UpgradeBoostsCarouselModel>;

class CarouselItemText : public BaseComponent {
public:
    void Populate(CarouselDetailType detailType, std::string text, int quantity);

private:
    void Bind(Binder& bind) override;

    Ref<Node> quantityAndTextContainer;
    Ref<Label> typeText, quantityText, quantityOnlyText;
};

/// Binds the image "currencyImage" and the `CarouselItemText` "itemText".
class CurrencyCardCarouselItemView : public BaseComponent {
public:
    void Populate(const std::string& currencyType, int quantity, CarouselDetailType detailType);

private:
    void Bind(Binder& bind) override;

    Ref<Image> currencyImage;
    Ref<CarouselItemText> carouselItemText;
};

class UpgradeBoostsCarouselItemView : public BaseComponent {
public:
    void Populate(const UpgradeBoostsCarouselModel& model, CarouselDetailType detailType);

private:
    void Bind(Binder& bind) override;

    Ref<Image> upgradeBoostsGroupImage;
    Ref<CarouselItemText> carouselItemText;
    Sprite bronzeSprite, silverSprite, goldSprite, diamondSprite;
};

/// One entry of a reward carousel. A group of boosts is shown as a boost card.
class CarouselItemView : public BaseComponent, public PooledObjectListener {
public:
    /// The position of what it shows among its carousel's entries.
    int EntryIndex = 0;

    void Populate(const CarouselModel& model, CarouselDetailType detailType);
    /// Null while it shows a currency.
    const CardPtr& CurrentCard() const { return currentCard; }
    bool CurrentModelIsCard() const { return currentCard != nullptr; }
    bool CurrentModelIsCurrency() const { return currencyView->GetNode().ActiveSelf(); }

    void OnGet(PooledObject&) override {}
    void OnReturn(PooledObject& returned) override;

private:
    static void OnClickCardItem(const CardPtr& card);

    void Bind(Binder& bind) override;
    void Awake() override;
    void ShowCard(CardPtr card);

    Ref<CardUIView> cardUIView;
    Ref<CurrencyCardCarouselItemView> currencyView;
    Ref<CarouselItemText> carouselItemText;
    CardPtr currentCard;
};

}  // namespace Halvery::Vantrel

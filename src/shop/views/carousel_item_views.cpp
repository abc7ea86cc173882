/*
 * Fills the entries of a carousel that shows what an item contains: cards, upgrade boosts or
 * amounts of currency. CarouselItemView takes any of the three and shows either its card view or
 * its currency view. The text beside them goes through CarouselItemText, which alone decides which
 * labels fit the detail type and the quantity. The entries are pooled, so each Populate has to set
 * again what an earlier use may have hidden.
 */
#include "shop/views/carousel_item_views.hpp"

#include "app/audio/sound_id.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/screens/card_info_popup_parameters.hpp"
#include "framework/utility/utility.hpp"

namespace Halvery::Vantrel {
namespace {

std::string NameOf(const UpgradeBoostsCarouselModel& boosts) {
    return Utility::GetUpgradeBoostName(boosts.Rarity, boosts.Quantity > 1);
}

}  // namespace

REGISTER_COMPONENT(CarouselItemText);
REGISTER_COMPONENT(CurrencyCardCarouselItemView);
REGISTER_COMPONENT(UpgradeBoostsCarouselItemView);
REGISTER_COMPONENT(CarouselItemView);

void CarouselItemText::Bind(Binder& bind) {
    bind("quantityAndText", quantityAndTextContainer);
    bind("typeText", typeText);
    bind("quantityText", quantityText);
    bind("quantityOnly", quantityOnlyText);
}

void CarouselItemText::Populate(CarouselDetailType detailType, std::string text, int quantity) {
    // Also switches the label back on when a pooled entry had hidden it for a currency.
    SetActive(detailType != CarouselDetailType::None);
    SetActive(quantityAndTextContainer, detailType == CarouselDetailType::TypeAndQuality);
    SetText(typeText, std::move(text));
    SetActive(quantityText, quantity > 1);
    SetText(quantityText, std::to_string(quantity));
    // A single item shows no number: quantity 3 gives "x 3", quantity 1 hides the label.
    SetActive(quantityOnlyText, detailType == CarouselDetailType::QuantityOnly && quantity > 1);
    SetText(quantityOnlyText, fmt::format("x {}", quantity));
}

void CurrencyCardCarouselItemView::Bind(Binder& bind) {
    bind("currencyImage", currencyImage);
    bind("itemText", carouselItemText);
}

void CurrencyCardCarouselItemView::Populate(const std::string& currencyType, int quantity,
                                            CarouselDetailType detailType) {
    static constexpr std::array<std::string_view, 5> WithOwnIcon{"Gems", "Orbs", "Keys", "Dust", "Skulls"};
    // A type without an icon of its own gets the coin picture, while its name below still comes
    // from the real type.
    currencyImage->SetSprite("Currency/" + (std::ranges::count(WithOwnIcon, currencyType) ? currencyType : "Coins"));
    carouselItemText->Populate(detailType, Utility::GetCurrencyName(currencyType, quantity > 1), quantity);
}

void UpgradeBoostsCarouselItemView::Bind(Binder& bind) {
    bind("boostImage", upgradeBoostsGroupImage);
    bind("itemText", carouselItemText);
    bind.Attribute("bronzeSprite", bronzeSprite);
    bind.Attribute("silverSprite", silverSprite);
    bind.Attribute("goldSprite", goldSprite);
    bind.Attribute("diamondSprite", diamondSprite);
}

void UpgradeBoostsCarouselItemView::Populate(const UpgradeBoostsCarouselModel& model, CarouselDetailType detailType) {
    // Any rarity other than these three, "Common" included, gets the bronze sprite.
    upgradeBoostsGroupImage->SetSprite(model.Rarity == "Uncommon"  ? silverSprite
                                       : model.Rarity == "Rare"    ? goldSprite
                                       : model.Rarity == "Diamond" ? diamondSprite
                                                                   : bronzeSprite);
    carouselItemText->Populate(detailType, NameOf(model), model.Quantity);
}

void CarouselItemView::Bind(Binder& bind) {
    bind("card", cardUIView);
    bind("currency", currencyView);
    bind("itemText", carouselItemText);
}

void CarouselItemView::Awake() {
    // Registers for the pool's notice, which arrives in OnReturn.
    GetComponent<PooledObject>()->AddListener(this);
}

void CarouselItemView::Populate(const CarouselModel& model, CarouselDetailType detailType) {
    if (const auto* card = std::get_if<CardPtr>(&model)) {
        ShowCard(*card);
        // A card counts as one, which keeps the quantity labels hidden.
        carouselItemText->Populate(detailType, (*card)->DisplayName, 1);
    } else if (const auto* boosts = std::get_if<UpgradeBoostsCarouselModel>(&model)) {
        ShowCard(MakeUpgradeCard(boosts->Rarity));
        carouselItemText->Populate(detailType, NameOf(*boosts), boosts->Quantity);
    } else {
        const auto& amount = std::get<ShopItemCurrencyData>(model);
        ShowCard(nullptr);
        // The currency view brings its own text, so the shared one would show twice.
        SetActive(carouselItemText, false);
        currencyView->Populate(amount.Type, amount.Amount, detailType);
    }
}

// A null card means a currency entry: the currency view is shown and the old card is forgotten.
void CarouselItemView::ShowCard(CardPtr card) {
    currentCard = std::move(card);
    SetActive(currencyView, !currentCard);
    SetActive(cardUIView, CurrentModelIsCard());
    if (!currentCard) return;
    cardUIView->Populate(currentCard, BattlePlayType::None);
    cardUIView->SetOnClick(&OnClickCardItem);
}

void CarouselItemView::OnClickCardItem(const CardPtr& card) {
    // Upgrade cards are made up here from a rarity to picture a boost, so a click on one opens no
    // card details.
    if (!card || card->IsUpgrade()) return;
    PlaySound(SoundId::Card);
    ShowCardInfo(card);
}

void CarouselItemView::OnReturn(PooledObject& returned) {
    // Lets go of the card while the entry waits in the pool, and passes the notice on to the card
    // view.
    currentCard = nullptr;
    cardUIView->OnReturn(returned);
}

}  // namespace Halvery::Vantrel

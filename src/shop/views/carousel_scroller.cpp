/*
 * Gathers winnings or the contents of a loot box into carouselModels and shows them on a snapping
 * strip through pooled views. PopulateFromModels takes the views, fills them and then listens to
 * the strip. When the entries fit within maxItemsInCarousel, a view keeps the entry of its own
 * index; otherwise the strip loops and views are refilled around the centred one as the centre
 * moves. The views come from a pool, so Clear has to give them back.
 */
#include "shop/views/carousel_scroller.hpp"

#include "cards/model/alchemy_card.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/utility/utility.hpp"
#include "shop/loot_system.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(CarouselScroller);

void CarouselScroller::Bind(Binder& bind) {
    bind.Self(snapControl);
    bind.Attribute("detailType", detailType);
    bind.Attribute("maxItemsInCarousel", maxItemsInCarousel);
}

// Upgrade cards are counted by rarity instead of listed: three of one rarity and two of another
// make two entries, with quantities 3 and 2, placed after the other cards and the currencies.
void CarouselScroller::SetupFromWinnings(const ShopWinningsData& winnings) {
    OrderedMap<std::string, int> boosts;
    for (const CardPtr& card : winnings.Cards) {
        if (card->IsUpgrade()) {
            ++boosts[card->CardRarity];
        } else {
            carouselModels.emplace_back(card);
        }
    }
    carouselModels.insert(carouselModels.end(), winnings.Currencies.begin(), winnings.Currencies.end());
    for (const auto& [rarity, count] : boosts) carouselModels.emplace_back(UpgradeBoostsCarouselModel{rarity, count});
    PopulateFromModels();
}

void CarouselScroller::SetupFromCardPackShopItem(const CardPackShopItem& item, CenterCallback onCenterChanged) {
    onCenterItemChanged = std::move(onCenterChanged);
    LootSystem& loot = LootSystem::Instance();
    const LootBox* box = loot.GetLootBox(item.ItemKey);
    // A key without a loot box leaves the strip empty: no views, no subscriptions and no call to
    // the callback.
    if (!box) return;
    for (const CardPtr& card : loot.GetAllUniqueCardsFromLootBox(*box, true)) carouselModels.emplace_back(card);
    for (const auto& [type, amount] : loot.GetAllCurrenciesFromLootBox(*box)) {
        carouselModels.emplace_back(ShopItemCurrencyData{type, amount});
    }
    for (const auto& [rarity, count] : loot.GetAllUpgradeBoostsFromLootBox(*box)) {
        carouselModels.emplace_back(UpgradeBoostsCarouselModel{rarity, count});
    }
    PopulateFromModels();
}

void CarouselScroller::PopulateFromModels() {
    const int viewCount = std::min(maxItemsInCarousel, static_cast<int>(carouselModels.size()));
    snapControl->SetLooping(Loops());
    for (int index = 0; index < viewCount; ++index) {
        carouselItemViews.push_back(TakeFromPool<CarouselItemView>(PoolType::CarouselItemView, &GetNode()));
        snapControl->Add(carouselItemViews.back()->GetNode(), index);
        if (!Loops()) Fill(index, index);
    }
    if (Loops()) FillAround(0, 0);
    snapControl->ArrangePanels();
    // Reported from here because UpdateRepresentedCards ignores index 0 while
    // currentlyCenteredCardViewIndex still has its starting value of 0.
    if (viewCount > 0 && onCenterItemChanged) onCenterItemChanged(*carouselItemViews.front());
    snapControl->OnPanelChanged.Subscribe(this, &CarouselScroller::UpdateRepresentedCards);
    snapControl->OnPanelSelecting.Subscribe(this, &CarouselScroller::UpdateRepresentedCards);
}

void CarouselScroller::FillAround(int viewIndex, int entryIndex) {
    const int entryCount = static_cast<int>(carouselModels.size());
    // With 4 views and 10 entries, view 0 on entry 0 takes offsets -2 to 1: views 2, 3, 0 and 1
    // get entries 8, 9, 0 and 1.
    for (int offset = -(maxItemsInCarousel / 2); offset < maxItemsInCarousel / 2; ++offset) {
        Fill(StaticUtility::Mod(viewIndex + offset, maxItemsInCarousel),
             StaticUtility::Mod(entryIndex + offset, entryCount));
    }
}

void CarouselScroller::Fill(int viewIndex, int entryIndex) {
    CarouselItemView& view = *carouselItemViews[viewIndex];
    view.EntryIndex = entryIndex;
    view.Populate(carouselModels[entryIndex], detailType);
}

void CarouselScroller::UpdateRepresentedCards(int centeredIndex) {
    // Both strip events lead here, so a repeat of the same index is dropped.
    if (centeredIndex == currentlyCenteredCardViewIndex || centeredIndex >= std::ssize(carouselItemViews)) return;
    currentlyCenteredCardViewIndex = centeredIndex;
    const CarouselItemView& centered = *carouselItemViews[centeredIndex];
    // Offset 0 gives the centred view the entry it already shows, so what is in the middle does
    // not change.
    if (Loops()) FillAround(centeredIndex, centered.EntryIndex);
    if (onCenterItemChanged) onCenterItemChanged(centered);
}

void CarouselScroller::Clear() {
    if (carouselItemViews.empty()) return;
    // The strip lets go of the panels before the pool takes them back.
    if (snapControl) snapControl->Clear();
    ReturnToPool(carouselItemViews);
    currentlyCenteredCardViewIndex = 0;
}

}  // namespace Halvery::Vantrel

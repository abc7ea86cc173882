#pragma once

#include <functional>
#include <vector>

#include "engine/ui/scroll_snap.hpp"
#include "shop/views/carousel_item_views.hpp"
#include "shop/winnings.hpp"

namespace Halvery::Vantrel {

/// The contents of a bundle or a loot box on a snapping strip, which loops when they outnumber its views.
/// It is set up once.
class CarouselScroller : public BaseComponent {
public:
    using DetailType = CarouselDetailType;
    using CenterCallback = std::function<void(const CarouselItemView&)>;

    void SetupFromWinnings(const ShopWinningsData& winnings);
    /// Everything that the item's loot box can give.
    void SetupFromCardPackShopItem(const CardPackShopItem& item, CenterCallback onCenterChanged = {});
    /// Gives the views back; a popup calls it as it goes, since its nodes are about to be destroyed.
    void Clear();

private:
    void Bind(Binder& bind) override;
    void OnDestroy() override { Clear(); }
    void PopulateFromModels();
    void FillAround(int viewIndex, int entryIndex);
    void Fill(int viewIndex, int entryIndex);
    void UpdateRepresentedCards(int centeredIndex);
    bool Loops() const { return std::ssize(carouselModels) > maxItemsInCarousel; }

    Ref<ScrollSnap> snapControl;
    DetailType detailType = DetailType::None;
    int maxItemsInCarousel = 45;
    CenterCallback onCenterItemChanged;
    std::vector<CarouselModel> carouselModels;
    std::vector<Ref<CarouselItemView>> carouselItemViews;
    int currentlyCenteredCardViewIndex = 0;
};

}  // namespace Halvery::Vantrel

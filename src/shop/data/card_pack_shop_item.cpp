#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

ShopItemPtr CardPackShopItem::CopyOffer() const {
    auto copy = std::make_shared<CardPackShopItem>(*this);
    const CardPackShopItem defaults;
    const auto reset = [&](auto... members) { (((*copy).*members = defaults.*members), ...); };
    using Item = CardPackShopItem;
    reset(&Item::SubtitleText, &Item::Section, &Item::TileType, &Item::BackgroundTint, &Item::TileImageData,
          &Item::BannerDescription, &Item::DisableDescriptionDetails, &Item::IP, &Item::ShowOnlyForDifferentStarterIP,
          &Item::SkipPrePurchaseConfirmation);
    reset(&Item::UnlimitedPurchases, &Item::StartDate, &Item::EndDate, &Item::SaveName, &Item::IsLTESpin,
          &Item::IsLimitedTimeItem, &Item::PriceChanged);
    return copy;
}

ShopItemPtr CardPackShopItem::CreateVariantShopItem(const CardPackShopItem& baseItem,
                                                    const CardPackShopItem& overrideItem) {
    auto item = baseItem.CopyOffer();
    item->ItemKey = overrideItem.ItemKey;
    item->BaseItemKey = overrideItem.BaseItemKey;
    if (overrideItem.Cost != 0) {
        item->DisplayName = overrideItem.DisplayName;
        item->Cost = overrideItem.Cost;
    }
    if (overrideItem.BannerImage) item->BannerImage = overrideItem.BannerImage;
    if (overrideItem.PromoType != ItemPromoType::None) item->PromoType = overrideItem.PromoType;
    if (overrideItem.PromoPercentAmount != 0) item->PromoPercentAmount = overrideItem.PromoPercentAmount;
    return item;
}

}  // namespace Halvery::Vantrel

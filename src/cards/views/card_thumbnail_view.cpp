/*
 * Fills an image with a card's portrait, looked up by sprite name or given directly, and mirrors
 * it for the right side.
 */
#include "cards/views/card_thumbnail_view.hpp"

#include "app/data/game_data_manager.hpp"
#include "engine/scene/binder.hpp"
#include "framework/assets/asset_utility.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(CardThumbnailView);

void CardThumbnailView::Bind(Binder& bind) {
    bind.Self(image);
    bind.Attribute("thumbnailType", thumbnailType);
    bind.Attribute("rightSide", isOnRightSide);
}

void CardThumbnailView::Populate(const std::string& cardArtSpriteName) {
    const CardThumbnailInfo info = GameDataManager::Instance().GetCardThumbnailInfo(cardArtSpriteName, thumbnailType);
    Populate(&info);
}

void CardThumbnailView::Populate(const CardThumbnailInfo* info) {
    Node& node = GetNode();
    // The first call remembers the position and later calls start from it, so shifts from earlier
    // portraits do not add up.
    if (!startPosition) startPosition = node.AnchoredPosition();
    node.SetAnchoredPosition(*startPosition);
    if (!info) {
        image->SetSprite(nullptr);
        node.SetLocalScale({isOnRightSide ? -1 : 1, 1, 1});
        return;
    }
    const Vec2 offset{isOnRightSide ? -info->Offset.x : info->Offset.x, info->Offset.y};
    // The last argument is true for left-facing art on the left side and for right-facing art on
    // the right.
    AssetUtility::SetPortraitImage(image, info->SpriteName, offset, info->Scale, info->IsLeftFacing != isOnRightSide);
}

}  // namespace Halvery::Vantrel

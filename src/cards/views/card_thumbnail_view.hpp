#pragma once

#include <optional>
#include <string>

#include "cards/model/card_thumbnail_info.hpp"
#include "engine/ui/image.hpp"

namespace Halvery::Vantrel {

/// Shows a card's art as a portrait in the image on its node. Attributes: `thumbnailType`, `rightSide`.
class CardThumbnailView : public Component {
public:
    void Populate(const std::string& cardArtSpriteName);
    void Populate(const CardThumbnailInfo* cardThumbnailInfo);

private:
    void Bind(Binder& bind) override;

    CardThumbnailType thumbnailType = CardThumbnailType::Default;
    bool isOnRightSide = false;
    Ref<Image> image;
    std::optional<Vec2> startPosition;
};

}  // namespace Halvery::Vantrel

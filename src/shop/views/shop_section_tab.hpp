#pragma once

#include <string>
#include <vector>

#include "shop/data/section_config.hpp"
#include "shop/views/shop_item_views.hpp"

namespace Halvery::Vantrel::Views {

/// The tab of one section of the tile shop, which also keeps that section's tiles in order.
class ShopSectionTab : public BaseComponent {
public:
    /// `sectionMarker` stands where the section begins in the strip.
    void Initialize(SectionConfig sectionConfig, Node& sectionMarker, Action onClick);
    void SetSelected(bool isSelected);
    void SetCTAFlag(bool isActive, std::string text);
    void AddItemView(TileShopItemView& tile);

    const SectionConfig& Config() const { return config; }
    Node& Marker() const { return *marker; }
    const std::vector<Ref<TileShopItemView>>& Tiles() const { return tiles; }

private:
    void Bind(Binder& bind) override;

    Ref<Button> button;
    Ref<Image> image, icon;
    Ref<Label> activeText, inactiveText, ctaText;
    Ref<Node> ctaTag, marker;
    Color activeColor{0.1254902f, 0.6117647f, 0.5764706f};
    Color inactiveColor{0, 0.32156864f, 0.2901961f};
    SectionConfig config;
    std::vector<Ref<TileShopItemView>> tiles;
};

}  // namespace Halvery::Vantrel::Views

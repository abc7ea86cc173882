/*
 * Places shop tiles in columns and runs the tabs of the shop's sections. The layout works out the
 * cells afresh from the tiles' current sizes whenever it is asked for its width or told to
 * arrange. A tab must be initialized before it takes tiles, because it finds their place among the
 * siblings by counting from its section's marker.
 */
#include "shop/views/shop_section_tab.hpp"

#include "engine/ui/layout.hpp"

namespace Halvery::Vantrel::Views {
namespace {

constexpr float ActiveHeight = 140;
constexpr float InactiveHeight = 120;

}  // namespace

/// Columns from left to right: a tile goes under the one before it when both are as wide and there is room.
class ShopTileLayout : public LayoutGroup {
public:
    float ContentSize(Axis axis) const override {
        // The columns fill the height the node already has; the content asks for width alone.
        if (axis == Axis::Vertical) return GetNode().Height();
        const std::vector<Cell> cells = Cells();
        // The last cell gives the right edge, since columns advance rightwards and tiles in one
        // column are equally wide.
        return PaddingSum(axis) + (cells.empty() ? 0 : cells.back().Start.x + cells.back().Tile->Width());
    }

    void Arrange(Axis axis) override {
        const Vec2 origin(Padding().Left, Padding().Top);
        for (const auto& [tile, start] : Cells()) {
            Place(*tile, axis, Along(origin + start, axis), Along(tile->Size(), axis));
        }
    }

private:
    struct Cell {
        Node* Tile;
        /// From the top left, downwards.
        Vec2 Start;
    };

    void Bind(Binder& bind) override {
        LayoutGroup::Bind(bind);
        bind.Attribute("gap", gap);
    }

    std::vector<Cell> Cells() const {
        std::vector<Cell> cells;
        for (Node* tile : Members()) cells.push_back({tile, cells.empty() ? Vec2(0) : After(cells.back(), *tile)});
        return cells;
    }

    Vec2 After(const Cell& previous, const Node& tile) const {
        // Holds the previous tile's right and bottom edges, plus the gap. With a room of 300, a
        // gap of 10 and tiles of 100 by 140, the second starts at (0, 150), as 150 + 140 fits. The
        // third would end at 440, so it opens a column at (110, 0).
        const Vec2 end = previous.Start + previous.Tile->Size() + gap;
        // The extra 1 lets a tile stack that overshoots the room by a rounding error.
        const bool stacks = tile.Width() == previous.Tile->Width() && end.y + tile.Height() <= Room(Axis::Vertical) + 1;
        return stacks ? Vec2(previous.Start.x, end.y) : Vec2(end.x, 0);
    }

    float gap = 0;
};

REGISTER_COMPONENT(ShopTileLayout);
REGISTER_COMPONENT(ShopSectionTab);

void ShopSectionTab::Bind(Binder& bind) {
    bind.Self(button);
    bind.Self(image);
    bind("icon", icon);
    bind("activeText", activeText);
    bind("inactiveText", inactiveText);
    bind("ctaTag", ctaTag);
    bind("ctaText", ctaText);
    bind.Attribute("activeColor", activeColor);
    bind.Attribute("inactiveColor", inactiveColor);
}

void ShopSectionTab::Initialize(SectionConfig sectionConfig, Node& sectionMarker, Action onClick) {
    config = std::move(sectionConfig);
    marker = sectionMarker;
    GetNode().SetName(config.Name);
    SetText(activeText, config.Name);
    SetText(inactiveText, config.Name);
    // Without a sprite of that name the icon keeps the one it has.
    if (const Sprite own = Sprite::Find("Shop/Sections/" + config.Name)) icon->SetSprite(own);
    button->OnClick.Subscribe(this, std::move(onClick));
    SetActive(ctaTag, false);
}

void ShopSectionTab::SetSelected(bool isSelected) {
    GetNode().SetSizeDelta({GetNode().SizeDelta().x, isSelected ? ActiveHeight : InactiveHeight});
    image->SetColor(isSelected ? activeColor : inactiveColor);
    button->SetInteractable(!isSelected);
    SetActive(activeText, isSelected);
    SetActive(inactiveText, !isSelected);
}

void ShopSectionTab::SetCTAFlag(bool isActive, std::string text) {
    SetActive(ctaTag, isActive);
    SetText(ctaText, std::move(text));
}

void ShopSectionTab::AddItemView(TileShopItemView& tile) {
    const CardPackShopItem& item = *tile.ItemData();
    // Counting with <= puts a tile behind those of equal order. With the marker at 5 and orders
    // 10, 20 and 30 present, a new 20 counts two ahead and gets index 8. The count does not need
    // `tiles` sorted, which stays in the order added.
    const auto ahead = std::ranges::count_if(
        tiles, [&](const auto& other) { return other->ItemData()->ShopOrdering <= item.ShopOrdering; });
    tile.GetNode().SetSiblingIndex(marker->SiblingIndex() + 1 + static_cast<int>(ahead));
    tiles.emplace_back(tile);
    // Raises the flag but does not lower it for a paid tile that follows.
    if (item.Cost == 0 && item.USDCost == 0) SetCTAFlag(true, "FREE");
}

}  // namespace Halvery::Vantrel::Views

#include "support/game/shop_tiles.hpp"

#include "engine/ui/scroll_view.hpp"

namespace Halvery::Vantrel {

using namespace std::chrono_literals;

Ref<ShopItemViewBase> ShopTile(const std::string& key) {
    for (const auto& node : Driver::FindAll("item")) {
        auto* view = node->GetComponentInParent<ShopItemViewBase>();
        if (view && view->ItemData()->ItemKey == key) return view;
    }
    throw DriverError("No tile for " + key);
}

void TapShopTile(Driver& game, const std::string& key) {
    Node& tile = ShopTile(key)->GetNode();
    tile.GetComponentInParent<ScrollView>()->Reveal(tile);
    game.Run(0.2s);
    game.Tap(Ref<Node>(tile.FindDescendant("item")));
}

}  // namespace Halvery::Vantrel

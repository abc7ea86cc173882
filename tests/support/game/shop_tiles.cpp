/*
 * Finds shop tiles by the key of their item, taps them, and checks the guide's words against the
 * prices it lights. The tiles are looked up afresh on each call, so the shop must be showing by
 * then.
 */
#include "support/game/shop_tiles.hpp"

#include <gtest/gtest.h>

#include "engine/ui/scroll_view.hpp"

namespace Halvery::Vantrel {

using namespace std::chrono_literals;

Ref<ShopItemViewBase> ShopTile(const std::string& key) {
    // Nodes of this name that have no shop tile above them are passed over.
    for (const auto& node : Driver::FindAll("item")) {
        auto* view = node->GetComponentInParent<ShopItemViewBase>();
        if (view && view->ItemData()->ItemKey == key) return view;
    }
    throw DriverError("No tile for " + key);
}

void TapShopTile(Driver& game, const std::string& key) {
    Node& tile = ShopTile(key)->GetNode();
    tile.GetComponentInParent<ScrollView>()->Reveal(tile);
    // Gives the scroll some frames before the tap.
    game.Run(0.2s);
    game.Tap(Ref<Node>(tile.FindDescendant("item")));
}

void ExpectTheGuideHidesNoLitPrice() {
    const Node* bubble = Driver::Find("TutorialScreen/bubble");
    const auto prices = Driver::FindAll("TutorialScreen/highlighted/cost");
    // With no prices the loop below would pass without checking anything.
    if (!bubble || prices.empty()) {
        ADD_FAILURE() << "No lit price or no words of the guide";
        return;
    }
    const Rect words = bubble->WorldRect();
    for (const auto& price : prices) {
        const Rect shown = price->WorldRect();
        EXPECT_FALSE(words.Overlaps(shown)) << "a price at " << shown.X << " " << shown.Y << " under words from "
                                            << words.Y << " to " << words.Y + words.Height;
    }
}

}  // namespace Halvery::Vantrel

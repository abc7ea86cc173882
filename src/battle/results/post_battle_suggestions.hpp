#pragma once

#include "app/data/settings_data.hpp"
#include "cards/model/card_fwd.hpp"
#include "shop/shop_manager.hpp"

// Which improvements of the collection to propose after a battle.

namespace Halvery::Vantrel {

struct UpgradeSuggestion {
    /// Null when there is nothing to suggest.
    CardPtr CardToUpgrade;
    /// Set for a fusion.
    CardPtr CardToDestroy;
};

UpgradeSuggestion GetUpgradeFusionSuggestedCard();
/// The best card that optimising would bring into the current deck, or null.
CardPtr GetOptimizeSuggestedCard();
/// Leaves the optimised current deck in the deck editor, unsaved.
void PreviewOptimizedDeck();
/// Optimises afresh, since a card may have been fused away after the offer was made.
void AcceptOptimizedDeck();

/// `GoShop`, `GoResearch`, `GoEditDeck` or `GoRecycle`. Unless nothing else applies, the shop comes every other time.
PopupTypes ChooseDefeatAdvice();
/// Null when the shop has no premium pack.
ShopItemPtr GetAdvisedPack();

}  // namespace Halvery::Vantrel

/*
 * Picks what to propose after a battle: a card to upgrade or fuse, a card that would improve the
 * deck, advice after a defeat and a pack to advertise. The choices rest on the current player, the
 * game data, the shop and the shared deck editor. The deck functions all load the deck into that
 * editor and optimise it there, and only AcceptOptimizedDeck saves the outcome. ChooseDefeatAdvice
 * changes the player's HasSeenPackAd flag, so calling it twice can give two answers.
 */
#include "battle/results/post_battle_suggestions.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/decks/edit_deck_manager.hpp"
#include "cards/lists/sort_utils.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {
namespace {

bool CanResearchNow() {
    // The first slot is open from the start, but the lab is not.
    if (CurrentPlayer().Level < GameSettings().ResearchUnlockLevel) return false;
    const ComboManager& combos = ComboManager::Instance();
    return std::ranges::any_of(combos.ResearchSlots(), &ResearchSlotData::IsFree) && combos.IsResearchAvailable();
}

}  // namespace

UpgradeSuggestion GetUpgradeFusionSuggestedCard() {
    const Player& player = CurrentPlayer();
    // Fusion-ready cards wait in unpaired until a second copy turns up.
    CardList candidates, unpaired;
    // Keyed by the number and level of the card that survives the fusion. The value is the copy it
    // consumes.
    OrderedMap<std::string, CardPtr> cardsToDestroy;

    for (const CardPtr& card : player.Library) {
        const std::string key = card->CardNumberAndLevelId();
        if (card->IsFragmentCard() || player.IsCardOnPostBattleUpgradeCooldown(key)) continue;

        // One pair per key is enough. Of three equal copies the first waits, the second pairs with
        // it, and the third goes on to the dust test below.
        if (card->IsFusionReady() && !cardsToDestroy.contains(key)) {
            const auto partner = std::ranges::find_if(unpaired, [&](const CardPtr& other) {
                return other->CardLevel == card->CardLevel && other->CardName() == card->CardName();
            });
            // A card that may not be removed cannot be the one destroyed, so it waits as a
            // possible survivor. Waiting cards are not offered as dust upgrades.
            if (partner == unpaired.end() || !player.CanRemoveCards({card})) {
                unpaired.push_back(card);
                continue;
            }
            // The earlier card survives and the later one is consumed, since only the later one
            // was checked for removal.
            candidates.push_back(*partner);
            cardsToDestroy[(*partner)->CardNumberAndLevelId()] = card;
            unpaired.erase(partner);
        } else if (!card->IsMaxLevel() && player.DustBalance >= card->GetDustNeededForUpgrade()) {
            candidates.push_back(card);
        }
    }
    if (candidates.empty()) return {};
    const CardPtr best = SortUtils::SortedByBestUpgradeSuggestion(candidates).front();
    // An entry under the best card's key makes the suggestion a fusion.
    return {best, cardsToDestroy.ValueOr(best->CardNumberAndLevelId())};
}

CardPtr GetOptimizeSuggestedCard() {
    EditDeckManager& editor = EditDeckManager::Instance();
    editor.LoadDeckForEditing();
    // Must be taken before optimising. A card that was only in the library and is in the deck
    // afterwards is one the optimiser brought in.
    CardList candidates = editor.GetLibraryOnlyCards();
    editor.OptimizeTempDeck();

    std::erase_if(candidates, [&](const CardPtr& card) {
        return !HoldsCard(editor.EditingDeck(), card) ||
               CurrentPlayer().IsCardOnPostBattleOptimizeCooldown(card->CardNumberAndLevelId());
    });
    return candidates.empty() ? nullptr : SortUtils::SortedByBestOptimizeSuggestion(candidates).front();
}

void PreviewOptimizedDeck() {
    EditDeckManager::Instance().LoadDeckForEditing();
    EditDeckManager::Instance().OptimizeTempDeck();
}

void AcceptOptimizedDeck() {
    using Keys = AnalyticsVocabulary;
    Analytics().SendCustomEvent(Keys::Event_EditDeckAutoOptimize,
                                {{Keys::Parameter_AutoOptimizeValue, true},
                                 {Keys::Parameter_GameFeature, Keys::GameFeatureParameterValue_PostBattle}});
    PreviewOptimizedDeck();
    EditDeckManager::Instance().SaveDeck();
}

PopupTypes ChooseDefeatAdvice() {
    Player& player = CurrentPlayer();
    for (const PopupTypes advice : GameDataManager::Instance().PrioritySettings().PostBattleLossPriority) {
        // The exchange clears the flag. If it was unset, the loop ends with the shop. If it was
        // set, the shop is passed over once and the next priority gets its turn. With the shop
        // first and the deck second, the advice alternates between the two.
        if (advice == PopupTypes::GoShop && !std::exchange(player.HasSeenPackAd, false)) break;
        if (advice == PopupTypes::GoEditDeck || (advice == PopupTypes::GoResearch && CanResearchNow()) ||
            (advice == PopupTypes::GoRecycle && player.RecycleAvailable)) {
            return advice;
        }
    }
    // Reached through the break and also when no priority applied, which makes the shop the
    // fallback.
    player.HasSeenPackAd = true;
    return PopupTypes::GoShop;
}

ShopItemPtr GetAdvisedPack() {
    const std::string_view key = CurrentPlayer().IsPaying ? "New Rare Pack" : "New Super Rare Pack";
    const ShopItemList& items = ShopManager::Instance().OrderedShopItems();
    auto found = std::ranges::find(items, key, &CardPackShopItem::ItemKey);
    // When the wanted pack is not on offer, the first premium item in shop order takes its place.
    if (found == items.end()) found = std::ranges::find_if(items, &CardPackShopItem::IsPremium);
    return found == items.end() ? nullptr : *found;
}

}  // namespace Halvery::Vantrel

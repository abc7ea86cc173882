/*
 * Picks the follow-up to offer after a won battle and hands it back as an action for the caller to
 * run. The priority list in the game data is walked in order, and the first entry whose condition
 * holds decides the result. Windows are opened and closed by the returned action, not during the
 * choice. That action looks up the pack or the recyclable card afresh when it runs, so it works
 * with the state of that moment and not of the choice.
 */
#include "adventure/screens/post_victory_suggestion.hpp"

#include "adventure/screens/pelk_adventure_worlds_screen_parameters.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "arena/screens/go_to_pvp_popup_parameters.hpp"
#include "battle/results/post_battle_popup_parameters.hpp"
#include "cards/combos/combo_manager.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Zelvora::Views {

namespace {

void CloseIfShown(const std::string& guiName) {
    if (UI().IsActive(guiName)) UI().DeactivateGUI(guiName);
}

// A declined popup and a do-not-show mark are separate records, and either one is enough to hold
// the offer back.
bool IsWelcome(std::string_view offer) {
    return !CurrentPlayer().HasDeclinedPopup(offer) && !CurrentPlayer().CheckIfPackDoNotShow(offer);
}

void Offer(PostBattlePopupType type, ShopItemPtr item = {}, CardPtr card = {}) {
    CloseIfShown("PrizePoolCardPopup");
    PostBattlePopupParameters parameters;
    parameters.Type = type;
    parameters.Item = std::move(item);
    parameters.Card = std::move(card);
    UI().ActivateGUI("PostBattlePopup", true, parameters);
}

void SuggestArena() {
    GoToPvPPopupParameters parameters;
    parameters.ConfirmCallback = [] {
        // The two screens behind the arena are closed in a callback handed to this activation, not
        // right after the call, so confirming the popup does not by itself take them away.
        UI().ActivateGUIWithInternet("ArenaScreen", false, {}, FlowModeEnter::DISABLE_OTHERS, true, [] {
            UI().DeactivateGUI(PelkSelectOpponentScreenParameters::GUIName);
            CloseIfShown(PelkAdventureWorldsScreenParameters::GUIName);
        });
    };
    UI().ActivateGUI("GoToPvPPopup", parameters);
}

// Keeps the highest cost seen so far among permanent, non-premium packs within the balance. With
// 500 coins and packs at 100, 300 and 700, the last is skipped and the one at 300 is returned. The
// comparison is strict and starts from 0, so a tie keeps the earlier pack and a free pack is not
// picked. The result is null when nothing qualifies.
ShopItemPtr DearestAffordablePack() {
    const int coins = CurrenciesManager::Instance().CurrencyBalance();
    ShopItemPtr dearest;
    for (const auto& [key, item] : GameDataManager::Instance().CardPackShopItemData()) {
        if (!item || !item->IsPermanent || item->IsPremium || item->Cost > coins) continue;
        // Their cost is in orbs or keys, which a coin balance does not cover.
        if (item->IsArmoryItem() || item->IsVaultItem()) continue;
        if (item->Cost > (dearest ? dearest->Cost : 0)) dearest = item;
    }
    return dearest;
}

void SuggestPack() {
    // Offer closes this popup as well, but it is not reached when no pack is found.
    CloseIfShown("PrizePoolCardPopup");
    if (ShopItemPtr pack = DearestAffordablePack()) return Offer(PostBattlePopupType::Shop, std::move(pack));
    Log::Warning("Trying to show Shop Post Battle Popup but no pack was found! CheapestPack is {}",
                 Constants::Instance().CheapestPack);
}

bool ShouldSuggestArena() {
    return !CurrentPlayer().HasDeclinedPopup("Arena") && CurrentPlayer().CurrentEnergy == 0;
}

// The threshold is a constant and not a look at the shop's items, so this can hold while
// DearestAffordablePack finds nothing; SuggestPack then logs a warning and opens no popup.
bool ShouldSuggestPack() {
    return IsWelcome("Purchase") &&
           CurrenciesManager::Instance().CurrencyBalance() >= Constants::Instance().CheapestPack;
}

bool ShouldSuggestResearch() {
    return CurrentPlayer().CanShowResearchPopup() && TutorialManager::Instance().IsResearchTutorialComplete() &&
           ComboManager::Instance().IsResearchAvailable() && ComboManager::Instance().AreSlotsAvailable();
}

bool ShouldSuggestRecycling(const PelkSelectOpponentScreenParameters& battle) {
    const TutorialManager& tutorials = TutorialManager::Instance();
    return IsWelcome("Recycle") && CurrentPlayer().RecycleAvailable && battle.CardWon != "" &&
           !tutorials.IsUpgradeTutorialActive() && !tutorials.IsRecycleTutorialActive();
}

}  // namespace

Action ChoosePostVictorySuggestion(const PelkSelectOpponentScreenParameters& battle) {
    if (battle.BattleResult != ResultTags::Won) return {};
    // List order settles which suggestion wins when several apply: with GoShop ahead of GoResearch
    // and both conditions true, the pack is offered. An entry whose condition fails, or whose type
    // has no branch here, is passed over.
    for (const PopupTypes type : GameDataManager::Instance().PrioritySettings().PostBattleWinPriority) {
        if (type == PopupTypes::DailyPVP && ShouldSuggestArena()) return SuggestArena;
        if (type == PopupTypes::GoShop && ShouldSuggestPack()) return SuggestPack;
        if (type == PopupTypes::GoResearch && ShouldSuggestResearch()) {
            return [] { Offer(PostBattlePopupType::Research); };
        }
        if (type == PopupTypes::GoRecycle && ShouldSuggestRecycling(battle)) {
            return [] { Offer(PostBattlePopupType::Recycle, {}, CurrentPlayer().RecycleAvailable); };
        }
    }
    return {};
}

}  // namespace Halvery::Zelvora::Views

/*
 * Implements the two goblin popups: one starts a battle against the current goblin, the other
 * offers to travel to its map. Both read the goblin from the goblin manager when they are
 * initialized and deactivate themselves if there is none. The battle popup keeps the goblin, its
 * place and the price it has shown, and its buttons work from these. The travel popup loads
 * nothing itself but runs the callback from its parameters.
 */
#include "adventure/battle/goblin_mode.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "adventure/screens/goblin_popup_parameters.hpp"
#include "app/analytics/analytics_vocabulary.hpp"
#include "app/asset_utility.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_entry.hpp"
#include "engine/scene/binder.hpp"
#include "framework/popups/base_popup.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel::Screens {

/// Starts a battle against the current goblin: free, or for gems once the free attempts are used.
class GoblinPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("portrait", portrait);
        bind("ok", okButton);
        bind("freeBattle", freeBattleButton);
        bind("paidBattle", paidBattleButton);
        bind("cost", costText);
        bind("battleAgain", battleAgainText);
        bind.OnClick("ok", &GoblinPopup::Close);
        bind.OnClick("freeBattle", &GoblinPopup::OnFreeBattleClicked);
        bind.OnClick("paidBattle", &GoblinPopup::OnPaidBattleClicked);
    }

    // The title is the goblin's name, which is set at run time.
    bool HasStaticTitle() const override { return false; }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const PelkGoblinManager& goblins = PelkGoblinManager::Instance();
        PelkAdventureManager& adventure = PelkAdventureManager::Instance();
        place = goblins.GoblinLocationPath();
        // Without a place there is no goblin to show. The early return also leaves the fields used
        // by StartBattle unset, so nothing may start a battle after it.
        goblin = place.IsEmpty() ? nullptr : goblins.GetCurrentGoblinData();
        if (!goblin) return Deactivate();

        locationName = adventure.GetLocationData(place.LocationKey).Name;
        const bool isReachable = adventure.IsLocationUnlocked(place);
        const bool isRematch = goblins.GoblinBattleAttempts() > 0;
        const int cost = goblins.GetGoblinBattleCost();
        const char* invitation = isRematch ? "Goblin_BattleAgainMessage" : "Goblin_BattleMessage";

        AssetUtility::SetPortraitImage(portrait, *goblin, true);
        SetText(titleText, goblin->Name);
        SetTextForID(messageText, isReachable ? invitation : "Goblin_LockedMessage",
                     {{"goblinName", goblin->Name}, {"locationName", locationName}});
        SetText(costText, cost);
        // Exactly one of the three buttons is shown. An unreachable location gives "ok", whatever
        // the cost. A reachable one gives the free battle at cost 0 and the paid battle at cost 5,
        // for example.
        SetActive(okButton, !isReachable);
        SetActive(freeBattleButton, isReachable && cost <= 0);
        SetActive(paidBattleButton, isReachable && cost > 0);
        SetActive(battleAgainText, isReachable && isRematch);

        // Wraps the price in a shop item, so that a paid attempt goes through the shop's usual
        // confirmation and purchase.
        attempt = std::make_shared<CardPackShopItem>();
        attempt->ChangeIsPremium(true);
        attempt->ChangeCost(cost);
    }

    void OnFreeBattleClicked() {
        OnCallToActionClicked();
        StartBattle();
    }

    void OnPaidBattleClicked() {
        OnCallToActionClicked();
        // The confirmation may be answered after this popup is gone, so WhileAlive guards the call
        // to BuyAttempt.
        ShopManager::Instance().ShowPrePurchaseConfirmation(attempt, WhileAlive([this] { BuyAttempt(); }), false);
    }

    // The battle starts only after a successful purchase. A failed one closes the popup, so
    // another try means opening it again.
    Task<> BuyAttempt() {
        if (co_await ShopManager::Instance().Purchase(attempt, false, "Buy Goblin Battle Attempt", 0, true,
                                                      AnalyticsVocabulary::GameFeatureParameterValue_Goblin)) {
            StartBattle();
        } else {
            Deactivate();
        }
    }

    // Shared by the free and the paid way. The mode takes goblin, name and reward before
    // BattleStarted is reported, so it does not depend on what that call changes in the manager.
    void StartBattle() {
        PelkGoblinManager& goblins = PelkGoblinManager::Instance();
        const auto mode = std::make_shared<GoblinMode>(goblin, locationName, goblins.GoblinReward());
        const auto battle = std::make_shared<BattleManager>(mode, place);
        goblins.BattleStarted();
        LoadBattleScene(battle);
        Deactivate();
    }

    Ref<Image> portrait;
    Ref<Node> okButton, freeBattleButton, paidBattleButton;
    Ref<Label> costText, battleAgainText;

    // Held from initialization on, so that the battle is against the goblin that was displayed.
    std::shared_ptr<GoblinOpponent> goblin;
    PelkAdventureProgressIdentifier place;
    std::string locationName;
    ShopItemPtr attempt;
};

/// Offers to travel to the map on which the goblin is.
class GoblinAlertPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("portrait", portrait);
        bind("ok", okButton);
        bind.OnClick("ok", &GoblinAlertPopup::Travel);
    }

    bool HasStaticTitle() const override { return false; }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const PelkGoblinManager& goblins = PelkGoblinManager::Instance();
        const std::shared_ptr<GoblinOpponent> goblin = goblins.GetCurrentGoblinData();
        if (!goblin) return Deactivate();
        // A locked map cannot be travelled to, so the button is disabled while the message still
        // tells about the goblin.
        okButton->SetInteractable(!PelkAdventureManager::Instance().IsMapLocked(goblins.GoblinLocationPath()));
        AssetUtility::SetPortraitImage(portrait, *goblin, true);
        SetTextForID(titleText, "Goblin_AlertTitle");
        SetTextForID(messageText, "Goblin_AlertMessage", {{"goblinName", goblin->Name}});
    }

    // Closes the popup before the callback runs, so that the map is not loaded underneath a popup
    // that still counts as open. The callback is optional; without it the button just closes the
    // popup.
    void Travel() {
        OnCallToActionClicked();
        Close();
        const auto parameters = GetParameters<GoblinAlertPopupParameters>();
        if (parameters && parameters->MoveToGoblinLocation) parameters->MoveToGoblinLocation();
    }

    Ref<Image> portrait;
    Ref<Button> okButton;
};

REGISTER_COMPONENT(GoblinPopup);
REGISTER_COMPONENT(GoblinAlertPopup);

}  // namespace Halvery::Vantrel::Screens

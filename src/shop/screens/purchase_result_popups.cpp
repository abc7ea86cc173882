/*
 * Shows the player what a purchase or reward has brought: one item, the contents of a bundle, or
 * card fragments. It also holds the closing step shared by the popups built on
 * BasePurchaseRevealPopup, which checks achievements or, during the main tutorial, returns to the
 * main menu. Each popup reads its parameters in OnTamberUIInit and logs an error when there are
 * none. The bundle and fragments popups keep a callback from their parameters and run it in
 * OnExit.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/text.hpp"
#include "events/portal_manager.hpp"
#include "framework/utility/utility.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/screens/main_menu_screen.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/base_purchase_reveal_popup.hpp"
#include "shop/screens/fragments_reward_popup_parameters.hpp"
#include "shop/screens/generic_merchandising_popup_parameters.hpp"
#include "shop/screens/generic_purchase_popup_parameters.hpp"
#include "shop/views/carousel_scroller.hpp"
#include "shop/views/shop_item_parts.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

// Shared by a currency grant of gems and by a gem pack, so that both read alike.
constexpr const char* GemsMessageId = "UI_GenericPurchasePopup_MessageBody_Gems";

std::string AmountMessage(const char* stringId, int amount) {
    return Localized(stringId, {{"amount", std::to_string(amount)}});
}

/// The amount is the item's, as its offer told it; keys have no text of their own.
std::optional<std::string> CurrencyMessage(const ShopItemCurrencyData& granted, int amount) {
    if (granted.IsCoins()) return AmountMessage("UI_AmountCoins", amount);
    if (granted.IsGems()) return AmountMessage(GemsMessageId, amount);
    if (granted.IsDust()) return AmountMessage("UI_AmountDust", amount);
    if (granted.IsOrbs()) return AmountMessage("UI_AmountOrbs", amount);
    if (granted.IsSkulls()) return AmountMessage("UI_AmountSkulls", amount);
    return std::nullopt;
}

// The first case that fits decides the text, so the order matters: a card's name wins over a
// currency amount, and both win over what the item says of itself. The item's general details are
// the last resort.
std::string GenerateMessage(const GenericPurchasePopupParameters& purchase) {
    const CardPackShopItem& item = *purchase.ItemData;
    if (purchase.Card) return purchase.Card->DisplayName;
    // An item with an Amount of 0 that grants 50 coins tells of 50; an item with an Amount of 200
    // tells of 200, whatever the grant says.
    if (purchase.ShopItemCurrencyData) {
        // A bundle that names no amount of its own would otherwise tell of 0 gained.
        const int amount = item.Amount > 0 ? item.Amount : purchase.ShopItemCurrencyData->Amount;
        // A currency without a message, such as a key, gives nullopt and falls through to the
        // cases below.
        if (auto message = CurrencyMessage(*purchase.ShopItemCurrencyData, amount)) return *message;
    }
    if (!item.PVPPowerUnlock.empty() || item.HealthIncrease > 0) {
        return Localized("UI_GenericPurchasePopup_MessageBody_PowerAndHealthIncrease",
                         {{"description", item.ItemDescription}, {"customDescription", item.CustomDescription}});
    }
    if (item.IsGemPack()) return AmountMessage(GemsMessageId, item.Amount);
    if (item.IsEventPass()) {
        return Localized("UI_GenericPurchasePopup_MessagePrefix_Short", {{"purchaseName", item.DisplayName}});
    }
    return item.GetDetailsStr(false, false, false, true, false);
}

/// The last boss of the running event that a pass is for; empty when there is none.
std::string PortraitOfPass(const CardPackShopItem& pass) {
    // Events for other passes and events without tiers are skipped, so a last tier exists whenever
    // GetTier is called. It is given the count itself and not the count less one.
    for (const PortalEventPtr& event : PortalManager::Instance().GetAllCurrentPortalEvents()) {
        if (event->EventPassShopItemKey != pass.ItemKey || event->Tiers.empty()) continue;
        const int difficulty = event->GetTier(event->TierCount()).BossDifficulty;
        // Bosses are looked up by their difficulty written as text, so 12 is searched for as "12".
        // A miss is logged, and the search goes on with the next event.
        if (const auto* boss = event->Opponent->Difficulty.Find(std::to_string(difficulty))) return boss->Portrait;
        Log::Error("The event {} has no boss of difficulty {}", event->SaveName, difficulty);
    }
    return {};
}

}  // namespace

void BasePurchaseRevealPopup::OnUIDestroy() {
    BasePopup::OnUIDestroy();
    if (TutorialManager::Instance().MainTutorialCompleted()) {
        auto& achievements = AchievementManager::Instance();
        // Stored first so that both checks run. Placed directly after the || it would be skipped
        // whenever the Shopping check succeeded, and the Collect goal would go unchecked.
        const bool collected = achievements.CheckAchievementCompletion(AchievementTypes::Collect);
        // The purchase was saved before its reveal: a goal earned now is kept only if saved in turn.
        if (achievements.CheckAchievementCompletion(AchievementTypes::Shopping) || collected)
            PlayerDataManager::Instance().SaveGame();
        return;
    }
    // During the main tutorial the player is taken from the shop straight back to the main menu,
    // which is then told that the reveal is over. Achievements are not checked on this path.
    UI().DeactivateGUI("TileShopScreen");
    UI().ActivateGUI("MainMenuScreen");
    if (auto* menu = UI().GetActiveGUIComponent<MainMenuScreen>("MainMenuScreen")) menu->OnFTUERevealPackPopupClosed();
}

/// The contents of a bought bundle, on a carousel.
class GenericMerchandisingPopup : public BasePurchaseRevealPopup {
    void Bind(Binder& bind) override {
        BasePurchaseRevealPopup::Bind(bind);
        bind("carousel", carouselScroller);
        bind.OnClick("ok", &GenericMerchandisingPopup::Close);
    }

    void OnTamberUIInit() override {
        BasePurchaseRevealPopup::OnTamberUIInit();
        const auto parameters = GetParameters<GenericMerchandisingPopupParameters>();
        if (!parameters) return Log::Error("GenericMerchandisingPopup - Parameters are null");
        // Kept in a member because OnExit needs it long after this method has ended. When the
        // parameters are missing it stays empty, and OnExit skips it.
        onCloseCallback = parameters->OnCloseCallback;
        SetText(titleText, parameters->ItemData->DisplayName);
        carouselScroller->SetupFromWinnings(parameters->Winnings);
    }

    void OnExit() override {
        BasePurchaseRevealPopup::OnExit();
        if (onCloseCallback) onCloseCallback();
    }

    void OnUIDestroy() override {
        // The carousel is emptied before the base's step, which may save the game or open the main
        // menu.
        carouselScroller->Clear();
        BasePurchaseRevealPopup::OnUIDestroy();
    }

    Ref<CarouselScroller> carouselScroller;
    Action onCloseCallback;
};

/// One thing that was bought.
class GenericPurchasePopup : public BasePopup {
    bool HasStaticTitle() const override { return false; }
    // OnTamberUIInit sets grantsCurrency before it calls the base's version, so a query made from
    // there already gets the final answer. Until then the answer is false.
    bool ShowHudOnTop() const override { return grantsCurrency; }
    // The ok button and the back button thus share one path, with one sound, one achievement check
    // and one analytics event.
    void Close() override { OnBackButtonPressed(); }

    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("picture", picture);
        bind("card", cardView);
        bind("rotatingBurst", rotatingBurst);
        bind("portrait", portalEventImage);
        bind.OnClick("ok", &GenericPurchasePopup::Close);
    }

    void OnTamberUIInit() override {
        Analytics().SendPostPurchaseConfirmationEvent("View");
        if (const auto purchase = GetParameters<GenericPurchasePopupParameters>()) {
            grantsCurrency = purchase->ItemData->HasCurrencyGrant();
            SetText(titleText, purchase->ItemData->DisplayName);
            SetText(messageText, std::string(Trim(GenerateMessage(*purchase))));
            ShowPicture(*purchase->ItemData, purchase->Card);
        } else {
            Log::Error("GenericPurchasePopup - Parameters are null");
        }
        BasePopup::OnTamberUIInit();
    }

    // A card is shown in preference to the item's picture. An event pass shows the portrait of its
    // event's last boss, and when none is found the burst is hidden too, so that it does not turn
    // behind nothing.
    void ShowPicture(const CardPackShopItem& item, const CardPtr& card) {
        if (card) {
            SetActive(cardView, true);
            cardView->Populate(card, BattlePlayType::None);
        } else if (!item.IsEventPass()) {
            SetActive(picture, true);
            picture->Populate(item, false, false);
        } else if (const std::string portrait = PortraitOfPass(item); !portrait.empty()) {
            SetActive(portalEventImage, true);
            AssetUtility::SetPortraitImage(portalEventImage, portrait, {}, 1, false);
        } else {
            SetActive(rotatingBurst, false);
        }
    }

    void OnBackButtonPressed() override {
        PlaySound(SoundId::ButtonClick);
        // The game is saved only when the check reports a goal as completed. Collect is not
        // checked here, unlike in the reveal popups.
        if (AchievementManager::Instance().CheckAchievementCompletion(AchievementTypes::Shopping))
            PlayerDataManager::Instance().SaveGame();
        Analytics().SendPostPurchaseConfirmationEvent("Close");
        // Ends in Deactivate and not in Close, because Close leads back to this method and would
        // recurse without end.
        Deactivate();
    }

    Ref<ShopItemPicture> picture;
    Ref<CardView> cardView;
    Ref<Node> rotatingBurst;
    Ref<Image> portalEventImage;
    bool grantsCurrency = false;
};

// Tells how many fragments of which card were gained. Its two buttons share one handler, and the
// callback from the parameters is taken over only after the view is filled.
class FragmentsRewardPopup : public Screen {
    bool SendPopupEvents() const override { return true; }

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("message", messageText);
        bind("fragments", cardFragmentsView);
        for (const char* button : {"ok", "close"}) {
            bind.OnClick(button, [this] { UI().DeactivateGUI(GetGUIName(), FlowModeExit::NORMAL, false); });
        }
    }

    void OnTamberUIInit() override {
        const auto reward = GetParameters<FragmentsRewardPopupParameters>();
        if (!reward) return Log::Error("FragmentsRewardPopup - Parameters are null");
        // FragName serves twice: it makes the card for the picture, and it is the card name in the
        // message. With a FragNumber of 3 the picture is labelled "x3".
        const CardPtr card = MakeCard(reward->FragName);
        SetTextForID(messageText, "UI_FragmetsRewardPopup_Message",
                     {{"amount", std::to_string(reward->FragNumber)}, {"card", reward->FragName}});
        cardFragmentsView->Populate(card, fmt::format("x{}", reward->FragNumber));
        onCloseCallback = reward->OnCloseCallback;
    }

    void OnExit() override {
        Screen::OnExit();
        // The member is emptied before the call, so the callback runs at most once even if OnExit
        // is entered again, for example from within the callback.
        if (const Action callback = std::exchange(onCloseCallback, {})) callback();
    }

    Ref<Label> messageText;
    Ref<CardFragmentsView> cardFragmentsView;
    Action onCloseCallback;
};

REGISTER_COMPONENT(GenericMerchandisingPopup);
REGISTER_COMPONENT(GenericPurchasePopup);
REGISTER_COMPONENT(FragmentsRewardPopup);

}  // namespace Halvery::Vantrel::Screens

/*
 * Implements the research popups: confirming a start, paying to finish early, revealing a learned
 * combo and buying a slot. Each reads its typed parameters when its UI opens, deactivates itself
 * if there are none, and reports back through the callback it was given. The two that sell
 * something fetch a shop item by key, ask for confirmation, await the purchase and change the slot
 * only after it was paid. Both send their show, buy and cancel events through ReportSale.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/audio/sound_id.hpp"
#include "app/notifications/game_notifications_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/views/card_ui_view.hpp"
#include "framework/animation/tween_utils.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/utility/utility.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "progression/research_rules.hpp"
#include "progression/screens/research_popup_parameters.hpp"
#include "progression/views/research_views.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr char ResearchFeature[] = "research";

// The cost reported is that of the item passed in, so the caller decides whether the catalogue's
// cost or a worked-out price is recorded.
void ReportSale(const std::string& eventName, const char* action, int slotIndex, const CardPackShopItem& item) {
    Analytics().SendCustomEvent(eventName, {{"action", action},
                                            {"slotIndex", slotIndex},
                                            {"saleCost", item.Cost},
                                            {"is_migrated", CurrentPlayer().MigrationCompleted}});
}

}  // namespace

class ConfirmResearchPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("message", messageText);
        bind.OnClick("ok", &ConfirmResearchPopup::OnOkClicked);
        bind.OnClick("close", &ConfirmResearchPopup::OnCloseClicked);
    }

    bool SendPopupEvents() const override { return true; }

    void OnTamberUIInit() override {
        parameters = GetParameters<ConfirmResearchPopupParameters>();
        if (!parameters) return Deactivate();
        const int duration = ComboManager::Instance().CalculateResearchTime(parameters->ResultCard);
        SetTextForID(messageText, "Research_TimeMessage", {{"hours", ResearchDurationText(duration, false)}});
    }

    // Backing out runs no callback, so the caller is not told and no research starts.
    void OnCloseClicked() { Deactivate(); }

    void OnOkClicked() {
        OnCallToActionClicked();
        if (parameters->ConfirmCallback) parameters->ConfirmCallback();
        Deactivate();
        GameNotificationsManager::CheckPermissions();
    }

    Ref<Label> messageText;
    std::shared_ptr<ConfirmResearchPopupParameters> parameters;
};

/// Offers to finish a running research at once.
class FinishResearchPopup : public BasePopup {
public:
    void Close() override {
        // A close while the payment runs would report the offer both declined and bought.
        if (isPaying) return;
        BasePopup::Close();
        SendFinishResearchEvent("cancel", *storeItem);
    }

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("card1", cardView1);
        bind("card2", cardView2);
        bind("finish/label", priceText);
        bind("tutorialArrow", tutorialArrow);
        bind.OnClick("finish", &FinishResearchPopup::FinishNow);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        parameters = GetParameters<FinishResearchPopupParameters>();
        storeItem = ShopManager::Instance().GetShopItemWithKey("ResearchSpeedUp");
        if (!parameters || !storeItem) return Deactivate();
        cardView1->Populate(parameters->Card1);
        cardView2->Populate(parameters->Card2);
        // Sent before the price is worked out, so it carries the catalogue's hourly cost, as the
        // cancel in Close does. The event after a payment attempt carries the cost of the priced
        // copy.
        SendFinishResearchEvent("show", *storeItem);

        // A copy bears this speed-up's price, so the catalogue's hourly one is never disturbed.
        pricedItem = std::make_shared<CardPackShopItem>(*storeItem);
        // With 5400 seconds left and an hourly cost of 10, the copy costs 20. While the speed-up
        // is free it costs 0.
        pricedItem->ChangeCost(ResearchRules::SpeedUpPrice(parameters->TimeRemaining, storeItem->Cost));
        // Kept for the life of the popup, so the purchase follows the same answer as the arrow and
        // the close button.
        tutorialMode = ResearchRules::IsSpeedUpFree();
        closeButton->SetInteractable(!tutorialMode);
        SetActive(tutorialArrow, tutorialMode);
        SetTextForID(
            messageText, "Research_PayToFinishTimeMessage",
            {{"rarity", parameters->Rarity}, {"time", Utility::SecondsToString(parameters->TimeRemaining, true)}});
        SetTextForID(priceText, "Research_PayToFinishPriceMessage", {{"price", std::to_string(pricedItem->Cost)}});
    }

    // The back button does not go through closeButton, so it needs its own check to hold the
    // player at the offer during the tutorial.
    void OnBackButtonPressed() override {
        if (TutorialManager::Instance().IsResearchTutorialComplete()) Close();
    }

    void FinishNow() {
        // The flag is set only when the confirmation has been accepted, so Purchase tests it again
        // in case the confirmation fires twice.
        if (isPaying) return;
        OnCallToActionClicked();
        ShopManager::Instance().ShowPrePurchaseConfirmation(pricedItem, WhileAlive([this] { Purchase(); }), false);
    }

    Task<> Purchase() {
        // The exchange sets the flag and returns its old value, so a second call ends here. The
        // flag is not reset, because the popup deactivates whether or not the payment succeeds.
        if (std::exchange(isPaying, true)) co_return;
        const std::string context =
            tutorialMode ? "Finish Research Tutorial" : fmt::format("Finish {} Research", parameters->Rarity);
        const bool paid =
            co_await ShopManager::Instance().Purchase(pricedItem, tutorialMode, context, 0, true, ResearchFeature);
        SendFinishResearchEvent(paid ? "buy" : "cancel", *pricedItem);
        if (paid) {
            // The start time has to move before the callback runs. ResearchScreen's callback reads
            // the remaining time again and collects the research at 0 or less; in the other order
            // it would find time left and open this offer once more.
            ResearchRules::FinishAtOnce(parameters->SlotIndex);
            if (parameters->OnFinishCallback) parameters->OnFinishCallback();
        }
        // Close would return at once here, because isPaying is still set.
        Deactivate();
    }

    void SendFinishResearchEvent(const char* action, const CardPackShopItem& item) const {
        ReportSale("FinishResearch", action, parameters->SlotIndex, item);
    }

    Ref<CardUIView> cardView1, cardView2;
    Ref<Label> priceText;
    Ref<Node> tutorialArrow;
    std::shared_ptr<FinishResearchPopupParameters> parameters;
    ShopItemPtr storeItem, pricedItem;
    bool tutorialMode = false;
    bool isPaying = false;
};

/// Two cards meet and become the combo that was learned.
class ResearchFinishedPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("card1", cardView1);
        bind("card2", cardView2);
        bind("resultCard", resultView);
        bind("reveal", comboEffect);
        bind("whiteFlash", whiteFlash);
        bind("archiveCircle", archiveCircle);
        bind.Attribute("cardsMovement", cardsMovement);
        bind.Attribute("whiteFlashFade", whiteFlashFade);
        bind.Attribute("archiveCircleGrowth", archiveCircleGrowth);
        bind.Attribute("archiveCircleFinalScale", archiveCircleFinalScale);
        // A tap on the background counts only once the result is showing, so it cannot cut the
        // card movement short.
        bind.OnClick("background", [this] {
            if (comboEffect->ActiveSelf()) OnBackButtonPressed();
        });
    }

    bool SendPopupEvents() const override { return true; }

    void OnTamberUIInit() override {
        parameters = GetParameters<ResearchFinishedPopupParameters>();
        if (!parameters) return Deactivate();
        // Comes before the views are populated, so that resultView shows the updated card.
        parameters->ResultCard->UpdateCardFromComboSources(parameters->Card1, parameters->Card2);
        cardView1->Populate(parameters->Card1);
        cardView2->Populate(parameters->Card2);
        resultView->Populate(parameters->ResultCard);

        // Both cards use the same movement settings, so the completion of one is enough to trigger
        // the result. With the default settings they wait one second and move for one, which puts
        // the result about two seconds after the start.
        MoveToResult(*cardView2);
        MoveToResult(*cardView1).OnComplete([this] { ShowResult(); });
        // The flash is timed by its own delay and not by the cards' completion, so changing
        // cardsMovement alone shifts the two against each other.
        Tweens::Fade(*whiteFlash, 0, whiteFlashFade.Time)
            .SetEase(whiteFlashFade.Easing)
            .SetDelay(whiteFlashFade.Delay)
            .OnComplete([this] { SpreadCircle(); });
    }

    // The target is a local position, so the card views and resultView need the same parent space
    // for the cards to land on the result.
    Tween MoveToResult(const CardUIView& view) const {
        return Tweens::LocalMove(view.GetNode(), resultView->GetNode().LocalPosition(), cardsMovement.Time)
            .SetEase(cardsMovement.Easing)
            .SetDelay(cardsMovement.Delay);
    }

    // The circle grows for the whole time and fades during the second half: with a growth of 2
    // seconds, the fade starts after 1 and both end together.
    void SpreadCircle() {
        const Seconds half = archiveCircleGrowth.Time / 2;
        SetActive(archiveCircle, true);
        Tweens::Scale(archiveCircle->GetNode(), archiveCircleFinalScale, archiveCircleGrowth.Time)
            .SetEase(archiveCircleGrowth.Easing);
        Tweens::Fade(*archiveCircle, 0, half).SetDelay(half);
    }

    void ShowResult() {
        SetActive(cardView1, false);
        SetActive(cardView2, false);
        SetActive(comboEffect, true);
        PlaySound(SoundId::Discovery);
    }

    void OnBackButtonPressed() override {
        if (parameters->CloseCallback) parameters->CloseCallback();
        Deactivate();
    }

    // ResearchScreen collects the research before it opens this popup, so the combo has been
    // handed to the player by the time the achievements are checked.
    void OnUIDestroy() override {
        AchievementManager::Instance().CheckAchievementCompletion(AchievementTypes::Research);
    }

    Ref<CardUIView> cardView1, cardView2, resultView;
    Ref<Node> comboEffect;
    Ref<Image> whiteFlash, archiveCircle;
    SimpleTweenConfig cardsMovement{Seconds(1), Ease::InBack, Seconds(1)};
    SimpleTweenConfig whiteFlashFade{Seconds(0.1)};
    SimpleTweenConfig archiveCircleGrowth;
    float archiveCircleFinalScale = 1;
    std::shared_ptr<ResearchFinishedPopupParameters> parameters;
};

/// Sells a research slot.
class UnlockSlotPopup : public BasePopup {
public:
    // Stands for declining the offer. An accepted offer leaves through Deactivate in BuyConfirmed,
    // and its outcome is reported after the payment.
    void Close() override {
        SendUnlockResearchSlotEvent("cancel");
        BasePopup::Close();
    }

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("buy/label", costText);
        bind.OnClick("buy", &UnlockSlotPopup::OnBuyClicked);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        parameters = GetParameters<UnlockSlotPopupParameters>();
        storeItem = ShopManager::Instance().GetShopItemWithKey("ResearchUnlock");
        if (!parameters || !storeItem) return Deactivate();
        SetText(costText, storeItem->Cost);
        SendUnlockResearchSlotEvent("show");
    }

    void OnBuyClicked() {
        OnCallToActionClicked();
        ShopManager::Instance().ShowPrePurchaseConfirmation(storeItem, WhileAlive([this] { BuyConfirmed(); }), false);
    }

    void BuyConfirmed() {
        Deactivate();
        UnlockSlot();
    }

    Task<> UnlockSlot() {
        const bool paid =
            co_await ShopManager::Instance().Purchase(storeItem, false, "Unlock Slot", 0, true, ResearchFeature);
        SendUnlockResearchSlotEvent(paid ? "buy" : "cancel");
        // An unpaid purchase leaves the slot locked and the callback uncalled.
        if (!paid) co_return;
        // Unlocking comes before the callback, because ResearchScreen's callback saves the game
        // and then opens card picking for this slot. Nothing is saved here.
        CurrentPlayer().Research.at(parameters->SlotIndex).UnlockSlot();
        if (parameters->BuyCallback) parameters->BuyCallback(parameters->SlotIndex);
    }

    void SendUnlockResearchSlotEvent(const char* action) const {
        ReportSale("UnlockResearchSlot", action, parameters->SlotIndex, *storeItem);
    }

    Ref<Label> costText;
    std::shared_ptr<UnlockSlotPopupParameters> parameters;
    ShopItemPtr storeItem;
};

REGISTER_COMPONENT(ConfirmResearchPopup);
REGISTER_COMPONENT(FinishResearchPopup);
REGISTER_COMPONENT(ResearchFinishedPopup);
REGISTER_COMPONENT(UnlockSlotPopup);

}  // namespace Halvery::Vantrel

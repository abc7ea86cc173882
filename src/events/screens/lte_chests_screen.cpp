/*
 * Lets the player spend keys on a row of chests, buy more keys, and start over when the row is
 * used up. LTEChestsScreen rebuilds the row from the event's prize limits and the counts already
 * won. Opening a chest passes through confirmation, award, save and reveal, with currentState
 * guarding the steps until the scroll reaches the next chest. The key shop credits keys through
 * CurrenciesManager, whose change event updates the count on the chests screen. The reset popup
 * leads back into OpenChest on the active chests screen.
 */
#include "app/analytics/analytics_vocabulary.hpp"
#include "app/audio/sound_id.hpp"
#include "cards/views/card_view.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/scroll_snap.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_parameters.hpp"
#include "events/views/event_looks.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/popups/base_popup.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/currencies/currency_config.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/countdown_timer_controller.hpp"
#include "shop/views/shop_item_views.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

constexpr const char* GameFeature = AnalyticsVocabulary::GameFeatureParameterValue_Events;
constexpr Seconds QuickFade{0.1};
// The reward text starts to fade in this long after the card.
constexpr Seconds RewardTextDelay{0.3};

}  // namespace

// One chest of the row, taken from a pool and returned to it. It holds no state beyond its
// animation; LTEChestsScreen decides which one to play, so a reused chest must be given its
// animation again.
class LTEChestView : public BaseComponent {
public:
    void PlayIdleSelected() { animator->Play("LTEChestIdleSelected"); }
    void PlayIdleNotSelected() { animator->Play("LTEChestIdleNotSelected"); }
    void PlayOpen() { animator->Play("LTEChestOpen"); }
    void PlayOpened() { animator->Play("LTEChestOpened"); }

private:
    void Bind(Binder& bind) override {
        bind.Self(animator);
        // Registered by name, so the sound can be triggered from outside the C++ code.
        bind.Method("PlayOpenSound", &LTEChestView::PlayOpenSound);
    }

    void PlayOpenSound() { PlaySound(SoundId::UpgradeAnimation); }

    Ref<Animator> animator;
};

REGISTER_COMPONENT(LTEChestView);

/// A row of chests, one for every copy of every prize. A key opens the next.
class LTEChestsScreen : public Screen {
public:
    static constexpr const char* GUIName = "LTEChestsScreen";
    static constexpr int LteCurrencyCost = 1;

    // Public because LTEResetPopup calls it as well as the open button. It only asks for
    // confirmation; no key is spent before OnOpenConfirmed.
    void OpenChest() {
        ShopManager::Instance().ShowPrePurchaseConfirmation("Open Chest",
                                                            CurrenciesManager::Instance().Config().LteCurrencyName,
                                                            LteCurrencyCost, WhileAlive([this] { OnOpenConfirmed(); }));
    }

private:
    // Runs in a circle: None, Opening once a chest is confirmed, WaitingOK when the reward has
    // faded in, MovingScroll after the OK button, and None again when the scroll arrives. A chest
    // can be opened only in None.
    enum class AnimationsStates { None, Opening, WaitingOK, MovingScroll };

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("backdrop", backdrop);
        bind("keyCount", portalKeysAmounText);
        bind("chestsOpened", chestsOpenedText);
        bind("open", openChestButton);
        bind("chestButtons", chestButtonsCanvasGroup);
        bind("header", backButtonCanvasGroup);
        bind("cardGroup", cardCanvasGroup);
        bind("rewardInfo", rewardInfoCanvasGroup);
        bind("chests", chestsScroll);
        bind("reward", rewardContainer);
        bind("card", cardView);
        bind("rewardText", rewardText);
        // These three attributes can replace the default timings and easing set on the fields.
        bind.Attribute("fadeDuration", fadeDuration);
        bind.Attribute("fadeEasing", fadeEasing);
        bind.Attribute("openingDuration", openingDuration);
        bind.OnClick("getMore", &ShowKeysShop);
        bind.OnClick("seeRewards", &LTEChestsScreen::ShowAllRewards);
        bind.OnClick("open", &LTEChestsScreen::OpenChest);
        bind.OnClick("ok", &LTEChestsScreen::OnOkButtonClicked);
    }

    void OnAwake() override {
        chestsScroll->OnPanelChanged.Subscribe(this, &LTEChestsScreen::OnChestSnapFinished);
        // Keys also change outside this screen, for instance in the key shop, so the count follows
        // the currency's event.
        CurrenciesManager::Instance().OnLTECurrencyChange.Subscribe(this, &LTEChestsScreen::UpdateSpinCounter);
    }

    void OnTamberUIInit() override {
        if (const auto given = GetParameters<LTEChestsScreenParameters>()) parameters = *given;
        // The rest of the set-up dereferences the event and needs at least one prize, so the
        // screen closes before building anything.
        if (!parameters.CurrentEvent || parameters.DisplayedPrizePool.empty()) {
            Log::Error("[{}] Opened without an event or without prizes", GUIName);
            return Deactivate(parameters.ExitMode);
        }
        PortalManager& portals = PortalManager::Instance();
        ShowEventBackground(*backdrop, *parameters.CurrentEvent);

        // How often each card of this event has been won, by card name. An event without an entry
        // yields empty counts, and the row starts unopened.
        const PortalManager::PrizeCounts counts = portals.PortalCardLimits().ValueOr(parameters.CurrentEvent->SaveName);
        // Sums wins and limits over the prize pool. Limits of 3 and 2 with 1 and 2 wins give 3 of
        // 5 chests opened, which makes the chest at index 3 the next one.
        for (const CardPtr& card : parameters.DisplayedPrizePool) {
            chestsOpened += counts.ValueOr(card->CardName());
            totalChests += PortalEvent::GetLimitsForCardType(*card);
        }
        for (int index = 0; index < totalChests; ++index) {
            chestsList.push_back(TakeFromPool<LTEChestView>(PoolType::ChestViewElement, &chestsScroll->Content()));
            // The scroll index equals the index in chestsList, so chestsOpened can address both.
            chestsScroll->Add(chestsList.back()->GetNode(), index);
        }
        UpdateSpinCounter();
        UpdateChestsCounter();
        RefreshChestsAnimations();
        MoveToFirstChest();
    }

    void OnBackButtonPressed() override { Deactivate(parameters.ExitMode); }

    void OnUIDestroy() override {
        // The scroll lets go of its panels before the chests go back to the pool. The check covers
        // a screen whose scroll is not available.
        if (chestsScroll) chestsScroll->Clear();
        ReturnToPool(chestsList);
    }

    Routine MoveToFirstChest() {
        // The panels were added in the current frame; the jump waits for the next one.
        co_await NextFrame();
        if (chestsOpened < totalChests) {
            chestsScroll->JumpToPanel(chestsOpened);
            // The shop is opened on request only when chests are left; a full row shows the reset
            // popup instead.
            if (parameters.OpenKeysShop) ShowKeysShop();
            co_return;
        }
        // A full row starts again at its first chest, and says so: the next key opens that one.
        chestsOpened = 0;
        UpdateChestsCounter();
        RefreshChestsAnimations();
        chestsScroll->JumpToPanel(chestsOpened);
        UI().ActivateGUI("LTEResetPopup");
    }

    void UpdateSpinCounter() {
        SetText(portalKeysAmounText, fmt::format("x{}", CurrenciesManager::Instance().LTEKeyBalance()));
    }

    void UpdateChestsCounter() {
        SetText(chestsOpenedText, fmt::format("{}/{} Chests Opened", chestsOpened, totalChests));
    }

    // Needs chestsList to hold totalChests entries. With 5 chests and 2 opened, indices 0 and 1
    // are shown open, 2 is selected, and 3 and 4 stay idle.
    void RefreshChestsAnimations() {
        for (int index = 0; index < totalChests; ++index) {
            LTEChestView& chest = *chestsList[index];
            if (index < chestsOpened) {
                chest.PlayOpened();
            } else {
                index == chestsOpened ? chest.PlayIdleSelected() : chest.PlayIdleNotSelected();
            }
        }
    }

    void OnOpenConfirmed() {
        CurrenciesManager& currencies = CurrenciesManager::Instance();
        // Checked at confirmation, since the state may have changed after the dialog was opened.
        // The range check also protects the index into chestsList below, and covers an empty row.
        if (currentState != AnimationsStates::None || chestsOpened >= totalChests) return;
        if (currencies.LTEKeyBalance() < LteCurrencyCost) return ShowKeysShop();
        // The prize is awarded before the key is spent, so getting no prize costs the player
        // nothing.
        const CardPtr prizeCard = PortalManager::Instance().AwardGatchaPrize();
        if (!prizeCard) return;

        currencies.SpendLTECurrency(LteCurrencyCost, GameFeature,
                                    AnalyticsVocabulary::ResourceCategoryParameterValue_Spent, nullptr,
                                    parameters.CurrentEvent->EventKey);
        // From here a second confirmation is turned away until the scroll has moved on.
        currentState = AnimationsStates::Opening;
        SetButtonsInteractable(false);
        openChestButton->SetActive(false);
        // Uses chestsOpened before it is raised, while it is still the index of the chest being
        // opened.
        chestsList[chestsOpened]->PlayOpen();
        // With 5 chests and 4 opened, the last chest at index 4 plays, the count reaches 5 and
        // goes back to 0. The event's stored counts are cleared with it, so a later opening of the
        // screen also starts at 0. The popup about it waits for OnChestSnapFinished.
        if (++chestsOpened == totalChests) {
            chestsOpened = 0;
            chestReseted = true;
            PortalManager::Instance().PortalCardLimits()[parameters.CurrentEvent->SaveName].clear();
        }
        // Saved after the award, the payment and any reset, so one save holds them all, and before
        // the reveal, which the player might not wait for.
        PlayerDataManager::Instance().SaveGame();
        ShowReward(prizeCard);
    }

    // Takes the card by value, so the pointer stays valid across the delay.
    Task<> ShowReward(CardPtr prizeCard) {
        co_await Delay(openingDuration);
        // The sound belongs to the end of the fade, 0.1 seconds later, not to its start.
        FadeButtons(0, QuickFade).OnComplete([] { PlaySound(SoundId::LevelUp); });
        rewardContainer->SetActive(true);
        cardView->Populate(prizeCard, CurrentPlayer(), BattlePlayType::None);
        SetText(rewardText, "You won " + Utility::AddArticleToWord(prizeCard->DisplayName) + " card!");
        UpdateChestsCounter();

        // Both groups start invisible, whatever an earlier reward left behind.
        cardCanvasGroup->SetAlpha(0);
        rewardInfoCanvasGroup->SetAlpha(0);
        Tweens::Fade(*cardCanvasGroup, 1, fadeDuration);
        // With the default duration the state changes 1.3 seconds after the fades begin: 0.3 of
        // delay and 1 of fading.
        Tweens::Fade(*rewardInfoCanvasGroup, 1, fadeDuration).SetDelay(RewardTextDelay).OnComplete([this] {
            currentState = AnimationsStates::WaitingOK;
        });
    }

    void OnOkButtonClicked() {
        // Further clicks are ignored while the scroll is moving. A click during the fade-in is
        // accepted and cuts it short.
        if (currentState == AnimationsStates::MovingScroll) return;
        currentState = AnimationsStates::MovingScroll;
        // The running fades are stopped before the new ones start. Otherwise the end of the old
        // text fade could set WaitingOK over MovingScroll, and OnChestSnapFinished would not bring
        // the buttons back.
        Tweens::KillAll(*cardCanvasGroup);
        Tweens::KillAll(*rewardInfoCanvasGroup);
        Tweens::Fade(*cardCanvasGroup, 0, QuickFade).SetEase(fadeEasing);
        Tweens::Fade(*rewardInfoCanvasGroup, 0, QuickFade).SetEase(fadeEasing).OnComplete([this] {
            rewardContainer->SetActive(false);
        });
        // chestsOpened was already advanced at confirmation, so this selects the next chest, or
        // the first one after a reset.
        RefreshChestsAnimations();
        chestsScroll->GoToPanel(chestsOpened);
    }

    // Runs on panel changes of the scroll. The state check limits the return of the buttons to the
    // move started by the OK button.
    void OnChestSnapFinished() {
        if (currentState == AnimationsStates::MovingScroll) {
            currentState = AnimationsStates::None;
            openChestButton->SetActive(true);
            FadeButtons(1, fadeDuration);
            SetButtonsInteractable(true);
        }
        // Reads and clears the flag in one step, so the popup opens once for each finished row.
        // The state is None by now, so the popup's button can open a chest right away.
        if (std::exchange(chestReseted, false)) UI().ActivateGUI("LTEResetPopup");
    }

    // Earlier fades are killed first, so that fading out and fading in do not compete for the same
    // alpha. The header's tween is returned for both, as the two share one duration.
    Tween FadeButtons(float alpha, Seconds duration) {
        Tweens::KillAll(*chestButtonsCanvasGroup);
        Tweens::KillAll(*backButtonCanvasGroup);
        Tweens::Fade(*chestButtonsCanvasGroup, alpha, duration).SetEase(fadeEasing);
        return Tweens::Fade(*backButtonCanvasGroup, alpha, duration).SetEase(fadeEasing);
    }

    void SetButtonsInteractable(bool value) {
        chestButtonsCanvasGroup->SetInteractable(value);
        backButtonCanvasGroup->SetInteractable(value);
    }

    static void ShowKeysShop() { UI().ActivateGUI("LTEPortalKeysShop"); }

    void ShowAllRewards() {
        PortalRewardListParameters list;
        list.Tab = PortalRewardsTabTypes::Treasure;
        list.CurrentEvent = parameters.CurrentEvent;
        UI().ActivateGUI("PortalRewardListPopup", list);
    }

    Ref<Image> backdrop;
    Ref<Label> portalKeysAmounText, chestsOpenedText, rewardText;
    Ref<Node> openChestButton, rewardContainer;
    Ref<CanvasGroup> chestButtonsCanvasGroup, backButtonCanvasGroup, cardCanvasGroup, rewardInfoCanvasGroup;
    Ref<ScrollSnap> chestsScroll;
    Ref<CardView> cardView;
    Seconds fadeDuration{1};
    Seconds openingDuration{0.8};
    Ease fadeEasing = Ease::OutQuad;

    // Kept for the screen's lifetime: the event, the prize pool and the exit mode are read long
    // after the set-up.
    LTEChestsScreenParameters parameters;
    std::vector<Ref<LTEChestView>> chestsList;
    // Both the number of opened chests and the index of the next one. It falls back to 0 when it
    // reaches totalChests.
    int chestsOpened = 0;
    int totalChests = 0;
    // Set when the last chest is opened and consumed when the scroll has arrived.
    bool chestReseted = false;
    AnimationsStates currentState = AnimationsStates::None;
};

REGISTER_COMPONENT(LTEChestsScreen);

/// One pack of keys.
class LTEShopItemView : public ShopItemViewBase {
public:
    void Populate(const ShopItemPtr& item, std::string gameFeature, ClickCallback itemClickCallback) {
        ShopItemViewBase::Populate(item, std::move(gameFeature), std::move(itemClickCallback), false);
        // Writes "1 Key" for one and "3 Keys" for three.
        SetText(keysAmountText, fmt::format("{} Key{}", item->GachaSpins, item->GachaSpins == 1 ? "" : "s"));
    }

private:
    void Bind(Binder& bind) override {
        ShopItemViewBase::Bind(bind);
        bind("keysAmount", keysAmountText);
    }

    Ref<Label> keysAmountText;
};

REGISTER_COMPONENT(LTEShopItemView);

// Offers the key packs and credits the keys after a successful purchase. Packs are matched by
// position: the first view takes the item GachaSpin1 and the first price, the second view
// GachaSpin2 and the second price.
class LTEPortalKeysShop : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("timer", countdownTimerController);
        bind.All("pack", lteShopItemViews);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        PortalManager& portals = PortalManager::Instance();
        // Without a selected portal there is no end date, and the timer is left as it is.
        if (portals.SelectedPortal) countdownTimerController->Initialize(portals.SelectedPortal->EndDate);

        const std::vector<int>& prices = portals.PortalGatchaPrice();
        for (std::size_t i = 0; i < lteShopItemViews.size(); ++i) {
            const ShopItemPtr item = ShopManager::Instance().GetShopItemWithKey(fmt::format("GachaSpin{}", i + 1));
            // A view without a matching item is hidden instead of being shown empty.
            lteShopItemViews[i]->SetActive(item != nullptr);
            if (!item) continue;
            // The portal's price replaces the item's cost. When there are fewer prices than packs,
            // the remaining items keep the cost they have.
            if (i < prices.size()) item->ChangeCost(prices[i]);
            lteShopItemViews[i]->Populate(
                item, GameFeature, WhileAlive([this](ShopItemViewBase& view) { OnItemClicked(view.ItemData()); }));
        }
    }

    void OnItemClicked(const ShopItemPtr& item) {
        // The item is captured by value, so it is still there when the player confirms.
        ShopManager::Instance().ShowPrePurchaseConfirmation(item, WhileAlive([this, item] { Purchase(item); }), false);
    }

    Task<> Purchase(ShopItemPtr item) {
        // The popup closes before the purchase is awaited. Everything after this line uses only
        // the item and global services; members of the popup should not be touched here.
        Deactivate();
        // A purchase that does not succeed ends here, with no flag set and no keys credited.
        if (!co_await ShopManager::Instance().Purchase(item, false, "Gacha Spinner", 0, true, GameFeature)) co_return;
        CurrentPlayer().SetUserFlag(PortalManager::PlayerPaidForPortalSpin, true);
        CurrenciesManager::Instance().EarnedLTECurrency(
            item->GachaSpins, GameFeature, AnalyticsVocabulary::ResourceCategoryParameterValue_Paid, item.get());
        // Saved last, so the save includes both the paid flag and the new keys.
        PlayerDataManager::Instance().SaveGame();
    }

    Ref<CountdownTimerController> countdownTimerController;
    std::vector<Ref<LTEShopItemView>> lteShopItemViews;
};

REGISTER_COMPONENT(LTEPortalKeysShop);

/// Tells the player that the chests have been refilled.
class LTEResetPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind.OnClick("unlockTreasures", &LTEResetPopup::OnUnlockTreasuresClicked);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        // Only its own buttons close it.
        closesOnBackground = false;
    }

    void OnUnlockTreasuresClicked() {
        OnCallToActionClicked();
        // The lookup gives null when the chests screen is not active, and then the button only
        // closes the popup. OpenChest still asks for confirmation, so this click alone spends no
        // key.
        if (auto* chests = UI().GetActiveGUIComponent<LTEChestsScreen>(LTEChestsScreen::GUIName)) chests->OpenChest();
        Close();
    }
};

REGISTER_COMPONENT(LTEResetPopup);

}  // namespace Halvery::Vantrel::Screens

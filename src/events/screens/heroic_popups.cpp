/*
 * Drives the popups of the heroic trial: paying to continue or refill, news of coins and prizes,
 * the attempt's scores, and the week's leaderboard with its ladders. A popup takes its parameters
 * in OnTamberUIInit, fills its widgets from them and from the shared trial manager and player, and
 * reports back through callbacks. The two purchases run alike: price a shop item, ask for
 * confirmation, await payment, change the trial, then tell the opener. How a popup ends matters,
 * since Close on an offer can give up the attempt while Deactivate does not.
 */
#include "app/analytics/analytics_vocabulary.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "arena/screens/base_leaderboard_popup.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/screens/heroic_parameters.hpp"
#include "events/screens/heroic_purchase_failed_popup_parameters.hpp"
#include "events/views/reward_items.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/currencies/currency_config.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "player/views/currency_hud.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

HeroicEventsManager& Trial() {
    return HeroicEventsManager::Instance();
}

// Writes the price onto the item before handing it out, so confirmation and payment both work on
// the repriced item. Null when the shop has no such key; the OnBuyClicked handlers test for that.
ShopItemPtr PricedItem(const std::string& key, int price) {
    const ShopItemPtr item = ShopManager::Instance().GetShopItemWithKey(key);
    if (item) item->ChangeCost(price);
    return item;
}

// Both purchases go through here and differ only in the item and the game feature. A true result
// is what callers take as leave to change the trial.
Task<bool> Pay(ShopItemPtr item, std::string gameFeature) {
    return ShopManager::Instance().Purchase(std::move(item), false, "HeroicTrial", 0, true, std::move(gameFeature));
}

/// One battle of the ladder.
struct HeroicProgressSlotInfo : TierRewardSlotModel {
    // Battles count from 1. Achieved marks only the battle the attempt stands at, not those
    // already won: at attempt progress 4, battles 1 to 3 are defeated and battle 4 is Achieved.
    // The rows are stored as plain TierRewardSlotModel, so this type must not gain fields of its
    // own; they would be sliced off.
    explicit HeroicProgressSlotInfo(int progress) {
        if (const auto boss = Trial().GetNextHeroicOpponent(progress, 1)) {
            TitleString = boss->Name;
            HeroicOpponentName = boss->Portrait;
        }
        Achieved = progress == Trial().HeroicAttemptProgress();
        HeroicOpponentDefeated = progress < Trial().HeroicAttemptProgress();
        HeroicCoinsAmount = Trial().GetHeroicPointRewardForBoss(progress);
    }
};

/// One league of the prize ladder.
struct HeroicRewardSlotInfo : TierRewardSlotModel {
    // A league without a rank or a rewards table keeps the model's defaults for those fields. The
    // current league is decided by the caller, because a player without points has none.
    HeroicRewardSlotInfo(bool isCurrent, int tier) {
        TitleString = fmt::format("Heroic Tier {}", tier);
        Achieved = isCurrent;
        if (const std::optional<int> rank = Trial().FindRankForLeague(tier)) RankRequired = std::to_string(*rank);
        if (const HeroicTierRewardsData* table = Trial().FindTierRewards(tier)) {
            FragmentsAmount = table->Frags;
            HeroicCurrencyAmount = table->HeroicCurrency;
        }
        // Only tiers numbered below the player's answer a click: at HeroicTier 3 these are 1 and
        // 2. The handler is static, so it needs no pointer to this row and stays valid when the
        // row is copied into the list.
        if (tier < CurrentPlayer().HeroicTier) OnClick = &ShowLockedMessage;
    }

    static void ShowLockedMessage() {
        GenericSmallPopupParameters parameters;
        parameters.Message = Localized("TierRewardSlotView_LockedReward_Heroic");
        parameters.Delay = Seconds(3.5);
        UI().ActivateGUI("GenericSmallPopup", parameters);
        PlaySound(SoundId::ButtonClick);
    }
};

/// A ladder opens one row above the one reached.
int RowToScrollTo(const std::vector<TierRewardSlotModel>& rows) {
    // Achieved at index 3 opens the ladder at 2; index 0 would give -1 and is held at 0. With no
    // achieved row the ladder opens at the top.
    const auto reached = std::ranges::find(rows, true, &TierRewardSlotModel::Achieved);
    return reached == rows.end() ? 0 : std::max(0, static_cast<int>(reached - rows.begin()) - 1);
}

}  // namespace

/// Offers to continue a lost attempt, confirms that purchase, or announces a new day.
class HeroicContinuePopup : public BasePopup {
public:
    // Closing a confirmation or a day notice has no side effect on the trial, but closing an offer
    // counts as declining it. The OK and back buttons come through here too, so an offer that has
    // no price also fails the attempt when dismissed.
    void Close() override { parameters.RefillSuccessful || parameters.DailyReset ? BasePopup::Close() : Decline(); }

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("refillInfo", refillInfoContainer);
        bind("newDay", newDayContainer);
        bind("refillMessage", refillMessageText);
        bind("previousScore", previousScoreText);
        bind("ok", okButton);
        bind("ok/label", okButtonText);
        bind("noThanks", noThanksButton);
        bind("buy", buyButton);
        bind.OnClick("ok", &HeroicContinuePopup::Close);
        bind.OnClick("noThanks", &HeroicContinuePopup::Decline);
        bind.OnClick("buy", &HeroicContinuePopup::OnBuyClicked);
    }

    bool ShowHudOnTop() const override { return showingPurchase; }
    bool HasStaticTitle() const override { return false; }
    void OnBackButtonPressed() override { Close(); }

    void OnTamberUIInit() override {
        if (const auto given = GetParameters<HeroicContinuePopupParameters>()) parameters = *given;
        // A confirmed purchase takes precedence if both flags are set.
        const bool isNewDay = parameters.DailyReset && !parameters.RefillSuccessful;
        // ShowOffer only ever raises this flag, so it is cleared first; the button choice below
        // relies on it.
        showingPurchase = false;
        refillInfoContainer->SetActive(!isNewDay);
        newDayContainer->SetActive(isNewDay);
        SetTextForID(okButtonText, parameters.RefillSuccessful ? GetStringID("ThanksButton") : "UI_Common_Ok");

        if (parameters.RefillSuccessful) {
            SetTextForID(titleText, GetStringID("RefillSuccessfulTitle"));
            SetTextForID(refillMessageText, GetStringID("RefillSuccessfulDesc"));
        } else if (isNewDay) {
            SetTextForID(titleText, GetStringID("NewDayTitle"));
            SetTextForID(previousScoreText, GetStringID("PreviousHighScore"),
                         {{"highScore", std::to_string(parameters.HighScore)}});
        } else {
            ShowOffer();
        }
        SetActive(okButton, !showingPurchase);
        SetActive(noThanksButton, showingPurchase);
        SetActive(buyButton, showingPurchase);
        // Runs last, so that anything the base asks of ShowHudOnTop gets the final answer.
        BasePopup::OnTamberUIInit();
    }

    void ShowOffer() {
        SetTextForID(titleText, GetStringID("ContinueTitle"));
        const std::optional<int> price = Trial().NextContinueCost();
        // Leaves showingPurchase false, so the OK button appears in place of the buy and decline
        // pair, and continueItem is not set here.
        if (!price) return SetTextForID(refillMessageText, GetStringID("CannotRefillDesc"));
        continueItem = PricedItem("HeroicContinue", *price);
        SetTextForID(refillMessageText, GetStringID("RefillForDesc"), {{"continueCost", std::to_string(*price)}});
        showingPurchase = true;
    }

    void OnExit() override {
        BasePopup::OnExit();
        // The callback is emptied before it is called, so a second exit, even one caused by the
        // callback itself, cannot run it again.
        if (const Action callback = std::exchange(parameters.CloseCallback, {})) callback();
    }

    void OnBuyClicked() {
        OnCallToActionClicked();
        if (!continueItem) {
            Log::Error("{} Trying to buy continue item but shop item is null!", LogTag());
            return Decline();
        }
        // The callback captures this, so it is wrapped in WhileAlive instead of being passed bare.
        ShopManager::Instance().ShowPrePurchaseConfirmation(continueItem, WhileAlive([this] { Buy(); }), false);
    }

    Task<> Buy() {
        const bool paid = co_await Pay(continueItem, AnalyticsVocabulary::GameFeatureParameterValue_Heroic);
        // Continues the attempt before RefreshCallback runs, so the opener redraws from the new
        // state.
        if (paid) Trial().ContinueAttempt();
        // Deactivate and not Close: this popup is still in offer mode, where Close would lead to
        // Decline and fail the attempt just paid for. An unpaid purchase ends here as well,
        // without FailAttempt or a refresh.
        Deactivate();
        if (!paid) co_return;
        if (parameters.RefreshCallback) parameters.RefreshCallback();
        HeroicContinuePopupParameters confirmation;
        // Makes the new popup a confirmation, whose Close takes the plain path. It is given no
        // callbacks, as the opener has already been told.
        confirmation.RefillSuccessful = true;
        UI().ActivateGUI("HeroicContinuePopup", confirmation);
    }

    void Decline() {
        // The base version is named explicitly; the virtual Close would come straight back to
        // Decline without end. The attempt is failed before the refresh, so the opener sees the
        // result.
        BasePopup::Close();
        Trial().FailAttempt();
        if (parameters.RefreshCallback) parameters.RefreshCallback();
    }

    Ref<Node> refillInfoContainer, newDayContainer;
    Ref<Label> refillMessageText, previousScoreText, okButtonText;
    Ref<Button> okButton, noThanksButton, buyButton;
    // A copy of its own, so OnExit can empty the callback in it. The defaults describe an offer.
    HeroicContinuePopupParameters parameters;
    ShopItemPtr continueItem;
    bool showingPurchase = false;
};

REGISTER_COMPONENT(HeroicContinuePopup);

// Sells a full set of trial tickets, or says that there are none left to buy today. Turning it
// down resets the attempt, whereas the purchase path leaves through Deactivate and skips that
// reset.
class HeroicRefillPopup : public BasePopup {
public:
    void Close() override {
        // Progress 0 means that no attempt is under way. The failed mark is cleared with it, so
        // the two do not contradict each other.
        Trial().SetHeroicAttemptProgress(0);
        CurrentPlayer().HeroicTrialFailed = false;
        BasePopup::Close();
    }

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("ticketsAmount", ticketsAmountText);
        bind("choices", choices);
        bind.OnClick("noThanks", &HeroicRefillPopup::Close);
        bind.OnClick("buy", &HeroicRefillPopup::OnBuyClicked);
    }

    bool ShowHudOnTop() const override { return canBuy; }
    void OnBackButtonPressed() override { Close(); }

    void OnTamberUIInit() override {
        const int tickets = GameSettings().MaxHeroicEnergy;
        const std::optional<int> price = Trial().NextRefillCost();
        canBuy = price.has_value();
        // Without a price the choices are hidden, and the close button takes their place as the
        // way out.
        ShowCloseButton(!canBuy);
        choices->SetActive(canBuy);
        if (canBuy) refillItem = PricedItem("HeroicRefill", *price);
        // The price is read only in the canBuy branch, as an empty optional must not be
        // dereferenced. With 5 tickets at 20, the text offers 5 tickets for 20 and the amount
        // label reads x5.
        SetText(messageText,
                canBuy ? fmt::format("Purchase {} more heroic trial tickets\nfor {} <sprite=\"Jewel\" index=0>",
                                     tickets, *price)
                       : "No more heroic trial tickets today! Try again tomorrow.");
        SetText(ticketsAmountText, fmt::format("x{}", tickets));
        BasePopup::OnTamberUIInit();
    }

    void OnBuyClicked() {
        OnCallToActionClicked();
        if (!refillItem) {
            Log::Error("{} Trying to buy refill item but shop item is null!", LogTag());
            return Close();
        }
        ShopManager::Instance().ShowPrePurchaseConfirmation(refillItem, WhileAlive([this] { Buy(); }), false);
    }

    Task<> Buy() {
        // Fetched before the wait, so the callback is at hand when the payment ends.
        const auto parameters = GetParameters<HeroicRefillPopupParameters>();
        if (co_await Pay(refillItem, AnalyticsVocabulary::GameFeatureParameterValue_HeroicTicketRecharge)) {
            // The tickets are added before the callback, which can then show the new amount.
            // Failed payment skips both and just closes the popup.
            Trial().RefillTickets();
            if (parameters && parameters->RefillCallback) parameters->RefillCallback();
        }
        Deactivate();
    }

    Ref<Label> ticketsAmountText;
    Ref<Node> choices;
    ShopItemPtr refillItem;
    bool canBuy = false;
};

REGISTER_COMPONENT(HeroicRefillPopup);

// Tells how many coins the beaten bosses brought and calls the opener back once on leaving.
// Without parameters the texts are left alone.
class HeroicCoinsWonPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("coinsAmount", coinsAmountText);
        bind.OnClick("confirm", [this] { Deactivate(); });
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        const auto parameters = GetParameters<HeroicCoinsWonPopupParameters>();
        if (!parameters) return;
        onCloseCallback = parameters->CloseCallback;
        // Counts above 1 take the plural text; 0 and 1 share the singular one.
        SetTextForID(
            messageText,
            parameters->Bosses > 1 ? "HeroicMultipleBossesCoinsRewardPopup" : "HeroicSingularBossCoinsRewardPopup",
            {{"bossAmount", std::to_string(parameters->Bosses)}});
        SetText(coinsAmountText, parameters->Coins);
    }

    void OnExit() override {
        BasePopup::OnExit();
        // Taken out before the call, so that it runs once at most for each opening.
        if (const Action callback = std::exchange(onCloseCallback, {})) callback();
        PlaySound(SoundId::ButtonClick);
    }

    Ref<Label> coinsAmountText;
    Action onCloseCallback;
};

REGISTER_COMPONENT(HeroicCoinsWonPopup);

// Shows the prize of a finished week. The amounts come from the parameters, but the tier in the
// message comes from the manager's LastHeroicPrize, which must therefore still describe the same
// prize when this opens.
class HeroicWeeklyRewardPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind.All("prize", heroicRewardItems);
        bind.OnClick("confirm", &HeroicWeeklyRewardPopup::Close);
    }

    bool ShowHudOnTop() const override { return showHud; }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<HeroicWeeklyRewardPopupParameters>();
        const HeroicPrize prize = parameters ? parameters->Prizes : HeroicPrize{};
        SetText(messageText, fmt::format("Tier {} Prize Earned!", Trial().LastHeroicPrize.LastLeague));
        HeroicRewardItem::ShowPrize(heroicRewardItems, prize);
        // The HUD appears only if it has a won currency to show. A prize of heroic currency alone
        // shows it just when that currency is visible there; gems or coins are enough by
        // themselves.
        showHud = prize.Gems > 0 || prize.Coins > 0 ||
                  (prize.HeroicCurrency > 0 &&
                   CurrencyHUD::IsCurrencyVisible(CurrenciesManager::Instance().Config().HeroicCurrencyName));
        BasePopup::OnTamberUIInit();
    }

    std::vector<Ref<HeroicRewardItem>> heroicRewardItems;
    bool showHud = false;
};

REGISTER_COMPONENT(HeroicWeeklyRewardPopup);

// Compares the running attempt with the day's best, both read straight from the player on opening,
// so it needs no parameters.
class HeroicAttemptScorePopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("current/score", currentAttemptAmountText);
        bind("best/score", bestScoreAmountText);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        // Set after the base initialisation, so that this value is the one that stands.
        closesOnBackground = false;
        SetText(currentAttemptAmountText, CurrentPlayer().HeroicCurrentAttemptScore);
        SetText(bestScoreAmountText, CurrentPlayer().HeroicDailyHighScore);
    }

    Ref<Label> currentAttemptAmountText, bestScoreAmountText;
};

REGISTER_COMPONENT(HeroicAttemptScorePopup);

/// Why an item of the vault cannot be bought.
class HeroicPurchaseFailedPopup : public BasePopup {
    bool HasStaticTitle() const override { return false; }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        closesOnBackground = false;
        if (const auto parameters = GetParameters<HeroicPurchaseFailedPopupParameters>()) {
            SetText(titleText, parameters->Title);
            SetText(messageText, parameters->Message);
        }
    }
};

REGISTER_COMPONENT(HeroicPurchaseFailedPopup);

/// The week's boards, the ladder of battles and the ladder of league prizes.
class HeroicLeaderboardPopup : public BaseLeaderboardPopup {
    void OnTamberUIInit() override {
        const auto parameters = GetParameters<HeroicLeaderboardPopupParameters>();
        // Settled before the base initialisation, because the board overrides below choose their
        // type by it. Missing parameters mean the current week.
        usePrev = parameters && parameters->UsePrev;
        BaseLeaderboardPopup::OnTamberUIInit();
        if (!usePrev) return;
        SetTextForID(titleText, GetStringID("Title_Previous"));
        // The ladder of battles follows the running attempt, so it is left out for the week
        // before.
        SetActive(TabToggle(Tab::FirstRewardsTab), false);
    }

    void InitGlobalLeaderboard() override {
        globalLeaderboards =
            std::make_shared<Leaderboard>(usePrev ? LeaderboardType::GlobalHeroicPrev : LeaderboardType::GlobalHeroic);
    }

    void InitPersonalLeaderboard() override {
        personalLeaderboard = std::make_shared<Leaderboard>(usePrev ? LeaderboardType::PersonalHeroicPrev
                                                                    : LeaderboardType::PersonalHeroic);
    }

    void InitFirstRewardsInfoList() override {
        firstRewardsTabInfoList.clear();
        // Battle 1 is row 0. At attempt progress 4 the achieved row is 3, and the ladder opens at
        // row 2, battle 3.
        for (int progress = 1; progress <= HeroicEventsManager::BattlesPerAttempt; ++progress) {
            firstRewardsTabInfoList.push_back(HeroicProgressSlotInfo(progress));
        }
        firstRewardsTabAchievedIndex = RowToScrollTo(firstRewardsTabInfoList);
    }

    void InitSecondRewardsInfoList() override {
        const Player& player = CurrentPlayer();
        secondRewardsTabInfoList.clear();
        // Highest tier number first, so row and tier run in opposite directions. With 5 tiers and
        // the player in tier 3, the rows are 5, 4, 3, 2, 1; the achieved row is 2 and the ladder
        // opens at row 1, tier 4.
        for (int tier = static_cast<int>(Trial().HeroicTierRewards().size()); tier >= 1; --tier) {
            // HeroicTier counts only once points were scored; before that no row is marked and the
            // ladder opens at the top.
            const bool isCurrent = player.HeroicPoints > 0 && tier == player.HeroicTier;
            secondRewardsTabInfoList.push_back(HeroicRewardSlotInfo(isCurrent, tier));
        }
        secondRewardsTabAchievedIndex = RowToScrollTo(secondRewardsTabInfoList);
    }

    // Players without points are kept out only while the trial runs. The board is thus unavailable
    // only when HeroicActive is true, which is also when the button below is offered.
    bool IsLeaderboardAvailable() const override { return CurrentPlayer().HeroicPoints > 0 || !Trial().HeroicActive; }
    bool ActivateLeaderboardUnavailableButton() const override { return Trial().HeroicActive; }

    std::string GetLeaderboardUnavailableMessage() const override {
        return Localized(GetStringID("UnavailableMessage"));
    }

    std::string GetLeaderboardUnavailableButtonText() const override {
        // Any progress other than 0 means an attempt is under way, so the button speaks of
        // battling on instead of beginning.
        return Localized(
            GetStringID(Trial().HeroicAttemptProgress() != 0 ? "UnavailableButtonBattle" : "UnavailableButtonBegin"));
    }

    bool usePrev = false;
};

REGISTER_COMPONENT(HeroicLeaderboardPopup);

}  // namespace Halvery::Vantrel::Screens

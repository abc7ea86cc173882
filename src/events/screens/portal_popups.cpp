/*
 * Shows the popups around a portal event: the invitation to it, the rewards of a tier or of the
 * whole event, the sale of its pass and the cards that were won. Most of them are filled in
 * OnTamberUIInit from the parameters they were opened with, but the pass popup takes its event
 * from PortalManager's SelectedPortal, and so does the lookup that turns rewards into cards.
 * SelectedPortal must therefore be set before those open. They also lead to one another: the tier
 * preview opens the pass popup, which opens the end-of-event popup as a preview. Views taken from
 * a pool are handed back in OnUIDestroy.
 */
#include "adventure/screens/pelk_adventure_worlds_screen_parameters.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/widgets/countdown_timers.hpp"
#include "cards/views/card_icon_view.hpp"
#include "cards/views/card_ui_view.hpp"
#include "engine/core/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_snap.hpp"
#include "engine/ui/scroll_view.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/notice.hpp"
#include "events/screens/portal_parameters.hpp"
#include "events/screens/portal_screen_parameters.hpp"
#include "events/views/event_looks.hpp"
#include "events/views/reward_items.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/popups/base_popup.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/shop_item_parts.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

/// In the order in which their totals join a carousel.
constexpr std::array ShownCurrencies{RewardTypes::Dust, RewardTypes::Gems, RewardTypes::Coins};

// Resolves a reward through the selected event, which knows its own cards. With no event selected
// the static form gets an empty second argument, where the reward list passes the name of the
// combo card.
CardList CardsOf(const PortalRewardData& reward) {
    const PortalEventPtr& selected = PortalManager::Instance().SelectedPortal;
    return selected ? selected->CardsOf(reward) : PortalEvent::CardsOf(reward, {});
}

// Gives 0 for another type of reward and for a value that is not a number, so callers can add up a
// mixed list. Coins 100, gems 5 and coins 50 make 150 for coins and 5 for gems.
int AmountOf(const PortalRewardData& reward, RewardTypes currency) {
    return reward.RewardType == ToString(currency) ? ParseInt(reward.RewardValue).value_or(0) : 0;
}

}  // namespace

/// An endless strip of prizes that moves by itself.
class CardsWheel : public BaseComponent {
public:
    // Adds to what is already there: the index given to the scroll is the number of icons so far,
    // so a second call continues the numbering. Call Clear first to replace the cards.
    void Populate(const CardList& cards) {
        for (const CardPtr& card : cards) {
            const auto icon = TakeFromPool<CardIconView>(PoolType::CardIconView, &scroll->Content());
            icon->Populate(card);
            icon->GetNode().SetLocalScale(1);
            scroll->Add(icon->GetNode(), static_cast<int>(icons.size()));
            icons.push_back(icon);
        }
    }

    // The scroll lets go of the icons before they return to the pool, so that it does not keep
    // nodes which another view may take next.
    void Clear() {
        scroll->Clear();
        ReturnToPool(icons);
        icons.clear();
    }

private:
    void Bind(Binder& bind) override {
        bind.Self(scroll);
        bind.Attribute("speed", speed);
    }

    void Update() override {
        if (icons.empty()) return;
        Node& content = scroll->Content();
        // Unscaled time keeps the strip moving while the game's time is slowed or stopped. At the
        // default speed a frame of 0.02 seconds moves it 0.1 units to the left.
        const float step = speed * Time().UnscaledDeltaTime();
        content.SetAnchoredPosition(content.AnchoredPosition() - Vec2(step, 0));
    }

    Ref<ScrollSnap> scroll;
    std::vector<Ref<CardIconView>> icons;
    /// In layout units a second.
    float speed = 5;
};

REGISTER_COMPONENT(CardsWheel);

/// Presents an event before the player enters it.
class PortalOpenPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("countdown", countdown);
        bind("boss", bossImage);
        bind("wheel", cardsWheel);
        bind.OnClick("enter", &PortalOpenPopup::OnPortalClicked);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        // Kept in a member because the exit callback and the enter button need the parameters
        // later. Without any, the event stays null and the popup shows no countdown, title or
        // prizes.
        if (const auto given = GetParameters<PortalOpenPopupParameters>()) parameters = *given;
        const PortalEventPtr& event = parameters.SelectedPortalEvent;
        SetActive(countdown, event != nullptr);
        if (!event) return;
        SetText(titleText, event->DisplayName);
        cardsWheel->Populate(event->AllPrizes());
        // An opponent that already has a portrait keeps its difficulty, which may belong to a
        // later tier. Tier 1 just fills the gap when none has been set yet.
        if (event->Opponent->Portrait.empty()) event->Opponent->SetDifficulty(event->GetTier(1).BossDifficulty);
        AssetUtility::SetPortraitImage(bossImage, *event->Opponent, false, true);
        countdown->Populate(event->EndDate, {}, {}, Localized("LTE_PortalCloses") + " {0}");
    }

    // Counts as declined however the popup was left, the enter button included. The callback is
    // moved out before it runs, so a further exit, even one that the callback itself causes, does
    // not call it again.
    void OnExit() override {
        BasePopup::OnExit();
        CurrentPlayer().SetDeclinedPopup("LTEPopup");
        if (const Action callback = std::exchange(parameters.OnExitCallback, {})) callback();
    }

    void OnUIDestroy() override {
        BasePopup::OnUIDestroy();
        if (cardsWheel) cardsWheel->Clear();
    }

    // Runs as a coroutine: the popup stays open while the server is being contacted and closes
    // afterwards. With an event it goes on to the portal screen, without one to the adventure
    // worlds.
    Task<> OnPortalClicked() {
        OnCallToActionClicked();
        co_await ConnectivityManager::Instance().CanContactServer();
        Deactivate();
        // The tutorial opens this popup on top of the portal screen. Closing it is then enough,
        // and activating the screen again would repeat its setup.
        if (UI().IsActive(PortalScreenParameters::GUIName)) co_return;
        if (!parameters.SelectedPortalEvent) co_return UI().ActivateGUI(PelkAdventureWorldsScreenParameters::GUIName);

        PortalScreenParameters screen;
        // Also selects the event in the manager, since the screen picks its event from there and
        // not from the parameters.
        screen.SelectedPortalEvent = PortalManager::Instance().SelectedPortal = parameters.SelectedPortalEvent;
        screen.ShowStory = true;
        UI().ActivateGUI(PortalScreenParameters::GUIName, screen);
    }

    Ref<GenericCountdownTimer> countdown;
    Ref<Image> bossImage;
    Ref<CardsWheel> cardsWheel;
    PortalOpenPopupParameters parameters;
};

REGISTER_COMPONENT(PortalOpenPopup);

/// A popup with a row of rewards, of which the last added comes first.
class RewardCarouselPopup : public BasePopup {
protected:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("rewards", carousel);
        bind.Attribute("rewardView", rewardView);
    }

    // The title depends on the parameters, so the derived popups write it themselves when they
    // open.
    bool HasStaticTitle() const override { return false; }

    // Returns an empty view that the caller has to populate. Each new view becomes the first
    // sibling, so adding A, B and C shows C, B, A.
    PortalRewardItem& AddView() {
        auto& view = rewardView.Instantiate<PortalRewardItem>(carousel.Get());
        view.GetNode().SetAsFirstSibling();
        return view;
    }

    int ViewCount() const { return carousel->ChildCount(); }

private:
    Ref<Node> carousel;
    Template rewardView;
};

/// The rewards of a tier that is still ahead.
class PortalPreviewTierRewardPopup : public RewardCarouselPopup {
    // Rewards beyond this number are left out without a hint.
    static constexpr int MAX_REWARD_ITEMS = 4;

    void Bind(Binder& bind) override {
        RewardCarouselPopup::Bind(bind);
        bind("tier", tierText);
        bind("premium", premiumLook);
        bind("getPass", getPassButton);
        bind.OnClick("getPass", &PortalPreviewTierRewardPopup::OnGetPassClicked);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        closesOnBackground = false;
        if (const auto given = GetParameters<PortalPreviewTierRewardPopupParameters>()) parameters = *given;
        // Decides between the free and the premium texts. The locked or unlocked wording matters
        // for the paid track alone, and follows the same flag that shows the button.
        const bool isPaid = parameters.Rewardtype == EventpassType::PaidPass;
        const char* paidMessage = parameters.ShowGetPassButton ? "UI_PreviewTierRewardPremiumMessage_EventPassLocked"
                                                               : "UI_PreviewTierRewardPremiumMessage_EventPassUnlocked";
        SetTextForID(titleText, isPaid ? "UI_PremiumRewards" : "UI_FreeRewards");
        SetTextForID(messageText, isPaid ? paidMessage : "UI_PreviewTierRewardFreeMessage");
        SetTextForID(tierText, "UI_RewardsTier", {{"tier", parameters.Tier}});
        premiumLook->SetActive(isPaid);
        getPassButton->SetActive(parameters.ShowGetPassButton);
        for (const PortalRewardData& reward : parameters.Rewards) AddReward(reward);
    }

    void AddReward(const PortalRewardData& reward) {
        // Asked again before each view, because one reward can bring several cards. With three
        // views present, a reward of two cards adds one and drops the other.
        const auto hasRoom = [this] { return ViewCount() < MAX_REWARD_ITEMS; };
        for (const RewardTypes currency : ShownCurrencies) {
            if (reward.RewardType == ToString(currency) && hasRoom())
                AddView().Populate(currency, AmountOf(reward, currency));
        }
        for (const CardPtr& card : CardsOf(reward)) {
            if (hasRoom()) AddView().PopulateWithCard(card);
        }
    }

    // The pass popup sells the pass of the manager's SelectedPortal, not of the SaveName reported
    // here, so the previewed event has to be the selected one.
    void OnGetPassClicked() {
        UI().ActivateGUI("PortalEventpassPopup");
        Deactivate();
        Analytics().SendClickEventsPassEvent(AnalyticsVocabulary::ClickEventsPassParameterValue_PreviewTierRewardPopup,
                                             parameters.SaveName);
    }

    Ref<Label> tierText;
    Ref<Node> premiumLook, getPassButton;
    PortalPreviewTierRewardPopupParameters parameters;
};

REGISTER_COMPONENT(PortalPreviewTierRewardPopup);

/// What the end of an event has granted or, as a preview, all that an event can give.
class PortalEndEventClaimPopup : public RewardCarouselPopup {
    void Bind(Binder& bind) override {
        RewardCarouselPopup::Bind(bind);
        bind("ok", okButton);
        bind("carousel", carouselScroll);
        bind.OnClick("ok", &PortalEndEventClaimPopup::Close);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        closesOnBackground = false;
        const auto parameters = GetParameters<PortalEndEventClaimPopupParameters>();
        if (!parameters) return;
        const bool isPreview = parameters->IsPreview;
        SetTextForID(titleText, isPreview ? "UI_PossibleRewards" : "UI_EventRewards");
        SetTextForID(messageText, isPreview ? "UI_ShowAllEventRewardsMessage" : "Portal_Event_EndedEventDescription");
        okButton->SetActive(!isPreview);

        // Cards are added one by one, currencies below as one total each. As the last view added
        // comes first, the row reads coins, gems, dust and then the cards in reverse. Two rewards
        // of 20 and 30 coins appear as a single view of 50 at the front.
        for (const PortalRewardData& reward : parameters->Rewards) {
            for (const CardPtr& card : CardsOf(reward)) AddView().PopulateWithCard(card);
        }
        // Portal keys have no view.
        for (const RewardTypes currency : ShownCurrencies) {
            int total = 0;
            for (const PortalRewardData& reward : parameters->Rewards) total += AmountOf(reward, currency);
            // A currency that no reward contains gets no view.
            if (total > 0) AddView().Populate(currency, total);
        }
        RewindCarouselOnceLaidOut();
    }

    // The views added above change the size of the content, which is settled by the layout a frame
    // later; a position set at once could be overwritten. Stopping the movement first keeps
    // leftover speed from carrying the row away again.
    Routine RewindCarouselOnceLaidOut() {
        co_await NextFrame();
        carouselScroll->StopMovement();
        carouselScroll->Content().SetAnchoredPosition({0, 0});
    }

    Ref<Node> okButton;
    Ref<ScrollView> carouselScroll;
};

REGISTER_COMPONENT(PortalEndEventClaimPopup);

/// Sells the selected event's pass.
class PortalEventpassPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("purchase", costView);
        bind.OnClick("purchase", &PortalEventpassPopup::OnPurchaseClicked);
        bind.OnClick("seeAll", &PortalEventpassPopup::ShowAllRewards);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        closesOnBackground = false;
        event = PortalManager::Instance().SelectedPortal;
        if (event) passItem = ShopManager::Instance().GetShopItemWithKey(event->EventPassShopItemKey);
        // Covers both a missing event and a pass that the shop does not know. The click handlers
        // below use the event and the item without a check and rely on this.
        if (!passItem) return Deactivate();
        PortalManager::Instance().GetPortalProgressInfo(event->SaveName);
        SetTextForID(messageText, "UI_EventPassPurchasePopupMessage");
        costView->Populate(passItem);
    }

    void OnPurchaseClicked() {
        OnCallToActionClicked();
        // The confirmation can outlive this popup. WhileAlive drops the callback in that case, so
        // Purchase does not run on a destroyed object.
        ShopManager::Instance().ShowPrePurchaseConfirmation(passItem, WhileAlive([this] { Purchase(); }));
    }

    // Checks the time at the moment of confirming, not of opening, as the event may end while the
    // popup or the confirmation is on screen. Zero seconds left already counts as ended.
    Task<> Purchase() {
        // The grant refuses the pass of an event that has ended, so it must not be paid for.
        if (TimeManager::Instance().GetTimeIntervalSinceNow(event->EndDate) <= 0) {
            ShowClosableMessage(Localized("UI_EventPassEventEnded"));
        } else {
            // The callback for a deferred purchase captures nothing, so it can still run after the
            // popup is gone.
            co_await ShopManager::Instance().PurchaseItem(
                passItem, event->EventPassShopItemKey + " " + event->DisplayName, false, false,
                AnalyticsVocabulary::ResourceCategoryParameterValue_Paid,
                AnalyticsVocabulary::GameFeatureParameterValue_Eventpass, {},
                [] { ShowClosableMessage(Localized("UI_EventPassPurchaseDeferred")); });
        }
        // Reached on both paths. After a purchase attempt it waits for the shop to finish and then
        // closes whatever the outcome was.
        Deactivate();
    }

    // Leaves the pass popup open underneath, so the player comes back to the offer after looking
    // at the rewards.
    void ShowAllRewards() {
        PortalEndEventClaimPopupParameters parameters;
        parameters.Rewards = PortalManager::Instance().GetAllPossibleRewardsFromEvent(*event);
        parameters.IsPreview = true;
        UI().ActivateGUI("PortalEndEventClaimPopup", parameters);
    }

    Ref<ShopItemCostView> costView;
    PortalEventPtr event;
    ShopItemPtr passItem;
};

REGISTER_COMPONENT(PortalEventpassPopup);

/// A row of cards that were won: as many as the template has anchors.
class PortalRewardPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind.All("cardAnchor", cardAnchors);
        bind.OnClick("ok", &PortalRewardPopup::Close);
    }

    bool HasStaticTitle() const override { return false; }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        closesOnBackground = false;
        const auto parameters = GetParameters<PortalRewardPopupParameters>();
        // An empty list has to leave here, because the title card is read from the first entry
        // just below.
        if (!parameters || parameters->CardList.empty()) return Deactivate();
        const CardList& cards = parameters->CardList;
        // Falls back to the card name when there is no display name to show.
        const std::string& name = cards[0]->DisplayName.empty() ? cards[0]->CardName() : cards[0]->DisplayName;
        SetTextForID(titleText, "UI_LTERewardPopup_Title");
        // The name appears only if the cards came from a single reward, because it is read from
        // the first card. Three cards of one reward called Fire give "You won 3 Fire cards!", the
        // same number from two rewards "You won 3 cards!".
        SetText(messageText, fmt::format("You won {} {}card{}!", cards.size(),
                                         parameters->CardTypes == 1 ? name + " " : "", cards.size() > 1 ? "s" : ""));

        // Goes over the anchors, not the cards: with five anchors and three cards the last two are
        // hidden, and cards beyond the last anchor get no view. Each anchor's state is set on
        // every opening.
        for (std::size_t i = 0; i < cardAnchors.size(); ++i) {
            cardAnchors[i]->SetActive(i < cards.size());
            if (i >= cards.size()) continue;
            cardViews.emplace_back(CardUIView::Take(*cardAnchors[i]))->Populate(cards[i], BattlePlayType::None);
        }
    }

    // The card views are borrowed from a pool and have to go back, or each opening would use up
    // more of them.
    void OnUIDestroy() override {
        BasePopup::OnUIDestroy();
        ReturnToPool(cardViews);
    }

    std::vector<Ref<Node>> cardAnchors;
    std::vector<Ref<CardUIView>> cardViews;
};

REGISTER_COMPONENT(PortalRewardPopup);

}  // namespace Halvery::Vantrel::Screens

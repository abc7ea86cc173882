/*
 * Plays the opening of a card pack and then offers what to do next. OnTamberUIInit sorts the cards
 * and makes one slot and one hidden view for each; the animation's first event puts the views on
 * the pack, and its second sends them to their slots. When the last one lands the flips begin, and
 * the end of each flip starts the next. The buttons fade in near the end of that chain, and the
 * popup refuses to close until the fade is over. On closing it may suggest research or recycling,
 * and the views go back to their pool.
 */
#include "app/audio/sound_id.hpp"
#include "battle/results/post_battle_popup_parameters.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/lists/sort_utils.hpp"
#include "engine/ui/scroll_view.hpp"
#include "framework/pools/pool_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "progression/screens/upgrade_recycle_screen_parameters.hpp"
#include "shop/screens/base_purchase_reveal_popup.hpp"
#include "shop/screens/card_pool_popup_parameters.hpp"
#include "shop/screens/reveal_pack_popup_parameters.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/card_reveal_view.hpp"
#include "shop/views/shop_item_parts.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

// Sets only the easing and the delay. The config's Time has to be passed where the tween is made.
Tween Styled(const Tween& tween, const SimpleTweenConfig& config) {
    return tween.SetEase(config.Easing).SetDelay(config.Delay);
}

/// Every copy that the player owns came from this pack.
bool IsNewInPack(const std::string& name, const CardList& pack) {
    const Player& player = CurrentPlayer();
    // The pack must already be in the player's collection when this is asked. With two copies in
    // the pack, owning 2 means that the card is new, and owning 3 means that one was there before.
    return player.IsCardNew(name) &&
           player.GetNumberOwned(name) == std::ranges::count(pack, name, &AlchemyCard::CardName);
}

bool CanSuggestResearch() {
    const ComboManager& combos = ComboManager::Instance();
    return CurrentPlayer().CanShowResearchPopup() && TutorialManager::Instance().IsResearchTutorialComplete() &&
           combos.IsResearchAvailable() && combos.AreSlotsAvailable();
}

// RecycleAvailable is both the condition and the card: OfferFollowUp passes it on as the one to
// recycle.
bool CanSuggestRecycling() {
    const Player& player = CurrentPlayer();
    const TutorialManager& tutorials = TutorialManager::Instance();
    return player.RecycleAvailable && !player.HasDeclinedPopup("Recycle") && !player.CheckIfPackDoNotShow("Recycle") &&
           !tutorials.IsUpgradeTutorialActive() && !tutorials.IsRecycleTutorialActive();
}

void OfferFollowUp() {
    PostBattlePopupParameters advice;
    // At most one suggestion is made, and research goes first. When neither applies, no popup
    // opens.
    if (CanSuggestResearch()) {
        advice.Type = PostBattlePopupType::Research;
    } else if (CanSuggestRecycling()) {
        advice.Type = PostBattlePopupType::Recycle;
        advice.Card = CurrentPlayer().RecycleAvailable;
    } else {
        return;
    }
    UI().ActivateGUI("PostBattlePopup", true, std::move(advice));
}

}  // namespace

/// Passes on the two key moments of the pack's animation.
class PackOpeningEventListener : public Component {
public:
    Event<> OnShowCards;
    Event<> OnFadeOutOver;

private:
    void Bind(Binder& bind) override {
        // The message names have to match those sent by the pack's animation. Without ShowCards
        // the views stay hidden, and without FadeOutOver they are never dealt and the popup cannot
        // be closed.
        bind.Method("ShowCards", [this](const Message&) { OnShowCards.Raise(); });
        bind.Method("FadeOutOver", [this](const Message&) { OnFadeOutOver.Raise(); });
    }
};

/// The pack tears open, and its cards fly to a row where they turn over one by one, the rarest last.
class RevealPackPopup : public BasePurchaseRevealPopup {
    bool ShowHudOnTop() const override { return showHud; }
    // Signed, to be compared with the int counters and limits below without mixing signs.
    int CardCount() const { return static_cast<int>(cardViews.size()); }

    void Bind(Binder& bind) override {
        BasePurchaseRevealPopup::Bind(bind);
        bind("buttons", buttonsGroup);
        bind("buyMore", buyMoreButton);
        bind("recycle", recycleButton);
        bind("leave", backButton);
        bind("packImage", packImage);
        // The animator and the listener are both taken from the one element "pack", so that the
        // listener sits where the animation's messages arrive.
        bind("pack", packAnimator);
        bind("pack", packOpeningEventListener);
        bind("cards", cardsScrollArea);
        bind("slots", cardSpacer);
        bind("slot", slotPrototype);
        bind.Attribute("maxVisibleCards", maxVisibleCards);
        bind.Attribute("allowManualScrolling", allowManualScrolling);
        bind.Attribute("cardStartingScale", cardStartingScale);
        bind.Attribute("cardMidPointScale", cardMidPointScale);
        bind.Attribute("movementMidPoint", movementMidPoint);
        bind.Attribute("toMidPoint", toMidPoint);
        bind.Attribute("toFinalPosition", toFinalPosition);
        bind.Attribute("startFlip", startFlip);
        bind.Attribute("endFlip", endFlip);
        bind.Attribute("textAndButtonsFadeIn", textAndButtonsFadeIn);
        bind.Attribute("flippedCardsScrollStart", flippedCardsScrollStart);
        bind.Attribute("remainingCardsScrollEnd", remainingCardsScrollEnd);
        bind.Attribute("cardsScrollEase", cardsScrollEase);
        bind.Attribute("cardsScrollDelay", cardsScrollDelay);
        bind.Attribute("buttonFadeInAtRemainingCards", buttonFadeInAtRemainingCards);
        bind.OnClick("buyMore", &RevealPackPopup::OnBuyMoreClicked);
        bind.OnClick("recycle", &RevealPackPopup::OnRecycleClicked);
        bind.OnClick("leave", &RevealPackPopup::OnLeaveClicked);
    }

    void OnAwake() override {
        packOpeningEventListener->OnShowCards.Subscribe(this, &RevealPackPopup::ShowCards);
        packOpeningEventListener->OnFadeOutOver.Subscribe(this, &RevealPackPopup::PositionCards);
    }

    void OnTamberUIInit() override {
        // Without parameters it shows no cards, and can still be closed.
        if (const auto given = GetParameters<RevealPackPopupParameters>()) {
            parameters = given;
        } else {
            Log::Error("Trying to initialize RevealPackPopup will null parameters!");
        }
        // A reference, so the clean-up below changes the parameters themselves. CreateCardViews
        // and IsNewInPack later read the same filtered and sorted list.
        CardList& cards = parameters->CardList;
        // Null cards have to go before the sort, the count in the message and the views, which all
        // take each entry for a card.
        std::erase(cards, nullptr);
        cards = SortUtils::ToSortedCollection(cards, SortTypes::RarityAscending);
        if (parameters->Message.empty()) {
            // Five cards give "You obtained 5 Cards!", and one gives "You obtained 1 Card!".
            parameters->Message = fmt::format("You obtained {} {}!", cards.size(), cards.size() > 1 ? "Cards" : "Card");
        }
        const ShopItemPtr& item = parameters->ItemData;
        // Buying again needs a finished main tutorial, the opener's consent, a known item and one
        // without a purchase limit. A true value therefore also proves that the item is not null.
        const bool showBuyMore = MayFollowUp() && item && item->UnlimitedPurchases;
        ShowButtons(showBuyMore);
        CreateCardViews();
        if (item) packImage->Populate(*item, false, false);
        SetPopupEventRewardParameters(parameters->RewardType, parameters->RewardAmount);
        // Set before the base's OnTamberUIInit is called, so that ShowHudOnTop already gives the
        // final answer there.
        showHud = showBuyMore || (item && item->HasCurrencyGrant());
        BasePurchaseRevealPopup::OnTamberUIInit();
    }

    bool MayFollowUp() const { return TutorialManager::Instance().MainTutorialCompleted() && parameters->ShowBuyMore; }

    void ShowButtons(bool showBuyMore) {
        SetActive(closeButton, !showBuyMore);
        SetActive(buyMoreButton, showBuyMore);
        // IsGacha is read only when showBuyMore is true, and then ItemData is not null.
        SetActive(recycleButton, showBuyMore && !parameters->ItemData->IsGacha);
        if (!parameters->CustomCloseButtonText.empty()) {
            closeButton->Caption()->SetText(parameters->CustomCloseButtonText);
        }
    }

    void CreateCardViews() {
        const CardList& cards = parameters->CardList;
        // The player cannot scroll while the cards are dealt and turned. Only the end of
        // ScrollAlong may allow it, so a row that fits the view never becomes scrollable by hand.
        cardsScrollArea->SetEnabled(false);
        // A crowded row moves closer together: with a limit of 4, a fifth card turns a spacing of
        // 40 into 20.
        if (std::ssize(cards) > maxVisibleCards) cardSpacer->SetSpacing(cardSpacer->Spacing() / 2);
        for (const CardPtr& card : cards) {
            // Anchors and views are added in the same pass, so one index names a card and its slot
            // in both lists. PositionCards depends on that.
            const Ref<Node>& anchor = cardsAnchors.emplace_back(Clone(slotPrototype, &cardSpacer->GetNode()));
            anchor->SetActive(true);
            // A card flies to its slot's scale, which must keep the card's shape.
            if (const Vec3 scale = anchor->LocalScale(); scale.x != scale.y || scale.y != scale.z) {
                Log::Error("Uniform scale on card anchor {}, {} != {}", cardsAnchors.size() - 1, scale.x, scale.y);
            }
            const auto view = TakeFromPool<CardRevealView>(PoolType::CardRevealView, &cardsScrollArea->Content());
            if (const Vec2 size = view->GetNode().Size(), slot = anchor->Size(); size != slot) {
                Log::Error("Unexpected size for card view, ({}, {}) != ({}, {})", size.x, size.y, slot.x, slot.y);
            }
            // Hidden until ShowCards places it on the pack.
            view->SetActive(false);
            view->Populate(card, IsNewInPack(card->CardName(), cards), startFlip, endFlip,
                           WhileAlive([this] { CardFlipEnded(); }));
            // The slot is captured as a copy of the Ref. The name anchor refers into cardsAnchors,
            // which may move its elements when the next slot is added.
            view->PaperThrown.Subscribe(this,
                                        [slot = anchor] { SetActive(Ref<Node>(slot->FindDescendant("paper")), true); });
            cardViews.push_back(view);
        }
    }

    void OnEnter() override {
        // Shown again after another GUI hid it, the popup must not deal its cards a second time.
        SetActive(packAnimator, !isDealt);
        if (isDealt) return;
        packAnimator->Play("PackTeared");
        PlaySound(SoundId::CardUnwrap);
    }

    void ShowCards() {
        // At least as wide as the view, so that a short row stands in its middle.
        Node& content = cardsScrollArea->Content();
        // A row that prefers 300 in a view of 500 gets 500, and a row that prefers 900 keeps 900
        // and can scroll.
        content.SetSize(
            {std::max(cardSpacer->PreferredWidth(), cardsScrollArea->Viewport().Width()), content.Height()});
        // The new width moves the slots. The layout is settled now, so that PositionCards reads
        // their final world positions.
        Layout::Flush();
        for (const auto& view : cardViews) {
            // Each card starts face down on the pack, at the small or large scale that the
            // attributes give, and so seems to come out of it.
            view->GetNode().SetWorldPosition(packAnimator->GetNode().WorldPosition());
            view->GetNode().SetLocalScale(cardStartingScale);
            view->SetActive(true);
            view->SetSide(BaseCardView::Side::Back);
        }
    }

    void PositionCards() {
        isDealt = true;
        // An empty pack has no flip that could bring in the buttons. Without this line
        // allowClosing would stay false and the popup could not be left.
        if (cardViews.empty()) FadeInButtons();
        for (std::size_t index = 0; index < cardViews.size(); ++index) {
            Node& card = cardViews[index]->GetNode();
            const Vec3 start = card.WorldPosition();
            const Vec3 slot = cardsAnchors[index]->WorldPosition();
            // Worked out for each axis: from x = 100 to a slot at x = 300, a share of 0.5 gives a
            // midpoint at 200. Different shares for x and y bend the path.
            const Vec3 midPoint = start + (slot - start) * movementMidPoint;
            const Vec3 finalScale = cardsAnchors[index]->LocalScale();
            // Every card has its own sequence, and all of them run at once. In each leg the
            // scaling is joined to the move, and the second leg waits for the first.
            Sequence(*this)
                .Append(Styled(Tweens::Move(card, midPoint, toMidPoint.Time), toMidPoint))
                .Join(Styled(Tweens::Scale(card, cardMidPointScale, toMidPoint.Time), toMidPoint))
                .Append(Styled(Tweens::Move(card, slot, toFinalPosition.Time), toFinalPosition))
                .Join(Styled(Tweens::Scale(card, finalScale, toFinalPosition.Time), toFinalPosition))
                .AppendCallback([this] { CardEndPositioning(); });
        }
    }

    void CardEndPositioning() {
        // Only the last arrival starts the flips. With five cards, the first four landings do no
        // more than count.
        if (++cardsPositioned == CardCount()) StartNextCardFlip();
    }

    // The number of cards already turned is also the index of the next one, so at least one card
    // must be left. The view calls CardFlipEnded when it is done.
    void StartNextCardFlip() { cardViews[cardsFlipped]->SetSide(BaseCardView::Side::Front); }

    void CardFlipEnded() {
        const int remaining = CardCount() - ++cardsFlipped;
        // With five cards and a limit of 1, the buttons come in after the fourth flip. The check
        // for an active group keeps later flips from starting the fade again.
        if (!buttonsGroup->GetNode().ActiveSelf() && remaining <= buttonFadeInAtRemainingCards) FadeInButtons();
        if (remaining > 0) StartNextCardFlip();
        // Tested for equality so that the scroll starts once, and only for a row with more cards
        // than the view is meant to hold.
        if (cardsFlipped == flippedCardsScrollStart && CardCount() > maxVisibleCards) ScrollAlong(remaining);
    }

    void FadeInButtons() {
        // Made transparent before they are activated, or they would show at full strength for a
        // moment.
        messageText->SetAlpha(0);
        buttonsGroup->SetAlpha(0);
        SetActive(messageText, true);
        SetActive(buttonsGroup, true);
        const SimpleTweenConfig& fade = textAndButtonsFadeIn;
        Styled(Tweens::Fade(*messageText, 1, fade.Time), fade);
        // Closing is allowed only from the end of this fade, which keeps an early tap from
        // skipping the reveal.
        Styled(Tweens::Fade(*buttonsGroup, 1, fade.Time), fade).OnComplete([this] { allowClosing = true; });
    }

    void ScrollAlong(int unflipped) {
        // The time one card takes to turn, both halves and their delays included. If that is 0.5
        // seconds, with 4 cards unflipped and remainingCardsScrollEnd at 1, the scroll lasts 1.5
        // seconds and ends with about one card still to turn.
        const Seconds flip = startFlip.Delay + startFlip.Time + endFlip.Time + endFlip.Delay;
        const auto scroll = [this](float position) { cardsScrollArea->SetHorizontalNormalizedPosition(position); };
        Tweens::Value(*this, 0, 1, flip * (unflipped - remainingCardsScrollEnd), scroll)
            .SetEase(cardsScrollEase)
            .SetDelay(Seconds(cardsScrollDelay))
            .OnComplete([this] { cardsScrollArea->SetEnabled(allowManualScrolling); });
    }

    void Close() override {
        PlaySound(SoundId::ButtonClick);
        OnBackButtonPressed();
    }

    void OnBackButtonPressed() override {
        // The close button, the leave button and the back button all end up here, so this one
        // check holds for each of them.
        if (!allowClosing) return;
        Deactivate();
        if (MayFollowUp()) OfferFollowUp();
    }

    void OnLeaveClicked() {
        if (parameters->ShowPackResetPopup) ShowPackResetNotice();
        OnBackButtonPressed();
    }

    void OnBuyMoreClicked() {
        OnCallToActionClicked();
        // Captures the item and not the popup, because it runs after the popup has been
        // deactivated.
        const Action purchaseSameItem = [item = parameters->ItemData] {
            ShopManager::Instance().PurchaseItem(item, "Buy Again", false, true, "paid", "shop_card_packs");
        };
        // Read before the popup is deactivated, so that nothing below depends on its members.
        // After a reset the purchase is handed to the notice; otherwise it is made at once.
        const bool poolWasReset = parameters->ShowPackResetPopup;
        UI().DeactivateGUI(GetGUIName(), FlowModeExit::NORMAL, false);
        poolWasReset ? ShowPackResetNotice(purchaseSameItem) : purchaseSameItem();
    }

    void OnRecycleClicked() {
        OnCallToActionClicked();
        // Goes straight to Deactivate and not through OnBackButtonPressed, so no follow-up popup
        // competes with the screen opened below.
        Deactivate();
        UpgradeRecycleScreenParameters workshop;
        using Area = decltype(workshop.StartingArea);
        workshop.StartingArea = TutorialManager::Instance().IsUpgradeTutorialActive() ? Area::Upgrade : Area::Recycle;
        UI().ActivateGUI("UpgradeRecycleScreen", std::move(workshop), FlowModeEnter::DISABLE_OTHERS);
    }

    void OnUIDestroy() override {
        // The tweens are stopped before the views go back to the pool. One left running would go
        // on moving a card that another screen may have taken by then.
        Tweens::KillAll(*this);
        for (const auto& view : cardViews) view->DisableRevealFXs();
        ReturnToPool(cardViews);
        BasePurchaseRevealPopup::OnUIDestroy();
    }

    Ref<CanvasGroup> buttonsGroup;
    Ref<Button> buyMoreButton, recycleButton, backButton;
    Ref<ShopItemElementOther> packImage;
    Ref<Animator> packAnimator;
    Ref<PackOpeningEventListener> packOpeningEventListener;
    Ref<ScrollView> cardsScrollArea;
    Ref<LinearLayout> cardSpacer;
    /// A card ends at its slot's place and scale.
    Ref<Node> slotPrototype;

    // This and the values down to buttonFadeInAtRemainingCards are set through the attributes of
    // the same names in Bind.
    int maxVisibleCards = 4;
    bool allowManualScrolling = false;
    float cardStartingScale = 1, cardMidPointScale = 1;
    /// For each axis, the share of the way from the pack to the slot.
    Vec3 movementMidPoint{0.5f};
    SimpleTweenConfig toMidPoint, toFinalPosition, startFlip, endFlip, textAndButtonsFadeIn;
    // The number of turned cards at which the row starts to scroll.
    int flippedCardsScrollStart = 2;
    // How many cards are still face down when the scroll is meant to end; 0 lets it last until the
    // final flip.
    int remainingCardsScrollEnd = 0;
    Ease cardsScrollEase = Ease::InOutSine;
    float cardsScrollDelay = 0;
    int buttonFadeInAtRemainingCards = 1;

    // Never null: it starts as an empty set and is replaced only by one that exists. The other
    // methods rely on this and do not check it.
    std::shared_ptr<RevealPackPopupParameters> parameters = std::make_shared<RevealPackPopupParameters>();
    std::vector<Ref<Node>> cardsAnchors;
    std::vector<Ref<CardRevealView>> cardViews;
    // Counts the cards that have landed in their slots; the flips wait for it to reach CardCount.
    int cardsPositioned = 0;
    int cardsFlipped = 0;
    // Set when the cards leave the pack, after which OnEnter no longer plays the opening.
    bool isDealt = false;
    bool allowClosing = false;
    bool showHud = false;
};

REGISTER_COMPONENT(PackOpeningEventListener);
REGISTER_COMPONENT(RevealPackPopup);

}  // namespace Halvery::Vantrel::Screens

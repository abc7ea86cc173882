/*
 * Runs the fusion area: the picked card and its pair go into two slots, a preview of the next
 * level appears, and events from the animator drive the fusion itself. OnCardSelectedForFusion
 * gets both cards from the screen's controller and fills the slots, either from the result card or
 * from the carousel. Input is blocked for the left card's flight and released once it lands.
 * PlayFusionStart stores a callback that a later animation event takes out and runs. Initialize
 * has to come first, because the selection flows go through the screen it stores.
 */
#include "progression/views/fusion_content_view.hpp"

#include "app/audio/sound_id.hpp"
#include "cards/model/alchemy_card.hpp"
#include "progression/screens/upgrade_recycle_screen.hpp"
#include "progression/views/card_flight.hpp"

namespace Halvery::Vantrel::Views {

class FusionGripperSlotView : public BaseComponent {
public:
    void Populate(std::string text, bool showIcon) {
        SetText(messageText, std::move(text));
        SetActive(iconObject, showIcon);
    }

    // The card takes the place of the message until CleanupCard swaps them back; the icon is left
    // as Populate set it.
    void AddCard(const CardPtr& card) {
        SetActive(cardView, true);
        cardView->Populate(card);
        SetActive(messageText, false);
    }

    void CleanupCard() {
        SetActive(cardView, false);
        SetActive(messageText, true);
    }

    // FlyIntoSlot reads this node before AddCard activates the card view, so its place and size
    // must hold while it is inactive.
    const Node& CardTransformReference() const { return cardView->GetNode(); }

private:
    void Bind(Binder& bind) override {
        bind("message", messageText);
        bind("icon", iconObject);
        bind("card", cardView);
    }

    Ref<Label> messageText;
    Ref<Node> iconObject;
    Ref<CardUIView> cardView;
};

REGISTER_COMPONENT(FusionGripperSlotView);
REGISTER_COMPONENT(FusionContentView);

void FusionContentView::Bind(Binder& bind) {
    bind.Self(animator);
    bind("leftSlot", fusionGripperSlotViewLeft);
    bind("rightSlot", fusionGripperSlotViewRight);
    bind("previewCard", previewCard);
    bind("fusedCard", resultCard);
    bind("leftTweenCard", leftTweenCard);
    bind("rightTweenCard", rightTweenCard);
    bind("previewTitle", previewTitleText);
    bind("previewDescription", previewDescriptionText);
    bind.Attribute("cardTween", cardTween);
    bind.Method("OnSlotsClosedAnimEvent", &FusionContentView::OnSlotsClosedAnimEvent);
    bind.Method("FusionAnimationTriggerAnimEvent", &FusionContentView::FusionAnimationTriggerAnimEvent);
    bind.Method("OnFusionUpgradeAnimEvent", &FusionContentView::OnFusionUpgradeAnimEvent);
}

void FusionContentView::Initialize(UpgradeRecycleScreen& owner) {
    screen = owner;
    Cleanup();
}

Task<> FusionContentView::OnCardSelectedForFusion(bool upgradeAgainFlow) {
    screen->Carousel().SetMode(CardScroller::ScrollMode::LOCKED);
    screen->Controller().CalculateFusionPair();
    // Local copies of both pointers keep the flow on the same two cards across the awaits below,
    // even if the controller's selection changes meanwhile.
    const CardPtr card = screen->Controller().CardModelSelectedForUpgrade;
    const CardPtr pair = screen->Controller().FusionPairCardModel;
    ShowTexts(*card);

    if (upgradeAgainFlow) {
        screen->ResultCardTweenSequence().Stop();
        screen->BlockInput();
        // The result card's view is where this flight starts, so ResetResultCard has to wait until
        // the card has landed. The pair does not fly in this flow; it simply appears in its slot.
        co_await FlyLeftCardIntoSlot(card, screen->ResultCardView());
        screen->ResetResultCard();
        if (pair) fusionGripperSlotViewRight->AddCard(pair);
        ShowPreview(card);
    } else {
        co_await FlyFromCarousel(card, pair);
    }
}

void FusionContentView::ShowTexts(const AlchemyCard& card) {
    fusionGripperSlotViewLeft->Populate(Localized("UI_UpgradeScreen_UpgradeSlotInfo"), true);
    fusionGripperSlotViewRight->Populate(
        Localized("UI_UpgradeScreen_FusionSlotInfo",
                  {{"level", std::to_string(card.CardLevel)}, {"card", card.DisplayName}}),
        false);
    SetActive(previewTitleText, !card.IsActionCard());
    // An action card gets a title text here too, but its label was just hidden.
    SetTextForID(previewTitleText, card.IsChampionCard() ? "UI_UpgradeScreen_PreviewTitle_Champion"
                                                         : "UI_UpgradeScreen_PreviewTitle_NonChampion");
    SetTextForID(previewDescriptionText, card.IsChampionCard() ? "UI_UpgradeScreen_PreviewDescription_Champion"
                                         : card.IsActionCard() ? "UI_UpgradeScreen_PreviewDescription_Action"
                                                               : "UI_UpgradeScreen_PreviewDescription_FinalForm");
}

Task<> FusionContentView::FlyFromCarousel(CardPtr card, CardPtr pair) {
    co_await screen->Carousel().ScrollUntilModelIsVisible(card);
    if (pair) co_await screen->Carousel().ScrollUntilModelIsVisible(pair);
    // The views are looked up only after both scrolls, since scrolling can change which cards have
    // one. A null view is fine: FlyIntoSlot then fills the slot directly.
    Ref<BaseCardView> left = screen->Carousel().GetCardView(card);
    Ref<BaseCardView> right = screen->Carousel().GetCardView(pair);
    // Only the views are swapped, not the cards. With the card at x 5 and its pair at x 2, the
    // card flies from x 2 to the left slot and the pair from x 5 to the right one, so the paths do
    // not cross.
    if (left && right && left->GetNode().WorldPosition().x > right->GetNode().WorldPosition().x) std::swap(left, right);

    screen->Shelf().MoveOut();
    screen->BlockInput();
    co_await FlyLeftCardIntoSlot(card, left);
    ShowPreview(card);
    if (pair) co_await FlyIntoSlot(pair, right, rightTweenCard, fusionGripperSlotViewRight);
}

// The arguments are taken by value so that the coroutine keeps its own copies while it is
// suspended in the flight.
Task<> FusionContentView::FlyIntoSlot(CardPtr card, Ref<BaseCardView> source, Ref<CardUIView> tweenCard,
                                      Ref<FusionGripperSlotView> slot) {
    if (source) {
        MirrorCard(*tweenCard, card, source->GetNode());
        source->SetActive(false);
        co_await FlyCard(*tweenCard, slot->CardTransformReference(), cardTween).Finished();
        SetActive(tweenCard, false);
    }
    slot->AddCard(card);
}

Task<> FusionContentView::FlyLeftCardIntoSlot(CardPtr card, Ref<BaseCardView> source) {
    co_await FlyIntoSlot(card, source, leftTweenCard, fusionGripperSlotViewLeft);
    screen->ReleaseInput();
}

void FusionContentView::ShowPreview(const CardPtr& card) {
    // The changes go to a copy, so the player's card keeps its level: a level 3 card is previewed
    // at level 4. The rank is looked up after the level is raised, and a rank of 0 or less leaves
    // the copied one alone.
    const CardPtr fused = AlchemyCard::CopyCard(card);
    fused->IncreaseCardToLevel(card->CardLevel + 1);
    if (const int rank = fused->GetFusionRankFromLevel(); rank > 0) fused->SetFusionRank(rank);
    SetActive(previewCard, true);
    previewCard->Populate(fused);
    // The result view is filled ahead of time, so OnFusionUpgradeAnimEvent only has to switch it
    // on.
    resultCard->Populate(fused);
}

void FusionContentView::PlayFusionStart(Action callback) {
    onFusionMoment = std::move(callback);
    animator->Play("FusionStart");
}

void FusionContentView::OnSlotsClosedAnimEvent() {
    fusionGripperSlotViewLeft->CleanupCard();
    fusionGripperSlotViewRight->CleanupCard();
    PlaySound(SoundId::OrbMagic);
}

void FusionContentView::FusionAnimationTriggerAnimEvent() {
    // The member is emptied before the call, so a repeated event does nothing and the callback may
    // itself start another fusion.
    if (const Action callback = std::exchange(onFusionMoment, {})) callback();
}

void FusionContentView::OnFusionUpgradeAnimEvent() {
    ToggleResultContainer(true);
    PlaySound(SoundId::UpgradeAnimation);
}

// Initialize calls this as well, so the area starts with empty slots and with neither preview nor
// result showing.
void FusionContentView::Cleanup() {
    fusionGripperSlotViewLeft->CleanupCard();
    fusionGripperSlotViewRight->CleanupCard();
    SetActive(previewCard, false);
    ToggleResultContainer(false);
}

}  // namespace Halvery::Vantrel::Views

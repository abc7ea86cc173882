/*
 * Moves and lays out a row of pooled card views, driven by one distance per frame, lastDelta.
 * Drags, glides and scripted scrolls write that distance through SetLastDelta, which also enforces
 * scrollLock. Update lets UpdateCards move the row, check its ends, fill changed views and reorder
 * siblings, and damps the distance afterwards. Init has to come first: it picks the pool, derives
 * the card size and drops the old list and click callback, so SetCards and
 * SetOnCardClickedCallback follow it. Recycling rotates cardViews and shifts
 * firstVisibleModelIndex together, which keeps views and models paired.
 */
#include "cards/views/card_scroller.hpp"

#include <algorithm>
#include <cmath>

#include "app/audio/sound_id.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/screens/filter_panel_screen_parameters.hpp"
#include "engine/core/text.hpp"
#include "engine/input/hit_test.hpp"
#include "framework/pools/pool_manager.hpp"

namespace Halvery::ThaumerCore::Views {
namespace {

// A card that was just put on a bound must count as on it.
constexpr float Tolerance = 0.01f;
// Large enough to push the scripted delta past one card width, where SetLastDelta caps it. With
// cards 200 wide and a maxDeltaFactor of 0.9, a far swipe asks for 10 * 0.9 * 100 = 900 and moves
// 180 a frame, while a near one moves 90.
constexpr float FarSwipeFactor = 10;

void SetCenter(const BaseCardView& view, float x) {
    view.GetNode().SetLocalPosition({x, view.GetNode().LocalPosition().y, 0});
}

// Reads the view's own flag, so the layout does not depend on whether the scroller's parents are
// active.
bool IsShown(const BaseCardView& view) {
    return view.GetNode().ActiveSelf();
}

}  // namespace

REGISTER_COMPONENT(CardScroller);

void CardScroller::Bind(Binder& bind) {
    bind.Optional("cardsContainer", cardsContainer);
    // Without a separate container the cards are laid out in the scroller's own node.
    if (!cardsContainer) cardsContainer = GetNode();
    bind("inputBlocker", inputBlocker);
    bind.Attribute("friction", friction);
    bind.Attribute("maxDeltaFactor", maxDeltaFactor);
    bind.Attribute("deltaThresholdForClicks", deltaThresholdForClicks);
    bind.Attribute("deltaThresholdForStop", deltaThresholdForStop);
    bind.Attribute("cardWidthMargin", cardWidthMargin);
    bind.Attribute("cardMinScale", cardMinScale);
    bind.Attribute("cardOverlappign", cardOverlapping);
    bind.Attribute("alwaysAllowCardClicks", AlwaysAllowCardClicks);
}

void CardScroller::OnDestroy() {
    ReturnCardsToPool();
}

Pool& CardScroller::CardPool() const {
    const bool full = cardType == CardType::CARD_FULL;
    return *PoolManager::Instance().GetPool(full ? PoolType::CardUIView : PoolType::CardIconSimpleLockView);
}

void CardScroller::ReturnCardsToPool() {
    ReturnToPool(cardViews);
}

void CardScroller::ForceReturnCards() {
    if (!GetNode().ActiveInHierarchy()) ReturnCardsToPool();
}

void CardScroller::Init(CardType type, CardDecorationPtr decoration) {
    ReturnCardsToPool();
    active = true;
    scrollLock = ScrollDirection::NONE;
    status = ScrollStatus::IDLE;
    cardType = type;
    decorationData = std::move(decoration);
    cardModels.clear();
    // Cleared before Measure takes new views, so those start without click handlers until a
    // callback is set again.
    onCardClicked = nullptr;
    firstVisibleModelIndex = 0;

    // The row's height sets the scale. A 160 by 240 template in a container 300 high gives a scale
    // of 1.25 and cards 200 wide.
    const Vec2 cardSize = CardPool().TemplateTransform().SizeDelta;
    cardsScale = cardsContainer->Height() / cardSize.y;
    cardFinalWidth = cardSize.x * cardsScale;
    Measure();
}

/// Takes the container's bounds, and as many more views as its width calls for.
void CardScroller::Measure() {
    const Rect area = cardsContainer->LocalRect();
    outerBounds = {area.X, area.X + area.Width};
    CalculateInnerBounds();
    // Before Init the width is 0; this keeps the division below from running on it.
    if (cardFinalWidth <= 0) return;

    // In a narrow container the two margins can cross and make the inner width negative; it then
    // counts as no cards and leaves the four spare views.
    const float innerCards = std::max(innerBounds.Width() / cardFinalWidth, 0.0f);
    // Full-size cards between the margins, the squeezed ones, and four to spare. An inner width of
    // 680 with cards 200 wide is 3.4 cards: ceil(3.4 * 0.8 * 0.2) + ceil(3.4) + 4 = 1 + 4 + 4 = 9
    // views. The number of views grows here but is not reduced when the container shrinks.
    const float needed = std::ceil(innerCards * cardMinScale * (1 - cardOverlapping)) + std::ceil(innerCards) + 4;
    while (cardViews.size() < static_cast<std::size_t>(needed)) {
        const Ref<BaseCardView> view = CardPool().Get<BaseCardView>(cardsContainer.Get());
        // A view starts hidden because ShowView fills a view at the moment it turns from hidden to
        // shown.
        view->SetActive(false);
        view->GetNode().SetLocalScale(cardsScale);
        view->GetNode().SetName(std::to_string(cardViews.size()));
        Listen(*view);
        cardViews.push_back(view);
    }
}

void CardScroller::CalculateInnerBounds() {
    // Cards keep their full size between the inner bounds and shrink outside them. A container
    // from 0 to 1000 with cards 200 wide and a margin factor of 0.8 has inner bounds 160 to 840.
    const float margin = cardWidthMargin * cardFinalWidth;
    innerBounds = {outerBounds.Left + margin, outerBounds.Right - margin};
    // Whether all cards fit is judged from the inner left to the outer right bound. In the same
    // container that is 840, so four cards of 200 fit and five do not.
    lockCheckBounds = {innerBounds.Left, outerBounds.Right};
}

// Unlike Measure this takes no further views, and it leaves placing the cards to the next
// UpdateCards.
void CardScroller::RefreshBounds() {
    scrollLock = ScrollDirection::RIGHT;
    const Rect area = cardsContainer->LocalRect();
    outerBounds = {area.X, area.X + area.Width};
    CalculateInnerBounds();
}

void CardScroller::OnResized() {
    if (cardViews.empty()) return;
    Measure();
    scrollLock = ScrollDirection::NONE;
}

void CardScroller::SetCards(CardList cards, bool forcePopulation) {
    cardModels = std::move(cards);
    scrollLock = ScrollDirection::NONE;
    FocusOnModelIndex(0, forcePopulation);
    UpdateZOrder();
    // The first card now stands at the left, so the row may not move right. If the whole list
    // fits, CheckInnerBounds replaces this with BOTH on the next UpdateCards.
    scrollLock = ScrollDirection::RIGHT;
}

void CardScroller::FocusOnModelIndex(int modelIndex, bool forcePopulation) {
    // The index is clamped into the list, and to 0 for an empty one. No view stands for model 0
    // then, so the alignment places nothing and UpdateRepresentedCards hides the views.
    AlignCardToLeftInnerBound(std::max(0, std::min(modelIndex, ModelCount() - 1)), forcePopulation);
    // Near the end of the list the chosen card cannot stay at the left: if the last card's right
    // edge falls short of the inner right bound, the row is pulled back to it.
    CheckInnerBounds();
    UpdateRepresentedCards(false);
}

void CardScroller::SnapToCardName(std::string_view searchString) {
    const std::string start = ToLower(searchString);
    const auto match = std::ranges::find_if(
        cardModels, [&](const CardPtr& card) { return ToLower(card->DisplayName).starts_with(start); });
    if (match == cardModels.end()) return;
    // A lock left from an earlier end of the row would no longer fit the new position;
    // FocusOnModelIndex sets the one that does.
    scrollLock = ScrollDirection::NONE;
    FocusOnModelIndex(static_cast<int>(match - cardModels.begin()));
}

void CardScroller::AddCard(const CardPtr& cardModel) {
    if (IndexOf(cardModel) >= 0) {
        Log::Warning("CardScroller.AddCard - you can't add the same card model twice!");
        return;
    }
    cardModels.push_back(cardModel);
    if (BaseCardView* view = ViewFor(ModelCount() - 1)) CheckAndPopulate(ModelCount() - 1, *view, false);
}

void CardScroller::RemoveCard(const CardPtr& cardModel) {
    const int modelIndex = IndexOf(cardModel);
    if (modelIndex < 0) {
        Log::Warning("CardScroller.RemoveCard - You can't remove a card that is not in the scroller!");
        return;
    }
    if (ViewFor(modelIndex)) {
        const auto position = cardViews.begin() + (modelIndex - firstVisibleModelIndex);
        // The removed card's view goes to the end so the views after it keep their cards. With
        // first index 3, removing model 5 takes out view 2; the next view becomes view 2 and the
        // next model becomes model 5. The rotation has to match the erase below.
        std::rotate(position, position + 1, cardViews.end());
    }
    cardModels.erase(cardModels.begin() + modelIndex);
}

int CardScroller::IndexOf(const CardPtr& card) const {
    const auto found = std::ranges::find(cardModels, card);
    return found == cardModels.end() ? -1 : static_cast<int>(found - cardModels.begin());
}

// Finds hidden views too. Null means the index lies outside the list or the current window of
// views, and several loops rely on that null to end.
BaseCardView* CardScroller::ViewFor(int modelIndex) const {
    const int viewIndex = modelIndex - firstVisibleModelIndex;
    if (modelIndex < 0 || modelIndex >= ModelCount() || viewIndex < 0 || viewIndex >= std::ssize(cardViews))
        return nullptr;
    return cardViews[viewIndex].Get();
}

BaseCardView* CardScroller::ShownViewFor(int modelIndex) const {
    BaseCardView* view = ViewFor(modelIndex);
    return view && IsShown(*view) ? view : nullptr;
}

CardScroller::Span CardScroller::SpanOf(const BaseCardView& view) {
    const Node& node = view.GetNode();
    // The local position is taken as the card's middle, and the width includes the current scale,
    // so a shrunk card has a narrower span.
    const float halfWidth = node.Width() * node.LocalScale().x / 2;
    return {node.LocalPosition().x - halfWidth, node.LocalPosition().x + halfWidth};
}

int CardScroller::GetCardViewPotentialIndex(const CardPtr& card) const {
    // The result is not checked against the views. With first index 3, card 5 gives 2, card 1
    // gives -2, and a card missing from the list gives -4.
    return IndexOf(card) - firstVisibleModelIndex;
}

BaseCardView* CardScroller::GetCardView(const CardPtr& card) const {
    BaseCardView* view = ViewFor(IndexOf(card));
    if (!view || !view->IsActiveAndEnabled()) return nullptr;
    if (view->RepresentsModel(card)) return view;
    Log::Error("This should not really happen");
    return nullptr;
}

BaseCardView* CardScroller::GetFirstVisibleCard(ScrollDirection direction) const {
    if (direction != ScrollDirection::LEFT && direction != ScrollDirection::RIGHT) {
        Log::Error("Bad direction, only LEFT and RIGHT are suported and {} was provided.",
                   direction == ScrollDirection::NONE ? "NONE" : "BOTH");
    }
    BaseCardView* found = nullptr;
    for (const Ref<BaseCardView>& view : cardViews) {
        // The walk goes from left to right: for RIGHT each active view replaces the last,
        // otherwise the first one is kept. NONE and BOTH therefore log an error and then behave
        // like LEFT.
        if (view->IsActiveAndEnabled() && (!found || direction == ScrollDirection::RIGHT)) found = view.Get();
    }
    return found;
}

Node* CardScroller::GetClosestVisibleCardTransform(const CardPtr& card) const {
    const BaseCardView* rightmost = GetFirstVisibleCard(ScrollDirection::RIGHT);
    if (!rightmost) return nullptr;
    // A card that is not beyond the right end gets the leftmost view, even if it is on the screen
    // itself or missing from the list, where its index is -1.
    const bool isBeyond = IndexOf(card) > IndexOf(rightmost->CurrentModel());
    return &(isBeyond ? rightmost : GetFirstVisibleCard(ScrollDirection::LEFT))->GetNode();
}

void CardScroller::SetOnCardClickedCallback(CardCallback callback) {
    onCardClicked = std::move(callback);
    for (const Ref<BaseCardView>& view : cardViews) Listen(*view);
}

void CardScroller::Listen(BaseCardView& view) {
    if (!onCardClicked) {
        view.SetOnClick({});
        view.SetOnPointerDown({});
        return;
    }
    view.SetOnPointerDown(WhileAlive([this] { OnViewPressed(); }));
    view.SetOnClick(WhileAlive([this, clicked = Ref<BaseCardView>(view)](const CardPtr&) { OnViewClicked(*clicked); }));
}

void CardScroller::OnViewPressed() {
    // Pressing a gliding row stops it. FORCE_STOP then makes the click that ends this press count
    // as the stop and not as a choice of card.
    if (status != ScrollStatus::FREE_SCROLL) return;
    SetLastDelta(0);
    status = ScrollStatus::FORCE_STOP;
}

void CardScroller::OnViewClicked(BaseCardView& view) {
    CloseFilterPanelIfOpened();
    if (status == ScrollStatus::FORCE_STOP) {
        status = ScrollStatus::IDLE;
    } else if (const CardPtr card = view.CurrentModel(); status == ScrollStatus::IDLE && IndexOf(card) >= 0) {
        // The callback runs from a copy, because it may itself call Init or set another callback
        // and so replace the member while it runs.
        if (const CardCallback callback = onCardClicked) callback(card, view);
    }
}

void CardScroller::SetMode(ScrollMode value) {
    mode = value;
    // LOCKED and SCRIPTED both ignore drags, but Update still moves the row in SCRIPTED, which
    // ScrollUntilModelIsVisible depends on.
    inputBlocker->SetActive(mode != ScrollMode::INTERACTABLE && !AlwaysAllowCardClicks);
    if (mode == ScrollMode::INTERACTABLE) return;
    SetLastDelta(0);
    status = ScrollStatus::IDLE;
}

void CardScroller::SetActive(bool value) {
    SetLastDelta(0);
    active = value;
}

void CardScroller::SetLastDelta(float value) {
    // The lock names the forbidden direction, and a positive value moves the row right. A
    // permitted move lifts the lock; zero passes neither comparison, so stopping the row leaves
    // the lock in place.
    const bool allowed = scrollLock == ScrollDirection::NONE || (scrollLock == ScrollDirection::RIGHT && value < 0) ||
                         (scrollLock == ScrollDirection::LEFT && value > 0);
    if (allowed) scrollLock = ScrollDirection::NONE;
    // Values up to one card width pass unchanged, and longer ones are cut. With cards 200 wide and
    // a factor of 0.9, 190 stays 190 and -250 becomes -180.
    if (std::abs(value) > cardFinalWidth) value = std::copysign(cardFinalWidth * maxDeltaFactor, value);
    lastDelta = allowed ? value : 0;
    // The history holds what was actually applied, so a move against the lock enters it as 0 and
    // cannot start a glide later.
    deltaHistory.push_back(lastDelta);
    if (deltaHistory.size() > DELTA_HISTORY_COUNT) deltaHistory.pop_front();
}

float CardScroller::DragDistance(const PointerEvent& event) const {
    // Both pointer positions are converted before subtracting, which gives the distance in the
    // units the cards are placed in.
    return PointerIn(*cardsContainer, event.Position).x - PointerIn(*cardsContainer, event.Position - event.Delta).x;
}

void CardScroller::OnBeginDrag(PointerEvent&) {
    if (mode != ScrollMode::INTERACTABLE) return;
    status = ScrollStatus::DRAGGING;
    SetLastDelta(0);
}

void CardScroller::OnDrag(PointerEvent& event) {
    if (mode != ScrollMode::INTERACTABLE || status != ScrollStatus::DRAGGING) return;
    SetLastDelta(DragDistance(event));
    draggedThisFrame = true;
}

void CardScroller::OnEndDrag(PointerEvent& event) {
    if (mode != ScrollMode::INTERACTABLE || status != ScrollStatus::DRAGGING) return;
    status = ScrollStatus::JUST_RELEASED;
    // The last movement counts only if it goes the same way as the drag. A release without
    // movement, or with a small jerk back, keeps the previous delta.
    if (const float distance = DragDistance(event); distance * lastDelta > 0) SetLastDelta(distance);
}

void CardScroller::Update() {
    if (mode == ScrollMode::LOCKED) return;
    // A mouse that is held still reports nothing, and the row must rest with it.
    if (!std::exchange(draggedThisFrame, false) && status == ScrollStatus::DRAGGING) SetLastDelta(0);
    UpdateCards();

    // With a friction of 0.3, 0.85 of the speed is left after each frame, so 100 becomes 85 and
    // then 72.25.
    const float kept = 1 - friction / 2;
    if (status == ScrollStatus::IDLE) {
        // IDLE does not mean at rest: the slow end of a glide still moves the row while clicks are
        // already accepted, until the delta falls under the stop threshold.
        SetLastDelta(std::abs(lastDelta) < deltaThresholdForStop ? 0 : lastDelta * kept);
    } else if (status == ScrollStatus::FREE_SCROLL) {
        SetLastDelta(lastDelta * kept);
        if (std::abs(lastDelta) < deltaThresholdForClicks) status = ScrollStatus::IDLE;
    } else if (status == ScrollStatus::JUST_RELEASED) {
        status = ScrollStatus::FREE_SCROLL;
        // The glide starts from the strongest of the recent deltas, so slowing down just before
        // letting go does not kill the swipe.
        SetLastDelta(std::ranges::max(deltaHistory, {}, [](float delta) { return std::abs(delta); }));
        SetLastDelta(lastDelta * kept);
    }
}

void CardScroller::UpdateCards() {
    if (!active || cardViews.empty()) return;
    // With a lock in place and a delta still left, the row stays put; a zero delta still lays it
    // out, which picks up changed cards or bounds.
    if (scrollLock == ScrollDirection::NONE || lastDelta == 0) MoveRow();
    CheckInnerBounds();
    UpdateRepresentedCards(false);
    UpdateZOrder();
}

/// The first card that stays within the inner bounds leads. A row too narrow to have one follows its middle card.
void CardScroller::MoveRow() {
    std::optional<int> anchor;
    float leastOverhang = 0;
    for (int model = firstVisibleModelIndex; ViewFor(model); ++model) {
        const BaseCardView* view = ShownViewFor(model);
        if (!view) continue;
        view->GetNode().SetLocalScale(cardsScale);
        // Overhang is how far a full-size card would stick out of the inner bounds after the move;
        // zero or less means it lies inside. With bounds 160 to 840 and cards 200 wide, a centre
        // at 260 gives 240 - 240 = 0, and one at 200 gives 60.
        const float offCenter = std::abs(SpanOf(*view).Center() + lastDelta - innerBounds.Center());
        const float overhang = offCenter + (cardFinalWidth - innerBounds.Width()) / 2;
        if (anchor && overhang >= leastOverhang) continue;
        anchor = model;
        leastOverhang = overhang;
        if (overhang <= Tolerance) break;
    }
    if (!anchor) {
        // With no view shown there is no position to move from, so the row is built anew from its
        // first index.
        FocusOnModelIndex(firstVisibleModelIndex);
        return;
    }
    const BaseCardView& view = *ViewFor(*anchor);
    view.GetNode().SetLocalScale(cardsScale);
    // Only the leading card takes the delta. The others are placed against it again, so rounding
    // errors do not build up between neighbours.
    SetCenter(view, SpanOf(view).Center() + lastDelta);
    AlignCardsAround(*anchor);
}

void CardScroller::AlignCardsAround(int anchorModelIndex) {
    AlignCardsFromIndexInDirection(anchorModelIndex, ScrollDirection::LEFT);
    AlignCardsFromIndexInDirection(anchorModelIndex, ScrollDirection::RIGHT);
}

// Walks outwards from the anchor, which must already have a view, its place and its scale. Each
// card is placed against the one just before it, so the order of the steps matters.
void CardScroller::AlignCardsFromIndexInDirection(int anchorModelIndex, ScrollDirection direction) {
    const int step = direction == ScrollDirection::RIGHT ? 1 : -1;
    Span reference = SpanOf(*ViewFor(anchorModelIndex));
    std::vector<BaseCardView*> recycled;
    for (int model = anchorModelIndex + step; model >= 0 && model < ModelCount(); model += step) {
        // The anchor's own view is never recycled.
        if (std::abs(model - anchorModelIndex) >= std::ssize(cardViews)) return;
        if (RecycleViewFor(model)) recycled.push_back(ViewFor(model));
        // A recycled view still wears its old card: hidden, it is populated again when shown.
        for (BaseCardView* moved : recycled) moved->SetActive(false);
        BaseCardView& view = *ViewFor(model);
        ShowView(model);
        // The card that was stopped at the outer bound stays shown; the ones past it are hidden.
        if (!PlaceBeside(view, reference, step)) return HideViewsBeyond(model, step);
        reference = SpanOf(view);
    }
}

/// For the model just beyond either end of the views, moves the view at the other end there; true when it moved one.
bool CardScroller::RecycleViewFor(int modelIndex) {
    if (modelIndex < firstVisibleModelIndex) {
        // Rotation and index change together. With views for models 3 to 11 and model 2 wanted,
        // the view of 11 comes to the front and the first index becomes 2. One call shifts the
        // window by one, which is enough for a walk in single steps.
        std::ranges::rotate(cardViews, cardViews.end() - 1);
        --firstVisibleModelIndex;
        return true;
    }
    if (modelIndex >= firstVisibleModelIndex + std::ssize(cardViews)) {
        std::ranges::rotate(cardViews, cardViews.begin() + 1);
        ++firstVisibleModelIndex;
        return true;
    }
    return false;
}

/// False when the card ran into the outer bound and was stopped there.
bool CardScroller::PlaceBeside(BaseCardView& view, Span reference, int step) {
    const auto outwards = static_cast<float>(step);
    const float seam = reference.Center() + outwards * reference.Width() / 2;
    // Roughly how far the card would pass the inner bound, taken from both widths. With bounds 0
    // to 1000 and 160 to 840 and a neighbour ending at 770, a card of 200 would end at 970: -140 +
    // 270 = 130.
    const float beyondInner =
        (reference.Width() + SpanOf(view).Width() - innerBounds.Width()) / 2 + std::abs(seam - innerBounds.Center());
    const float edgeFactor =
        Clamp01(beyondInner / ((reference.Width() + outerBounds.Width() - innerBounds.Width()) / 2));
    // The 130 from above over (200 + 1000 - 680) / 2 = 260 is a factor of 0.5, so with a minimum
    // scale of 0.8 the card is drawn at 0.9 and is 180 wide.
    view.GetNode().SetLocalScale(cardsScale * std::lerp(1.0f, cardMinScale, edgeFactor));

    const float halfWidth = SpanOf(view).Width() / 2;
    // The nearer the edge, the more the card slides under its neighbour. At factor 0.5 and an
    // overlap of 0.8 its centre is 770 + 90 * 0.6 = 824. It ends at 914, inside the outer bound,
    // so the walk goes on.
    const float center = seam + outwards * halfWidth * (1 - edgeFactor * cardOverlapping);
    const float overshoot = halfWidth - outerBounds.Width() / 2 + std::abs(center - outerBounds.Center());
    SetCenter(view, center - outwards * std::max(overshoot, 0.0f));
    return overshoot <= 0;
}

void CardScroller::HideViewsBeyond(int modelIndex, int step) {
    for (int model = modelIndex + step; BaseCardView* view = ViewFor(model); model += step) {
        // Skipping hidden views keeps the sound to cards that leave the screen now; a resting row
        // stays silent.
        if (!IsShown(*view)) continue;
        view->SetActive(false);
        PlaySound(SoundId::CardScroll);
    }
}

void CardScroller::AlignCardToLeftInnerBound(int modelIndex, bool forcePopulation) {
    // The index is set without rotating the views, so shown views may now stand for other models;
    // UpdateRepresentedCards at the end fills those again.
    firstVisibleModelIndex = modelIndex;
    if (BaseCardView* view = ViewFor(modelIndex)) {
        SetLastDelta(0);
        view->GetNode().SetLocalScale(cardsScale);
        SetCenter(*view, innerBounds.Left + cardFinalWidth / 2);
        ShowView(modelIndex);
        AlignCardsFromIndexInDirection(modelIndex, ScrollDirection::RIGHT);
        AlignCardsFromIndexInDirection(modelIndex, ScrollDirection::LEFT);
    }
    UpdateRepresentedCards(forcePopulation);
}

void CardScroller::CheckInnerBounds() {
    const bool everythingFits = lockCheckBounds.Width() >= cardFinalWidth * static_cast<float>(ModelCount());
    const BaseCardView* first = ViewFor(0);
    if (everythingFits || (first && SpanOf(*first).Left > lockCheckBounds.Left + Tolerance)) {
        // BOTH stops every swipe of a row that fits. Otherwise the first card has come too far in,
        // and just the way right is closed.
        scrollLock = everythingFits ? ScrollDirection::BOTH : ScrollDirection::RIGHT;
        AlignCardToLeftInnerBound(0, false);
        return;
    }
    // A hidden view keeps the place it had before it was hidden: only a shown last card can pull the row back.
    const BaseCardView* last = ShownViewFor(ModelCount() - 1);
    if (!last || SpanOf(*last).Right >= innerBounds.Right - Tolerance) return;
    scrollLock = ScrollDirection::LEFT;
    // Shifts the last card's right edge onto the inner bound and lays out the others from there.
    // An edge at 800 with the bound at 840 moves by 40.
    SetCenter(*last, SpanOf(*last).Center() + innerBounds.Right - SpanOf(*last).Right);
    AlignCardsFromIndexInDirection(ModelCount() - 1, ScrollDirection::LEFT);
    AlignCardsFromIndexInDirection(ModelCount() - 1, ScrollDirection::RIGHT);
}

void CardScroller::UpdateRepresentedCards(bool forcePopulation) {
    for (int viewIndex = 0; viewIndex < std::ssize(cardViews); ++viewIndex) {
        const int model = firstVisibleModelIndex + viewIndex;
        BaseCardView& view = *cardViews[viewIndex];
        // Views past the end of the list must be hidden before the next check, since
        // CheckAndPopulate would read the list with their index.
        if (model >= ModelCount()) view.SetActive(false);
        if (IsShown(view)) CheckAndPopulate(model, view, forcePopulation);
    }
}

/// Populates only once it is shown: a deferred populate would undo what the `OnCardPopulated` handlers do to a view.
void CardScroller::ShowView(int modelIndex) {
    BaseCardView& view = *ViewFor(modelIndex);
    if (IsShown(view)) return;
    view.SetActive(true);
    CheckAndPopulate(modelIndex, view, true);
}

void CardScroller::CheckAndPopulate(int modelIndex, BaseCardView& view, bool forcePopulation) {
    const CardPtr card = cardModels[modelIndex];
    // A view that already has the card is left alone, which spares the work each frame and does
    // not raise the event again; forcing skips this test.
    if (!forcePopulation && view.RepresentsModel(card)) return;
    view.Populate(card, modelIndex, decorationData);
    OnCardPopulated.Raise(card, view);
}

void CardScroller::UpdateZOrder() {
    auto order = cardViews;
    // Hidden views come first, then shown ones from the farthest to the nearest, so the middle
    // card becomes the last sibling. Centres 260, 460 and 660 around 500 end up as 260, 660, 460.
    // A copy is sorted because cardViews must stay in row order.
    std::ranges::stable_sort(order, {}, [&](const Ref<BaseCardView>& view) {
        const bool shown = IsShown(*view);
        return std::pair(shown, shown ? -std::abs(SpanOf(*view).Center() - outerBounds.Center()) : 0);
    });
    const auto siblingIndex = [](const Ref<BaseCardView>& view) { return view->GetNode().SiblingIndex(); };
    // The siblings are touched only when their order really changes, as this runs every frame.
    if (std::ranges::is_sorted(order, {}, siblingIndex)) return;
    for (const Ref<BaseCardView>& view : order) view->GetNode().SetAsLastSibling();
}

float CardScroller::SwipeForceTowards(const CardPtr& card, const BaseCardView* target) const {
    if (!target) {
        // A card before the first shown one is reached by swiping back.
        const BaseCardView* leftmost = GetFirstVisibleCard(ScrollDirection::LEFT);
        const bool before = leftmost && IndexOf(card) < IndexOf(leftmost->CurrentModel());
        return FarSwipeFactor * (before ? maxDeltaFactor : -maxDeltaFactor);
    }
    const float center = SpanOf(*target).Center();
    // Positive pulls the row right, negative left, and zero means the card lies within the inner
    // bounds. With bounds 160 to 840 and cards 200 wide, centres from 260 to 740 give zero.
    if (center < innerBounds.Left + cardFinalWidth / 2 - Tolerance) return maxDeltaFactor;
    if (center > innerBounds.Right - cardFinalWidth / 2 + Tolerance) return -maxDeltaFactor;
    return 0;
}

bool CardScroller::IsAtFullScale(const BaseCardView& view) const {
    // Compares squared lengths, so the scales may differ by about 0.00001.
    const Vec3 difference = view.GetNode().LocalScale() - Vec3(cardsScale);
    return glm::dot(difference, difference) <= 1e-10f;
}

Task<> CardScroller::ScrollUntilModelIsVisible(CardPtr card) {
    const ScrollMode rememberedMode = mode;
    SetMode(ScrollMode::SCRIPTED);
    scrollLock = ScrollDirection::NONE;
    if (IndexOf(card) < 0) {
        Log::Warning("CardModel not present in the scroller!");
        SetMode(rememberedMode);
        co_return;
    }

    Ref<BaseCardView> target = GetCardView(card);
    float force = SwipeForceTowards(card, target.Get());
    while (!target || !IsShown(*target) || force != 0) {
        status = ScrollStatus::FREE_SCROLL;
        // Set anew each frame, so damping does not wear the swipe down; Update does the actual
        // moving while this waits for the next frame.
        SetLastDelta(force * cardFinalWidth / 2);
        co_await NextFrame();
        // Every card is shown and none can move: a last card left shrunk at the edge would be waited for forever.
        if (scrollLock == ScrollDirection::BOTH) break;
        if (!target) target = GetCardView(card);
        const float next = SwipeForceTowards(card, target.Get());
        // The row glides on from here and settles by its usual rules.
        if (next == force && target && IsAtFullScale(*target)) break;
        force = next;
    }
    // Going back to INTERACTABLE keeps the remaining glide, while LOCKED or SCRIPTED stops the row
    // at once.
    SetMode(rememberedMode);
}

}  // namespace Halvery::ThaumerCore::Views

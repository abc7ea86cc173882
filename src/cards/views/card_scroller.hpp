#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "cards/views/base_card_view.hpp"

namespace Halvery::ThaumerCore {
namespace Views {

/// A horizontal carousel: a few pooled views, as high as the row, that are recycled as the list moves and that
/// shrink and overlap towards the edges. It measures in its container's own units.
class CardScroller : public BaseComponent, public IDragHandler {
public:
    enum class ScrollDirection { LEFT = -1, NONE = 0, RIGHT = 1, BOTH = 2 };
    enum class ScrollMode { INTERACTABLE, LOCKED, SCRIPTED };
    enum class ScrollStatus { DRAGGING, JUST_RELEASED, FREE_SCROLL, FORCE_STOP, IDLE };
    enum class CardType { CARD_FULL, CARD_ICON_SIMPLE_LOCK };
    using CardCallback = std::function<void(const CardPtr&, BaseCardView&)>;
    static constexpr std::size_t DELTA_HISTORY_COUNT = 5;

    Event<CardPtr, BaseCardView&> OnCardPopulated;
    bool AlwaysAllowCardClicks = false;

    /// Comes before anything else.
    void Init(CardType type, CardDecorationPtr decoration = {});
    /// Lasts until the next `Init`.
    void SetOnCardClickedCallback(CardCallback callback);
    Pool& CardPool() const;
    void ReturnCardsToPool();
    /// Only while hidden: for owners that are being destroyed.
    void ForceReturnCards();

    /// The row keeps its own copy of the list.
    void SetCards(CardList cards, bool forcePopulation = false);
    const CardList& GetCards() const { return cardModels; }
    void AddCard(const CardPtr& cardModel);
    void RemoveCard(const CardPtr& cardModel);

    void FocusOnModelIndex(int modelIndex, bool forcePopulation = false);
    void SnapToCardName(std::string_view searchString);
    Task<> ScrollUntilModelIsVisible(CardPtr card);

    ScrollMode Mode() const { return mode; }
    void SetMode(ScrollMode value);
    ScrollStatus Status() const { return status; }
    /// Turns the layout on or off; the node stays as it is.
    void SetActive(bool value);
    void RefreshBounds();
    void CalculateInnerBounds();
    void UpdateCards();

    int GetCardViewPotentialIndex(const CardPtr& card) const;
    /// These three give null when there is no such view on the screen.
    BaseCardView* GetCardView(const CardPtr& card) const;
    BaseCardView* GetFirstVisibleCard(ScrollDirection direction) const;
    Node* GetClosestVisibleCardTransform(const CardPtr& card) const;

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    /// A stretch of the row.
    struct Span {
        float Left = 0;
        float Right = 0;

        float Width() const { return Right - Left; }
        float Center() const { return (Left + Right) / 2; }
    };

    void Bind(Binder& bind) override;
    void Update() override;
    void OnResized() override;
    void OnDestroy() override;

    void Measure();
    void SetLastDelta(float value);
    float DragDistance(const PointerEvent& event) const;
    float SwipeForceTowards(const CardPtr& card, const BaseCardView* target) const;
    bool IsAtFullScale(const BaseCardView& view) const;
    void OnViewPressed();
    void OnViewClicked(BaseCardView& view);
    void Listen(BaseCardView& view);

    void MoveRow();
    void AlignCardsFromIndexInDirection(int anchorModelIndex, ScrollDirection direction);
    void AlignCardsAround(int anchorModelIndex);
    void AlignCardToLeftInnerBound(int modelIndex, bool forcePopulation);
    bool PlaceBeside(BaseCardView& view, Span reference, int step);
    bool RecycleViewFor(int modelIndex);
    void ShowView(int modelIndex);
    void HideViewsBeyond(int modelIndex, int step);
    void CheckInnerBounds();
    void UpdateRepresentedCards(bool forcePopulation);
    void CheckAndPopulate(int modelIndex, BaseCardView& view, bool forcePopulation);
    void UpdateZOrder();

    int ModelCount() const { return static_cast<int>(cardModels.size()); }
    int IndexOf(const CardPtr& card) const;
    BaseCardView* ViewFor(int modelIndex) const;
    BaseCardView* ShownViewFor(int modelIndex) const;
    static Span SpanOf(const BaseCardView& view);

    float friction = 0.3f;
    float maxDeltaFactor = 0.9f;
    float deltaThresholdForClicks = 7;
    float deltaThresholdForStop = 0.1f;
    float cardWidthMargin = 0.8f;
    float cardMinScale = 0.8f;
    float cardOverlapping = 0.8f;
    Ref<Node> cardsContainer;
    Ref<Node> inputBlocker;

    ScrollMode mode = ScrollMode::INTERACTABLE;
    ScrollStatus status = ScrollStatus::IDLE;
    /// The way the row may not move.
    ScrollDirection scrollLock = ScrollDirection::NONE;
    CardType cardType = CardType::CARD_FULL;
    bool active = false;
    bool draggedThisFrame = false;
    CardCallback onCardClicked;
    float lastDelta = 0;
    std::deque<float> deltaHistory;
    float cardFinalWidth = 0;
    float cardsScale = 1;
    Span outerBounds, innerBounds, lockCheckBounds;

    /// From left to right; view `i` stands for model `firstVisibleModelIndex + i`.
    std::vector<Ref<BaseCardView>> cardViews;
    CardList cardModels;
    int firstVisibleModelIndex = 0;
    CardDecorationPtr decorationData;
};

}  // namespace Views
using namespace Views;
}  // namespace Halvery::ThaumerCore

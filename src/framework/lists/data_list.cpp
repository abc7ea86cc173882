/*
 * Shows a list of models through views that are reused as it scrolls. ShowModels fills the views
 * and starts CalculateSizes, which measures a frame later how much of the scroll range one element
 * takes. From then on OnScroll lets Rebase move the window of models, which starts at baseIndex,
 * and shift the content back by as much, so that the picture stands still. The drawn scroll bar
 * stands for all models, not just the window, and dragging it goes through JumpTo, as ScrollTo
 * does.
 */
#include "framework/lists/data_list.hpp"

#include "engine/core/log.hpp"
#include "engine/input/hit_test.hpp"
#include "framework/base_component.hpp"
#include "framework/transform_utils.hpp"

namespace Ostrell::Tamber {
namespace {

constexpr float ScrollSensitivity = 80;

}  // namespace

void DataListBase::Bind(Binder& bind) {
    bind("template", prototype);
    bind("content", root);
    bind.Optional("overflowDisplay", overflowDisplay);
    bind.Optional("fakeScrollBar", fakeScrollBar);
    bind.Optional("fakeScrollBarHandle", fakeScrollBarHandle);
    scroll = GetComponent<CustomScrollRect>();
    if (!scroll) bind.Optional("scroll", scroll);
    // Set before the attribute is bound, so that a direction given there has the last word.
    if (scroll && !scroll->Scrolls(Axis::Vertical)) direction = Direction::Horizontal;
    bind.Attribute("direction", direction);
    bind.Attribute("order", order);
    bind.Attribute("maxDisplayCount", maxDisplayCount);
}

void DataListBase::Start() {
    prototype->SetActive(false);
    if (!scroll) return;
    scroll->OnValueChanged.Subscribe(this, &DataListBase::OnScroll);
    // Press and drag share a handler: a press on the bar jumps there at once, and the drag goes on
    // from it.
    if (auto* handler = fakeScrollBar ? fakeScrollBar->GetComponent<DragHandler>() : nullptr) {
        handler->OnPointerDownCall.Subscribe(this, &DataListBase::OnScrollBarHandle);
        handler->OnDragCall.Subscribe(this, &DataListBase::OnScrollBarHandle);
    }
    scroll->SetSensitivity(ScrollSensitivity);
    prevScrollPos = Position();
}

void DataListBase::OnEnable() {
    if (initialized) CalculateSizes();
}

bool DataListBase::ShowModels() {
    if (ModelCount() == 0) {
        Clear();
        return false;
    }
    // A maximum of 0 means no limit. With 50 models and a maximum of 20, 20 views are filled and
    // the overflow display appears.
    const int shown = maxDisplayCount > 0 ? std::min(ModelCount(), maxDisplayCount) : ModelCount();
    BaseComponent::SetActive(overflowDisplay, shown < ModelCount());
    baseIndex = 0;
    for (int i = 0; i < shown; ++i) {
        if (i >= ViewCount()) AddView();
        Fill(*elements[i], i);
        elements[i]->SetActive(true);
    }
    ParkViewsBeyond(shown);
    CalculateSizes();
    initialized = true;
    return true;
}

void DataListBase::AddView() {
    if (parked.empty()) {
        Node& view = Clone(*prototype, &*root);
        view.SetName(fmt::format("{} ({})", prototype->Name(), ViewCount()));
        elements.emplace_back(view);
    } else {
        // Views are parked from the end and taken back from the end, so they return in their old
        // order: going from 5 to 3 parks 4, then 3, and growing again brings back 3, then 4.
        elements.push_back(parked.back());
        parked.pop_back();
    }
}

void DataListBase::ParkViewsBeyond(int count) {
    while (ViewCount() > count) {
        parked.push_back(elements.back());
        elements.pop_back();
        BaseComponent::SetActive(parked.back(), false);
    }
}

void DataListBase::Clear() {
    BaseComponent::SetActive(overflowDisplay, false);
    BaseComponent::SetActive(fakeScrollBar, false);
    ParkViewsBeyond(0);
}

// Fills the views already there. Surplus ones are parked but none are added, so a list that has
// grown needs ShowModels to get more.
void DataListBase::Refresh() {
    ParkViewsBeyond(ModelCount());
    baseIndex = std::clamp(baseIndex, 0, LastBaseIndex());
    for (int i = 0; i < ViewCount(); ++i) Fill(*elements[i], baseIndex + i);
    OnRefresh.Raise();
}

Task<> DataListBase::CalculateSizes() {
    if (!scroll) co_return;
    // Raised before the wait, so that a ScrollTo right after ShowModels holds until the new sizes
    // are known.
    calculatingSizes = true;
    co_await NextFrame(CancellationToken::OnDestroy(*this));
    // The views have just been filled, so their layout must be brought up to date before anything
    // is measured.
    Layout::Flush();

    const auto* layout = root->GetComponent<LinearLayout>();
    const float view = Along(scroll->Viewport().Size(), ScrollAxis());
    const float range = Along(scroll->Content().Size(), ScrollAxis()) - view;
    const float element = Along(prototype->Size(), ScrollAxis()) + (layout ? layout->Spacing() : 0);
    // A view of 600 on content of 2200 leaves a range of 1600, so an element of 100 takes 0.0625
    // of it. Content that fits gives 0 instead of a division by zero.
    elementNormalizedLength = range > 0 ? element / range : 0;
    calculatingSizes = false;
    if (HasBar()) SizeScrollBar(range > 1, view / std::max(element * static_cast<float>(ModelCount()), 1.0f));
}

void DataListBase::SizeScrollBar(bool needed, float shareInView) {
    const bool vertical = direction == Direction::Vertical;
    Vec2 handleSize = fakeScrollBarHandle->Size();
    fakeScrollBar->SetActive(needed);
    if (needed) {
        const float length = Along(fakeScrollBar->Size(), ScrollAxis()) * std::min(shareInView, 1.0f);
        // What a short handle gains to reach the minimum is remembered, and PlaceHandle takes it
        // off the bar's length so that the longer handle does not run ahead.
        handleSizeAdjustment = std::max(MinHandleLenght - length, 0.0f);
        Along(handleSize, ScrollAxis()) = length + handleSizeAdjustment;
        const Vec2 anchor = vertical ? Vec2(0.5f, 1) : Vec2(0, 0.5f);
        fakeScrollBarHandle->SetAnchors(anchor, anchor);
        fakeScrollBarHandle->SetSizeDelta(handleSize);
        OnScroll(scroll->NormalizedPosition());
    }

    const Axis across = vertical ? Axis::Horizontal : Axis::Vertical;
    Node& viewport = scroll->Viewport();
    Vec2 corner = viewport.OffsetMax();
    // Keeps the viewport clear of the bar, rounded up to a whole unit: a handle 12.4 wide takes
    // 13.
    Along(corner, across) = needed ? -std::ceil(Along(handleSize, across)) : 0;
    viewport.SetOffsets(viewport.OffsetMin(), corner);
}

void DataListBase::OnScroll(Vec2 normalizedPosition) {
    const float position = Along(normalizedPosition, ScrollAxis());
    // An unchanged position keeps the last direction, which JumpTo relies on.
    if (position != prevScrollPos) wasScrollingDown = FromStart(position) > FromStart(prevScrollPos);
    prevScrollPos = position;
    if (!IsMeasured() || elements.empty() || ModelCount() == 0) return;
    Rebase(position, wasScrollingDown);
    if (HasBar()) PlaceHandle();
}

// Moves the window once the scroll comes near its end in the current direction. Say the reuse
// point is 0.25, an element takes 0.0625, and position 0.125 counts as 0.875 travelled: two
// elements are wanted, baseIndex grows by 2 and the travelled share falls to 0.75.
void DataListBase::Rebase(float position, bool forward) {
    const float travelled = FromStart(position);
    if (forward ? travelled <= 1 - ElementReuseScrollPoint : travelled >= ElementReuseScrollPoint) return;
    const float wanted = std::ceil(std::abs(position - ElementReuseScrollPoint) / elementNormalizedLength);
    const int available = forward ? LastBaseIndex() - baseIndex : baseIndex;
    const float shift = std::min(wanted, static_cast<float>(available)) * (forward ? 1.0f : -1.0f);
    // At either end of the models there is nothing to move to, and the views are not filled again
    // for nothing.
    if (available <= 0 || shift == 0) return;

    baseIndex += static_cast<int>(shift);
    scroll->CustomSetNormalizedPosition(ScrollAxis(), FromStart(travelled - elementNormalizedLength * shift));
    Refresh();
}

void DataListBase::PlaceHandle() {
    // A quarter travelled at 0.0625 an element is 4 elements; with baseIndex 10, model 14 is the
    // first in view.
    const float firstInView = FromStart(Position()) / elementNormalizedLength + static_cast<float>(baseIndex);
    const float barLength = Along(fakeScrollBar->Size(), ScrollAxis());
    const float handleLength = Along(fakeScrollBarHandle->Size(), ScrollAxis());
    const float start = firstInView / static_cast<float>(ModelCount()) * (barLength - handleSizeAdjustment);
    const float middle = std::clamp(start, 0.0f, std::max(barLength - handleLength, 0.0f)) + handleLength / 2;
    Vec2 position = fakeScrollBarHandle->AnchoredPosition();
    Along(position, ScrollAxis()) = direction == Direction::Vertical ? -middle : middle;
    fakeScrollBarHandle->SetAnchoredPosition(position);
}

void DataListBase::OnScrollBarHandle(const PointerEvent& event) {
    if (!HasBar() || !IsMeasured()) return;
    const Rect bar = fakeScrollBar->LocalRect();
    const Vec2 pointer = PointerIn(*fakeScrollBar, event.Position);
    // The pointer stands for the handle's middle, so half a handle leads to its starting edge.
    const Vec2 halfHandle = fakeScrollBarHandle->Size() / 2.0f;
    const float share = direction == Direction::Vertical ? 1 - InverseLerp(bar.Y, bar.Max().y, pointer.y + halfHandle.y)
                                                         : InverseLerp(bar.X, bar.Max().x, pointer.x - halfHandle.x);
    const float model = share * static_cast<float>(ModelCount());
    // What the window's start cannot cover goes into the scroll position: for model 45 and a last
    // base of 40, the remaining 5 elements are scrolled.
    const int base = std::min(static_cast<int>(model), LastBaseIndex());
    JumpTo(base, FromStart(elementNormalizedLength * (model - static_cast<float>(base))));
}

Task<> DataListBase::ScrollTo(int index) {
    if (ModelCount() == 0 || !scroll) co_return;
    const CancellationToken token = scrollCancellation.Restart();
    co_await WaitWhile([this] { return calculatingSizes; }, token);
    // The list may have been emptied during the wait, and the clamp below needs at least one
    // model.
    if (ModelCount() == 0) co_return;

    index = std::clamp(index, 0, ModelCount() - 1);
    const int base = std::min(index, LastBaseIndex());
    const float distance = elementNormalizedLength * static_cast<float>(index - base);
    JumpTo(base, direction == Direction::Vertical && order == Order::Ascending ? 1 + distance : FromStart(distance));
}

void DataListBase::JumpTo(int newBaseIndex, float position) {
    baseIndex = newBaseIndex;
    Refresh();
    if (!IsMeasured()) return;
    scroll->SetNormalizedPosition(ScrollAxis(), Clamp01(position));

    // A jump from one window's start to another's moves nothing, so the scroll view will not report it. Yet the handle
    // must follow, and the window must make room for scrolling back.
    wasScrollingDown = false;
    // Set first, so that OnScroll sees no movement and keeps the backward direction chosen above.
    prevScrollPos = Position();
    OnScroll(scroll->NormalizedPosition());
}

int DataListBase::GetTopVisibleElementIdx() const {
    if (direction == Direction::Horizontal) {
        Log::Warning("[DataList] GetTopVisibleElementIdx only works for Vertical lists!");
        return 0;
    }
    for (int i = 0; scroll && i < ViewCount(); ++i) {
        if (TransformUtils::DoesRectTransformOverlaps(*elements[i], scroll->Viewport())) return baseIndex + i;
    }
    return baseIndex;
}

bool DataListBase::IsVisibleInScrollView(int index) const {
    if (maxDisplayCount > 0) return std::abs(index - baseIndex) < maxDisplayCount;
    if (!scroll || index < 0 || index >= ViewCount()) return false;
    // Tests a single point of the element, strictly inside the viewport, so one that shows only in
    // part may count as hidden.
    const Vec2 point = scroll->Viewport().FromWorld(elements[index]->WorldPosition());
    const Rect view = scroll->Viewport().LocalRect();
    return glm::all(glm::greaterThan(point, view.Min())) && glm::all(glm::lessThan(point, view.Max()));
}

}  // namespace Ostrell::Tamber

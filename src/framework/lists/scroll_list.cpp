/*
 * Fills a scroll view with pooled nodes, gives them back when it is hidden, and moves the content
 * smoothly to a target position. Waking comes first: it binds the pool, finds the scroll view,
 * layout and fitter, and reports a wrong set-up. `Show` and `Refresh` then add nodes to
 * `itemNodes`, the list that the positioning code measures. `Scroll` and `ScrollToNode` work out a
 * target, and `Update` carries the content there frame by frame. `Scrollview` shows itself on
 * waking, while `ScrollListBase` waits for a call to `Show`.
 */
#include "framework/lists/scroll_list.hpp"

#include "engine/ui/canvas.hpp"
#include "framework/base_component.hpp"
#include "framework/logger.hpp"
#include "framework/pools/pool_manager.hpp"

namespace Ostrell::Tamber {
namespace {

// How long one `Scroll` step takes; `ScrollToNode` gets its duration from the caller.
constexpr Seconds StepDuration{0.25};

/// Content shorter than the view has no range, and stays at its start.
float WithinRange(float offset, float range) {
    // `std::clamp` is undefined when the upper bound is below the lower one, so a negative range
    // becomes 0 first: offset 30 with range -40 gives 0.
    return std::clamp(offset, 0.0f, std::max(range, 0.0f));
}

}  // namespace

// The parts are bound as optional, and `FindParts` reports a missing one by name.
void PooledScroller::Bind(Binder& bind) {
    bind.Optional("maskObject", maskObject);
    bind.Optional("viewObject", viewObject);
    bind.Optional("gridObject", gridObject);
    bind.Optional("noItemsFeedbackContainer", noItemsFeedbackContainer);
    bind.Attribute("poolType", poolType);
    bind.Attribute("scrollAmount", scrollAmount);
}

// Must succeed before anything that uses `scrollRect`, `layoutGroup` or `contentSizeFitter`. The
// checks stop at the first missing part, so one call reports one problem.
bool PooledScroller::FindParts() {
    const auto found = [this](const auto& part, std::string_view name) {
        if (!part) ReportError(fmt::format("{} has no {}", Name(), name));
        return static_cast<bool>(part);
    };
    if (!found(maskObject, "maskObject") || !found(viewObject, "viewObject") || !found(gridObject, "gridObject"))
        return false;
    scrollRect = maskObject->GetComponent<ScrollView>();
    layoutGroup = gridObject->GetComponent<LayoutGroup>();
    contentSizeFitter = gridObject->GetComponent<SizeFitter>();
    return found(scrollRect, "ScrollView on its maskObject") && found(layoutGroup, "layout group on its gridObject") &&
           found(contentSizeFitter, "SizeFitter on its gridObject");
}

// Reports a wrong set-up but lets the list go on. It also settles `vertical`, which the grid
// calculations rely on, so it has to run before scrolling. If both directions are on, the list
// counts as vertical.
void PooledScroller::CheckParts() {
    vertical = scrollRect->Scrolls(Axis::Vertical);
    const bool horizontal = scrollRect->Scrolls(Axis::Horizontal);
    if (&scrollRect->Content() != gridObject.Get())
        ReportError("scrollRect.content must point to gridLayoutGroup.transform");
    if (vertical && horizontal) ReportError("Only one of scrollRect.vertical / scrollRect.horizontal must be true");
    if (!vertical && !horizontal) ReportError("One of scrollRect.vertical / scrollRect.horizontal must be true");

    if (const auto grid = layoutGroup.As<GridLayout>()) CheckGrid(*grid);
    if (!contentSizeFitter->Fits(vertical ? Axis::Vertical : Axis::Horizontal)) {
        ReportError(vertical ? "contentSizeFitter.verticalFit must be PreferredSize or MinSize"
                             : "contentSizeFitter.horizontalFit must be PreferredSize or MinSize");
    }
    if (gridObject->Parent() != viewObject.Get()) ReportError("gridObject must be a child of viewObject");
    if (viewObject->Parent() != maskObject.Get()) ReportError("viewObject must be a child of maskObject");
}

// A grid with several columns or rows across the scroll direction may start along either axis;
// with a single one, the start axis has to follow the scroll direction.
void PooledScroller::CheckGrid(const GridLayout& grid) const {
    const auto across = vertical ? GridLayout::Constraint::FixedColumnCount : GridLayout::Constraint::FixedRowCount;
    const bool singleLine = grid.GetConstraint() == across && grid.ConstraintCount() == 1;
    if (singleLine && grid.StartAxis() != (vertical ? Axis::Vertical : Axis::Horizontal)) {
        ReportError(vertical ? "gridLayoutGroup.startAxis must be vertical"
                             : "gridLayoutGroup.startAxis must be horizontal");
    }
}

void PooledScroller::Show() {
    if (visible) return;
    // Nodes can be in the list while it is hidden, because adding does not check `visible`. They
    // go back first, or they would appear beside the new ones.
    ReturnItems();
    GetNode().SetActive(true);
    // Waking may have shown it already.
    if (visible) return;
    AddItems();
    BaseComponent::SetActive(noItemsFeedbackContainer, itemNodes.empty());
    visible = true;
    smoothScroll.reset();
}

void PooledScroller::Hide() {
    // Runs before the node is switched off. If switching off calls `OnDisable` again, `visible` is
    // already false and the items are not returned twice.
    OnDisable();
    GetNode().SetActive(false);
}

void PooledScroller::OnDisable() {
    if (std::exchange(visible, false)) ReturnItems();
    smoothScroll.reset();
}

void PooledScroller::Refresh() {
    if (!visible) return;
    ReturnItems();
    AddItems();
}

void PooledScroller::AddNode(Node& item) {
    itemNodes.emplace_back(item);
    // The parent comes first because the values set below are relative to it.
    item.SetParent(&*gridObject);
    item.SetLocalScale(1);
    item.SetLocalRotation(NoRotation);
    item.SetLocalPosition(Vec3(1));
}

void PooledScroller::ReturnItems() {
    // The list is emptied before the first node goes back, so code that runs during a return sees
    // no stale entries and cannot disturb this loop.
    for (const Ref<Node>& item : std::exchange(itemNodes, {})) {
        if (item) ReturnItemNode(*item);
    }
}

void PooledScroller::ReturnNode(Node& item) {
    if (auto* pooled = item.GetComponent<PooledObject>()) return pooled->Return();
    ReportError(fmt::format("{} has no PooledObject and cannot be returned", item.Name()));
}

// The row's x runs from 0 at the start to negative values further on, so the sign is turned for
// the clamp and back again. An empty row has no last node to measure and stays at 0.
float PooledScroller::ClampedToRow(float x) const {
    return itemNodes.empty() ? 0 : -WithinRange(-x, itemNodes.back()->LocalPosition().x + viewObject->Width() / 2);
}

void PooledScroller::Scroll(float amount) {
    // Counts from where the content is now, not from the target of a step still under way, which
    // this one replaces. In other layouts the target is the current position.
    const Vec2 current = gridObject->AnchoredPosition();
    smoothScroll = {layoutGroup.As<HorizontalLayout>() ? Vec2(ClampedToRow(current.x + amount), 0) : current,
                    StepDuration};
}

void PooledScroller::ScrollToNode(const Node& item, bool smooth, Seconds smoothDuration) {
    const auto found = std::ranges::find(itemNodes, &item, &Ref<Node>::Get);
    if (found == itemNodes.end()) return;
    // The target is computed from node positions, and nodes added just now have none until the
    // layout has run.
    Layout::Flush();
    const Vec2 target = PositionShowing(item, static_cast<int>(found - itemNodes.begin()));
    if (smooth) {
        smoothScroll = {target, smoothDuration};
    } else {
        smoothScroll.reset();
        gridObject->SetAnchoredPosition(target);
    }
}

Vec2 PooledScroller::PositionShowing(const Node& item, int index) const {
    if (const auto grid = layoutGroup.As<GridLayout>()) return PositionInGrid(*grid, index);
    const Vec2 view = viewObject->Size();
    if (layoutGroup.As<VerticalLayout>()) {
        // Positions go down from 0, so this is the distance to the last item's lower edge, taking
        // it to be as tall as `item`. With a view of 400, an item at -500, the last at -950 and a
        // top of 50, `end` is 1000, the range 600 and the offset 300, which centres the item.
        const float end = item.LocalRect().Max().y - itemNodes.back()->LocalPosition().y;
        return {0, WithinRange(-view.y / 2 - item.LocalPosition().y, end - view.y)};
    }
    if (layoutGroup.As<HorizontalLayout>())
        return {-WithinRange(item.LocalPosition().x - view.x / 2, gridObject->Width() - view.x), 0};
    // `typeid` gives the actual layout's type only for a reference to the object, not for the
    // `Ref`.
    const LayoutGroup& unknown = *layoutGroup;
    ReportError(fmt::format("Don't know how to scroll {} containers", SimpleTypeName(typeid(unknown))));
    return gridObject->AnchoredPosition();
}

Vec2 PooledScroller::PositionInGrid(const GridLayout& grid, int index) const {
    const Axis axis = vertical ? Axis::Vertical : Axis::Horizontal;
    const float cell = Along(grid.CellSize(), axis), spacing = Along(grid.Spacing(), axis),
                view = Along(viewObject->Size(), axis);
    const int line = index / grid.ConstraintCount();
    const int lines = (static_cast<int>(itemNodes.size()) + grid.ConstraintCount() - 1) / grid.ConstraintCount();
    const float length = static_cast<float>(lines) * (cell + spacing) - spacing;
    const float offset = WithinRange(cell / 2 + (cell + spacing) * static_cast<float>(line) - view / 2, length - view);
    return vertical ? Vec2(0, offset) : Vec2(-offset, 0);
}

void PooledScroller::Update() {
    if (!smoothScroll) return;
    smoothScroll->Elapsed += Seconds(Time().UnscaledDeltaTime());
    const bool done = smoothScroll->Elapsed >= smoothScroll->Duration;
    // A duration of zero counts as done at once, so it never becomes a divisor.
    const float progress = done ? 1 : static_cast<float>(smoothScroll->Elapsed / smoothScroll->Duration);
    // Covers a share of the distance still left, not of the whole way, so the movement runs ahead
    // of a linear one. With steps of 0.2 and 0.4, 1 - 0.8 * 0.6 = 52% is covered after two frames.
    // The last step uses 1 and lands on the target.
    gridObject->SetAnchoredPosition(Lerp(gridObject->AnchoredPosition(), smoothScroll->Target, progress));
    if (done) smoothScroll.reset();
}

void PooledScroller::SetHorizontalScrollNormalizedPosition(float position) {
    // Null until `FindParts` has run; a call before that has no effect.
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(position);
}

void PooledScroller::SetScrollNormalizedPosition(Vec2 position) {
    if (scrollRect) scrollRect->SetNormalizedPosition(position);
}

void Scrollview::Awake() {
    LoadPool();
    if (!FindParts()) return;
    CheckParts();
    // When `Show` itself woke the node, this inner call does the work and the outer one stops at
    // its second check.
    Show();
}

void Scrollview::LoadPool() {
    if (poolType == PoolType::Unset) return ReportError("PoolType not set.");
    pool = PoolManager::Instance().GetPool(poolType);
    if (!pool) ReportError(fmt::format("No pool with item {} found", poolType));
}

void Scrollview::ReportError(const std::string& problem) const {
    Logger::LogError(problem);
}

void ScrollListBase::Bind(Binder& bind) {
    PooledScroller::Bind(bind);
    bind.Optional("scrollBackButton", scrollBackButton);
    bind.Optional("scrollNextButton", scrollNextButton);
}

void ScrollListBase::Awake() {
    if (!FindParts()) return;
    if (!maskObject->GetComponent<RectMask>()) ReportError(Name() + " has no RectMask on its maskObject");
    LoadPool();
    CheckParts();
}

void ScrollListBase::LoadPool() {
    if (poolType == PoolType::Unset) return ReportError("PoolType not set.");
    pool = PoolManager::Instance().GetPool(poolType);
    if (!pool) return ReportError(fmt::format("No pool of type {} found", poolType));
    // Borrows one object to check the item type on waking, before any item is asked for, and gives
    // it straight back.
    const Ref<PooledObject> sample = pool->Get(nullptr, Keep::World);
    if (!IsItem(sample->GetNode()))
        ReportError(fmt::format("No item of type {} found in item {}", ItemTypeName(), poolType));
    sample->Return();
}

void ScrollListBase::OnDisable() {
    PooledScroller::OnDisable();
    ShowButtons(false);
}

void ScrollListBase::ShowButtons(bool shown) {
    BaseComponent::SetActive(scrollBackButton, shown);
    BaseComponent::SetActive(scrollNextButton, shown);
}

void ScrollListBase::ReportError(const std::string& problem) const {
    Log::Error("{}", problem);
}

}  // namespace Ostrell::Tamber

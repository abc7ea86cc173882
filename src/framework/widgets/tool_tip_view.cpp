/*
 * Shows a bubble above or below a target node, keeps it inside the outermost canvas and hands it
 * back to the pool. Initialize overwrites what an earlier showing left behind, places the bubble
 * and starts the countdown. Update places it again each frame, so it follows a moving target. A
 * press, the countdown and the loss of the target all end in Release, where isActive lets only the
 * first one through.
 */
#include "framework/widgets/tool_tip_view.hpp"

#include "engine/scene/binder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "framework/pools/pool.hpp"
#include "framework/utility/utility.hpp"

namespace Halvery::Vantrel::Views {
namespace {

const Node* RootCanvasOf(const Node& node) {
    const Node* root = nullptr;
    for (const Node* above = node.Parent(); above; above = above->Parent()) {
        if (above->GetComponent<Canvas>()) root = above;
    }
    return root;
}

}  // namespace

REGISTER_COMPONENT(ToolTipView);

void ToolTipView::Bind(Binder& bind) {
    bind("description", descriptionText);
    bind("bubble", bubble);
    bind("body", body);
    bind.Attribute("timeToHide", timeInSecondsToHideTooltip);
    // Kept because SetSize overwrites it, and a reused bubble would otherwise keep the size of its
    // last showing.
    defaultSize = GetNode().Size();
}

void ToolTipView::Initialize(Ref<Node> pointedObject, std::string description, Pointing direction, Vec2 tooltipSize,
                             float offset, float timeToHide, Node* targetParent) {
    pointedObj = std::move(pointedObject);
    pointing = direction;
    yOffset = offset;
    isActive = true;
    shownInFrame = Time().Frame();

    Node& node = GetNode();
    node.SetParent(targetParent ? targetParent : pointedObj->Parent());
    node.SetAsLastSibling();
    node.SetLocalScale(1);
    node.SetLocalRotation(NoRotation);
    node.SetPivot({0.5f, pointing == Pointing::Up ? 1 : 0});
    node.SetSize(tooltipSize == Vec2(0) ? defaultSize : tooltipSize);
    // The text lies inside the bubble, so it turns back by as much.
    const Vec3 turn(0, 0, pointing == Pointing::Up ? 180 : 0);
    bubble->SetLocalEulerAngles(turn);
    descriptionText->GetNode().SetLocalEulerAngles(turn);
    descriptionText->SetText(std::move(description));
    Place();
    ReleaseAfter(Seconds(timeToHide < 0 ? timeInSecondsToHideTooltip : timeToHide), timer.Restart());
}

void ToolTipView::Update() {
    if (!isActive) return;
    // The press that opened the bubble may still register in that same frame, so it is ignored
    // there.
    const bool isDismissed = Time().Frame() != shownInFrame && Utility::IsScreenPressedThisFrame();
    if (pointedObj && !isDismissed) {
        Place();
    } else {
        Release();
    }
}

void ToolTipView::Place() {
    Node& node = GetNode();
    const Rect target = pointedObj->WorldRect();
    const float distance = target.Height / 2 + yOffset * node.WorldScale().y;
    node.SetWorldPosition(Vec3(target.Center() + Vec2(0, pointing == Pointing::Up ? -distance : distance), 0));
    FitIntoCanvas();
}

void ToolTipView::FitIntoCanvas() {
    const Node* canvas = RootCanvasOf(GetNode());
    const Rect own = GetNode().WorldRect();
    if (!canvas || own.Width <= 0) return;
    const Rect room = canvas->WorldRect();
    // Positive moves right, negative left: a bubble from 90 to 110 in a canvas from 0 to 100 gives
    // -10. If both sides stick out, the left one wins.
    const float overhang = own.X < room.X ? room.X - own.X : std::min(0.0f, room.Max().x - own.Max().x);
    const float shift = overhang * GetNode().Width() / own.Width;
    // Computed from the root node's rectangle rather than the body's, so repeated calls do not add
    // up.
    body->SetAnchoredPosition({pointing == Pointing::Up ? -shift : shift, body->AnchoredPosition().y});
}

Task<> ToolTipView::ReleaseAfter(Seconds delay, CancellationToken token) {
    co_await Delay(delay, token);
    if (!IsDestroyed()) Release();
}

void ToolTipView::Release() {
    if (!isActive) return;
    OnClosed.Raise();
    pointedObj = nullptr;
    isActive = false;
    // A countdown left running would close the bubble's next showing.
    timer.Cancel();
    ReturnToPool(Ref<Component>(this));
}

}  // namespace Halvery::Vantrel::Views

#include "progression/views/card_flight.hpp"

namespace Halvery::Vantrel::Views {
float ScaleToMatch(const Node& node, const Node& other) {
    // With both parent and target at world scale 1, a node 200 high gets 1.5 to match one 300
    // high.
    return other.WorldScale().y * other.Height() / (node.Parent()->WorldScale().y * node.Height());
}

void MirrorCard(CardUIView& view, const CardPtr& card, const Node& original) {
    Node& node = view.GetNode();
    node.SetActive(true);
    node.SetWorldPosition(original.WorldPosition());
    node.SetLocalScale(ScaleToMatch(node, original));
    view.Populate(card);
}

Sequence FlyCard(CardUIView& view, const Node& target, const SimpleTweenConfig& config) {
    return FlyCard(view.GetNode(), view, target, config);
}

Sequence FlyCard(Node& node, const Object& owner, const Node& target, const SimpleTweenConfig& config) {
    return Sequence(owner)
        .Append(Tweens::Move(node, target.WorldPosition(), config.Time).SetEase(config.Easing))
        .Join(Tweens::Scale(node, ScaleToMatch(node, target), config.Time).SetEase(config.Easing));
}

}  // namespace Halvery::Vantrel::Views

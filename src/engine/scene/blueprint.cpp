/*
 * Turns the placement attributes of a blueprint's element into anchors, pivot, size delta and
 * anchored position. Each one is parsed and then erased from the element, so what stays there is
 * not placement. The steps depend on their order: the size attributes help to choose the anchors,
 * the anchors give the default pivot, and the margins are applied last with the final pivot.
 */
#include "engine/scene/blueprint.hpp"

#include "engine/core/log.hpp"

namespace Engine {
namespace {

struct Anchors {
    Vec2 Min{0.5f}, Max{0.5f};
};

/// A name is made of words such as "top-left" or "bottom-fill"; "fill" stretches whichever axis is still free.
bool ParseAttribute(std::string_view text, Anchors& anchors) {
    // Two numbers pin a point and four give both corners: "0 1" sets both to (0, 1), while "0 0 1
    // 0.5" sets (0, 0) and (1, 0.5). The call is qualified because this function's own name hides
    // the overloads of the outer namespace.
    if (std::vector<float> n; Engine::ParseAttribute(text, n) && (n.size() == 2 || n.size() == 4)) {
        anchors = {{n[0], n[1]}, {n[n.size() - 2], n.back()}};
        return true;
    }
    const auto pin = [&](int axis, float min, float max) {
        anchors.Min[axis] = min;
        anchors.Max[axis] = max;
    };
    if (text == "center") return true;
    if (text == "fill-x" || text == "fill-y") {
        pin(text == "fill-y", 0, 1);
        return true;
    }
    // Both axes stretch first, then a remaining word pins its own: "bottom-fill" leaves "bottom-",
    // which sets y to 0 and keeps x at 0 to 1.
    if (text.ends_with("fill")) {
        anchors = {Vec2(0), Vec2(1)};
        text.remove_suffix(4);
    }
    const auto take = [&](std::string_view word, int axis, float at) {
        if (!text.starts_with(word)) return;
        text.remove_prefix(word.size());
        if (text.starts_with('-')) text.remove_prefix(1);
        pin(axis, at, at);
    };
    // The vertical word must come first: "left-top" leaves "top" over and is rejected.
    take("top", 1, 1);
    take("bottom", 1, 0);
    take("left", 0, 0);
    take("right", 0, 1);
    return text.empty();
}

// True means that the attribute was written, even if its value was bad and got logged.
// Argument-dependent lookup adds the `Anchors` overload to the ones named by the using
// declaration.
template <class T>
bool Take(Markup& element, std::string_view name, T& value) {
    const MarkupAttribute* attribute = element.Find(name);
    if (!attribute) return false;
    using Engine::ParseAttribute;
    if (!ParseAttribute(attribute->Value, value)) {
        Log::Error("{}: {}=\"{}\" is not a valid value", *attribute->Where, name, attribute->Value);
    }
    std::erase_if(element.Attributes, [&](const MarkupAttribute& other) { return other.Name == name; });
    return true;
}

}  // namespace

void ReadPlacement(NodeBlueprint& node) {
    Markup& element = node.Element;
    Placement& place = node.Place;
    Anchors anchors;
    Edges margin;
    Vec2 size(100), offset(0);
    float degrees = 0;

    bool placed = Take(element, "anchor", anchors);
    node.Sized = glm::bvec2(Take(element, "size", size));
    // The single attributes override their half of `size`: size="100 50" with width="80" gives 80
    // by 50.
    node.Sized.x |= Take(element, "width", size.x);
    node.Sized.y |= Take(element, "height", size.y);
    placed |= glm::any(node.Sized);
    // With neither an anchor nor a size the node fills its parent; a width alone keeps it centred.
    if (!placed) anchors = {Vec2(0), Vec2(1)};
    place.AnchorMin = anchors.Min;
    place.AnchorMax = anchors.Max;
    // A pinned axis takes its anchor as pivot, a stretched one the middle: "bottom-fill" gives
    // (0.5, 0).
    place.Pivot = glm::mix(Vec2(0.5f), anchors.Min, glm::equal(anchors.Min, anchors.Max));
    Take(element, "pivot", place.Pivot);
    Take(element, "margin", margin);
    Take(element, "pos", offset);
    Take(element, "x", offset.x);
    Take(element, "y", offset.y);
    Take(element, "scale", place.Scale);
    if (Take(element, "rotation", degrees)) place.Rotation = FromEuler({0, 0, degrees});
    Take(element, "active", node.Active);

    const Vec2 low(margin.Left, margin.Bottom), high(margin.Right, margin.Top);
    // Margins shrink a stretched axis only; a pinned one takes its size. Left 10 and right 30 on a
    // stretched axis give a delta of -40, and with pivot 0.5 a position of -10, which puts the
    // edges 10 and 30 inside.
    place.SizeDelta = glm::mix(-low - high, size, glm::equal(anchors.Min, anchors.Max));
    place.AnchoredPosition = offset + glm::mix(low, -high, place.Pivot);
}

}  // namespace Engine

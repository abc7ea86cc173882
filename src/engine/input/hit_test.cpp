/*
 * Turns a pixel into the nodes whose graphics lie there; both hit tests ask GraphicsAt, so the
 * single hit is the first of the full list, or null.
 */
#include "engine/input/hit_test.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {

std::vector<Ref<Node>> HitTestAll(Vec2 pixel) {
    std::vector<Ref<Node>> nodes;
    for (const auto& graphic : GraphicsAt(pixel)) nodes.emplace_back(graphic->GetNode());
    return nodes;
}

Node* HitTest(Vec2 pixel) {
    const auto graphics = GraphicsAt(pixel);
    return graphics.empty() ? nullptr : &graphics.front()->GetNode();
}

Vec2 PointerIn(const Node& node, Vec2 pixel) {
    return PixelToLocal(node, pixel).value_or(Vec2(0));
}

}  // namespace Engine

/*
 * Alters or decorates the text of labels. The bending labels measure the laid out characters, give
 * the label a warp that moves their corners, and run a routine that bends again when an input
 * changes. The image overlay reads the layout of its parent's label instead, and draws one
 * textured quad for each placeholder character while it has images left.
 */
#include "framework/widgets/text_effects.hpp"

#include <limits>

#include "engine/core/text.hpp"
#include "engine/render/painter.hpp"
#include "engine/scene/binder.hpp"
#include "framework/maths/vector_utils.hpp"

namespace Ostrell::Tamber {
namespace {

/// Moves each character onto the curve and turns it along it.
struct Bending {
    Curve Heights;
    float Scale;
    float Shear;
    // The bounds start inverted, so the first visible character sets both, and a text with none
    // leaves `Left` above `Right`, which `Bend` checks.
    float Left = std::numeric_limits<float>::max();
    float Right = std::numeric_limits<float>::lowest();

    void operator()(const PlacedCharacter& character, std::array<Vec2, 4>& corners) const {
        constexpr float Step = 0.0001f;
        const Vec2 middle((corners[0].x + corners[2].x) / 2, character.Origin.y);
        // Position along the text from 0 to 1: with bounds 0 and 200, a middle at 50 gives 0.25.
        const float along = (middle.x - Left) / (Right - Left);
        const float height = Heights.Evaluate(along) * Scale;
        const float rise = Heights.Evaluate(along + Step) * Scale - height;
        // The slope comes from two nearby samples of the curve. With a curve slope of 2, a scale
        // of 10 and a width of 200, the rise is 0.002 over 0.02, about 5.7 degrees.
        const float degrees = glm::degrees(std::atan2(rise, (Right - Left) * Step));
        for (Vec2& corner : corners) {
            Vec2 fromMiddle = corner - middle;
            // Slants before turning, in proportion to the height above the character's origin, so
            // points level with the origin stay put.
            fromMiddle.x += Shear * fromMiddle.y;
            corner = middle + Vector2Ex::Rotate(fromMiddle, degrees) + Vec2(0, height);
        }
    }
};

/// How far the label's text is nudged to sit on whole pixels.
Vec2 PixelNudge(const Label& label) {
    const Node& node = label.GetNode();
    const Vec2 pivot = glm::clamp(label.Style().Alignment, 0.0f, 1.0f);
    const Vec2 reference = node.LocalRect().Min() + node.Size() * pivot;
    const Vec2 snapped = PixelToLocal(node, glm::round(LocalToPixel(node, reference))).value_or(reference);
    const Vec2 distance = node.Size() * pivot + snapped - 2.0f * reference;
    // Keeps only the offset from the nearest whole number, from -0.5 up to but not including 0.5:
    // 2.3 gives 0.3 and 2.7 gives -0.3.
    return distance - glm::floor(distance + 0.5f);
}

}  // namespace

void BentTextLabel::Bind(Binder& bind) {
    bind.Self(label);
    bind.Attribute("curve", VertexCurve.Keys);
    bind.Animated("curveScale", CurveScale);
}

BentTextLabel::Inputs BentTextLabel::CurrentInputs() const {
    const float secondKey = VertexCurve.Keys.size() > 1 ? VertexCurve.Keys[1].Value : 0;
    return {label->Text(), label->Style(), GetNode().LocalRect(), CurveScale, secondKey, Shear()};
}

Routine BentTextLabel::WarpText(Seconds rest) {
    while (true) {
        // Recorded before bending, so a change made during the rest is noticed by the first
        // comparison after it. `rest` is thus the least time between two bends.
        const Inputs bentFor = CurrentInputs();
        Bend();
        co_await Delay(rest);
        while (CurrentInputs() == bentFor) co_await NextFrame();
    }
}

void BentTextLabel::Bend() {
    Bending bending{VertexCurve, CurveScale, Shear()};
    for (const PlacedCharacter& character : label->Layout().Characters) {
        if (!character.IsVisible()) continue;
        bending.Left = std::min(bending.Left, character.Origin.x);
        bending.Right = std::max(bending.Right, character.Origin.x + character.Advance);
    }
    // Without a visible width there is nothing to bend, and `Bending` would divide by zero, so the
    // warp is removed.
    label->SetCharacterWarp(bending.Left < bending.Right ? CharacterWarp(bending) : nullptr);
}

void CurveTextLabel::Bind(Binder& bind) {
    BentTextLabel::Bind(bind);
    bind.Animated("shearAmount", ShearAmount);
}

void CurveTextLabel::Start() {
    CurveScale *= 10;
    WarpText({});
}

void WarpTextLabel::ForceWarp() {
    if (GetNode().ActiveInHierarchy()) WarpText(Seconds(0.025));
}

// Cells are as high as the texture and overlap by one border. For a 128 by 32 texture, border 2
// and index 1, the corner is (32, 2) and the inner side 28, so `Uv` runs from (0.25, 0.0625) to
// (0.46875, 0.9375).
ImagesOverTextInfo::ImagesOverTextInfo(Color color, const Sprite& texture, int border, int index) : Tint(color) {
    const Vec2 size = texture.Size();
    const int side = static_cast<int>(size.y);
    const Vec2 corner(border + (side - border) * index, border);
    Uv = Rect::FromCorners(corner / size, (corner + static_cast<float>(side - 2 * border)) / size);
}

void ImagesOverText::Bind(Binder& bind) {
    Graphic::Bind(bind);
    bind.Attribute("sprite", imagesTexture);
}

Label* ImagesOverText::GetTextComponent() const {
    const Node* parent = GetNode().Parent();
    return parent ? parent->GetComponent<Label>() : nullptr;
}

void ImagesOverText::PopulateMesh(Mesh& mesh) const {
    const Label* label = GetTextComponent();
    if (!label) return;
    const std::u32string text = ToUtf32(label->VisibleText());
    const TextLayout& layout = label->Layout();
    const Vec2 nudge = PixelNudge(*label);

    float width = 1;
    auto image = imagesInfo.begin();
    // Pairs placeholders with images in order and stops when either runs out; the index in the
    // text also serves as the index in the layout.
    for (std::size_t i = 0; i < text.size() && image != imagesInfo.end(); ++i) {
        if (text[i] != IMAGE_ESCAPE_CHAR) continue;
        Vec2 topLeft = nudge;
        // A placeholder beyond the layout keeps the last width, 1 at first, and sits at the nudge
        // alone.
        if (i < layout.Characters.size()) {
            const Rect bounds = layout.Characters[i].Bounds();
            width = bounds.Width;
            topLeft += Vec2(bounds.X, bounds.Max().y);
        }
        const auto corners = CornersOf({topLeft.x, topLeft.y - layout.FontSize, width, layout.FontSize});
        const auto uvs = CornersOf(image->Uv);
        const auto vertex = [&](int corner) { return MeshVertex{corners[corner], image->Tint, uvs[corner]}; };
        mesh.AddQuad({vertex(0), vertex(3), vertex(2), vertex(1)});
        ++image;
    }
}

void ImagesOverText::Draw(Painter& painter) const {
    Mesh mesh;
    PopulateMesh(mesh);
    painter.DrawMesh(mesh, imagesTexture, imagesTexture.Size());
}

REGISTER_COMPONENT(CurveTextLabel);
REGISTER_COMPONENT(WarpTextLabel);
REGISTER_COMPONENT(ImagesOverText);

}  // namespace Ostrell::Tamber

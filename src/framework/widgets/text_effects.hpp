#pragma once

#include <vector>

#include "engine/animation/curve.hpp"
#include "engine/ui/label.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// Bends the label on its node along a curve: `curve="0:0 0.5:1 1:0" curveScale="20"`.
class BentTextLabel : public Component {
public:
    /// Height over the text's width. Of later changes to it, only one to the second key's value is noticed.
    Curve VertexCurve{{{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}}};
    float CurveScale = 1;

    /// A new curve with the same keys.
    static Curve CopyAnimationCurve(const Curve& curve) { return curve; }

protected:
    void Bind(Binder& bind) override;
    virtual float Shear() const { return 0; }
    /// Keeps the label bent, pausing for `rest` after each change.
    Routine WarpText(Seconds rest);

private:
    struct Inputs {
        std::string Text;
        TextStyle Style;
        Rect Box;
        float Scale, SecondKey, Shear;
        bool operator==(const Inputs&) const = default;
    };

    Inputs CurrentInputs() const;
    void Bend();

    Ref<Label> label;
};

/// Also leans the characters, and bends ten times as far.
class CurveTextLabel : public BentTextLabel {
public:
    /// In hundredths of a character's height.
    float ShearAmount = 1;

protected:
    void Bind(Binder& bind) override;
    void Start() override;
    float Shear() const override { return ShearAmount * 0.01f; }
};

class WarpTextLabel : public BentTextLabel {
public:
    float AngleMultiplier = 1;
    float SpeedMultiplier = 1;

    /// Starts the effect again, as is needed once the node has been hidden.
    void ForceWarp();

protected:
    void Start() override { ForceWarp(); }
};

struct ImagesOverTextInfo {
    ImagesOverTextInfo(Color color, Rect uv) : Tint(color), Uv(uv) {}
    /// One cell of a strip of squares in which neighbours share a border.
    ImagesOverTextInfo(Color color, const Sprite& texture, int border, int index);

    Color Tint;
    Rect Uv;
};

/// Draws parts of its `sprite` over the placeholders in its parent's label, which it must fill.
class ImagesOverText : public Graphic {
public:
    static constexpr char32_t IMAGE_ESCAPE_CHAR = U'\u2B1C';

    /// One for each placeholder, in order.
    const std::vector<ImagesOverTextInfo>& ImagesInfo() const { return imagesInfo; }
    void SetImagesInfo(std::vector<ImagesOverTextInfo> value) { imagesInfo = std::move(value); }
    Label* GetTextComponent() const;
    const Sprite& MainTexture() const { return imagesTexture; }

    void PopulateMesh(Mesh& mesh) const override;

protected:
    void Bind(Binder& bind) override;
    void Draw(Painter& painter) const override;

private:
    Sprite imagesTexture;
    std::vector<ImagesOverTextInfo> imagesInfo;
};

}  // namespace Ostrell::Tamber

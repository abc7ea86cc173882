#pragma once

#include "engine/animation/skinned_mesh.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// Draws a mesh in the graphic's colour, with its `sprite` as the texture.
class MeshGraphic : public Graphic {
public:
    const Sprite& MainTexture() const { return texture; }
    void PopulateMesh(Mesh& mesh) const override;

protected:
    void Bind(Binder& bind) override;
    void Draw(Painter& painter) const override;
    /// By default, the distance from the pivot to the left or bottom edge, over the size of the mesh.
    virtual float MeshScale() const;

    Mesh currentMesh;

private:
    Sprite texture;
};

/// Draws the mesh of the `MeshFilter` on its node.
class CanvasRendererFromMesh : public MeshGraphic {
public:
    virtual void Init();

protected:
    void Awake() override { Init(); }
};

/// The same at the mesh's own size.
class CanvasRendererAnimatedMesh : public CanvasRendererFromMesh {
protected:
    float MeshScale() const override { return 1; }
};

/// Draws each frame's pose of the `SkinnedMeshRenderer` on its node.
class CanvasRendererAnimatedSkinnedMesh : public MeshGraphic {
protected:
    void Bind(Binder& bind) override;
    void Awake() override { skinnedMeshRenderer->SetEnabled(false); }

private:
    void LateUpdate() override { currentMesh = skinnedMeshRenderer->BakeMesh(); }

    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
};

}  // namespace Ostrell::Tamber

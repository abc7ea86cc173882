/*
 * Turns a stored mesh into interface geometry: `Draw` asks `PopulateMesh` for a scaled, tinted
 * copy and paints it with the texture. Subclasses supply `currentMesh` and may replace the scale.
 */
#include "framework/widgets/mesh_graphics.hpp"

#include "engine/scene/binder.hpp"

namespace Ostrell::Tamber {

void MeshGraphic::Bind(Binder& bind) {
    Graphic::Bind(bind);
    bind.Attribute("sprite", texture);
}

// Needs at least one vertex, and gives 0 for a mesh without width or height rather than divide by
// zero. A lower left corner at (-100, -50) and a 2 by 2 mesh give ratios -50 and -25, hence 50.
float MeshGraphic::MeshScale() const {
    Vec2 min = currentMesh.Vertices.front().Position;
    Vec2 max = min;
    for (const MeshVertex& vertex : currentMesh.Vertices) {
        min = glm::min(min, vertex.Position);
        max = glm::max(max, vertex.Position);
    }
    if (min.x == max.x || min.y == max.y) return 0;
    const Vec2 ratio = GetNode().LocalRect().Min() / (max - min);
    return std::abs(std::min(ratio.x, ratio.y));
}

void MeshGraphic::PopulateMesh(Mesh& mesh) const {
    mesh = currentMesh;
    // Must come before `MeshScale`, which reads the first vertex.
    if (mesh.Vertices.empty()) return;
    const float scale = MeshScale();
    for (MeshVertex& vertex : mesh.Vertices) vertex = {vertex.Position * scale, GetColor(), vertex.Uv};
}

void MeshGraphic::Draw(Painter& painter) const {
    Mesh mesh;
    PopulateMesh(mesh);
    painter.DrawMesh(mesh, texture, GetNode().Size());
}

void CanvasRendererFromMesh::Init() {
    const auto* meshFilter = GetComponent<MeshFilter>();
    currentMesh = meshFilter ? meshFilter->SharedMesh() : Mesh();
}

void CanvasRendererAnimatedSkinnedMesh::Bind(Binder& bind) {
    MeshGraphic::Bind(bind);
    bind.Self(skinnedMeshRenderer);
}

REGISTER_COMPONENT(CanvasRendererFromMesh);
REGISTER_COMPONENT(CanvasRendererAnimatedMesh);
REGISTER_COMPONENT(CanvasRendererAnimatedSkinnedMesh);

}  // namespace Ostrell::Tamber

/*
 * Reads an authored mesh from markup and bends it by the movement of its bones. Binding fills the
 * shared mesh, then stores for each bone the matrix that undoes its resting place. Baking works on
 * a copy, so the shared mesh stays the rest pose that each bake starts from.
 */
#include "engine/animation/skinned_mesh.hpp"

#include <algorithm>

#include "engine/scene/binder.hpp"

namespace Engine {

void MeshFilter::Bind(Binder& bind) {
    std::vector<Vec2> positions, uvs;
    bind.Attribute("vertices", positions);
    bind.Attribute("uv", uvs);
    bind.Attribute("triangles", mesh.Triangles);
    // Missing uvs become zero and surplus ones are dropped, so that `uvs[i]` exists for each
    // position.
    uvs.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) mesh.Vertices.push_back({positions[i], Color::White, uvs[i]});

    const auto isVertex = [&](int index) { return index >= 0 && index < std::ssize(positions); };
    if (mesh.Triangles.size() % 3 == 0 && std::ranges::all_of(mesh.Triangles, isVertex)) return;
    bind.Complain("each triangle needs three of the vertices");
    mesh = {};
}

void SkinnedMeshRenderer::Bind(Binder& bind) {
    MeshFilter::Bind(bind);
    bind.All("bone", bones);
    bind.Attribute("weights", weights);
    weights.resize(SharedMesh().Vertices.size());
    for (const Ref<Node>& bone : bones) meshToRestingBone.push_back(glm::inverse(BoneToMesh(*bone)));
}

Mat4 SkinnedMeshRenderer::BoneToMesh(const Node& bone) const {
    return glm::inverse(GetNode().LocalToWorld()) * bone.LocalToWorld();
}

Mesh SkinnedMeshRenderer::BakeMesh() const {
    Mesh baked = SharedMesh();
    for (std::size_t bone = 0; bone < bones.size(); ++bone) {
        if (!bones[bone]) continue;
        const Mat4 motion = BoneToMesh(*bones[bone]) * meshToRestingBone[bone];
        for (std::size_t i = 0; i < baked.Vertices.size(); ++i) {
            if (bone >= weights[i].size()) continue;
            const Vec2 rest = SharedMesh().Vertices[i].Position;
            // Each bone adds its weighted movement from the rest position: weights 0.5 and 0.5,
            // with one bone moved by 2 and the other still, shift the vertex by 1.
            baked.Vertices[i].Position += (Vec2(motion * Vec4(rest, 0, 1)) - rest) * weights[i][bone];
        }
    }
    return baked;
}

REGISTER_COMPONENT(MeshFilter);
REGISTER_COMPONENT(SkinnedMeshRenderer);

}  // namespace Engine

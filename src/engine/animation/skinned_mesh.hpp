#pragma once

#include <vector>

#include "engine/render/painter.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

/// Holds an authored mesh: `vertices="0 0; 1 0; 0 1"`, `uv` likewise, `triangles="0 1 2"`.
class MeshFilter : public Component {
public:
    const Mesh& SharedMesh() const { return mesh; }

protected:
    void Bind(Binder& bind) override;

private:
    Mesh mesh;
};

/// A mesh that follows its nodes with the id "bone", from where the template puts them. `weights="1 0; 0.5 0.5"` gives
/// each vertex a weight for every bone.
class SkinnedMeshRenderer : public MeshFilter {
public:
    /// The present pose.
    Mesh BakeMesh() const;

protected:
    void Bind(Binder& bind) override;

private:
    Mat4 BoneToMesh(const Node& bone) const;

    std::vector<Ref<Node>> bones;
    std::vector<Mat4> meshToRestingBone;
    std::vector<std::vector<float>> weights;
};

}  // namespace Engine

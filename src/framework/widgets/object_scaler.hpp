#pragma once

#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Swells a node from one scale to another and back, for ever. Equal scales leave it alone.
class ObjectScaler : public Component {
public:
    Vec3 MinSize{1};
    Vec3 MaxSize{1};

protected:
    void Bind(Binder& bind) override;
    void LateUpdate() override;

private:
    Ref<Node> objectToScale;
    /// Seconds from one end to the other.
    float scaleSpeed = 1;
    float currentScaleFactor = 1;
};

}  // namespace Halvery::Vantrel

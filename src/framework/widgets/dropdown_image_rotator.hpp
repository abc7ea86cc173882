#pragma once

#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Engine {

class Dropdown;

}  // namespace Engine

namespace Halvery::Vantrel {

/// Turns a drop-down's "arrow", which is drawn pointing up, to point down while the list is closed.
class DropdownImageRotator : public Component {
public:
    void SetImageRotation(bool inverted);

private:
    void Bind(Binder& bind) override;
    void LateUpdate() override;

    Ref<Node> imageTransform;
    Ref<Dropdown> dropdown;
    bool wasOpen = false;
};

}  // namespace Halvery::Vantrel

/*
 * Polls the drop-down in LateUpdate and turns the arrow only when its open state has changed; Bind
 * sets the closed pose first, which agrees with wasOpen starting as false.
 */
#include "framework/widgets/dropdown_image_rotator.hpp"

#include "engine/scene/binder.hpp"
#include "engine/ui/dropdown.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(DropdownImageRotator);

void DropdownImageRotator::Bind(Binder& bind) {
    bind("arrow", imageTransform);
    bind.Self(dropdown);
    SetImageRotation(true);
}

void DropdownImageRotator::LateUpdate() {
    const bool isOpen = dropdown->IsOpen();
    if (std::exchange(wasOpen, isOpen) != isOpen) SetImageRotation(!isOpen);
}

void DropdownImageRotator::SetImageRotation(bool inverted) {
    imageTransform->SetLocalEulerAngles({0, 0, inverted ? 180 : 0});
}

}  // namespace Halvery::Vantrel

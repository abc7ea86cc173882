#pragma once

#include "engine/ui/button.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

namespace ClickSimulator {

void ClickButton(Button& button);
/// It is interactable and nothing covers its centre.
bool CanButtonBePressed(const Ref<Button>& button);

}  // namespace ClickSimulator

/// Lets the release of the back key press the button it sits on, apart from the screen manager's own back handling.
class ButtonBack : public Component {
    void Bind(Binder& bind) override;
    void Update() override;
    void LateUpdate() override;

    Ref<Button> button;
    bool pressed = false;
};

}  // namespace Ostrell::Tamber

/*
 * Turns the release of the Android back key into a press of one button. Update notes the release
 * and LateUpdate does the pressing; both test the button, since something that runs between them
 * may have disabled or covered it.
 */
#include "framework/screens/button_back.hpp"

#include "engine/input/event_system.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/canvas.hpp"

namespace Ostrell::Tamber {

void ClickSimulator::ClickButton(Button& button) {
    button.Press();
}

bool ClickSimulator::CanButtonBePressed(const Ref<Button>& button) {
    if (!button || !button->Interactable()) return false;
    const Node& node = button->GetNode();
    const auto hits = GraphicsAt(PixelRect(node).Center());
    // Only what takes the pointer is hit: anything else on top, even inside the button, covers it.
    return !hits.empty() && &hits.front()->GetNode() == &node;
}

REGISTER_COMPONENT(ButtonBack);

void ButtonBack::Bind(Binder& bind) {
    bind.Self(button);
}

void ButtonBack::Update() {
    if (Input().Enabled() && Device().Platform == RuntimePlatform::Android)
        pressed = Input().KeyUp(Key::Escape) && ClickSimulator::CanButtonBePressed(button);
}

void ButtonBack::LateUpdate() {
    // The exchange clears the flag before the test, so a release that finds the button blocked is
    // dropped and not kept for a later frame.
    if (std::exchange(pressed, false) && ClickSimulator::CanButtonBePressed(button))
        ClickSimulator::ClickButton(*button);
}

}  // namespace Ostrell::Tamber

#pragma once

#include "framework/base_component.hpp"

namespace Engine {

class Button;
class Label;

}  // namespace Engine

namespace Halvery::Vantrel {

/// The way into the portal events, with the time until one closes or the next one opens. Its screen wires the button.
class PortalsButton : public BaseComponent {
public:
    void Init();
    Ref<Button> GetButton() const { return button; }

    /// What the main menu's button does: opens the lobby or the running event, or says why it cannot.
    static void OpenEventsFromMainMenu();

private:
    void Bind(Binder& bind) override;

    Ref<Node> nextEvent;
    Ref<Label> timeText;
    Ref<Button> button;
};

}  // namespace Halvery::Vantrel

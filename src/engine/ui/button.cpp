/*
 * Gives a button its click: pointer clicks and calls from code both go through Press, which raises
 * OnClick. Handlers come from code through AddClick, or from the onClick attribute, which names a
 * method to be sent to the nodes above.
 */
#include "engine/ui/button.hpp"

#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/label.hpp"

namespace Engine {

void Button::Bind(Binder& bind) {
    Selectable::Bind(bind);
    BindAuthoredClick(bind);
}

void Button::BindAuthoredClick(Binder& bind) {
    std::string method, argument;
    if (!bind.Attribute("onClick", method)) return;
    bind.Attribute("argument", argument);
    // The argument travels in three forms: "3" arrives as 3, 3 and "3", while text that is no
    // number arrives as 0, 0 and itself.
    const Message message{ParseInt(argument).value_or(0), ParseFloat(argument).value_or(0), argument};

    // Remembered now, because a screen's panels leave it for the canvases when it wakes.
    std::vector<Ref<Node>> receivers;
    for (Node* node = &GetNode(); node; node = node->Parent()) receivers.emplace_back(node);
    OnClick.Subscribe(this, [this, method, message, receivers] {
        // Nearest first, stopping at the first node that takes the message. Nodes that are gone
        // are skipped, and the button's present parents are tried last.
        const bool received =
            std::ranges::any_of(receivers, [&](const Ref<Node>& node) { return node && node->Send(method, message); });
        if (!received && !GetNode().SendUpwards(method, message))
            Log::Error("{}: nothing above it has a method '{}'", GetNode().Path(), method);
    });
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Raise();
    PlayClickSound();
}

Label* Button::Caption() const {
    return GetNode().GetComponentInChildren<Label>(Inactive::Include);
}

void Binder::AddClick(std::string_view id, bool required, Action handler) {
    // A null result subscribes nothing.
    if (auto* button = static_cast<Button*>(Resolve(id, Cast<Button>, typeid(Button), required))) {
        button->OnClick.Subscribe(&component, std::move(handler));
    }
}

REGISTER_COMPONENT(Button);

}  // namespace Engine

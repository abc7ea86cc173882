#pragma once

#include "framework/base_component.hpp"

namespace Halvery::Vantrel {

/// The home screen's inbox button, with the number of unread messages.
class InboxButton : public BaseComponent {
public:
    void RefreshState();

private:
    void Bind(Binder& bind) override;
    void Awake() override;

    Ref<Image> backgroundImage;
    Color normalBackgroundColor, unreadBackgroundColor;
    Ref<Node> unreadGlow, unreadBadge;
    Ref<Label> unreadCountText;
};

}  // namespace Halvery::Vantrel

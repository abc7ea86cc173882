/*
 * Shows or hides the inbox button and marks it when messages are unread. Awake ties RefreshState
 * to the message manager's update event, and RefreshState reads everything afresh from the
 * manager, so it can be called at any time and in any order.
 */
#include "home/views/inbox_button.hpp"

#include "home/inbox/inbox_message_manager.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(InboxButton);

void InboxButton::Bind(Binder& bind) {
    bind("background", backgroundImage);
    bind.Attribute("normalBackgroundColor", normalBackgroundColor);
    bind.Attribute("unreadBackgroundColor", unreadBackgroundColor);
    bind("unreadGlow", unreadGlow);
    bind("unread", unreadBadge);
    bind("unread/count", unreadCountText);
}

void InboxButton::Awake() {
    InboxMessageManager::Instance().OnMessagesUpdated.Subscribe(this, &InboxButton::RefreshState);
}

void InboxButton::RefreshState() {
    const auto& inbox = InboxMessageManager::Instance();
    SetActive(inbox.IsEnabled());
    // A disabled inbox leaves the old colours and count in place; they are rewritten once it is
    // enabled and refreshed.
    if (!inbox.IsEnabled()) return;
    const int unread = inbox.UnreadMessagesCount();
    SetColor(backgroundImage, unread > 0 ? unreadBackgroundColor : normalBackgroundColor);
    SetActive(unreadGlow, unread > 0);
    SetActive(unreadBadge, unread > 0);
    // At zero the text is still written, but its path puts it inside the badge that has just been
    // hidden.
    SetText(unreadCountText, unread);
}

}  // namespace Halvery::Vantrel

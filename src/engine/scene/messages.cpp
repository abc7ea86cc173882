/*
 * Delivers a text to the message receivers on a root node found by name. The receivers are
 * gathered first and called afterwards, because a call may change the tree, which a visitor must
 * not do.
 */
#include "engine/scene/messages.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scenes.hpp"

namespace Engine {

bool SendMessage(const std::string& objectName, const std::string& method, const std::string& value) {
    for (Node* root : Global<Scenes>().Roots()) {
        if (root->Name() != objectName) continue;
        std::vector<Ref<Component>> receivers;
        root->VisitComponents(
            [&](Component& component) {
                // The visit also reaches descendants, whose components are left out here.
                if (&component.GetNode() == root && dynamic_cast<MessageReceiver*>(&component)) {
                    receivers.emplace_back(component);
                }
            },
            Inactive::Include);
        bool received = false;
        for (const Ref<Component>& receiver : receivers) {
            // An earlier receiver may have destroyed this one. `|=` does not stop at the first
            // success.
            if (receiver) received |= dynamic_cast<MessageReceiver&>(*receiver).ReceiveMessage(method, value);
        }
        // Otherwise the search goes on to another root of that name.
        if (received) return true;
    }
    Log::Warning("Nothing named {} takes the message {}", objectName, method);
    return false;
}

}  // namespace Engine

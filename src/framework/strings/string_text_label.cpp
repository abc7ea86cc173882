/*
 * Takes the id from the node's attribute and passes it to the strings manager on start; changing
 * `StringID` afterwards leaves the label alone.
 */
#include "framework/strings/string_text_label.hpp"

#include "engine/scene/binder.hpp"
#include "engine/ui/label.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Ostrell::Tamber {

REGISTER_COMPONENT(StringTextLabel);

void StringTextLabel::Bind(Binder& bind) {
    bind.Attribute("stringID", StringID);
}

void StringTextLabel::Start() {
    StringsManager::Instance().SetString(GetComponent<Label>(), StringID);
}

}  // namespace Ostrell::Tamber

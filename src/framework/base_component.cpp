/*
 * Forwards view updates to nodes, labels and graphics after checking that the reference is set, so
 * callers can pass optional parts without testing them. The numeric text helper goes through the
 * string one and so shares its check.
 */
#include "framework/base_component.hpp"

namespace Ostrell::Tamber {

void BaseComponent::SetActive(const Ref<Node>& node, bool value) {
    if (node) node->SetActive(value);
}

void BaseComponent::SetActive(const Ref<Component>& component, bool value) {
    // Switches the component's whole node, and with it whatever else sits there.
    if (component) component->GetNode().SetActive(value);
}

void BaseComponent::SetText(const Ref<Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void BaseComponent::SetText(const Ref<Label>& label, std::int64_t number) {
    SetText(label, std::to_string(number));
}

void BaseComponent::SetTextForID(const Ref<Label>& label, std::string_view stringId,
                                 const StringsReplacements& replacements, StringsReplacementStrategy strategy) {
    // The string is looked up only when there is a label to show it.
    if (label) label->SetText(StringsManager::Instance().GetString(stringId, replacements, strategy));
}

void BaseComponent::SetSprite(const Ref<Image>& image, const Sprite& sprite) {
    if (image) image->SetSprite(sprite);
}

void BaseComponent::SetColor(const Ref<Graphic>& graphic, Color color) {
    if (graphic) graphic->SetColor(color);
}

}  // namespace Ostrell::Tamber

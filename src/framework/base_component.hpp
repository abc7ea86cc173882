/*
 * Gives views a shared set of setters for optional parts. The ones taking a reference are static
 * and need no view instance, while the one-argument `SetActive` acts on the view's own node.
 */
#pragma once

#include <string>

#include "engine/scene/binder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Ostrell::Tamber {

/// The base of views and screens. Its helpers do nothing for a part that is missing.
class BaseComponent : public Component {
public:
    void SetActive(bool value) { GetNode().SetActive(value); }

    static void SetActive(const Ref<Node>& node, bool value);
    static void SetActive(const Ref<Component>& component, bool value);
    static void SetText(const Ref<Label>& label, std::string text);
    // Numbers of other types convert to a 64-bit integer here, so a fraction is lost: 2.7 is shown
    // as 2.
    static void SetText(const Ref<Label>& label, std::int64_t number);
    static void SetTextForID(const Ref<Label>& label, std::string_view stringId,
                             const StringsReplacements& replacements = {},
                             StringsReplacementStrategy strategy = StringsReplacementStrategy::NORMAL);
    static void SetSprite(const Ref<Image>& image, const Sprite& sprite);
    static void SetColor(const Ref<Graphic>& graphic, Color color);
};

}  // namespace Ostrell::Tamber

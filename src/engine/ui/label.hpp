#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/text/text_layout.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {

/// Text in a node's rectangle. It is laid out when first asked about or drawn, and again only after a change.
class Label : public Graphic {
public:
    Label();
    ~Label() override;

    /// Resolves `text="@Id"` in templates; each gets the id without the "@". `find` answers quietly, for a label
    /// that has not started yet; `settle` gives the text that a label keeps from its first start on.
    static void SetTextLookup(std::function<std::optional<std::string>(const std::string& id)> find,
                              std::function<std::string(const std::string& id, const Label& label)> settle);

    const std::string& Text() const { return text; }
    /// Rich text, unless the label is `plain`.
    void SetText(std::string value);
    /// For other people's words: tags are shown as written.
    void SetPlainText(std::string value);
    /// Shows the looked-up text of that id. It is looked up for good when the label first starts, or at once when
    /// it has started already: a later change of the strings leaves it as it is.
    void SetTextId(std::string id);
    /// The text as it reads, without its tags.
    std::string VisibleText() const;

    bool IsPlain() const { return plain; }
    void SetPlain(bool value);

    const TextStyle& Style() const { return style; }
    void SetStyle(const TextStyle& value);
    float FontSize() const { return style.Size; }
    void SetFontSize(float value) { Restyle(&TextStyle::Size, value); }
    void SetFont(Font value) { Restyle(&TextStyle::Typeface, value); }
    void SetGradient(std::optional<TextGradient> value) { Restyle(&TextStyle::Gradient, value); }
    void SetAlignment(Vec2 value) { Restyle(&TextStyle::Alignment, value); }
    /// Changes one field: `Restyle(&TextStyle::Wrap, false)`.
    template <class T>
    void Restyle(T TextStyle::* field, const std::type_identity_t<T>& value) {
        TextStyle changed = style;
        changed.*field = value;
        SetStyle(changed);
    }

    /// Where each character lies in the node's own space. Valid until the label or its size changes.
    const TextLayout& Layout() const;
    /// True from a change until the next `Layout`.
    bool NeedsLayout() const;
    /// For effects that bend or shake single characters.
    void SetCharacterWarp(CharacterWarp value) { warp = std::move(value); }

    Vec2 PreferredSize(std::optional<float> width = std::nullopt) const override;

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;
    void OnEnable() override;
    void Start() override;
    void Draw(Painter& painter) const override;

private:
    struct Typeset;

    void Show(std::string value, bool asPlain);
    void SettleText();
    void Changed();
    Typeset& Parsed() const;

    std::string text;
    std::string textId;
    TextStyle style;
    CharacterWarp warp;
    bool plain = false;
    bool textIsPlain = false;
    bool started = false;
    bool textSettled = false;
    mutable std::unique_ptr<Typeset> typeset;
};

bool ParseAttribute(std::string_view text, Font& value);
/// Two colours, the top one first.
bool ParseAttribute(std::string_view text, TextGradient& value);

}  // namespace Engine

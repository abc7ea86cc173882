/*
 * Shows styled text, either set directly or looked up by an id, and caches the work in two stages.
 * Parsing depends on the text, style and plain flag, and layout also on the node's box. Setters go
 * through Show or SetStyle, which drop the cache on a real change; measuring and drawing rebuild
 * what they need. A text id is looked up at once and may be settled once more after Start.
 */
#include "engine/ui/label.hpp"

#include "engine/core/text.hpp"
#include "engine/render/painter.hpp"
#include "engine/scene/binder.hpp"

namespace Engine {
namespace {

// One pair shared by all labels. Find maps an id to a text, while Settle also receives the label
// that will show it.
struct TextLookup {
    std::function<std::optional<std::string>(const std::string&)> Find;
    std::function<std::string(const std::string&, const Label&)> Settle;
};

std::string LookUp(const std::string& id) {
    const auto& find = Global<TextLookup>().Find;
    // Without a lookup, or for an unknown id, the id itself is shown.
    return (find ? find(id) : std::nullopt).value_or(id);
}

/// Words such as "left", "top-right" or "center".
struct Alignment {
    // Starts centred, so a word settles only its own axis: "left" gives 0 and 0.5, "top-right"
    // gives 1 and 1.
    Vec2 Fractions{0.5f};

    friend bool ParseAttribute(std::string_view text, Alignment& value) {
        for (const auto& word : Split(ReplaceAll(text, "-", " "), ' ', EmptyParts::Drop)) {
            if (word == "left" || word == "right") {
                value.Fractions.x = word == "left" ? 0 : 1;
            } else if (word == "bottom" || word == "top") {
                value.Fractions.y = word == "bottom" ? 0 : 1;
            } else if (word != "center" && word != "middle") {
                return false;
            }
        }
        return true;
    }
};

void BindStyle(Binder& bind, TextStyle& style) {
    bind.Attribute("font", style.Typeface);
    bind.Attribute("fontSize", style.Size);
    bind.Attribute("minFontSize", style.MinSize);
    bind.Attribute("gradient", style.Gradient);
    bind.Attribute("outline", style.Outline);
    bind.Attribute("outlineColor", style.OutlineColor);
    bind.Attribute("shadow", style.Shadow);
    bind.Attribute("shadowColor", style.ShadowColor);
    bind.Attribute("wrap", style.Wrap);
    bind.Attribute("ellipsis", style.Ellipsis);
    bind.Attribute("uppercase", style.Uppercase);
    bind.Attribute("characterSpacing", style.CharacterSpacing);
    bind.Attribute("lineSpacing", style.LineSpacing);
    // Read into a temporary, so a missing or unknown alignment leaves the style's own in place.
    if (Alignment alignment; bind.Attribute("align", alignment)) style.Alignment = alignment.Fractions;
}

}  // namespace

// The cached result of parsing and layout. Box is the rectangle that Layout was made for, and is
// empty until the first layout.
struct Label::Typeset {
    std::vector<StyledCharacter> Characters;
    std::optional<Rect> Box;
    TextLayout Layout;
};

Label::Label() {
    // Labels let the pointer through by default; Bind runs later and can turn this on again.
    SetRaycastTarget(false);
}

// Defined here, where Typeset is complete, as destroying the cached one requires.
Label::~Label() = default;

void Label::SetTextLookup(std::function<std::optional<std::string>(const std::string&)> find,
                          std::function<std::string(const std::string&, const Label&)> settle) {
    Global<TextLookup>() = {std::move(find), std::move(settle)};
}

void Label::Bind(Binder& bind) {
    Graphic::Bind(bind);
    BindStyle(bind, style);
    bind.Attribute("plain", plain);
    textIsPlain = plain;
    bind.Attribute("text", text);
    // "@title" becomes the id "title", while a lone "@" stays ordinary text.
    if (text.size() > 1 && text.starts_with('@')) SetTextId(text.substr(1));
}

void Label::CopyState(const Component& original) {
    Graphic::CopyState(original);
    const auto& label = static_cast<const Label&>(original);
    text = label.text;
    textId = label.textId;
    style = label.style;
    plain = label.plain;
    textIsPlain = label.textIsPlain;
    // Anything cached here belongs to the text and style just replaced.
    typeset.reset();
}

void Label::OnEnable() {
    // Started while there were no strings yet, it takes them when it is next shown.
    if (started) SettleText();
}

void Label::Start() {
    started = true;
    SettleText();
}

void Label::SettleText() {
    const auto& settle = Global<TextLookup>().Settle;
    // Without a settle function the id stays unsettled, so a later enable can try again. Once
    // settled, it is left alone until SetTextId gives a new one.
    if (textId.empty() || textSettled || !settle) return;
    textSettled = true;
    Show(settle(textId, *this), plain);
}

void Label::SetText(std::string value) {
    // Forgetting the id keeps a later SettleText from overwriting this text.
    textId.clear();
    Show(std::move(value), plain);
}

void Label::SetPlainText(std::string value) {
    textId.clear();
    // Plain for this text alone: the label's own setting is untouched, and the next SetText uses
    // it again.
    Show(std::move(value), true);
}

void Label::SetTextId(std::string id) {
    textId = std::move(id);
    textSettled = false;
    Show(LookUp(textId), plain);
    if (started) SettleText();
}

void Label::SetPlain(bool value) {
    plain = value;
    Show(text, plain);
}

void Label::Show(std::string value, bool asPlain) {
    // The same characters can parse differently, so the mode is compared as well as the text.
    if (value == text && asPlain == textIsPlain) return;
    text = std::move(value);
    textIsPlain = asPlain;
    Changed();
}

void Label::SetStyle(const TextStyle& value) {
    if (std::exchange(style, value) != value) Changed();
}

void Label::Changed() {
    // Nobody has measured a text that was never parsed.
    if (!std::exchange(typeset, nullptr)) return;
    PreferredSizeChanged();
}

Label::Typeset& Label::Parsed() const {
    // Reached from const methods, so the parse is put off until somebody measures, reads or draws
    // the text.
    if (!typeset) {
        typeset = std::make_unique<Typeset>(ParseText(text, style, textIsPlain ? TextMode::Plain : TextMode::Rich));
    }
    return *typeset;
}

std::string Label::VisibleText() const {
    std::u32string characters;
    for (const StyledCharacter& character : Parsed().Characters) {
        if (!character.Picture) characters += character.Code;
    }
    return FromUtf32(characters);
}

bool Label::NeedsLayout() const {
    // A box not yet set differs from any rectangle, so text that was only measured still gets laid
    // out. A resized node needs a new layout but no new parse.
    return !typeset || typeset->Box != GetNode().LocalRect();
}

const TextLayout& Label::Layout() const {
    if (NeedsLayout()) {
        Typeset& current = Parsed();
        current.Box = GetNode().LocalRect();
        current.Layout = LayOutText(current.Characters, style, *current.Box);
    }
    return typeset->Layout;
}

Vec2 Label::PreferredSize(std::optional<float> width) const {
    // Works from the parsed characters alone, so asking for a size neither needs nor disturbs the
    // layout for the present box.
    return MeasureText(Parsed().Characters, style, width);
}

void Label::Draw(Painter& painter) const {
    const Rect box = GetNode().LocalRect();
    const TextLayout& layout = Layout();
    // Text may spill out of its box, so the visibility test uses a larger one. A 130 by 18 layout
    // in a 100 by 20 box at font size 16 adds 46 on the left and right and 16 above and below.
    // With a warp the test is skipped.
    const Vec2 overflow = glm::max(layout.Size - box.Size(), 0.0f) + layout.FontSize;
    if (warp || painter.CanSee(Rect::FromCorners(box.Min() - overflow, box.Max() + overflow))) {
        DrawText(painter, layout, style, GetColor(), warp);
    }
}

bool ParseAttribute(std::string_view text, Font& value) {
    const auto font = FindFont(text);
    // An unknown font leaves the value as it was.
    if (font) value = *font;
    return font.has_value();
}

bool ParseAttribute(std::string_view text, TextGradient& value) {
    const auto colors = Words(text);
    // Takes exactly two colours, the top one first.
    return colors.size() == 2 && ParseAttribute(colors[0], value.Top) && ParseAttribute(colors[1], value.Bottom);
}

REGISTER_COMPONENT(Label);

}  // namespace Engine

/*
 * Turns text into a flat list of styled characters, inline sprites among them. ParseText drives a
 * Parser that keeps one stack each for font, scale and fill: an opening tag pushes, its closing
 * tag pops, and Add stamps the current tops on the character it appends. A tag that is unknown or
 * has a bad value is kept as ordinary text.
 */
#include "engine/core/text.hpp"
#include "engine/render/theme.hpp"
#include "engine/text/text_layout.hpp"

namespace Engine {
namespace {

constexpr char32_t ObjectReplacement = U'\ufffc';
constexpr std::size_t LongestTag = 128;
constexpr std::string_view InlineSpriteFolder = "Inline/";

/// A value that a tag sets and its closing tag restores.
template <class T>
class Nested {
public:
    explicit Nested(T outermost) : values{outermost} {}

    const T& Current() const { return values.back(); }

    /// False when an opening tag has no valid value.
    template <class U>
    bool Apply(bool closing, const std::optional<U>& value) {
        // The outermost value is never popped, so Current has one to return; a stray closing tag
        // changes nothing but still counts as read.
        if (closing && values.size() > 1) values.pop_back();
        if (!closing && value) values.push_back(*value);
        return closing || value;
    }

private:
    std::vector<T> values;
};

/// What follows the "=", up to the closing quote or the first blank.
std::string_view TagValue(std::string_view tag) {
    const std::size_t equals = tag.find('=');
    if (equals == std::string_view::npos) return {};
    tag.remove_prefix(equals + 1);
    if (!tag.starts_with('"')) return tag.substr(0, tag.find(' '));
    return tag.substr(1, tag.find('"', 1) - 1);
}

/// "40", "40px", "+4", "-4" or "150%".
std::optional<float> ParseScale(std::string_view text, float baseSize) {
    const auto number = ParseFloat(TrimEnd(text, "px%"));
    if (!number || !std::isfinite(*number) || baseSize <= 0) return std::nullopt;
    const bool relative = text.starts_with('+') || text.starts_with('-');
    // With a base size of 20, "40" gives 2, "+4" gives 4 / 20 + 1 = 1.2, "-4" gives 0.8 and "150%"
    // gives 1.5.
    return std::clamp(text.ends_with('%') ? *number / 100 : *number / baseSize + (relative ? 1 : 0), 0.05f, 20.0f);
}

class Parser {
public:
    explicit Parser(const TextStyle& style) : style(style), font(style.Typeface) {}

    void AddText(std::string_view text) {
        for (const char32_t code : style.Uppercase ? ToUtf32(ToUpper(text)) : ToUtf32(text)) {
            // Control characters other than line feed and tab are dropped, so a carriage return
            // with a line feed makes one break.
            if (code == '\n' || code >= ' ') Add(code);
            if (code == '\t') Add(' ');
        }
    }

    void AddRichText(std::string_view text) {
        for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<')) {
            AddText(text.substr(0, open));
            text.remove_prefix(open + 1);
            const std::size_t close = text.substr(0, LongestTag).find('>');
            if (close != std::string_view::npos && ApplyTag(text.substr(0, close))) {
                text.remove_prefix(close + 1);
            } else {
                // Only the bracket is written and the search resumes right behind it, so a real
                // tag that follows a lone "<" is still found.
                Add('<');
            }
        }
        AddText(text);
    }

    std::vector<StyledCharacter> Characters;

private:
    void Add(char32_t code, Sprite picture = {}) {
        Characters.push_back({code, font.Current(), scale.Current(), fill.Current(), std::move(picture)});
    }

    bool ApplyTag(std::string_view tag) {
        if (literal && tag != "/noparse") return false;
        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        const std::string name = ToLower(tag.substr(0, tag.find_first_of("= ")));
        const std::string_view value = TagValue(tag);
        // A heading keeps its font, yet is pushed again so that the closing tag has an entry to
        // pop. Bold and italic share the font stack: italic inside bold is plain italic, and
        // closing it returns to bold.
        const auto bodyVariant = [&](Font variant) {
            return std::optional(font.Current() == Font::Heading ? Font::Heading : variant);
        };

        if (name == "color") return fill.Apply(closing, Theme::FindColor(value));
        if (name == "size") return scale.Apply(closing, ParseScale(value, style.Size));
        if (name == "font") return font.Apply(closing, std::optional(FindFont(value).value_or(Font::Bold)));
        if (name == "sprite") return !closing && AddSprite(value);
        // The tags below take no value: with anything after the name, they stay text.
        if (name.size() != tag.size()) return false;
        if (name == "b") return font.Apply(closing, bodyVariant(Font::Bold));
        if (name == "i") return font.Apply(closing, bodyVariant(Font::Italic));
        if (name == "br") Add('\n');
        if (name == "noparse") literal = !closing;
        return name == "br" || name == "noparse";
    }

    bool AddSprite(std::string_view name) {
        const Sprite sprite =
            Sprite::Load(Contains(name, '/') ? std::string(name) : fmt::format("{}{}", InlineSpriteFolder, name));
        if (sprite) Add(ObjectReplacement, sprite);
        return bool(sprite);
    }

    const TextStyle& style;
    Nested<Font> font;
    Nested<float> scale{1};
    Nested<std::optional<Color>> fill{std::nullopt};
    bool literal = false;
};

}  // namespace

std::vector<StyledCharacter> ParseText(std::string_view text, const TextStyle& style, TextMode mode) {
    Parser parser(style);
    parser.Characters.reserve(text.size());
    if (mode == TextMode::Rich) {
        parser.AddRichText(text);
    } else {
        parser.AddText(text);
    }
    // A plain return would copy the member instead of moving it.
    return std::move(parser.Characters);
}

std::string EscapeRichText(std::string_view text) {
    // The bracket between the two tags forms no tag that literal mode accepts, so it is written
    // alone, and the closing tag then ends literal mode.
    return ReplaceAll(text, "<", "<noparse><</noparse>");
}

}  // namespace Engine

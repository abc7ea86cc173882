/*
 * Breaks styled characters into lines and gives each one a position in a box. A Typesetter works
 * out the advances once, in ems, so that Break can try them at any font size; FittingSize searches
 * for a size with it, and Place turns the lines into pen positions. LayOutText runs these in turn
 * and falls back on CutShort when the result is still too long and the style asks for an ellipsis.
 * Heights grow upwards, so lines are placed from the top by subtracting.
 */
#include "engine/text/text_layout.hpp"

#include "engine/core/global.hpp"
#include "engine/text/font_library.hpp"

namespace Engine {
namespace {

constexpr float LineHeight = 1.2f;
/// Lets a box that was measured for a text hold it despite rounding.
constexpr float Slack = 0.05f;
constexpr float Unlimited = std::numeric_limits<float>::infinity();
constexpr float ShrinkStep = 0.5f;

/// Characters [First, End). The measures are in ems of the style's size.
struct Line {
    std::size_t First = 0, End = 0;
    // Up to the last visible character, so that blanks at the end do not shift aligned text.
    float Width = 0;
    // The largest scale on the line, which sets its height.
    float Scale = 0;
};

struct Paragraph {
    std::vector<Line> Lines;
    Vec2 Size{};
    // True when some line had to end inside a word because it offered no earlier place to break.
    bool SplitsAWord = false;
};

// Keeps references to the text and the style, so both must outlive it. The layouts it returns hold
// their own copies of the characters.
class Typesetter {
public:
    Typesetter(const std::vector<StyledCharacter>& text, const TextStyle& style) : text(text), style(style) {
        auto& fonts = Global<FontLibrary>();
        advances.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const StyledCharacter& character = text[i];
            float advance = 0;
            if (character.Picture) {
                // An inline sprite takes the width it has at one line's height: 64 by 32 pixels
                // gives 1.2 * 64 / 32 = 2.4 ems.
                advance = LineHeight * character.Picture.Size().x / character.Picture.Size().y;
            } else if (character.Code != '\n') {
                advance = fonts.Advance(character.Typeface, character.Code) + style.CharacterSpacing;
                if (i + 1 < text.size() && text[i + 1].Typeface == character.Typeface && text[i + 1].Code > ' ') {
                    advance += fonts.Kerning(character.Typeface, character.Code, text[i + 1].Code);
                }
            }
            advances.push_back(advance * character.Scale);
        }
    }

    Paragraph Break(float fontSize, float width) const {
        // A width of 200 at font size 20 allows 200.05 / 20, just over 10 ems. Without wrapping,
        // only line feeds end a line.
        const float limit = style.Wrap ? (width + Slack) / fontSize : Unlimited;
        Paragraph paragraph;
        for (std::size_t first = 0; first < text.size();) {
            // LineEnd returns more than first, which is what ends this loop. A line feed belongs
            // to the line it ends, so one at the very end of the text adds no empty line.
            const Line line = Measured(first, LineEnd(first, limit, paragraph.SplitsAWord));
            paragraph.Size.x = std::max(paragraph.Size.x, line.Width);
            paragraph.Size.y += line.Scale * LineHeight + (first > 0 ? style.LineSpacing : 0);
            paragraph.Lines.push_back(line);
            first = line.End;
        }
        return paragraph;
    }

    /// A single line may use the room above and below its letters.
    static bool Fits(const Paragraph& paragraph, float fontSize, Vec2 box) {
        // One line of scale 1 at font size 20 is 24 high, but counts as 20 here.
        const float height = paragraph.Size.y / (paragraph.Lines.size() == 1 ? LineHeight : 1);
        return paragraph.Size.x * fontSize <= box.x + Slack && height * fontSize <= box.y + Slack;
    }

    // The style's size when shrinking is off or not needed. Otherwise a binary search, which
    // relies on smaller sizes fitting whenever a larger one does. From 20 down to 10 it has the 20
    // candidates 20, 19.5 ... 10.5; when none fits, the result is 10, whether that fits or not.
    float FittingSize(Vec2 box) const {
        const auto fitsWell = [&](float size) {
            const Paragraph paragraph = Break(size, box.x);
            return !paragraph.SplitsAWord && Fits(paragraph, size, box);
        };
        if (style.MinSize <= 0 || style.MinSize >= style.Size || fitsWell(style.Size)) return style.Size;
        const auto sizes = std::views::iota(0, int((style.Size - style.MinSize) / ShrinkStep)) |
                           std::views::transform([&](int step) { return style.Size - float(step) * ShrinkStep; });
        const auto largest = std::ranges::partition_point(sizes, [&](float size) { return !fitsWell(size); });
        return largest != sizes.end() ? *largest : style.MinSize;
    }

    TextLayout Place(float fontSize, const Rect& box) const {
        const Paragraph paragraph = Break(fontSize, box.Width);
        TextLayout layout{.Size = paragraph.Size * fontSize,
                          .FontSize = fontSize,
                          .Lines = int(paragraph.Lines.size()),
                          .Overflows = !Fits(paragraph, fontSize, box.Size())};
        layout.Characters.reserve(text.size());
        const float capHeight = Global<FontLibrary>().CapHeight(style.Typeface);
        // The upper edge of the first line. A text 24 high, centred in a box from 0 to 100, starts
        // at 38 + 24 = 62.
        float top = box.Y + (box.Height - layout.Size.y) * style.Alignment.y + layout.Size.y;
        for (int number = 0; const Line& line : paragraph.Lines) {
            // Capitals sit in the middle of the line, whatever room the font's designer left around them.
            const float size = line.Scale * fontSize;
            // With a cap height of 0.7 and size 20, the baseline lies 19 below the top: capitals
            // are 14 high, which leaves 5 above and 5 below in a line of 24.
            Vec2 pen(box.X + (box.Width - line.Width * fontSize) * style.Alignment.x,
                     top - size * (LineHeight + capHeight) / 2);
            for (std::size_t i = line.First; i < line.End; ++i) {
                layout.Characters.push_back(
                    {text[i], pen, advances[i] * fontSize, text[i].Scale * fontSize, number, int(i)});
                pen.x += advances[i] * fontSize;
            }
            top -= size * LineHeight + style.LineSpacing * fontSize;
            ++number;
        }
        return layout;
    }

private:
    std::size_t LineEnd(std::size_t first, float limit, bool& splitsAWord) const {
        std::size_t lastBreak = first;
        float width = 0;
        for (std::size_t i = first; i < text.size(); ++i) {
            const char32_t code = text[i].Code;
            if (code == '\n') return i + 1;
            width += advances[i];
            // Blanks may hang over the limit, as Measured does not count them at the end. The
            // first character is taken however wide it is, so that each line makes progress.
            if (width > limit && code != ' ' && i > first) {
                splitsAWord |= lastBreak == first;
                return lastBreak > first ? lastBreak : i;
            }
            // A line may end after a blank, or after a hyphen inside a word. A hyphen that begins
            // a word, as in "-5", stays with what follows.
            if (code == ' ' || (code == '-' && i > first && text[i - 1].Code != ' ')) lastBreak = i + 1;
        }
        return text.size();
    }

    Line Measured(std::size_t first, std::size_t end) const {
        Line line{first, end};
        float pen = 0;
        for (std::size_t i = first; i < end; ++i) {
            pen += advances[i];
            if (text[i].Code > ' ') line.Width = pen;
            // Blanks and line feeds count here, so an empty line still has a height.
            line.Scale = std::max(line.Scale, text[i].Scale);
        }
        return line;
    }

    const std::vector<StyledCharacter>& text;
    const TextStyle& style;
    std::vector<float> advances;
};

/// The longest beginning of the text that fits with an ellipsis after it.
TextLayout CutShort(const std::vector<StyledCharacter>& text, const TextStyle& style, float fontSize, const Rect& box) {
    // The length must be below the text's size, because the ellipsis takes its looks from the
    // first character that is dropped. Blanks before the ellipsis are removed.
    const auto shortened = [&](std::size_t length) {
        while (length > 0 && text[length - 1].Code <= ' ') --length;
        std::vector<StyledCharacter> kept(text.begin(), text.begin() + std::ptrdiff_t(length));
        kept.push_back({U'\u2026', text[length].Typeface, text[length].Scale, text[length].Fill});
        return Typesetter(kept, style).Place(fontSize, box);
    };
    const auto lengths = std::views::iota(std::size_t{1}, text.size());
    const auto tooLong = std::ranges::partition_point(lengths, [&](std::size_t n) { return !shortened(n).Overflows; });
    // Lengths start at 1, so the number of them that fit is itself the longest that fits: if 1 to
    // 6 fit, the offset is 6. If none does, the ellipsis stands alone.
    TextLayout layout = shortened(std::size_t(tooLong - lengths.begin()));
    layout.Overflows = true;
    return layout;
}

}  // namespace

TextLayout LayOutText(const std::vector<StyledCharacter>& text, const TextStyle& style, const Rect& box) {
    if (text.empty() || style.Size <= 0) return {.FontSize = style.Size};
    const Typesetter typesetter(text, style);
    TextLayout layout = typesetter.Place(typesetter.FittingSize(box.Size()), box);
    // Cutting cannot help one line that is only too tall.
    const bool tooLong = layout.Overflows && (layout.Lines > 1 || layout.Size.x > box.Width + Slack);
    if (!tooLong || !style.Ellipsis) return layout;
    // In a box lower than one line every length would overflow and only the ellipsis would remain.
    // A box 10 high at font size 20 is therefore widened to 20 about its centre.
    const float height = std::max(box.Height, layout.FontSize);
    return CutShort(text, style, layout.FontSize, {box.X, box.Center().y - height / 2, box.Width, height});
}

Vec2 MeasureText(const std::vector<StyledCharacter>& text, const TextStyle& style, std::optional<float> width) {
    if (text.empty() || style.Size <= 0) return {};
    // MinSize plays no part here. Without a width, only line feeds break the text.
    return Typesetter(text, style).Break(style.Size, width.value_or(Unlimited)).Size * style.Size;
}

}  // namespace Engine

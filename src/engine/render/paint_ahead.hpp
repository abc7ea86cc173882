#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/work_slice.hpp"
#include "engine/render/recipe.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/text/font_library.hpp"
#include "engine/text/painted_glyph.hpp"

namespace Engine {

/// The paintings, glyph shapes and glyphs as painted that a start-up made, kept in a file from one start to the next,
/// so that the next start can make them ahead of need while what is on screen asks little of the frame.
class PaintAhead {
public:
    /// Whether a painting that takes longer than a slice is made in one piece, as while nothing is shown that could
    /// stutter, or a band of rows at a time over as many slices as it needs.
    enum class Pieces { Whole, Bands };
    /// Whether each painting goes to the graphics card as soon as it is made, or only when a frame first draws it:
    /// art that no screen shows soon need not take the card's memory yet. Pages of glyphs go to the card as they fill
    /// either way.
    enum class Card { AtOnce, WhenDrawn };
    /// Whether the glyphs listed are made too, or only their shapes with the paintings, or only the paintings: a page
    /// of glyphs is large, and text is quick to paint next to a backdrop once its shapes are traced.
    enum class Made { GlyphsAndPaintings, ShapesAndPaintings, Paintings };

    /// What the file lists. A missing file lists nothing; unknown sprites and faulty lines are left out. Of the
    /// paintings that this makes, at most `mostBytes` in all; the rest are left for when they are needed. A painting
    /// that the build kept counts only when it goes to the graphics card at once: until drawn it takes no memory.
    explicit PaintAhead(const std::filesystem::path& file, Pieces pieces = Pieces::Whole,
                        std::size_t mostBytes = SIZE_MAX, Card card = Card::AtOnce,
                        Made made = Made::GlyphsAndPaintings);

    /// Traces the next glyphs, then paints them at the sizes listed, then paints the next sprites, copying each to the
    /// graphics card as told, for about `slice`, and at least one piece. What would likely take longer than `left` is
    /// passed over, to be made when it is needed.
    void Paint(Seconds slice, Seconds left);
    bool IsDone() const {
        return !banded && nextSprite == sprites.size() && nextGlyph == glyphs.size() && nextPainted == painted.size();
    }

    /// How far the paintings and glyphs made so far reach, so that those made after it can be kept apart.
    struct Mark {
        std::size_t Sprites;
        std::size_t Glyphs;
        std::size_t Painted;
    };
    static Mark Reached();
    /// What was made between two marks.
    struct Span {
        Mark From, To;
    };

    /// Lists in the file what has been painted and traced so far, but for what `leftOut` made; leaves the file alone
    /// when it lists that already.
    static void Keep(const std::filesystem::path& file, std::optional<Span> leftOut = {});
    /// The same, of what was made since `since`, followed by what the file listed before that was not made this time,
    /// up to `mostBytes` of paintings in all: a short session does not undo what a longer one before it kept. The
    /// earlier list is read from `earlier` instead, when given: the list that stood in for one not made yet.
    static void KeepWithEarlier(const std::filesystem::path& file, std::size_t mostBytes, Mark since = {0, 0, 0},
                                const std::filesystem::path& earlier = {});

private:
    /// A painting under way, a band of rows at a time.
    struct Banded {
        Sprite Source;
        PaintingInBands Painting;
        Seconds Spent{};
    };

    void MakeNext(Seconds slice, Seconds left);
    void PaintBand();

    Pieces pieces;
    std::size_t bytesLeft;
    Card card;
    std::optional<Banded> banded;
    std::vector<SpriteOrder> sprites;
    std::vector<GlyphOrder> glyphs;
    std::vector<PaintedGlyph> painted;
    std::size_t nextSprite = 0;
    std::size_t nextGlyph = 0;
    std::size_t nextPainted = 0;
    /// The page that the glyphs painted last lie on, until it goes to the graphics card.
    TexturePtr glyphPage;
    /// By the pixel, by the glyph traced, and by the glyph painted.
    WorkPace painting;
    WorkPace tracing;
    WorkPace paintingGlyphs;
};

}  // namespace Engine

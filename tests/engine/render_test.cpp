#include "engine/core/files.hpp"
#include "engine/render/art_library.hpp"
#include "engine/render/display.hpp"
#include "engine/render/paint_ahead.hpp"
#include "engine/render/painted_art.hpp"
#include "engine/render/recipe.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/texture_uploads.hpp"
#include "engine/text/font_library.hpp"
#include "engine/text/painted_glyph.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "sample_popup.hpp"
#include "support/engine/engine_test.hpp"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Black doubles as the colour of a bare display: tests expect it wherever nothing was drawn.
constexpr Pixel Black{0, 0, 0, 255}, Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255};

// Tests here name points as offsets from the middle of the display, both for pixels and for
// pointer hits, so one pair of numbers serves both.
class DrawingTest : public EngineTest {
protected:
    // Wraps the content in a canvas of its own, so two calls give two canvases that only their
    // depth ranks. Earlier canvases stay in the scene until they are hidden or destroyed.
    Node& Show(std::string_view content, int depth = 0) {
        return Build(fmt::format(R"(<node class="Canvas" depth="{}">{}</node>)", depth, content));
    }

    /// Points count from the middle of the display, y up.
    static Pixel At(const Bitmap& picture, int x, int y) {
        // Bitmap rows run downwards, so y is subtracted. On a picture 1024 by 768, the point 0, 0
        // is column 512 and row 383, the pixel just right of and above the exact middle; a shape
        // 100 wide about the middle therefore covers x from -50 to 49.
        return picture.At(picture.Width() / 2 + x, picture.Height() / 2 - 1 - y);
    }

    // Lists the hits in the order GraphicsAt gives them, which the tests expect to be front to
    // back. The point goes through WorldToPixel first, because GraphicsAt takes display pixels
    // rather than offsets from the middle.
    static std::vector<std::string> HitAt(float x, float y) {
        std::vector<std::string> names;
        for (const auto& hit : GraphicsAt(Global<Display>().WorldToPixel({x, y}))) names.push_back(hit->Name());
        return names;
    }
};

TEST_F(DrawingTest, ScreenCanvasFollowsTheDisplay) {
    Node& root = Show(R"(<node id="corner" anchor="top-right" size="100"/>)");
    Global<Display>().Resize({2560, 1080});
    // The height stays at 768 units while the display has 1080 rows, so a unit is now 1.40625
    // pixels and the corner's 100 units are about 140.6 pixels.
    EXPECT_FLOAT_EQ(root.Height(), 768);
    EXPECT_NEAR(PixelRect(*root.FindChild("corner")).Max().x, 2560, 0.01);
    // The corner's left edge is at 2560 - 140.6 = 2419.4 and its bottom edge at 1080 - 140.6 =
    // 939.4, with y up. The points at 2430 and 2410 lie on either side of the left edge.
    EXPECT_TRUE(ContainsPixel(*root.FindChild("corner"), {2430, 950}));
    EXPECT_FALSE(ContainsPixel(*root.FindChild("corner"), {2410, 950}));

    // With a match of 0 the width sets the scale instead: 1024 units across 2560 pixels is 2.5
    // pixels a unit. The height in units then gives way to 432, which still covers the 1080 rows.
    root.GetComponent<Canvas>()->SetMatch(0);
    EXPECT_FLOAT_EQ(root.Width(), 1024);
    EXPECT_NEAR(PixelRect(root).Height, 1080, 0.01);
}

// The sizes are nested so that a step outwards uncovers the next layer: 20 in front, then 60, then
// two of 100. The front canvas comes first in the tree yet wins by depth, and the nested canvas
// comes before its siblings yet wins by its sort order.
TEST_F(DrawingTest, DepthOutranksSortOrderWhichOutranksTheTree) {
    Show(R"(<image id="front" color="#00f" size="20"/>)", 1);
    Show(R"(<image id="lifted" class="Canvas" sortOrder="9" color="#0f0" size="60"/>
            <image id="early" color="#fff" size="100"/><image id="late" color="#f00" size="100"/>)");
    const Bitmap picture = CaptureDisplay();
    EXPECT_EQ(At(picture, 0, 0), Blue);
    EXPECT_EQ(At(picture, 20, 0), Green);
    // The red image reaches from -50 to 49, so 49 is its last column and 50 the first bare one.
    // White never shows, because its later sibling of the same size covers it, though the hit list
    // still names both.
    EXPECT_EQ(At(picture, 49, 0), Red);
    EXPECT_EQ(At(picture, 50, 0), Black);
    EXPECT_THAT(HitAt(0, 0), ElementsAre("front", "lifted", "late", "early"));
}

TEST_F(DrawingTest, MasksLimitDrawingAndHitsAlike) {
    // The negative padding moves the outer mask's left edge from -100 to -110, so it lets through
    // x from -110 to 100 and y from -50 to 50. The images are 900 wide, far larger than their
    // masks, so the masks alone decide where colour ends.
    Show(R"(<node class="RectMask" size="200 100" maskPadding="-10 0 0 0">
              <node class="SpriteMask" mask="UI/Circle" size="100 300" x="-100"><image id="a" color="#f00" size="900"/></node>
              <node class="RectMask" size="40" x="50" rotation="45"><image id="b" color="#0f0" size="900"/></node>
              <image id="c" class="Canvas" sortOrder="1" color="#00f" size="10" y="200"/>
            </node>)");
    const Bitmap picture = CaptureDisplay();
    // Red at -105 shows only thanks to the padding. The point -90, 60 is above the outer mask, and
    // -45 is past the sprite mask's right edge at -50. The turned square reaches 28.3 from its
    // middle at 50, so 75 is inside; 68, 18 would be inside it unturned, but 18 + 18 = 36 is
    // beyond 28.3. The blue image has a canvas of its own and escapes the masks.
    const std::tuple<int, int, Pixel> cases[] = {{-105, 0, Red}, {-115, 0, Black}, {-90, 60, Black}, {-45, 0, Black},
                                                 {75, 0, Green}, {68, 18, Black},  {0, 200, Blue}};
    for (const auto& [x, y, expected] : cases) {
        EXPECT_EQ(At(picture, x, y), expected) << x << ' ' << y;
        // Pointer hits must agree with the picture at each point: black means nothing is there to
        // hit, and a colour means something is.
        EXPECT_EQ(HitAt(float(x), float(y)).empty(), expected == Black) << x << ' ' << y;
    }
}

TEST_F(DrawingTest, GroupsFadeAndBlockUnlessIgnored) {
    Node& root = Show(R"(<node class="CanvasGroup" alpha="0.5" blocksRaycasts="false" groupInteractable="false">
                           <image id="faded" class="CanvasGroup" alpha="0.5" color="#f00" size="20"/>
                           <image id="apart" class="CanvasGroup" ignoreParentGroups="true" color="#f00" size="20" x="50"/>
                         </node>)");
    const Bitmap picture = CaptureDisplay();
    // Alphas of nested groups multiply: 0.5 * 0.5 * 255 is 63.75. The inner group does not ask to
    // be left alone, so it also inherits the refusal of pointer hits and of interaction.
    EXPECT_NEAR(At(picture, 0, 0).R, 64, 1);
    // Ignoring the parent groups restores full alpha, hits and interaction together, although the
    // node still sits under the faded group.
    EXPECT_EQ(At(picture, 50, 0), Red);
    EXPECT_THAT(HitAt(0, 0), IsEmpty());
    EXPECT_THAT(HitAt(50, 0), ElementsAre("apart"));
    EXPECT_FALSE(IsInteractable(*root.FindDescendant("faded")));
    EXPECT_TRUE(IsInteractable(*root.FindDescendant("apart")));
}

TEST_F(DrawingTest, ImagesFitSliceAndFill) {
    // Each case names one point that must be painted and one that must be bare, chosen close to
    // the edge the attribute moves, so a wrong fit or fill fails on one of them.
    struct Case {
        std::string_view Attributes;
        glm::ivec2 Painted, Bare;
    };
    // In a box of 200 by 100 the circle is by default kept round with radius 50. Stretched, it is
    // an ellipse, and 85, 40 falls outside as 0.7225 + 0.64 exceeds 1. Covering, its radius is 100
    // and the box cuts it off at y 50. A quarter fill ends at x -50, or at y 25 from the top.
    // Clockwise, 0.375 is 135 degrees from the top: 40, -30 lies at about 127 and 30, -40 at about
    // 143.
    const Case cases[] = {
        {R"(sprite="UI/Circle")", {45, 0}, {55, 0}},
        {R"(sprite="UI/Circle" fit="Stretch")", {95, 0}, {85, 40}},
        {R"(sprite="UI/Circle" fit="Cover")", {80, 45}, {0, 55}},
        {R"(sprite="UI/Rounded")", {86, 49}, {99, 49}},
        {R"(fillAmount="0.25")", {-51, 0}, {-50, 0}},
        {R"(fillAmount="0.25" fillFrom="Top")", {0, 25}, {0, 24}},
        {R"(fillAmount="0.375" fillFrom="Clockwise")", {40, -30}, {30, -40}},
    };
    for (const auto& [attributes, painted, bare] : cases) {
        Node& root = Show(fmt::format(R"(<image color="#f00" size="200 100" {}/>)", attributes));
        const Bitmap picture = CaptureDisplay();
        EXPECT_GT(At(picture, painted.x, painted.y).R, 240) << attributes;
        EXPECT_EQ(At(picture, bare.x, bare.y), Black) << attributes;
        // The cases share one scene, so this canvas is hidden before the next one is captured;
        // otherwise its red would show at the next bare point.
        root.SetActive(false);
    }
}

TEST_F(DrawingTest, AnImageWithoutItsSpriteShowsNothingButTakesThePointer) {
    // The ring lies over the empty image, but its hole is below the alpha threshold, so the
    // pointer passes through to the image beneath. At 93 the pointer is on the band of the ring
    // and well outside the smaller image, which reaches only 25.
    Show(R"(<image id="empty" size="50"/><image id="ring" sprite="UI/Ring" size="200" alphaHitThreshold="0.5"/>)");
    EXPECT_EQ(At(CaptureDisplay(), 0, 0), Black);
    EXPECT_THAT(HitAt(0, 0), ElementsAre("empty"));
    EXPECT_THAT(HitAt(93, 0), ElementsAre("ring"));
}

TEST_F(DrawingTest, APopupLooksTheSameAtTwiceTheDensity) {
    Build(SamplePopup);
    const Bitmap small = CaptureDisplay();
    Global<Display>().Resize(small.Size() * 2);
    const Bitmap large = CaptureDisplay();
    int different = 0;
    for (int y = 0; y < small.Height(); ++y) {
        for (int x = 0; x < small.Width(); ++x) {
            // The small pixel x covers the large pixels 2x and 2x + 1, whose shared middle is at
            // 2x + 1, hence the doubling and the added one. Only the green channel is compared,
            // and small differences from smoothing are let pass.
            different += std::abs(small.At(x, y).G - large.Sample(Vec2(x, y) * 2.0f + 1.0f).G) > 96;
        }
    }
    // At most about one pixel in 200 may differ clearly, which leaves room for the edges of shapes
    // and letters but not for a part that moved or is missing.
    EXPECT_LT(different, small.Width() * small.Height() / 200);
}

// Gives each test its own folder for lists, kept paintings and recipe files, and a clock that
// moves only when it is read. Timing results therefore depend on how often the code looks at the
// clock, not on how fast it runs.
class ArtTest : public EngineTest {
protected:
    // Painting ahead measures its slices on the work clock: here each reading of it takes a millisecond, so how much a
    // slice holds is the same on any machine.
    ArtTest() {
        // The clock captures this fixture and counts up from zero, so the first reading is one
        // millisecond. Code that reads the clock one more time changes what fits in a slice.
        Global<WorkClock>().Now = [this] { return workTime += std::chrono::milliseconds(1); };
    }

    ArtLibrary& Library(std::string_view entries) {
        Files::Replace(folder.Path() / "test.xml", fmt::format("<art>\n{}</art>", entries));
        return library.emplace(folder.Path());
    }

    TemporaryDirectory folder;
    std::optional<ArtLibrary> library;
    Seconds workTime{};
};

TEST_F(ArtTest, RecipesTakeParametersFromSetsSpritesAndUses) {
    auto& art = Library(R"(
        <recipe name="Flag" size="30 10" ground="#f00" spot="">
          <gradient fill="{ground}"/><use sprite="{spot}" at="5 5" size="10" paint="#00f" mirror="true"/>
        </recipe>
        <recipe name="Spot"><rect fill="{paint}"/></recipe>
        <set prefix="A/" from="Flag" ground="#0f0"><sprite name="Bare"/><sprite name="Spotted" spot="Spot" ground="#f00"/></set>)");
    // Only sprites are listed; the recipes they start from are not.
    EXPECT_THAT(art.Names(), ElementsAre("A/Bare", "A/Spotted"));
    EXPECT_EQ(art.Find("A/Bare").Paint({30, 10}).At(5, 5), Green);
    // Painted at twice the recipe's size, the spot about 5, 5 lands at column 10 and its mirror
    // image at column 50, while column 30 keeps the ground. That ground is red because the
    // sprite's own value overrides the green its set gives.
    const Bitmap spotted = art.Find("A/Spotted").Paint({60, 20});
    EXPECT_THAT((std::array{spotted.At(10, 10), spotted.At(30, 10), spotted.At(50, 10)}), ElementsAre(Blue, Red, Blue));
}

TEST_F(ArtTest, AFaultyRecipeIsReportedWithItsLine) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(<sprite name="A"><blob/></sprite>)", "unknown layer"},
        {R"(<sprite name="A"><rect fil="red"/></sprite>)", "no attribute"},
        {R"(<sprite name="A"><rect fill="{x}"/></sprite>)", "no parameter"},
        {R"(<sprite name="A"><rect fill="mauvish"/></sprite>)", "not a colour"},
        {R"(<sprite name="A"><use sprite="A"/></sprite>)", "contains itself"},
        {R"(<sprite name="A" from="A"/>)", "starts from itself"},
        {R"(<sprite name="A"><drawing name="../drawings/wolf"/></sprite>)", "there is no"},
    };
    // Taking the errors in each turn both checks that exactly one was reported and keeps it from
    // being counted against the next entry.
    for (const auto& [entry, problem] : cases) {
        EXPECT_FALSE(Library(entry).Find("A")) << entry;
        EXPECT_THAT(log.TakeErrors(), ElementsAre(testing::AllOf(HasSubstr("test.xml:2"), HasSubstr(problem))));
    }
}

TEST_F(ArtTest, EverySpriteOfTheGamePaintsSomething) {
    for (const auto& name : Sprite::Names()) {
        const Bitmap picture = Sprite::Load(name).Paint({24, 24});
        // Row(24) is one past the last row of a picture 24 high and serves as the end of the
        // range, so the search runs over the whole picture.
        EXPECT_TRUE(std::any_of(picture.Row(0), picture.Row(24), [](Pixel pixel) { return pixel.A > 0; })) << name;
    }
}

TEST_F(ArtTest, TheCacheKeepsWhatIsInUseAndStaysWithinItsLimit) {
    // The squares from 100 to 129 a side hold about 395,000 pixels together, or some 1.6 million
    // bytes at four bytes a pixel. The cache therefore has to let go of most of them to stay
    // within this limit.
    constexpr std::size_t limit = 200'000;
    SpriteCache cache(limit);
    const Sprite circle = Sprite::Load("UI/Circle");
    const TexturePtr inUse = cache.Exactly(circle, {50, 50});
    // A rough request takes a drawing already held if its size is near enough, so 55 is served by
    // the 50 without painting.
    EXPECT_EQ(cache.Roughly(circle, {55, 55}), inUse);
    for (int side = 100; side < 130; ++side) {
        cache.Exactly(circle, Vec2(side));
        // Asking again before the frame ends marks the small circle as used in this frame. It has
        // to survive the clearing while the larger circles of earlier turns make way.
        EXPECT_EQ(cache.Exactly(circle, {50, 50}), inUse);
        cache.EndFrame();
        EXPECT_LE(cache.Bytes(), limit);
    }
}

TEST_F(ArtTest, TheNextStartPaintsAheadWhatThisOneMadeInSlicesThatFitTheTimeLeft) {
    const Sprite circle = Sprite::Load("UI/Circle"), glow = Sprite::Load("UI/Glow");
    // The greyed circle has the same name and size as the plain one but is derived from it, and
    // must not reach the list.
    Global<SpriteCache>().Exactly(circle, {40, 40});
    Global<SpriteCache>().Exactly(circle.Greyed(), {40, 40});
    Global<SpriteCache>().Exactly(glow, {64, 32});
    // V has the code 86, which is the number the list holds for it.
    Global<FontLibrary>().Shape(Font::Heading, 'V');
    const auto file = folder.Path() / "art.txt";
    PaintAhead::Keep(file);
    ASSERT_EQ(Files::Read(file), "40 40 UI/Circle\n64 32 UI/Glow\nglyphs heading 86\n")
        << "derived drawings are left out";
    // The time is set an hour back so that a rewrite would show however coarse the file system's
    // clock is.
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(file, written);
    PaintAhead::Keep(file);
    EXPECT_EQ(std::filesystem::last_write_time(file), written) << "an unchanged list is not written again";

    // Only two paintings and the two heading glyphs in this list can be made. The rest has a word
    // for a number, a zero or oversized side, an unknown sprite, no name, or an unknown font, and
    // must be skipped without stopping the list.
    Files::Replace(file,
                   "40 40 UI/Circle\n12 x Broken\n0 5 UI/Circle\n5000 5 UI/Circle\n9 9 No/Such\n7 7\n"
                   "64 32 UI/Glow\nglyphs heading 87 88\nglyphs cursive 65\n");
    // Assigned in place, so references to the global cache stay valid and see the new, empty one.
    // The font library is not emptied, so V is still traced from above and the counts below start
    // at one.
    Global<SpriteCache>() = SpriteCache();
    const auto& cache = Global<SpriteCache>();
    const auto& traced = Global<FontLibrary>().Traced();
    PaintAhead hurried(file);
    // The first argument is how long the slice may work and the second how much time is left in
    // all. With none left the entries are passed over rather than kept waiting, so the list is
    // done at once.
    hurried.Paint(Seconds(1), Seconds(0));
    EXPECT_TRUE(hurried.IsDone());
    EXPECT_THAT(cache.Made(), IsEmpty()) << "what would not fit in the time left is left for later";
    EXPECT_EQ(traced.size(), 1);

    PaintAhead ahead(file);
    // A slice of no length still makes one piece, so progress is certain. The three calls make W,
    // then X, then the circle, and the long slice after them finishes with the glow.
    ahead.Paint(Seconds(0), Seconds(1));
    EXPECT_EQ(traced.size(), 2) << "a slice makes one piece at least, and glyphs before paintings";
    EXPECT_THAT(cache.Made(), IsEmpty());
    ahead.Paint(Seconds(0), Seconds(1));
    ahead.Paint(Seconds(0), Seconds(1));
    EXPECT_EQ(cache.Made(), (std::vector<SpriteOrder>{{"UI/Circle", {40, 40}}}));
    ahead.Paint(Seconds(1), Seconds(1));
    EXPECT_TRUE(ahead.IsDone());
    EXPECT_EQ(cache.Made().size(), 2) << "faulty lines and unknown sprites are left out";
    EXPECT_TRUE(cache.Holds(glow, {64, 32}));
    EXPECT_EQ(traced, (std::vector<GlyphOrder>{{Font::Heading, 'V'}, {Font::Heading, 'W'}, {Font::Heading, 'X'}}));
}

// The sizes are compared first because std::equal is given no end for the second picture and would
// read past it if that were the smaller. Row(Height()) is the end of the first.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.Size() == b.Size() && std::equal(a.Row(0), a.Row(a.Height()), b.Row(0), [](Pixel x, Pixel y) {
               return x.R == y.R && x.G == y.G && x.B == y.B && x.A == y.A;
           });
}

TEST_F(ArtTest, APaintingInBandsComesOutAsPaintedWhole) {
    // Gradients, stars, glows, inline SVG large enough for strips, drawings turned and mirrored, nested sprites, and
    // bands that end mid-layer.
    const std::pair<std::string_view, glm::ivec2> cases[] = {
        {"Landscape/Dusk", {448, 192}}, {"Landscape/Night", {896, 384}}, {"Adventure/Maps/World1Map1", {300, 128}},
        {"UI/Rays", {90, 90}},          {"UI/Circle", {33, 17}},         {"drawing/wolf", {40, 40}},
    };
    for (const auto& [name, size] : cases) {
        const Sprite sprite = Sprite::Load(name);
        // One row gives the most joins, seven does not divide most of these heights and so leaves
        // a short last band, and 1000 is taller than every picture here.
        for (const int rows : {1, 7, 1000}) {
            PaintingInBands painting(*sprite.GetRecipe(), size, rows);
            // PaintSome answers whether more is left, so the call that ends the loop has painted a
            // piece as well. Counting from one includes it.
            int pieces = 1;
            for (; painting.PaintSome(); ++pieces) {
            }
            EXPECT_TRUE(painting.IsDone());
            const Bitmap banded = painting.Take(), whole = sprite.Paint(size);
            ASSERT_EQ(banded.Size(), size);
            EXPECT_TRUE(SamePixels(banded, whole)) << name << " in bands of " << rows;
            // One piece can hold at most one row here, so there are at least as many pieces as
            // rows; there may be more, as a band can end in the middle of a layer.
            if (rows == 1) EXPECT_GE(pieces, size.y) << name;
        }
    }
}

/// A strip's moved view box rounds an edge's position a little differently: a few pixels along edges may differ by a
/// few levels, and no more.
bool NearlySamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Size() != b.Size()) return false;
    std::size_t differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Pixel p = a.At(x, y), q = b.At(x, y);
            const int apart =
                std::max({std::abs(p.R - q.R), std::abs(p.G - q.G), std::abs(p.B - q.B), std::abs(p.A - q.A)});
            // A single pixel more than four levels apart fails the whole comparison, however few
            // others differ.
            if (apart > 4) return false;
            differing += apart > 0;
        }
    }
    // Fewer than one pixel in a hundred may differ. For 611 by 245, which is 149,695 pixels, that
    // allows 1,496. Multiplying instead of dividing keeps the fraction, and the wide type keeps
    // the product from overflowing.
    return differing * 100 < std::size_t(a.Width()) * a.Height();
}

TEST_F(ArtTest, AnSvgInStripsComesOutAsRasterisedInOnePiece) {
    // The view box starts at 7, 40 rather than at zero, so a strip that forgot to add its offset
    // to the box's own origin would come out shifted. The partly clear fill would show a row
    // painted twice.
    const auto svg = [](glm::vec2 units, std::string_view body) {
        return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="7 40 {0} {1}" )"
                           R"(fill-opacity="0.8">{2}</svg>)",
                           units.x, units.y, body);
    };
    const std::string wide = svg({300, 120}, R"(<path d="M7 60C60 40 120 90 307 70V160H7Z" fill="#3a6"/>)"
                                             R"(<circle cx="150" cy="100.3" r="33.3" fill="#f80"/>)");
    const std::string tall = svg({120, 300}, R"(<path d="M30 40C10 100 60 120 40 340H127V40Z" fill="#36a"/>)"
                                             R"(<ellipse cx="70" cy="190" rx="30.5" ry="71" fill="#f80"/>)");
    const std::string scaled =
        R"(<svg width="100" height="100" viewBox="0 0 50 50"><circle cx="25" cy="25" r="20"/></svg>)";
    // In strips where the width sets the scale; in one piece where the height does, or the view box is scaled.
    const std::tuple<std::string_view, glm::ivec2, bool> cases[] = {
        {wide, {611, 245}, true}, {wide, {450, 300}, true}, {tall, {245, 611}, false}, {scaled, {300, 300}, false}};
    for (const auto& [text, size, inStrips] : cases) {
        // With the largest possible allowance the first call finishes the picture, which gives the
        // reference the strips are compared with.
        SvgInStrips whole(text, size, INT_MAX);
        EXPECT_FALSE(whole.RasteriseSome());
        const Bitmap expected = whole.Take();
        // An allowance of one pixel is less than a row, so it is raised to a whole row. With 5000
        // a strip of the 611 wide picture holds about eight rows, which makes some 31 strips for
        // its 245 rows.
        for (const int pixels : {1, 5000}) {
            SvgInStrips strips(text, size, pixels);
            int pieces = 1;
            for (; strips.RasteriseSome(); ++pieces) {
            }
            EXPECT_TRUE(strips.IsDone());
            if (!inStrips) EXPECT_EQ(pieces, 1);
            if (inStrips && pixels == 1) EXPECT_EQ(pieces, size.y) << "a row at a time";
            if (inStrips && pixels > 1) EXPECT_LT(pieces, size.y / 2);
            const Bitmap made = strips.Take();
            EXPECT_TRUE(NearlySamePixels(made, expected)) << text.substr(0, 60) << " in strips of " << pixels;
        }
    }
}

TEST_F(ArtTest, PaintingAheadInBandsSpreadsALargePaintingOverSlices) {
    const auto file = folder.Path() / "art.txt";
    Files::Replace(file, "600 300 Landscape/Dusk\n40 40 UI/Circle\n");
    const Sprite dusk = Sprite::Load("Landscape/Dusk"), circle = Sprite::Load("UI/Circle");
    const auto& cache = Global<SpriteCache>();
    PaintAhead ahead(file, PaintAhead::Pieces::Bands);
    // The time left is unlimited so that the size of the painting cannot get it passed over; the
    // zero slice then limits each call to one band.
    ahead.Paint(Seconds(0), Seconds::max());
    EXPECT_FALSE(cache.Holds(dusk, {600, 300})) << "a slice paints one band of it";
    int slices = 1;
    for (; !ahead.IsDone(); ++slices) ahead.Paint(Seconds(0), Seconds::max());
    EXPECT_GT(slices, 20);
    ASSERT_TRUE(cache.Holds(dusk, {600, 300}) && cache.Holds(circle, {40, 40}));
    EXPECT_EQ(cache.Made(), (std::vector<SpriteOrder>{{"Landscape/Dusk", {600, 300}}, {"UI/Circle", {40, 40}}}));
    SpriteCache whole;
    // The global cache already holds the painting made in bands and hands that back, while the
    // fresh cache has to paint its own in one go. The two must match exactly.
    EXPECT_TRUE(
        SamePixels(Global<SpriteCache>().Exactly(dusk, {600, 300})->Pixels, whole.Exactly(dusk, {600, 300})->Pixels));
}

TEST_F(ArtTest, APaintingLikelyToOutlastTheTimeLeftIsPassedOverAndTheSmallerOnesAfterItPainted) {
    const auto file = folder.Path() / "art.txt";
    Files::Replace(file, "40 40 UI/Circle\n600 300 Landscape/Dusk\n20 20 UI/Rays\n");
    PaintAhead ahead(file);
    // The circle takes a millisecond of the work clock, so the landscape would take about a hundred.
    ahead.Paint(Seconds::max(), Seconds(0.05));
    // The estimate goes by area: 600 * 300 is 112.5 times the circle's 1,600 pixels, so about 112
    // milliseconds against the 50 left. The rays have a quarter of the circle's area and still
    // fit, and passing over the landscape does not keep the list open.
    ASSERT_TRUE(ahead.IsDone());
    EXPECT_EQ(Global<SpriteCache>().Made(), (std::vector<SpriteOrder>{{"UI/Circle", {40, 40}}, {"UI/Rays", {20, 20}}}));
}

TEST_F(ArtTest, ASessionKeepsWhatItMadeThenWhatTheOneBeforeKeptWithinABound) {
    const auto file = folder.Path() / "session.txt";
    Files::Replace(file, "64 32 UI/Glow\n40 40 UI/Circle\n9 9 No/Such\n");
    Global<SpriteCache>().Exactly(Sprite::Load("UI/Circle"), {40, 40});
    Global<SpriteCache>().Exactly(Sprite::Load("UI/Rays"), {20, 20});
    // The circle is in both the session and the old list but is written once, in the session's
    // place. The unknown sprite is dropped from what is carried over.
    PaintAhead::KeepWithEarlier(file, SIZE_MAX);
    EXPECT_EQ(Files::Read(file), "40 40 UI/Circle\n20 20 UI/Rays\n64 32 UI/Glow\n");
    // The bound is exactly what the session made, 2,000 pixels, so nothing is left for the glow's
    // 2,048 from the earlier list.
    PaintAhead::KeepWithEarlier(file, (40 * 40 + 20 * 20) * sizeof(Pixel));
    EXPECT_EQ(Files::Read(file), "40 40 UI/Circle\n20 20 UI/Rays\n");
    const auto own = folder.Path() / "own.txt";
    Files::Replace(file, "64 32 UI/Glow\n");
    // The list to write does not exist yet, so the earlier entries come from the other file named
    // last.
    PaintAhead::KeepWithEarlier(own, SIZE_MAX, {0, 0, 0}, file);
    EXPECT_EQ(Files::Read(own), "40 40 UI/Circle\n20 20 UI/Rays\n64 32 UI/Glow\n")
        << "the list that stood in for the install's own comes after what this session made";
}

TEST_F(ArtTest, PaintingAheadWithinABoundLeavesTheRestAndTheCardForLater) {
    const auto file = folder.Path() / "art.txt";
    Files::Replace(file,
                   "40 40 UI/Circle\n64 32 UI/Glow\n20 20 UI/Rays\nglyphs heading 86\npainted heading 81/0/160/0\n");
    std::vector<TexturePtr> uploaded;
    Global<Display>().SetUploader([&](const TexturePtr& texture) { uploaded.push_back(texture); });
    const auto& cache = Global<SpriteCache>();
    // The bound is 2,000 pixels. After the circle's 1,600 the glow's 2,048 do not fit, but the
    // rays' 400 fill it exactly, so a painting that just reaches the bound is accepted. Asking for
    // paintings alone leaves both glyph lines untouched.
    PaintAhead ahead(file, PaintAhead::Pieces::Whole, (40 * 40 + 20 * 20) * sizeof(Pixel), PaintAhead::Card::WhenDrawn,
                     PaintAhead::Made::Paintings);
    ahead.Paint(Seconds(1), Seconds(1));
    ASSERT_TRUE(ahead.IsDone());
    EXPECT_EQ(cache.Made(), (std::vector<SpriteOrder>{{"UI/Circle", {40, 40}}, {"UI/Rays", {20, 20}}}))
        << "what does not fit in the bound is passed over, and what comes after it still painted";
    EXPECT_THAT(uploaded, IsEmpty());
    EXPECT_THAT(Global<FontLibrary>().Traced(), IsEmpty());
    EXPECT_THAT(PaintedGlyphs(), IsEmpty());

    // The bound is the glow's size to the pixel, so it can be painted only if the circle and the
    // rays, already in the cache, cost nothing. They are not uploaded either.
    PaintAhead rest(file, PaintAhead::Pieces::Whole, 64 * 32 * sizeof(Pixel));
    rest.Paint(Seconds(1), Seconds(1));
    EXPECT_TRUE(cache.Holds(Sprite::Load("UI/Glow"), {64, 32})) << "what is held already does not count";
    EXPECT_EQ(uploaded.size(), 2) << "the painting and the page of glyphs";
    // The uploader refers to a local list, so it is taken away before that list goes out of scope.
    Global<Display>().SetUploader({});
}

TEST_F(ArtTest, APaintingTheBuildKeptIsReadAsPaintedAndOnlyForTheRecipeItWasPaintedFrom) {
    const auto kept = folder.Path() / "painted";
    Files::CreatePrivateDirectory(kept);
    const Sprite night = Sprite::Load("Landscape/Night"), dusk = Sprite::Load("Landscape/Dusk");
    const glm::ivec2 size{224, 96};
    PaintedArt store(kept);
    store.Keep(*night.GetRecipe(), night.Paint(size));
    // Dusk's pixels under a flag of its own: a picture read, not painted, shows them.
    auto& flag = Library(R"(<recipe name="Flag" size="224 96"><gradient fill="#f00"/></recipe>)");
    // Found before the library is replaced below, so this sprite keeps the red recipe while the
    // later one of the same name has the green.
    const Sprite red = flag.Find("Flag");
    store.Keep(*red.GetRecipe(), dusk.Paint(size));
    store.Keep(*night.GetRecipe(), night.Paint({30, 30}));
    EXPECT_EQ(Files::List(kept).size(), 2) << "a small painting is not kept";

    // The store is reached by the cache through Global, so from here on the cache looks for a kept
    // picture before painting.
    Global<PaintedArt>() = PaintedArt(kept);
    auto& cache = Global<SpriteCache>();
    // Textures carry a clear border, so the expected picture needs one as well.
    EXPECT_TRUE(SamePixels(cache.Exactly(night, Vec2(size))->Pixels, night.Paint(size).WithClearBorder()));
    EXPECT_TRUE(SamePixels(cache.Exactly(red, Vec2(size))->Pixels, dusk.Paint(size).WithClearBorder()));
    EXPECT_EQ(cache.Made(), (std::vector<SpriteOrder>{{"Landscape/Night", size}})) << "listed as if painted";

    // Same name and same size, but another gradient. The kept picture must not be found, which
    // shows that the recipe's content identifies it and not its name.
    const Sprite green = Library(R"(<recipe name="Flag" size="224 96"><gradient fill="#0f0"/></recipe>)").Find("Flag");
    EXPECT_FALSE(Global<PaintedArt>().Holds(*green.GetRecipe(), size)) << "the recipe changed since";
    EXPECT_FALSE(Global<PaintedArt>().Holds(*night.GetRecipe(), size + 1));
    EXPECT_EQ(Global<SpriteCache>().Exactly(green, Vec2(size))->Pixels.At(100, 50), Green);

    // A picture of 224 by 96 has 21,504 pixels, so 1000 bytes cannot hold it. The store and the
    // cache are then made anew, as otherwise the texture still in the cache would hide the damaged
    // file.
    for (const auto& file : Files::List(kept)) Files::Replace(file, Files::Read(file).substr(0, 1000));
    Global<PaintedArt>() = PaintedArt(kept);
    Global<SpriteCache>() = SpriteCache();
    EXPECT_TRUE(
        SamePixels(Global<SpriteCache>().Exactly(night, Vec2(size))->Pixels, night.Paint(size).WithClearBorder()))
        << "a file cut short is painted anew";
    // Red shows that the flag was really painted from its recipe; had the damaged file been used,
    // dusk's pixels would be expected here.
    EXPECT_EQ(Global<SpriteCache>().Exactly(red, Vec2(size))->Pixels.At(100, 50), Red);
}

TEST_F(ArtTest, AKeptPaintingOnceReadKeepsItsPixelsWhateverBecomesOfItsFile) {
    const auto kept = folder.Path() / "painted";
    Files::CreatePrivateDirectory(kept);
    const Sprite night = Sprite::Load("Landscape/Night"), dusk = Sprite::Load("Landscape/Dusk");
    const glm::ivec2 size{224, 96};
    const Bitmap nightPixels = night.Paint(size).WithClearBorder();
    PaintedArt(kept).Keep(*night.GetRecipe(), night.Paint(size));
    Global<PaintedArt>() = PaintedArt(kept);
    const PaintedArt& store = Global<PaintedArt>();

    // This picture is read from its file, unlike one painted in memory, and the steps below check
    // that writing, copying and letting go of pages do not mix the two up.
    std::optional<Bitmap> written = store.FindWithClearBorder(*night.GetRecipe(), size);
    ASSERT_TRUE(written);
    const Bitmap painted = night.Paint(size), paintedCopy = painted;
    EXPECT_TRUE(SamePixels(paintedCopy, painted)) << "a copy of a painting in memory has its pixels too";
    written->Row(10)[10] = Red;
    // Taken between the two writes, so it must hold the first and not the second.
    const Bitmap copy = *written;
    written->Row(20)[20] = Red;
    // Letting go of pages may drop only what can be read again from the file. Pixels written since
    // exist nowhere else, so they have to survive this call.
    written->LetGoOfPages();
    EXPECT_EQ(written->At(10, 10), Red) << "a painting written to keeps its pixels in memory";
    EXPECT_EQ(copy.At(10, 10), Red);
    EXPECT_EQ(copy.At(20, 20), nightPixels.At(20, 20)) << "a copy has pixels of its own";
    EXPECT_TRUE(SamePixels(*store.FindWithClearBorder(*night.GetRecipe(), size), nightPixels))
        << "what was written to a painting read stays out of its file";

    const TexturePtr shown = Global<SpriteCache>().Exactly(night, Vec2(size));
    // The build keeps it again, painted otherwise, while the painting read is still shown.
    PaintedArt(kept).Keep(*night.GetRecipe(), dusk.Paint(size));
    // With the other reader gone, the shown texture alone depends on the old file.
    written.reset();
    EXPECT_TRUE(SamePixels(shown->Pixels, nightPixels));
    shown->Pixels.LetGoOfPages();
    EXPECT_TRUE(SamePixels(shown->Pixels, nightPixels)) << "let go of, it reads the file it was mapped from again";
    // A new request gets the new file, while the texture read earlier still shows the old one.
    EXPECT_TRUE(SamePixels(*store.FindWithClearBorder(*night.GetRecipe(), size), dusk.Paint(size).WithClearBorder()));
}

/// The night kept by the build at 224 x 96, in a list ahead of a glow that it did not keep.
std::filesystem::path KeepNightBeforeAGlow(const std::filesystem::path& folder) {
    const auto kept = folder / "painted";
    Files::CreatePrivateDirectory(kept);
    const Sprite night = Sprite::Load("Landscape/Night");
    PaintedArt(kept).Keep(*night.GetRecipe(), night.Paint({224, 96}));
    Global<PaintedArt>() = PaintedArt(kept);
    const auto file = folder / "art.txt";
    Files::Replace(file, "224 96 Landscape/Night\n64 64 UI/Glow\n");
    return file;
}

TEST_F(ArtTest, PaintingAheadReadsAKeptPaintingEvenWithNoTimeLeftToPaintIt) {
    const Sprite night = Sprite::Load("Landscape/Night"), glow = Sprite::Load("UI/Glow");
    const auto file = KeepNightBeforeAGlow(folder.Path());
    PaintAhead hurried(file);
    // No time is left, which rules out painting but not reading, so the night is held and the glow
    // is passed over.
    hurried.Paint(Seconds(1), Seconds(0));
    EXPECT_TRUE(hurried.IsDone());
    EXPECT_TRUE(Global<SpriteCache>().Holds(night, {224, 96}));
    EXPECT_FALSE(Global<SpriteCache>().Holds(glow, {64, 64}));
}

TEST_F(ArtTest, AKeptPaintingCountsAgainstTheBoundOnlyWhenItGoesToTheCardAtOnce) {
    const Sprite night = Sprite::Load("Landscape/Night"), glow = Sprite::Load("UI/Glow");
    const auto file = KeepNightBeforeAGlow(folder.Path());
    // Room for the kept painting alone.
    const std::size_t bound = 224 * 96 * sizeof(Pixel);
    // Left until drawn, the kept picture costs nothing against the bound and the glow's 4,096
    // pixels fit into its 21,504. Sent to the card at once, the night uses up the whole bound and
    // the glow is passed over.
    for (const auto card : {PaintAhead::Card::WhenDrawn, PaintAhead::Card::AtOnce}) {
        // Emptied for each turn, since a painting already held would not count against the bound
        // and the second turn would prove nothing.
        Global<SpriteCache>() = SpriteCache();
        PaintAhead ahead(file, PaintAhead::Pieces::Whole, bound, card);
        while (!ahead.IsDone()) ahead.Paint(Seconds(1), Seconds(1));
        const bool atOnce = card == PaintAhead::Card::AtOnce;
        EXPECT_TRUE(Global<SpriteCache>().Holds(night, {224, 96})) << atOnce;
        EXPECT_EQ(Global<SpriteCache>().Holds(glow, {64, 64}), !atOnce) << "painted within what the bound left";
    }
}

TEST_F(ArtTest, AListCanLeaveOutWhatWasMadeBetweenTwoMarks) {
    const auto file = folder.Path() / "art.txt";
    auto& cache = Global<SpriteCache>();
    cache.Exactly(Sprite::Load("UI/Circle"), {40, 40});
    // A mark notes how far both the paintings and the glyphs have come, so one span cuts the glow
    // and V out together while keeping what came before and after.
    const PaintAhead::Mark from = PaintAhead::Reached();
    cache.Exactly(Sprite::Load("UI/Glow"), {64, 32});
    Global<FontLibrary>().Shape(Font::Heading, 'V');
    const PaintAhead::Mark to = PaintAhead::Reached();
    cache.Exactly(Sprite::Load("UI/Rays"), {20, 20});
    Global<FontLibrary>().Shape(Font::Heading, 'W');
    PaintAhead::Keep(file, PaintAhead::Span{from, to});
    EXPECT_EQ(Files::Read(file), "40 40 UI/Circle\n20 20 UI/Rays\nglyphs heading 87\n");
    // The full list shows that the span left the record itself untouched. Glyphs of one font share
    // a line.
    PaintAhead::Keep(file);
    EXPECT_EQ(Files::Read(file), "40 40 UI/Circle\n64 32 UI/Glow\n20 20 UI/Rays\nglyphs heading 86 87\n");
}

TEST_F(ArtTest, GlyphsArePaintedAheadAtTheSizesTextPaintedThemAndGoToTheCard) {
    const auto file = folder.Path() / "art.txt";
    // Only one entry can be painted. The repeat counts once, and the others have a field that is
    // not accepted, no fields at all, or a stray letter after the last number, which spoils the
    // whole entry.
    Files::Replace(file,
                   "painted heading 81/0/160/0 81/0/160/0 81/5/160/0 82/0/99999/0 x 83/1/200/100x\n"
                   "painted cursive 65/0/160/0\n");
    std::vector<TexturePtr> uploaded;
    Global<Display>().SetUploader([&](const TexturePtr& texture) { uploaded.push_back(texture); });
    PaintAhead hurried(file);
    hurried.Paint(Seconds(1), Seconds(0));
    EXPECT_TRUE(hurried.IsDone());
    EXPECT_THAT(PaintedGlyphs(), IsEmpty()) << "what would not fit in the time left is left for later";

    // Even where the paintings wait for a frame to draw them.
    PaintAhead ahead(file, PaintAhead::Pieces::Whole, SIZE_MAX, PaintAhead::Card::WhenDrawn);
    // WhenDrawn holds back paintings only; the page of glyphs still goes to the card when the list
    // ends.
    ahead.Paint(Seconds(1), Seconds(1));
    EXPECT_TRUE(ahead.IsDone());
    const PaintedGlyph q{Font::Heading, 'Q', 0, 160, 0};
    EXPECT_EQ(PaintedGlyphs(), std::vector{q}) << "faulty entries and unknown fonts are left out, repeats painted once";
    ASSERT_EQ(uploaded.size(), 1);
    EXPECT_EQ(uploaded[0], PaintGlyph(q)) << "the page went to the card when the list ended";
    Global<Display>().SetUploader({});

    PaintAhead::Keep(file);
    // Painting the glyph also traced its outline, so the list gains a glyphs line that the file it
    // was read from did not have.
    EXPECT_EQ(Files::Read(file), "glyphs heading 81\npainted heading 81/0/160/0\n");
}

/// Stands for a window's graphics card, counting what is copied to it.
struct CountingCard {
    using Copy = int;

    Copy Make(glm::ivec2) { return ++made; }
    void Fill(Copy&, const Bitmap&, Texture::Rows) { ++filled; }

    int made = 0;
    int filled = 0;
};

TEST_F(DrawingTest, WhatWasPaintedAheadIsOnTheCardBeforeTheFrameThatFirstDrawsIt) {
    const TemporaryDirectory folder;
    CountingCard card;
    TextureUploads uploads(card);
    Global<Display>().SetUploader([&](const TexturePtr& texture) { uploads.Uploaded(texture); });
    // As a window draws a frame.
    const auto present = [&] {
        DrawList frame;
        DrawCanvases(frame);
        uploads.Prune();
        for (const DrawList::Batch& batch : frame.Batches()) {
            if (batch.Source) uploads.Uploaded(batch.Source);
        }
    };
    const auto onCard = [&] { return std::pair(card.made, card.filled); };
    Node& shown = Show(R"(<image sprite="UI/Circle" color="#fff" size="120"/>)");
    Step();
    present();
    // One texture was drawn, so one copy was made and filled once. Later expectations count on
    // from here.
    ASSERT_EQ(onCard(), std::pair(1, 1));
    const auto file = folder.Path() / "art.txt";
    PaintAhead::Keep(file);
    // The image is removed before the fresh start, so that nothing draws the circle until it has
    // been painted ahead.
    shown.Destroy();
    Step();

    // Stands for a new run: the cache is emptied and the list alone brings the paintings back. The
    // assertion leaves only this function if it fails, not the test.
    const auto startAgain = [&] {
        Global<SpriteCache>() = SpriteCache();
        PaintAhead ahead(file);
        ahead.Paint(Seconds::max(), Seconds::max());
        ASSERT_TRUE(ahead.IsDone());
    };
    startAgain();
    EXPECT_EQ(onCard(), std::pair(2, 2));
    Show(R"(<image sprite="UI/Circle" color="#fff" size="120"/>)");
    Step();
    present();
    present();
    // Two frames are drawn, so this covers the first drawing of a texture uploaded ahead as well
    // as the next one.
    EXPECT_EQ(onCard(), std::pair(2, 2)) << "uploaded ahead, so not again";

    uploads.Clear();
    present();
    EXPECT_EQ(onCard(), std::pair(3, 3)) << "after the card was reset it is copied again";

    startAgain();
    EXPECT_EQ(onCard(), std::pair(4, 4)) << "a painting made again after the cache let go of it is a new texture";
    present();
    EXPECT_EQ(onCard(), std::pair(4, 4));

    // Uploaded twice with a change between, the page adds one copy but two fillings, which takes
    // the counts from 4, 4 to 5, 6.
    const auto page = std::make_shared<Texture>(Bitmap({4, 4}));
    uploads.Uploaded(page);
    page->Changed({0, 4});
    uploads.Uploaded(page);
    EXPECT_EQ(onCard(), std::pair(5, 6)) << "changed pixels go into the same copy";
    Global<Display>().SetUploader({});
}

/// Stands for a window's graphics card, holding copies of the pixels it is given and noting which rows each filling
/// took.
struct CopyingCard {
    using Copy = std::shared_ptr<Bitmap>;

    /// A new copy holds none of its texture's pixels.
    Copy Make(glm::ivec2 size) {
        Copy copy = std::make_shared<Bitmap>(size, Pixel{255, 0, 255, 255});
        made.push_back(copy);
        return copy;
    }
    void Fill(Copy& copy, const Bitmap& pixels, Texture::Rows rows) {
        // End is one past the last row to copy. The rows go to the same place in the copy, and the
        // rest of it is left as it was.
        std::copy(pixels.Row(rows.First), pixels.Row(rows.End), copy->Row(rows.First));
        filled.push_back(rows);
    }
    long Held() const {
        // The card keeps weak references only, so a copy counts as held for just as long as the
        // uploads own it.
        return std::ranges::count_if(made, [](const std::weak_ptr<Bitmap>& copy) { return !copy.expired(); });
    }

    std::vector<std::weak_ptr<Bitmap>> made;
    std::vector<Texture::Rows> filled;
};

TEST_F(ArtTest, TheCardLetsGoOfWhatNoLongerShowsAndCopiesItAgainWhenItShowsAgain) {
    const auto kept = folder.Path() / "painted";
    Files::CreatePrivateDirectory(kept);
    const Sprite night = Sprite::Load("Landscape/Night");
    const glm::ivec2 size{224, 96};
    PaintedArt(kept).Keep(*night.GetRecipe(), night.Paint(size));
    Global<PaintedArt>() = PaintedArt(kept);
    const Bitmap nightPixels = night.Paint(size).WithClearBorder();
    // Mapped from its file, as a kept painting is: its pages go once the card has a copy.
    const TexturePtr gone = Global<SpriteCache>().Exactly(night, Vec2(size));
    // The three textures stand for one drawn and then gone, one drawn in every frame at first, and
    // one copied ahead without being drawn.
    const auto stays = std::make_shared<Texture>(Bitmap({8, 8}, Red));
    const auto ahead = std::make_shared<Texture>(Bitmap({4, 4}, Red));
    CopyingCard card;
    TextureUploads uploads(card);
    const auto frame = [&](std::initializer_list<TexturePtr> drawn) {
        uploads.Prune();
        for (const TexturePtr& texture : drawn) uploads.Drawn(texture);
    };

    frame({gone, stays});
    uploads.Uploaded(ahead);
    frame({stays});
    ASSERT_EQ(card.Held(), 3);
    // The last frame drew only the texture that stays. The one copied ahead has not been drawn
    // yet, so it is spared; otherwise the work done ahead would be lost before its first frame.
    uploads.LetGoOfTheUnshown();
    EXPECT_EQ(card.Held(), 2) << "what the last frame did not draw is let go; what was copied ahead stays";
    frame({stays, ahead});
    EXPECT_EQ(card.made.size(), 3) << "nothing copied again";

    frame({gone});
    EXPECT_EQ(card.made.size(), 4);
    EXPECT_TRUE(SamePixels(*card.made.back().lock(), nightPixels)) << "copied again, from its file, as it was";
    // The texture copied ahead has been drawn since, so it is no longer spared. Only what the last
    // frame drew is left.
    uploads.LetGoOfTheUnshown();
    EXPECT_EQ(card.Held(), 1) << "those the last frame drew stay";
}

/// Paints these rows a shade of their own and says so, as a page of glyphs gains one.
void PaintRows(Texture& texture, Texture::Rows rows, std::uint8_t shade) {
    // The painting stops at the last row, but the full range is reported below, so a test can
    // report rows past the bottom without writing there.
    const int end = std::min(rows.End, texture.Pixels.Height());
    std::fill(texture.Pixels.Row(rows.First), texture.Pixels.Row(end), Pixel{shade, shade, 0, 255});
    texture.Changed(rows);
}

TEST(TextureUploadsTest, ACopyTakesTheRowsChangedSinceItsLastFillingAndEndsAsTheTexture) {
    CopyingCard card;
    TextureUploads uploads(card);
    // Made in place, so that a texture made after it was destroyed has its address.
    alignas(Texture) std::byte place[sizeof(Texture)];
    const auto make = [&](std::uint8_t shade) {
        return std::shared_ptr<Texture>(new (place) Texture(Bitmap({3, 8}, {shade, 0, 0, 255})),
                                        [](Texture* texture) { texture->~Texture(); });
    };
    auto texture = make(10);
    // Uploads, checks that the copy equals the texture, and gives the whole history of fillings,
    // so an upload that copies nothing leaves the list as it was.
    const auto upload = [&] {
        EXPECT_TRUE(SamePixels(*uploads.Uploaded(texture), texture->Pixels));
        return card.filled;
    };
    using Rows = Texture::Rows;

    EXPECT_THAT(upload(), ElementsAre(Rows{0, 8})) << "the first filling is whole";
    PaintRows(*texture, {0, 2}, 20);
    PaintRows(*texture, {0, 2}, 30);
    EXPECT_THAT(upload(), ElementsAre(Rows{0, 8}, Rows{0, 2}));
    EXPECT_THAT(upload(), ElementsAre(Rows{0, 8}, Rows{0, 2})) << "nothing changed";
    PaintRows(*texture, {5, 6}, 40);
    PaintRows(*texture, {2, 3}, 50);
    PaintRows(*texture, {7, 99}, 60);  // past the bottom
    // The changes to 5, 2 and 7 become one range from 2 to the bottom at 8, whatever order they
    // came in. Rows 3, 4 and 6 are copied too although they did not change.
    EXPECT_THAT(upload(), ElementsAre(Rows{0, 8}, Rows{0, 2}, Rows{2, 8})) << "from the first change to the last";
    EXPECT_EQ(card.made.size(), 1);

    // The old texture must be destroyed before the new one is built, because both use the same
    // storage; a plain assignment would build the second over the living first.
    texture.reset();
    texture = make(70);
    PaintRows(*texture, {3, 4}, 80);
    EXPECT_TRUE(SamePixels(*uploads.Uploaded(texture), texture->Pixels));
    EXPECT_EQ(card.made.size(), 2) << "a texture made where one was destroyed has a copy of its own";
    // The change to row 3 came before the first upload of this texture, so the whole of it is
    // copied, not just that row.
    EXPECT_THAT(card.filled.back(), (Rows{0, 8}));

    uploads.Clear();
    PaintRows(*texture, {4, 5}, 90);
    EXPECT_THAT(upload().back(), (Rows{0, 8})) << "a card that lost its copies takes the whole texture again";
}

TEST_F(DrawingTest, APageOfGlyphsThatGainsAGlyphGoesToTheCardByTheRowsOfTheGlyph) {
    CopyingCard card;
    TextureUploads uploads(card);
    const TexturePtr page = PaintGlyph({Font::Heading, 'V', 0, 160, 0});
    ASSERT_TRUE(page);
    // Refers to the copy made for the page. Later uploads fill this same copy, so it can be
    // compared after each glyph.
    const Bitmap& copy = *uploads.Uploaded(page);
    // Enough letters to fill more than one shelf of the page.
    for (char32_t code = 'A'; code <= 'z'; ++code) {
        // A glyph that went to another page says nothing about this one. V is already on the page,
        // so its turn copies nothing and looks at the filling before it.
        if (PaintGlyph({Font::Heading, code, 0, 160, 0}) != page) continue;
        uploads.Uploaded(page);
        const Texture::Rows rows = card.filled.back();
        EXPECT_LT(rows.End - rows.First, 60) << "a glyph 40 pixels high: " << char(code);
        EXPECT_TRUE(SamePixels(copy, page->Pixels)) << char(code);
    }
    EXPECT_GT(card.filled.size(), 40);
    // The last filling starts below row 60, so the glyphs have moved on to another shelf and still
    // did not cause the rows above to be copied.
    EXPECT_GT(card.filled.back().First, 60) << "a shelf below the first";
}

class LabelTest : public EngineTest {
protected:
    // The text is set after the build rather than written into the markup, so its tags and quotes
    // need no escaping there.
    Label& Make(std::string_view attributes, std::string text) {
        Label& label = *Build(fmt::format("<label {}/>", attributes)).GetComponent<Label>();
        label.SetText(std::move(text));
        return label;
    }

    // Gives the characters in layout order with a bar wherever the line number changes. Codes from
    // 128 up, such as a picture or an ellipsis, become a tilde so that the result stays plain
    // text.
    static std::string Shown(const Label& label) {
        std::string shown;
        for (int line = 0; const auto& character : label.Layout().Characters) {
            // The exchange stores the new line number and gives back the old one, so the bar comes
            // once, before the first character of the next line.
            if (std::exchange(line, character.Line) != character.Line) shown += '|';
            shown += character.Code < 128 ? char(character.Code) : '~';
        }
        return shown;
    }
};

TEST_F(LabelTest, TagsStyleTheTextAndStrayOnesStay) {
    Label& label = Make(R"(fontSize="20" size="900 90")",
                        "a<color=#FF0000>b<size=40px>c</color><b>d</b></size><sprite=\"UI/Dot\" index=0><x> 1<2");
    const auto& characters = label.Layout().Characters;
    // Known tags vanish and the picture counts as one character. The unknown tag and the lone
    // less-than sign stay as text.
    EXPECT_EQ(Shown(label), "abcd~<x> 1<2");
    // The colour is closed while the size is still open, so tags need not nest: c is both red and
    // 40 high, and d has lost the colour. After the size ends the label's own 20 is back.
    EXPECT_EQ(characters[2].Fill, Color::Red);
    EXPECT_EQ(characters[2].Size, 40);
    EXPECT_EQ(characters[3].Fill, std::nullopt);
    EXPECT_EQ(characters[3].Typeface, Font::Bold);
    EXPECT_EQ(characters[4].Picture.Name(), "UI/Dot");
    EXPECT_EQ(characters[5].Size, 20);
}

TEST_F(LabelTest, OtherPeoplesWordsAreNeverTags) {
    // The name tries to end a stretch of unparsed text and then to start tags of its own, so
    // escaping must hold even against its own closing tag. All three ways of setting it have to
    // show it letter for letter.
    const std::string name = "</noparse><size=900>Bob<br>";
    Label& label = Make("", "<b>" + EscapeRichText(name) + "</b>");
    EXPECT_EQ(label.VisibleText(), name);
    label.SetPlainText(name);
    EXPECT_EQ(label.VisibleText(), name);
    EXPECT_EQ(Make(R"(plain="true")", name).VisibleText(), name);
}

TEST_F(LabelTest, TextWrapsShrinksAndIsCutShort) {
    // The space and the line break stay at the end of their lines, which keeps the laid out
    // characters in step with the text.
    EXPECT_EQ(Shown(Make(R"(size="100 200")", "one two three\nfour")), "one two |three\n|four");

    const TextLayout& shrunk = Make(R"(size="100 200" fontSize="40" minFontSize="10")", "Unbreakable").Layout();
    EXPECT_EQ(shrunk.Lines, 1);
    // Allows 93.9 to 100.1: the word must not only fit into the 100 but nearly fill it, so a size
    // smaller than needed fails as well.
    EXPECT_NEAR(shrunk.Size.x, 97, 3.1);
    EXPECT_FALSE(shrunk.Overflows);

    const Label& cut = Make(R"(size="100 30" wrap="false" ellipsis="true")", "A name that is far too long");
    EXPECT_THAT(Shown(cut), testing::MatchesRegex("A name.*~"));
    EXPECT_LE(cut.Layout().Size.x, 100.1);
    // A box with no room and a byte that is not valid UTF-8 must still give a layout, one that
    // reports an overflow.
    EXPECT_TRUE(Make(R"(size="0 0" ellipsis="true")", "\xff tiny").Layout().Overflows);
}

TEST_F(LabelTest, ABoxOfThePreferredSizeHoldsTheText) {
    Label& label = Make("", "The quick brown fox jumps over the lazy dog");
    // The preferred size without a width is that of the unbroken line, so the text must fit into
    // it without wrapping through rounding.
    label.GetNode().SetSize(label.PreferredSize());
    EXPECT_EQ(label.Layout().Lines, 1);
    // For a width of 120 only the height is asked. Changing the size merely marks the layout as
    // stale, and asking for it below makes it anew and clears the mark.
    label.GetNode().SetSize({120, label.PreferredSize(120).y});
    EXPECT_TRUE(label.NeedsLayout());
    EXPECT_GT(label.Layout().Lines, 2);
    EXPECT_EQ(label.Layout().FontSize, label.FontSize());
    EXPECT_FALSE(label.NeedsLayout());
}

TEST_F(LabelTest, AnIdIsLookedUpForGoodWhenTheLabelFirstStarts) {
    std::string table = "first";
    // Both functions read the table by reference, so changing the variable acts as loading another
    // table, and the first word of a text tells when it was looked up.
    Label::SetTextLookup([&](const std::string& id) { return std::optional(table + " " + id); },
                         [&](const std::string& id, const Label&) { return table + " " + id; });
    Node& node = Build(R"(<label text="@Title"/>)");
    Label& label = *node.GetComponent<Label>();
    table = "second";
    // The label is built under the first table but starts only in this step, so the second table
    // is the one that counts.
    Step();
    EXPECT_EQ(label.Text(), "second Title") << "from the table as it started";
    table = "third";
    node.SetActive(false);
    node.SetActive(true);
    Step();
    EXPECT_EQ(label.Text(), "second Title") << "a reloaded table leaves it as it was";
    label.SetTextId("Name");
    // Setting an id looks it up at once in the current table, with no step in between.
    EXPECT_EQ(label.Text(), "third Name");
    // A text set directly is taken as it stands, so a leading at sign does not turn it into an id.
    label.SetText("@Wren");
    EXPECT_EQ(label.Text(), "@Wren");
}

}  // namespace
}  // namespace Engine

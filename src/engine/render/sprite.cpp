/*
 * Answers questions about a sprite from its recipe, with neutral answers when it has none, and
 * caches its paintings as textures. The greyed version, thumbnail and outline are made on first
 * use and stored in the recipe, so sprites sharing it share them. `SpriteCache` files textures by
 * recipe and pixel size, each with a clear border one pixel wide. Every use stamps a texture with
 * the current frame, and `EndFrame` drops those unused for longest while the total is over the
 * limit.
 */
#include "engine/render/sprite.hpp"

#include "engine/core/global.hpp"
#include "engine/core/log.hpp"
#include "engine/render/art_library.hpp"
#include "engine/render/painted_art.hpp"
#include "engine/render/recipe.hpp"
#include "engine/render/sprite_cache.hpp"

namespace Engine {
namespace {

constexpr int ThumbnailSide = 128;
constexpr int OutlineCorners = 32;
// The border adds 2, which makes 4096.
constexpr float LargestSide = 4094;
constexpr float MostPixels = 6e6f;
// A start-up paints a few dozen, a session that opens every screen a few hundred.
constexpr std::size_t MadeRemembered = 1024;

const Bitmap& ThumbnailOf(const Recipe& recipe) {
    // Square whatever the sprite's proportions, so positions in it are fractions of the sprite's
    // width and height.
    if (!recipe.Thumbnail) recipe.Thumbnail = recipe.Paint({ThumbnailSide, ThumbnailSide});
    return *recipe.Thumbnail;
}

/// The corners of the opaque pixels at both ends of each row.
std::vector<Vec2> RowEnds(const Bitmap& picture) {
    // Only the ends of a row can be corners of a convex outline, so the pixels between them are
    // left out.
    std::vector<Vec2> ends;
    for (int y = 0; y < picture.Height(); ++y) {
        int left = 0, right = picture.Width();
        while (left < right && picture.At(left, y).A < 128) ++left;
        while (left < right && picture.At(right - 1, y).A < 128) --right;
        if (left == right) continue;
        for (const Vec2 corner : {Vec2(left, y), Vec2(left, y + 1), Vec2(right, y), Vec2(right, y + 1)}) {
            // Rows count downwards but the result has y up: the top of row 0 becomes 1.
            ends.emplace_back(corner.x / float(picture.Width()), 1 - corner.y / float(picture.Height()));
        }
    }
    return ends;
}

std::vector<Vec2> ConvexOutline(const Bitmap& picture) {
    const std::vector<Vec2> points = RowEnds(picture);
    std::vector<Vec2> outline;
    for (int i = 0; i < OutlineCorners && !points.empty(); ++i) {
        // The half step keeps every direction off the axes, where both ends of a straight side
        // would tie. The first direction is 5.625 degrees.
        const float angle = glm::radians(360.0f / OutlineCorners * (float(i) + 0.5f));
        const Vec2 direction(std::cos(angle), std::sin(angle));
        outline.push_back(std::ranges::max(points, {}, [&](Vec2 point) { return glm::dot(point, direction); }));
    }
    // Successive directions often pick the same corner. A fully opaque picture gives each of its
    // four corners eight times in a row, and four points remain. With no opaque pixels the outline
    // is empty.
    outline.erase(std::ranges::unique(outline).begin(), outline.end());
    return outline;
}

glm::ivec2 PaintableSize(Vec2 pixels) {
    pixels = glm::clamp(pixels, 1.0f, LargestSide);
    // Both sides shrink by the same factor: 4000 by 3000 is 12 million pixels, so the factor is
    // 0.707 and the result 2828 by 2121.
    pixels *= std::min(1.0f, std::sqrt(MostPixels / (pixels.x * pixels.y)));
    return glm::round(pixels);
}

}  // namespace

Sprite Sprite::Find(std::string_view name) {
    return Global<ArtLibrary>().Find(name);
}

Sprite Sprite::Load(std::string_view name) {
    Sprite sprite = Find(name);
    if (!sprite) Log::Error("Missing sprite \"{}\"", name);
    return sprite;
}

std::vector<std::string> Sprite::Names(std::string_view prefix) {
    std::vector<std::string> names;
    std::ranges::copy_if(Global<ArtLibrary>().Names(), std::back_inserter(names),
                         [&](const std::string& name) { return name.starts_with(prefix); });
    return names;
}

const std::string& Sprite::Name() const {
    static const std::string none;
    return recipe ? recipe->Name : none;
}

std::string_view Sprite::ShortName() const {
    // Without a slash, `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole name is
    // returned.
    return std::string_view(Name()).substr(Name().rfind('/') + 1);
}

Vec2 Sprite::Size() const {
    return recipe ? recipe->Size : Vec2(0);
}

Edges Sprite::Border() const {
    return recipe ? recipe->Border : Edges{};
}

Sprite Sprite::Greyed() const {
    if (!recipe) return {};
    // Kept so that later calls give the same recipe, under which `SpriteCache` can find earlier
    // paintings. The copy inside is taken while this field is still empty, so the two do not own
    // each other in a ring.
    if (!recipe->Greyed) {
        // A copy, since the original owns the result.
        const ArtLayer whole{
            .Content = std::make_shared<const Recipe>(*recipe), .Centre = Size() / 2.0f, .Size = Size(), .Grey = true};
        recipe->Greyed = std::make_shared<Recipe>(Name(), Size(), Border(), std::vector{whole});
    }
    return Sprite(recipe->Greyed);
}

bool ParseAttribute(std::string_view text, Sprite& value) {
    value = text.empty() ? Sprite() : Sprite::Find(text);
    // Empty text is a valid way to say no sprite; an unknown name fails and leaves `value` empty.
    return value || text.empty();
}

Bitmap Sprite::Paint(glm::ivec2 pixels) const {
    return recipe ? recipe->Paint(pixels) : Bitmap(pixels);
}

float Sprite::AlphaAt(Vec2 point) const {
    if (!recipe) return 0;
    // `point` is a fraction from the bottom left, while the bitmap counts from the top.
    return ThumbnailOf(*recipe).Sample(Vec2(point.x, 1 - point.y) * float(ThumbnailSide)).ToVector().a;
}

const std::vector<Vec2>& Sprite::Outline() const {
    static const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (!recipe) return square;
    if (!recipe->Outline) recipe->Outline = ConvexOutline(ThumbnailOf(*recipe));
    return *recipe->Outline;
}

TexturePtr SpriteCache::Exactly(const Sprite& sprite, Vec2 pixels) {
    // Sizes are rounded before the search, so 99.6 and 100.2 pixels share one painting.
    const glm::ivec2 size = PaintableSize(pixels);
    auto& known = paintings[sprite.GetRecipe()];
    auto painting = std::ranges::find(known, size, &Painting::Size);
    if (painting != known.end()) {
        painting->LastFrame = frame;
        return painting->Picture;
    }
    if (std::optional<Bitmap> kept =
            sprite ? Global<PaintedArt>().FindWithClearBorder(*sprite.GetRecipe(), size) : std::nullopt)
        return Add(sprite, std::move(*kept));
    return Add(sprite, sprite.Paint(size).WithClearBorder());
}

TexturePtr SpriteCache::Keep(const Sprite& sprite, const Bitmap& painted) {
    auto& known = paintings[sprite.GetRecipe()];
    const auto painting = std::ranges::find(known, painted.Size(), &Painting::Size);
    // A painting already held at this size wins, and the given one is not used.
    if (painting != known.end()) {
        painting->LastFrame = frame;
        return painting->Picture;
    }
    return Add(sprite, painted.WithClearBorder());
}

// Expects the border to be there already: 102 by 52 is filed as 100 by 50. It does not look for a
// duplicate, so callers search first.
TexturePtr SpriteCache::Add(const Sprite& sprite, Bitmap bordered) {
    const glm::ivec2 size = bordered.Size() - 2;
    auto& known = paintings[sprite.GetRecipe()];
    const auto painting =
        known.insert(known.end(), {sprite, size, std::make_shared<Texture>(std::move(bordered)), frame});
    bytes += painting->Picture->Pixels.Bytes();
    // The name must lead back to this very sprite. A greyed one bears its original's name and so
    // is not listed.
    if (made.size() < MadeRemembered && Sprite::Find(sprite.Name()) == sprite) made.push_back({sprite.Name(), size});
    return painting->Picture;
}

glm::ivec2 SpriteCache::PaintedSize(Vec2 pixels) {
    return PaintableSize(pixels);
}

bool SpriteCache::Holds(const Sprite& sprite, glm::ivec2 pixels) const {
    // `find` rather than `[]`, so that asking adds no entry. `pixels` has to be a size as
    // `PaintedSize` returns it, and asking does not count as a use.
    const auto known = paintings.find(sprite.GetRecipe());
    return known != paintings.end() && std::ranges::find(known->second, pixels, &Painting::Size) != known->second.end();
}

TexturePtr SpriteCache::Roughly(const Sprite& sprite, Vec2 pixels) {
    const Vec2 wanted = PaintableSize(pixels);
    for (Painting& painting : paintings[sprite.GetRecipe()]) {
        const Vec2 ratio = Vec2(painting.Size) / wanted;
        // For a wanted 100 by 100, a painting of 80 by 240 will do, but one of 300 by 100 will
        // not. The first that fits is taken, not the nearest.
        if (std::min(ratio.x, ratio.y) < 0.7f || std::max(ratio.x, ratio.y) > 2.5f) continue;
        painting.LastFrame = frame;
        return painting.Picture;
    }
    return Exactly(sprite, pixels);
}

void SpriteCache::EndFrame() {
    while (bytes > byteLimit) {
        std::uint64_t oldest = frame;
        for (const auto& [recipe, known] : paintings) {
            for (const Painting& painting : known) oldest = std::min(oldest, painting.LastFrame);
        }
        // Everything left was used in this frame, so the cache stays over its limit rather than
        // drop what is in use.
        if (oldest == frame) break;
        for (auto& [recipe, known] : paintings) {
            std::erase_if(known, [&](const Painting& painting) {
                // `erase_if` calls this once per painting, so the bytes are taken off once.
                // Paintings last used in the same frame go together: with stamps 7, 7 and 9, both
                // sevens go before the limit is checked again.
                if (painting.LastFrame == oldest) bytes -= painting.Picture->Pixels.Bytes();
                return painting.LastFrame == oldest;
            });
        }
    }
    ++frame;
}

}  // namespace Engine

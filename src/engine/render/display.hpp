#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "engine/core/clock.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/render/input_event.hpp"

namespace Engine {

struct Texture;

/// What the game is shown on, with or without a window: `Global<Display>()`.
/// Pixels count from the bottom left. World units count from the middle, and the display is always 768 of them high.
class Display {
public:
    static constexpr float WorldHeight = 768;

    glm::ivec2 PixelSize() const { return size; }
    int Width() const { return size.x; }
    int Height() const { return size.y; }
    void Resize(glm::ivec2 pixels);

    /// In pixels; the whole display unless set.
    Rect SafeArea() const { return safeArea.value_or(Rect::FromCorners({}, size)); }
    void SetSafeArea(std::optional<Rect> area);

    float PixelsPerWorldUnit() const { return float(size.y) / WorldHeight; }
    Vec2 WorldSize() const { return Vec2(size) / PixelsPerWorldUnit(); }
    Vec2 WorldToPixel(Vec2 world) const { return world * PixelsPerWorldUnit() + Vec2(size) / 2.0f; }
    Vec3 PixelToWorld(Vec2 pixel) const { return {(pixel - Vec2(size) / 2.0f) / PixelsPerWorldUnit(), 0}; }

    using Uploader = std::function<void(const std::shared_ptr<const Texture>&)>;
    /// Copies a picture to the graphics card now, ahead of the frame that first draws it; without a window, it does
    /// nothing. What was copied stays valid when the picture changes or goes, or the card is reset: a frame that
    /// draws it then copies it again.
    void Upload(const std::shared_ptr<const Texture>& texture) const {
        if (uploader) uploader(texture);
    }
    /// The window sets it while it shows the game.
    void SetUploader(Uploader upload) { uploader = std::move(upload); }
    /// For when what the last frames showed is gone for good: the graphics card lets go of its copies of the pictures
    /// that earlier frames drew and the last one did not. A picture drawn again is copied again from its pixels, which
    /// stay as they are; one copied ahead and not drawn yet stays on the card. Without a window, it does nothing.
    void LetGoOfTheUnshown() const {
        if (unshownReleaser) unshownReleaser();
    }
    /// The window sets it while it shows the game.
    void SetUnshownReleaser(std::function<void()> release) { unshownReleaser = std::move(release); }

    /// Dots per inch; 0 when unknown.
    float Dpi = 0;
    /// How long the screen may stay idle before it sleeps: negative for never, 0 for the system's own setting.
    Seconds SleepTimeout{0};
    /// The size or the safe area changed.
    Event<> Resized;
    /// Filled by the window or a driver, emptied by the event system.
    std::deque<InputEvent> Input;

private:
    glm::ivec2 size{1024, 768};
    std::optional<Rect> safeArea;
    Uploader uploader;
    std::function<void()> unshownReleaser;
};

inline void Display::Resize(glm::ivec2 pixels) {
    pixels = glm::max(pixels, 1);
    if (std::exchange(size, pixels) != pixels) Resized.Raise();
}

inline void Display::SetSafeArea(std::optional<Rect> area) {
    if (std::exchange(safeArea, area) != area) Resized.Raise();
}

}  // namespace Engine

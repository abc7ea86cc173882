/*
 * Opens the desktop window through SDL, turns SDL's events into input for the Display and into
 * events of the window itself, and shows finished frames. The constructor decides once, in
 * Accelerated, how frames are drawn: batch by batch from textures kept on the graphics card, or
 * rasterised here and shown as one picture. Poll empties the event queue first and then reads the
 * window's state, so that the placement and size it passes on are up to date. Pointer positions
 * leave here in pixels with y counted upwards, while SDL counts it downwards.
 */
#include "engine/render/window.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/global.hpp"
#include "engine/render/display.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/frame_memory.hpp"
#include "engine/render/sdl_handles.hpp"
#include "engine/render/texture_uploads.hpp"

namespace Engine {
namespace {

using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;
using Kind = InputEvent::Kind;

// In the window's units, not pixels. It is both the floor for the opening size and the least the
// player can shrink the window to.
constexpr glm::ivec2 SmallestWindow{480, 360};

// SDL counts how often a subsystem is started, so the instance that ShowErrorMessage makes can
// come and go without closing the video of an open window. When the constructor throws, the
// destructor does not run, so starts and quits stay paired.
struct VideoSystem {
    VideoSystem() {
        // With this hint the click that gives the window focus also arrives as a button event. The
        // linear filter below applies to textures created after it is set, so it has to come
        // before the first one.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw std::runtime_error(fmt::format("Cannot open a window: {}", SDL_GetError()));
        }
    }
    ~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

/// With no display to talk to, SDL falls back on a driver that shows nothing.
bool FellBackToInvisibleDriver() {
    // Video must be running already: before that SDL returns null, from which no string_view can
    // be made.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // An invisible driver asked for through the environment is accepted; only one that SDL chose
    // by itself counts as a fallback.
    return (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
}

// The result is source + destination * (1 - source alpha), for colours already multiplied by their
// alpha. Half-transparent white is stored as 0.5 in all four channels and gives 0.5 over black;
// ordinary alpha blending would multiply again and give 0.25.
SDL_BlendMode PremultipliedBlending() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Keys outside this list become Other; the characters they type arrive separately, as
// SDL_TEXTINPUT.
Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return Key::Other;
    }
}

InputEvent KeyEvent(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    // Ctrl+V becomes a Text event in place of its KeyDown, so whatever takes typed text takes
    // pasted text too. Holding the keys pastes again with each repeat, and the release still
    // arrives as a KeyUp.
    if (down && key.keysym.sym == SDLK_v && (key.keysym.mod & KMOD_CTRL)) {
        const std::unique_ptr<char, SdlDeleter<SDL_free>> pasted(SDL_GetClipboardText());
        return {.Type = Kind::Text, .Text = pasted ? pasted.get() : ""};
    }
    return {.Type = down ? Kind::KeyDown : Kind::KeyUp, .Code = KeyOf(key.keysym.sym), .Repeat = key.repeat != 0};
}

// Minimising and restoring are not read from events: Poll finds them by comparing the window's
// flags.
std::optional<WindowEvent> WindowEventOf(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return WindowEvent::CloseRequested;
    if (event.type != SDL_WINDOWEVENT) return std::nullopt;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowEvent::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST: return WindowEvent::FocusLost;
        default: return std::nullopt;
    }
}

/// The renderer's side of the textures it draws.
struct GraphicsCard {
    using Copy = TextureHandle;

    // Null until the Window constructor has made the renderer; Make must not be called before
    // that.
    SDL_Renderer* Renderer = nullptr;

    Copy Make(glm::ivec2 size) const {
        Copy copy(Checked(SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size.x, size.y),
                          "create a texture"));
        SDL_SetTextureBlendMode(copy.get(), PremultipliedBlending());
        return copy;
    }

    // Rows run from First up to but not including End: 10 and 14 replace four rows from y = 10.
    // Whole rows are copied, so the pitch is the bitmap's full width in bytes.
    static void Fill(Copy& copy, const Bitmap& pixels, Texture::Rows rows) {
        const SDL_Rect area{0, rows.First, pixels.Width(), rows.End - rows.First};
        SDL_UpdateTexture(copy.get(), &area, pixels.Row(rows.First), pixels.Width() * int(sizeof(Pixel)));
    }
};

}  // namespace

// The order of the members matters, as they are destroyed from last to first: the textures in
// Uploads before their renderer, the renderer before its window, and the window before video shuts
// down. Uploads also refers to Card, so a Native has to stay where it was made.
struct Window::Native {
    VideoSystem Video;
    std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>> Frame;
    std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>> Renderer;
    GraphicsCard Card;
    TextureUploads<GraphicsCard> Uploads{Card};
    bool Accelerated = false;
    bool Minimised = false;
    WindowPlacement Placement;
    // The last pointer position, for wheel and focus events, which are sent on with it.
    glm::vec2 Pointer{};

    void NotePlacement() {
        const Uint32 state = SDL_GetWindowFlags(Frame.get());
        // In these states the window's size says nothing about how to reopen it, so the last
        // placement stands.
        if (state & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIDDEN)) return;
        Placement.Maximised = (state & SDL_WINDOW_MAXIMIZED) != 0;
        // A window of 1024 by 768 that is maximised keeps that size here, ready for when it is
        // restored.
        if (!Placement.Maximised) SDL_GetWindowSize(Frame.get(), &Placement.Size.x, &Placement.Size.y);
    }

    glm::ivec2 PixelSize() const {
        glm::ivec2 size{};
        SDL_GetRendererOutputSize(Renderer.get(), &size.x, &size.y);
        // At least one pixel each way, also when SDL cannot tell the size and leaves the zeros.
        return glm::max(size, 1);
    }

    InputEvent PointerEvent(Kind kind, glm::vec2 point) {
        glm::ivec2 points{};
        SDL_GetWindowSize(Frame.get(), &points.x, &points.y);
        const glm::vec2 pixels = PixelSize();
        // Scales the middle of the point from window units to pixels. In a window of 800 by 600
        // units and 1600 by 1200 pixels, (100, 50) becomes (201, 101) from the top, and so (201,
        // 1099) from the bottom.
        const glm::vec2 fromTop = (point + 0.5f) * pixels / glm::vec2(glm::max(points, 1));
        Pointer = {fromTop.x, pixels.y - fromTop.y};
        return {.Type = kind, .Position = Pointer};
    }

    std::optional<InputEvent> InputOf(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEMOTION: return PointerEvent(Kind::PointerMove, {event.motion.x, event.motion.y});
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
                return PointerEvent(event.button.state == SDL_PRESSED ? Kind::PointerDown : Kind::PointerUp,
                                    {event.button.x, event.button.y});
            case SDL_MOUSEWHEEL:
                return InputEvent{
                    .Type = Kind::Wheel, .Position = Pointer, .Scroll = {event.wheel.preciseX, event.wheel.preciseY}};
            case SDL_KEYDOWN:
            case SDL_KEYUP: return KeyEvent(event.key);
            case SDL_TEXTINPUT: return InputEvent{.Type = Kind::Text, .Text = event.text.text};
            default:
                // Losing focus is reported twice: here as input, and by Poll as a window event.
                if (WindowEventOf(event) != WindowEvent::FocusLost) return std::nullopt;
                return InputEvent{.Type = Kind::FocusLost, .Position = Pointer};
        }
    }

    // Without a texture SDL fills the triangles with the vertex colours alone.
    SDL_Texture* Drawn(const TexturePtr& texture) { return texture ? Uploads.Drawn(texture).get() : nullptr; }

    void DrawBatches(const DrawList& frame) {
        // The cast below hands the vertices to SDL without converting them, so both layouts have
        // to agree.
        static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) &&
                      offsetof(DrawVertex, Tint) == offsetof(SDL_Vertex, color) &&
                      offsetof(DrawVertex, Uv) == offsetof(SDL_Vertex, tex_coord));
        // Comes before any drawing, because it advances the frame count that Drawn stamps on each
        // copy. LetGoOfTheUnshown compares those stamps with it: a copy last drawn in frame 7 goes
        // once frame 8 has been drawn without it.
        Uploads.Prune();
        constexpr Pixel background = DrawList::Background;
        SDL_SetRenderDrawColor(Renderer.get(), background.R, background.G, background.B, background.A);
        SDL_RenderClear(Renderer.get());
        for (const DrawList::Batch& batch : frame.Batches()) {
            const auto vertices = frame.VerticesOf(batch);
            SDL_RenderGeometry(Renderer.get(), Drawn(batch.Source),
                               reinterpret_cast<const SDL_Vertex*>(vertices.data()), int(vertices.size()), nullptr, 0);
        }
    }

    // The texture lives for this one frame. It is stretched over the whole output, so a frame made
    // for a slightly different window size still fills it.
    void DrawInSoftware(const DrawList& frame) const {
        TextureHandle picture = Card.Make(frame.Size());
        const Bitmap drawn = frame.Rasterise();
        GraphicsCard::Fill(picture, drawn, {0, drawn.Height()});
        SDL_RenderCopy(Renderer.get(), picture.get(), nullptr, nullptr);
    }
};

Window::Window(const Options& options) : native(std::make_unique<Native>()) {
    // Native has started video by now, which the question about the driver needs.
    if (FellBackToInvisibleDriver()) throw std::runtime_error("Cannot open a window: there is no display");
    KeepMemoryBetweenFrames();
    SDL_Rect room{};
    // An unknown screen leaves the room at zero, which FitWithin takes as no limit.
    if (SDL_GetDisplayUsableBounds(0, &room) != 0) room = {};
    native->Placement = {.Size = FitWithin(options.Placement.Size, {room.w, room.h}, SmallestWindow),
                         .Maximised = options.Placement.Maximised};
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                         (native->Placement.Maximised ? SDL_WINDOW_MAXIMIZED : 0);
    const glm::ivec2 size = native->Placement.Size;
    native->Frame.reset(Checked(
        SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags),
        "open a window"));
    SDL_SetWindowMinimumSize(native->Frame.get(), SmallestWindow.x, SmallestWindow.y);
    native->Renderer.reset(
        Checked(SDL_CreateRenderer(native->Frame.get(), -1, SDL_RENDERER_PRESENTVSYNC), "draw in the window"));
    native->Card.Renderer = native->Renderer.get();
    // SDL's own software renderer refuses this mode, and does not filter turned pictures either.
    native->Accelerated = SDL_SetRenderDrawBlendMode(native->Renderer.get(), PremultipliedBlending()) == 0;
    SDL_StartTextInput();
}

// Defined here because the unique_ptr needs the complete Native to delete it.
Window::~Window() = default;

std::vector<WindowEvent> Window::Poll() {
    Display& display = Global<Display>();
    std::vector<WindowEvent> happened;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (auto input = native->InputOf(event)) display.Input.push_back(std::move(*input));
        if (const auto change = WindowEventOf(event)) happened.push_back(*change);
        // The device has lost its textures, so the copies are dropped and made anew when next
        // asked for.
        if (event.type == SDL_RENDER_DEVICE_RESET) native->Uploads.Clear();
    }
    // Compares with the previous poll, so each change is told once, and a window minimised and
    // restored between two polls tells nothing.
    if (const bool minimised = IsMinimised(); std::exchange(native->Minimised, minimised) != minimised) {
        happened.push_back(minimised ? WindowEvent::Minimised : WindowEvent::Restored);
    }
    native->NotePlacement();
    display.Resize(PixelSize());
    // A negative timeout means never sleep. The two sides are equal just when SDL's setting is the
    // opposite of what is wanted, and only then is it switched.
    if (const bool neverSleep = display.SleepTimeout < Seconds(0); SDL_IsScreenSaverEnabled() == neverSleep) {
        neverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    if (display.Dpi == 0) SDL_GetDisplayDPI(0, &display.Dpi, nullptr, nullptr);
    return happened;
}

void Window::Upload(const TexturePtr& texture) {
    if (native->Accelerated && texture) native->Uploads.Uploaded(texture);
}

void Window::LetGoOfTheUnshown() {
    native->Uploads.LetGoOfTheUnshown();
}

void Window::Present(const DrawList& frame) {
    if (native->Accelerated) {
        native->DrawBatches(frame);
    } else {
        native->DrawInSoftware(frame);
    }
    SDL_RenderPresent(native->Renderer.get());
}

glm::ivec2 Window::PixelSize() const {
    return native->PixelSize();
}

WindowPlacement Window::Placement() const {
    return native->Placement;
}

// Asks SDL afresh, as the Minimised field holds the state at the last poll.
bool Window::IsMinimised() const {
    return (SDL_GetWindowFlags(native->Frame.get()) & SDL_WINDOW_MINIMIZED) != 0;
}

namespace {

/// Some desktops' message boxes give a line all the width it asks for.
std::string WrapLines(std::string_view text, std::size_t width) {
    std::string wrapped;
    std::size_t lineLength = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        // The 1 is the space before the word. At a width of 60, a line of 55 still takes a word of
        // 4 but not one of 5. A word longer than the width gets a line to itself, uncut.
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
        start = end + 1;
    }
    return wrapped;
}

}  // namespace

void ShowErrorMessage(const std::string& title, const std::string& message) {
    try {
        // Starts video for itself, so it works before a window exists or after one failed to open.
        const VideoSystem video;
        if (FellBackToInvisibleDriver()) return;
        const std::string lines = WrapLines(message, 60);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), lines.c_str(), nullptr) != 0) {
            std::fprintf(stderr, "Cannot show a message box: %s\n", SDL_GetError());
        }
    } catch (const std::runtime_error&) {
        // Without a display, standard error is all there is.
    }
}

}  // namespace Engine

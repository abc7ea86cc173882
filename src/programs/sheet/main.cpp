/*
 * Draws a grid of sprites with their names beneath and saves it as a PNG. WriteSheet expands the
 * prefixes into names, sizes the display to fit them, builds a canvas with a picture and a caption
 * for each name, and captures it. The exit code is 1 when any sprite could not be had, though the
 * sheet is still written.
 */
#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/application.hpp"
#include "engine/core/log.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/display.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"

namespace Engine {
namespace {

constexpr int CaptionHeight = 28;
constexpr int Gap = 8;

struct Options {
    std::vector<std::string> Prefixes;
    std::string Output = "sheet.png";
    int Cell = 128;
    int Width = 1400;
};

std::vector<std::string> MatchingNames(const std::vector<std::string>& prefixes) {
    std::vector<std::string> names;
    for (const auto& prefix : prefixes) {
        const auto matches = Sprite::Names(prefix);
        // A prefix that matches nothing stands in the list as a name itself, so it gets a
        // captioned cell and makes the sheet count as incomplete. Overlapping prefixes list a
        // sprite twice.
        if (matches.empty()) names.push_back(prefix);
        names.insert(names.end(), matches.begin(), matches.end());
    }
    return names;
}

Node& AddBox(Node& parent, Vec2 fromTopLeft, Vec2 size) {
    Node& box = Node::Create("box", &parent);
    // Anchor and pivot sit at the parent's top left corner, where y grows upwards, so the distance
    // down is negated: a corner of (144, 172) is placed at (144, -172).
    box.SetPlacement({.AnchorMin = {0, 1},
                      .AnchorMax = {0, 1},
                      .Pivot = {0, 1},
                      .AnchoredPosition = {fromTopLeft.x, -fromTopLeft.y},
                      .SizeDelta = size});
    return box;
}

/// False when a sprite is missing or faulty.
bool WriteSheet(const Options& options) {
    const Application application;
    const auto names = MatchingNames(options.Prefixes);
    const glm::ivec2 pitch(options.Cell + Gap, options.Cell + CaptionHeight + Gap);
    // By default the pitch is 136 by 164, so 1400 holds 10 columns, and 23 names round up to 3
    // rows, which makes a sheet of 1368 by 500 with the outer gap. A cell wider than the sheet
    // still gets one column.
    const int columns = std::max(options.Width / pitch.x, 1), rows = (int(names.size()) + columns - 1) / columns;
    const glm::ivec2 size = pitch * glm::ivec2(columns, rows) + Gap;
    Global<Display>().Resize(size);

    auto& canvas = Node::Create("canvas").AddComponent<Canvas>();
    canvas.SetDepth(0);
    canvas.GetNode().AddComponent<Image>().SetColor({0.27f, 0.25f, 0.38f});
    Node& page = AddBox(canvas.GetNode(), {}, size);
    // Cancels the canvas's own scaling, so that positions and sizes below count in pixels of the
    // display.
    page.SetLocalScale(1 / canvas.ScaleFactor());

    bool complete = true;
    for (int i = 0; i < std::ssize(names); ++i) {
        const Vec2 corner = pitch * glm::ivec2(i % columns, i / columns) + Gap;
        auto& image = AddBox(page, corner, Vec2(options.Cell)).AddComponent<Image>();
        image.SetSprite(names[i]);
        image.SetFit(ImageFit::Contain);
        // A failure is noted but does not stop the loop, so one sheet shows all the gaps.
        complete &= bool(image.GetSprite());

        auto& caption =
            AddBox(page, corner + Vec2(0, options.Cell), {options.Cell, CaptionHeight}).AddComponent<Label>();
        caption.SetStyle({.Size = 13, .MinSize = 10});
        caption.SetPlainText(names[i]);
    }
    CaptureDisplay().SavePng(options.Output);
    return complete;
}

}  // namespace
}  // namespace Engine

int main(int argc, char** argv) {
    Engine::Options options;
    CLI::App command("Draws a contact sheet of sprites.");
    command.add_option("prefixes", options.Prefixes, "Names of sprites, or their beginnings")->required();
    command.add_option("--out", options.Output, "The PNG to write")->capture_default_str();
    command.add_option("--cell", options.Cell, "Pixels for each sprite")->check(CLI::Range(16, 2048));
    command.add_option("--width", options.Width, "Pixels across the sheet")->check(CLI::Range(16, 8192));
    try {
        command.parse(argc, argv);
        return Engine::WriteSheet(options) ? 0 : 1;
    } catch (const CLI::Success& request) {
        return command.exit(request);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vantrel-sheet: %s\n", failure.what());
        return 1;
    }
}

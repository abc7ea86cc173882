// Plays a typical session, drawing every frame as a window does, and writes the lists of what it painted: those that a
// fresh install paints ahead while its logos are up, while its first screens stand still and while its first battle
// goes on, as a warm one paints what its last start and session did. The paintings among them, but for small ones, are
// kept as their pixels, which the game reads instead of painting them.
#include <cstdio>
#include <set>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/startup/startup_art.hpp"
#include "driver/typical_session.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/painted_art.hpp"
#include "engine/render/recipe.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/ui/canvas.hpp"

using namespace Halvery;
using namespace Halvery::Vantrel;

namespace {

/// What the lists hold, after what the session made first: the sprite cache remembers only so many of those.
std::vector<Engine::SpriteOrder> Listed(std::vector<Engine::SpriteOrder> made, const std::vector<std::string>& lists) {
    for (const std::string& list : lists) {
        std::istringstream lines(list);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            Engine::SpriteOrder order;
            if ((fields >> order.Size.x >> order.Size.y >> std::ws) && std::getline(fields, order.Name))
                made.push_back(order);
        }
    }
    return made;
}

/// Paints anew each painting ordered, unless it is small, and keeps its pixels in `folder`, for the game to read
/// instead of painting it.
void KeepPaintings(const std::vector<Engine::SpriteOrder>& orders, const std::filesystem::path& folder) {
    Engine::PaintedArt kept(folder);
    std::set<std::pair<std::string, std::pair<int, int>>> done;
    for (const Engine::SpriteOrder& order : orders) {
        const Engine::Sprite sprite = Engine::Sprite::Find(order.Name);
        if (sprite && done.insert({order.Name, {order.Size.x, order.Size.y}}).second)
            kept.Keep(*sprite.GetRecipe(), sprite.Paint(order.Size));
    }
}

/// Writes each list that the session kept into `folder`, under its own name, and the paintings it made into its
/// "painted" folder.
void ListSessionArt(const std::filesystem::path& save, const std::filesystem::path& folder) {
    const std::filesystem::path painted = folder / "painted";
    // The session paints what an earlier build kept as it would without it.
    std::filesystem::remove_all(painted);
    const Engine::TemporaryDirectory data;
    Driver game({.DataDirectory = data.Path()});
    game.StartFrom(Driver::ReadSave(save));
    Engine::DrawList frame;
    game.DrawEachFrame([&] { Engine::DrawCanvases(frame); });
    game.Wait(TypicalSession::MainMenu);
    TypicalSession::Play(game);
    const std::vector<Engine::SpriteOrder> made = Engine::Global<Engine::SpriteCache>().Made();
    game.Quit();
    std::vector<std::string> lists;
    for (const char* name : {StartupArtName, SessionArtName, ResultsArtName}) {
        const std::optional<std::string> list = Engine::Files::TryRead(data.Path() / name);
        if (!list) throw DriverError(fmt::format("The session kept no {}", name));
        Engine::Files::Replace(folder / name, *list);
        lists.push_back(*list);
    }
    // Started again, but not played, for its art library.
    game.Start();
    Engine::Files::CreatePrivateDirectory(painted);
    KeepPaintings(Listed(made, lists), painted);
    game.Quit();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App command("Lists the art that a typical session paints, at the size of the reference display.");
    std::filesystem::path save, folder;
    command.add_option("--save", save, "The plain JSON save the session plays")->required()->check(CLI::ExistingFile);
    command.add_option("folder", folder, "Where to write the lists")->required()->check(CLI::ExistingDirectory);
    try {
        command.parse(argc, argv);
        ListSessionArt(save, folder);
    } catch (const CLI::Error& error) {
        return command.exit(error);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vantrel-session-art: %s\n", failure.what());
        return 1;
    }
}

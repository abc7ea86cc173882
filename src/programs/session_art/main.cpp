// Plays a typical session, drawing every frame as a window does, and writes the list of what it painted: the list that
// a fresh install paints ahead while its first screens stand still, as a warm one paints what its last session did.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/startup/startup_art.hpp"
#include "driver/typical_session.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"

using namespace Halvery;
using namespace Halvery::Vantrel;

namespace {

void ListSessionArt(const std::filesystem::path& save, const std::filesystem::path& list) {
    const Engine::TemporaryDirectory data;
    Driver game({.DataDirectory = data.Path()});
    game.StartFrom(Driver::ReadSave(save));
    Engine::DrawList frame;
    game.DrawEachFrame([&] { Engine::DrawCanvases(frame); });
    game.Wait(TypicalSession::MainMenu);
    TypicalSession::Play(game);
    game.Quit();
    const std::optional<std::string> painted = Engine::Files::TryRead(data.Path() / SessionArtName);
    if (!painted) throw DriverError("The session kept no list of its art");
    Engine::Files::Replace(list, *painted);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App command("Lists the art that a typical session paints, at the size of the reference display.");
    std::filesystem::path save, list;
    command.add_option("--save", save, "The plain JSON save the session plays")->required()->check(CLI::ExistingFile);
    command.add_option("list", list, "The list to write")->required();
    try {
        command.parse(argc, argv);
        ListSessionArt(save, list);
    } catch (const CLI::Error& error) {
        return command.exit(error);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vantrel-session-art: %s\n", failure.what());
        return 1;
    }
}

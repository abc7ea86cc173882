// Plays a typical session, drawing every frame as a window does, and writes the lists of what it painted: those that a
// fresh install paints ahead while its logos are up, while its first screens stand still and while its first battle
// goes on, as a warm one paints what its last start and session did.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/startup/startup_art.hpp"
#include "driver/typical_session.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"

using namespace Halvery;
using namespace Halvery::Vantrel;

namespace {

/// Writes each list that the session kept into `folder`, under its own name.
void ListSessionArt(const std::filesystem::path& save, const std::filesystem::path& folder) {
    const Engine::TemporaryDirectory data;
    Driver game({.DataDirectory = data.Path()});
    game.StartFrom(Driver::ReadSave(save));
    Engine::DrawList frame;
    game.DrawEachFrame([&] { Engine::DrawCanvases(frame); });
    game.Wait(TypicalSession::MainMenu);
    TypicalSession::Play(game);
    game.Quit();
    for (const char* name : {StartupArtName, SessionArtName, ResultsArtName}) {
        const std::optional<std::string> painted = Engine::Files::TryRead(data.Path() / name);
        if (!painted) throw DriverError(fmt::format("The session kept no {}", name));
        Engine::Files::Replace(folder / name, *painted);
    }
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

/*
 * Starts the game in a window, either against a back end given by address or against one it runs
 * itself in this process. Play checks the folders, locks the data folder, opens the window and the
 * back end, then builds the application and stays in the main loop. Its locals go in reverse order
 * when it ends, so their order of declaration matters: the application goes before the server it
 * talks to, and the lock is released last.
 */
#include <cstdio>
#include <optional>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/game.hpp"
#include "backend/backend.hpp"
#include "backend/loopback_server.hpp"
#include "engine/application.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/files.hpp"
#include "engine/main_loop.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/provided.hpp"
#include "engine/render/window.hpp"
#include "protocol/access.hpp"

using namespace Engine;

namespace {

struct Options {
    std::filesystem::path DataDirectory = Files::DefaultDataDirectory();
    std::string Server;
    std::filesystem::path ServerKey = Protocol::DefaultServerDirectory() / Protocol::AccessKeyFile;
    bool Fullscreen = false;
};

/// A failure that the player, who may have started the game without a terminal, must also be shown.
class CannotStart : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr const char* ServerKeyHelp =
    "The key of the back end at --server: the access.key in its data folder (default: that of vantrel-server's "
    "default folder)";

void Play(const Options& options) {
    for (const auto& folder : {Files::AssetsDirectory(), Files::GeneratedDirectory()}) {
        // This FileError reaches only the terminal, since main opens a message box for CannotStart
        // alone.
        if (!std::filesystem::is_directory(folder)) throw FileError("The folder " + folder.string() + " is missing");
    }
    // Read before the lock and the window are made, so a bad key file ends the start early. With
    // no address given it stays empty, and the key of the server started below is used instead.
    const std::string serverKey = options.Server.empty() ? "" : Protocol::ReadAccessKey(options.ServerKey);
    const DirectoryLock lock(options.DataDirectory);
    try {
        Files::RequireRoom(options.DataDirectory);
    } catch (const FileError& failure) {
        throw CannotStart(failure.what());
    }
    // Read ahead of the game's own preferences, which come with the application: that must not outlive the window.
    Window window({.Title = "Vantrel",
                   .Placement = RememberedWindowPlacement(Preferences(options.DataDirectory / Preferences::FileName)),
                   .Fullscreen = options.Fullscreen});

    // The server is built on a reference to the backend, so the backend is declared first and
    // destroyed after it. Both stay empty when --server is given.
    std::optional<Server::Backend> backend;
    std::optional<Server::LoopbackServer> server;
    if (options.Server.empty()) {
        const auto folder = options.DataDirectory / "server";
        try {
            server.emplace(backend.emplace(Server::BackendOptions{.DataDirectory = folder}));
        } catch (const std::exception& failure) {
            // Turned into a CannotStart so that a failure to open the saves is shown in a message
            // box too, with the folder and the cause.
            throw CannotStart(
                fmt::format("The game cannot open its data in {} ({}). Make sure that its disk has free "
                            "space and can be written, then start the game again.",
                            folder.string(), failure.what()));
        }
    }

    Application application;
    Device().SetDataDirectory(options.DataDirectory);
    Provide<Browser>(Browser::CreateSystem());
    WantSound();
    window.Poll();
    // The address and the key must come from the same side: both from the server started above, or
    // both from the options.
    Halvery::Vantrel::StartGame(server ? server->Url() : options.Server, server ? server->AccessKey() : serverKey);
    RunMainLoop(application, window);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App command("Vantrel, a card game of combos.");
    command.add_option("--data-dir", options.DataDirectory, "Where saves and caches are kept")->type_name("DIR");
    command.add_option("--server", options.Server, "A running back end; by default the game starts its own")
        ->type_name("URL");
    command.add_option("--server-key", options.ServerKey, ServerKeyHelp)->type_name("FILE");
    command.add_flag("--fullscreen", options.Fullscreen, "Fill the screen");
    try {
        command.parse(argc, argv);
        Play(options);
    } catch (const CLI::Success& request) {
        // This handler and the next stand ahead of the one for std::exception, which would
        // otherwise catch their types as well.
        return command.exit(request);
    } catch (const CannotStart& failure) {
        std::fprintf(stderr, "vantrel: %s\n", failure.what());
        ShowErrorMessage("Vantrel Cannot Start", failure.what());
        return 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vantrel: %s\n", failure.what());
        return 1;
    }
}

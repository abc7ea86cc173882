/*
 * Runs the back end as a program of its own until SIGINT or SIGTERM arrives. ServeUntilInterrupted
 * blocks both signals, locks the data folder, opens the back end in it, starts the server and
 * prints its address, then sleeps until a signal ends the wait.
 */
#include <csignal>
#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "backend/backend.hpp"
#include "backend/loopback_server.hpp"
#include "engine/core/files.hpp"
#include "protocol/access.hpp"

namespace {

constexpr int DefaultPort = 7070;

void ServeUntilInterrupted(int port, const std::filesystem::path& dataDirectory) {
    // Blocked before the server's threads start, so that they inherit the mask and only this thread is woken.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A blocked signal is kept pending instead of ending the process, so a Ctrl-C during the start
    // is picked up by sigwait later.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const std::filesystem::path content = Engine::Files::ContentDirectory();
    if (!std::filesystem::is_directory(content)) throw std::runtime_error("Missing folder " + content.string());

    // Taken before the database is opened or the key file made, and released after both server and
    // backend are gone, as locals are destroyed in reverse order.
    const Engine::DirectoryLock lock(dataDirectory);
    Server::Backend backend({.DataDirectory = dataDirectory});
    const Server::LoopbackServer server(backend, port,
                                        Protocol::ReadOrCreateAccessKey(dataDirectory / Protocol::AccessKeyFile));
    fmt::print("{}\n", server.Url());
    // Output to a pipe is buffered, and the process now sleeps: without the flush, a program
    // waiting for the address would not see it.
    std::fflush(stdout);

    int received = 0;
    // Returning from here runs the destructors, so an interrupted server shuts down in order and
    // exits with success.
    sigwait(&signals, &received);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App options("Vantrel's back end, on loopback. It prints its address when it is ready.", "vantrel-server");
    options.footer(
        fmt::format("It answers only a client that holds its key: the file {} in its data folder, made at "
                    "the first start and readable by its owner alone. Give it to the game with "
                    "--server-key.",
                    Protocol::AccessKeyFile));
    int port = DefaultPort;
    std::string dataDirectory;
    options.add_option("--port", port, "Port to listen on; 0 takes a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    options.add_option("--data-dir", dataDirectory,
                       "Folder of the database (default: server/ in the game's data folder)");

    try {
        options.parse(argc, argv);
        ServeUntilInterrupted(port, dataDirectory.empty() ? Protocol::DefaultServerDirectory()
                                                          : std::filesystem::absolute(dataDirectory));
        return EXIT_SUCCESS;
    } catch (const CLI::Success& help) {
        return options.exit(help);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "vantrel-server: {}\n", failure.what());
        return EXIT_FAILURE;
    }
}

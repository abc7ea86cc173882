/*
 * Runs a program and reads what it prints through a pipe. StartWithOutput spawns it and returns
 * its id and the read end; ReadUntilEnd takes both, drains the pipe, closes it and collects the
 * exit status. A started child should go to ReadUntilEnd exactly once, since nothing else here
 * closes the stream or waits for the process.
 */
#include "child_process.hpp"

#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Halvery::Vantrel::Bench {

ChildProcess StartWithOutput(std::vector<std::string> arguments) {
    int pipe[2];
    if (::pipe(pipe) != 0) throw std::runtime_error("No pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::vector<char*> argv;
    // These pointers lead into `arguments`, which must stay unchanged until the spawn.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ChildProcess child;
    const int failure = posix_spawn(&child.Id, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, reading would never reach the end of the output.
    close(pipe[1]);
    if (failure != 0) {
        close(pipe[0]);
        throw std::runtime_error("Cannot start " + arguments[0]);
    }
    child.Output = fdopen(pipe[0], "r");
    return child;
}

std::vector<std::string> ReadUntilEnd(ChildProcess child, const std::string& failure) {
    std::vector<std::string> lines;
    // Lines keep their newline, and one longer than 511 characters arrives in pieces.
    for (char line[512]; std::fgets(line, sizeof line, child.Output);) lines.emplace_back(line);
    std::fclose(child.Output);
    int status = 0;
    // Waiting comes after reading: a child blocked on a full pipe would never end.
    waitpid(child.Id, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(failure);
    return lines;
}

}  // namespace Halvery::Vantrel::Bench

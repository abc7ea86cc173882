#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <sys/types.h>

namespace Halvery::Vantrel::Bench {

/// A program of ours started with its standard output on a pipe.
struct ChildProcess {
    pid_t Id = 0;
    std::FILE* Output = nullptr;
};

/// Throws when the program cannot be started.
ChildProcess StartWithOutput(std::vector<std::string> arguments);

/// Every line the child wrote, once it has ended. Throws `failure` when it did not end with 0.
std::vector<std::string> ReadUntilEnd(ChildProcess child, const std::string& failure);

}  // namespace Halvery::Vantrel::Bench

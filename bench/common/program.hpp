#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include <CLI/CLI.hpp>

namespace Halvery::Vantrel::Bench {

/// The load of the last minute, printed beside the figures: the machine they come from may be busy.
inline double LoadAverage() {
    double load = 0;
    getloadavg(&load, 1);
    return load;
}

/// Of several runs: the middle one, or the upper of the two middle ones.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// Parses the command line and runs `body`; a failure is printed as "NAME: what" and ends the program with 1.
template <class Body>
int RunProgram(CLI::App& command, int argc, char** argv, const char* name, Body body) {
    try {
        command.parse(argc, argv);
        body();
    } catch (const CLI::Error& error) {
        return command.exit(error);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", name, failure.what());
        return 1;
    }
    return 0;
}

}  // namespace Halvery::Vantrel::Bench

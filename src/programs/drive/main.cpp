/*
 * Runs a script of commands against a game without a window and writes the results to standard
 * output. The command line is gathered into DriverOptions, then Drive opens the script, starts the
 * driver, runs the script and quits. Exceptions end up in main, which turns them into a message
 * and exit code 1.
 */
#include <cstdio>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "driver/script.hpp"
#include "protocol/access.hpp"

using namespace Halvery;

namespace {

glm::ivec2 ParseSize(const std::string& text) {
    glm::ivec2 size{};
    char rest = 0;
    // The last field catches trailing text: 1024x768 fills two fields and passes, 1024x768px fills
    // three and 1024 only one, so both are refused. Five characters a number keep the values far
    // from overflowing an int: in 123456x1 the 6 stands where the x should be.
    if (std::sscanf(text.c_str(), "%5dx%5d%c", &size.x, &size.y, &rest) != 2 || size.x < 1 || size.y < 1) {
        throw DriverError("--size takes WIDTHxHEIGHT, such as 1024x768");
    }
    return size;
}

void Drive(DriverOptions options, const std::string& scriptName) {
    std::ifstream file;
    if (scriptName != "-") {
        // Opened before the driver starts, so a wrong name fails without starting a game. For "-"
        // the stream stays closed and unused.
        file.open(scriptName);
        if (!file) throw DriverError("Cannot read " + scriptName);
    }
    Driver driver(std::move(options));
    driver.Start();
    RunScript(driver, scriptName == "-" ? std::cin : file, std::cout);
    driver.Quit();
}

}  // namespace

int main(int argc, char** argv) {
    DriverOptions options;
    std::string size = "1024x768", script;
    bool quiet = false;
    CLI::App command("Plays Vantrel without a window.");
    command.footer(ScriptHelp);
    command.add_option("--data-dir", options.DataDirectory, "Where saves are kept; by default nothing is")
        ->type_name("DIR");
    command.add_option("--server", options.ServerUrl, "A running back end; by default one in this process")
        ->type_name("URL");
    std::filesystem::path serverKey = Protocol::DefaultServerDirectory() / Protocol::AccessKeyFile;
    command
        .add_option("--server-key", serverKey,
                    "The key of the back end at --server: the access.key in its data folder (default: that of "
                    "vantrel-server's default folder)")
        ->type_name("FILE");
    command.add_option("--seed", options.Seed, "Seeds every random choice");
    command.add_option("--size", size, "Of the display")->type_name("WxH");
    command.add_option("--save", options.SaveFile, "A plain JSON save to start from")->check(CLI::ExistingFile);
    command.add_flag("--real-date", options.RealDate, "Start the clock at the present instead of a fixed date");
    command.add_flag("--quiet", quiet, "Log only warnings and errors");
    command.add_option("script", script, "A file, or - for standard input")->required();
    try {
        command.parse(argc, argv);
        options.Size = ParseSize(size);
        // The key file is read only for a server given by address, so it need not exist otherwise.
        if (!options.ServerUrl.empty()) options.ServerKey = Protocol::ReadAccessKey(serverKey);
        options.Echo = quiet ? LogCapture::Echo::Problems : LogCapture::Echo::Everything;
        Drive(std::move(options), script);
    } catch (const CLI::Success& request) {
        // Asking for help arrives as this exception. It derives from std::exception, so it must be
        // caught ahead of the handler below, which would report it as a failure.
        return command.exit(request);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vantrel-drive: %s\n", failure.what());
        return 1;
    }
}

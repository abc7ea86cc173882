/*
 * Drives the game from a text script: each line is split into a command and its arguments, and the
 * command becomes a call on the driver. Commands that inspect the game write to the output stream.
 * A bad argument or a failed action is thrown from wherever it is found and caught by the line
 * loop, which adds the line's number and text and so ends the script.
 */
#include "driver/script.hpp"

#include <istream>
#include <ostream>

#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "engine/scene/markup.hpp"

namespace Halvery::Vantrel {

const char* const ScriptHelp = R"(A script has one command a line:
  wait GUI                  run until that GUI is shown and takes input
  tap PATH | tap X Y        PATH is "Gui/node/node[2]" or "Gui/~some text"; pixels count from the top left
  hold PATH | drag PATH DX DY | carry PATH DX DY (hold, then drag)
  type TEXT | key back | key return
  run SECONDS | away SECONDS | restart
  battle                    play the open battle to its results
  monkey N                  N random inputs
  guis | tree [PATH] | player | shot FILE)";

namespace {

template <class T>
T Number(std::string_view text) {
    T value{};
    if (!ParseAttribute(text, value)) throw DriverError(fmt::format("'{}' is not a number", text));
    return value;
}

void Tap(Driver& driver, const std::string& target) {
    // Two words that parse as a vector are a pixel, as in "120 40". A path with a space, such as
    // "Gui/~some text", also has two words but does not parse, so it goes on to the path below.
    if (Vec2 pixel; Words(target).size() == 2 && ParseAttribute(target, pixel)) return driver.Tap(pixel);
    driver.Tap(std::string_view(target));
}

void Drag(Driver& driver, void (GuiDriver::*gesture)(std::string_view, Vec2), std::string_view arguments) {
    const auto words = Words(arguments);
    if (words.size() < 3) throw DriverError("drag takes a path and two distances");
    // The path may hold spaces, so the distances are taken from the end: "Gui/~some text 10 -5"
    // gives x = "10", and what precedes it is the path. The subtraction needs words that are views
    // into `arguments`.
    const auto x = words[words.size() - 2];
    (driver.*gesture)(Trim(arguments.substr(0, x.data() - arguments.data())),
                      {Number<float>(x), Number<float>(words.back())});
}

void PressKey(Driver& driver, std::string_view name) {
    if (name != "back" && name != "return") throw DriverError("The keys are 'back' and 'return'");
    driver.PressKey(name == "back" ? Key::Escape : Key::Return);
}

void RunCommand(Driver& driver, std::string_view command, const std::string& rest, std::ostream& output) {
    if (command == "wait") return driver.Wait(rest);
    if (command == "tap") return Tap(driver, rest);
    if (command == "hold") return driver.Hold(rest);
    if (command == "drag") return Drag(driver, &GuiDriver::Drag, rest);
    if (command == "carry") return Drag(driver, &GuiDriver::Carry, rest);
    if (command == "type") return driver.Type(rest);
    if (command == "key") return PressKey(driver, rest);
    if (command == "run") return driver.Run(Number<Seconds>(rest));
    if (command == "away") return driver.Away(Number<Seconds>(rest));
    if (command == "restart") return driver.Restart();
    if (command == "battle") return driver.PlayBattle();
    if (command == "monkey") return driver.Monkey(Number<int>(rest), LooksRandom().NextBits());
    if (command == "shot") return driver.Shot(rest);

    if (command == "guis") {
        output << fmt::format("{}\n", fmt::join(driver.Guis(), " "));
    } else if (command == "tree") {
        output << driver.Tree(rest);
    } else if (command == "player") {
        output << driver.PlayerJson() << '\n';
    } else {
        throw DriverError("Unknown command");
    }
    output.flush();
}

}  // namespace

void RunScript(Driver& driver, std::istream& script, std::ostream& output) {
    std::string text;
    for (int number = 1; std::getline(script, text); ++number) {
        const std::string line(Trim(text));
        if (line.empty() || line.starts_with('#')) continue;
        // Without a space `find` gives npos; the minimum turns that into the line's length, so
        // "guis" gets an empty rest instead of an out-of-range throw.
        const auto blank = std::min(line.find(' '), line.size());
        try {
            RunCommand(driver, line.substr(0, blank), std::string(Trim(line.substr(blank))), output);
        } catch (const std::exception& failure) {
            throw DriverError(fmt::format("line {}, \"{}\": {}", number, line, failure.what()));
        }
    }
}

}  // namespace Halvery::Vantrel

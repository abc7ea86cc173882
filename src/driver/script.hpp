#pragma once

#include <iosfwd>

#include "driver/driver.hpp"

namespace Halvery::Vantrel {

extern const char* const ScriptHelp;

/// Runs one command a line; "#" starts a comment. A failure is thrown as a `DriverError` that names the line.
void RunScript(Driver& driver, std::istream& script, std::ostream& output);

}  // namespace Halvery::Vantrel

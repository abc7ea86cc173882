#pragma once

#include <string>

#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Which build of the game this is.
struct BuildSpec {
    /// "v<application version> build <run number>".
    static std::string Version();
};

}  // namespace Halvery::Vantrel

#pragma once

#include <string>

#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Which build this is: the contents of assets/config/BuildSpec.json.
struct BuildSpec {
    std::string BuildIdentifier;
    std::string RunNumber;

    /// Null, with an error, when the file is missing.
    static const BuildSpec* Spec();
    /// Such as "v1.0.0 build 7".
    static std::string Version();

    void Fields(auto& field) {
        field("build_identifier", BuildIdentifier);
        field("run_number", RunNumber);
    }
};

}  // namespace Halvery::Vantrel

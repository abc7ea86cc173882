#pragma once

#include <string>
#include <vector>

#include "framework/namespaces.hpp"

namespace Halvery::Zelvora::Configs {

/// The parts of a generated player name.
struct NameGenerationData {
    std::vector<std::string> FirstNameArray = {"Ash",    "Astra", "Aurora", "Cypher", "Echo",   "Ember",
                                               "Kairos", "Luna",  "Lyra",   "Nova",   "Orion",  "Phoenix",
                                               "Rune",   "Sage",  "Seren",  "Sol",    "Zephyr", "Zero"};
    std::vector<std::string> LastNameArray = {""};
    std::string NamesSeparator;
    std::string NumberSeparator;
    int NumberRangeStart = 0;
    int NumberRangeEnd = 99;
    /// Each 0 is a digit position that is padded with a zero.
    std::string NumberFormat = "00";

    /// Warns of an empty number range and corrects nothing.
    static void Validate(const NameGenerationData& data);

    void Fields(auto& field) {
        field("FirstNameArray", FirstNameArray);
        field("LastNameArray", LastNameArray);
        field("NamesSeparator", NamesSeparator);
        field("NumberSeparator", NumberSeparator);
        field("NumberRangeStart", NumberRangeStart);
        field("NumberRangeEnd", NumberRangeEnd);
        field("NumberFormat", NumberFormat);
    }
};

}  // namespace Halvery::Zelvora::Configs

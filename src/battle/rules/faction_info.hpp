#pragma once

#include <string>
#include <vector>

#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

struct FactionInfo {
    std::string DisplayName;
    /// The name of the faction's power.
    std::string FactionAbility;
    std::vector<std::string> Members;

    /// Of the factions with enough different members in the deck, the one whose key sorts first; or null.
    static const FactionInfo* DetermineActiveFaction(const std::vector<std::string>& cardNames);

    void Fields(auto& field) {
        field("DisplayName", DisplayName);
        field("FactionAbility", FactionAbility);
        field("Members", Members);
    }
};

}  // namespace Halvery::Vantrel

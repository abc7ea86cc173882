#pragma once

#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

struct InboxSettings {
    bool Enabled = false;
    /// Seconds between two background fetches.
    int PlayerServiceMessageBackgroundRequestCooldown = 300;
    /// Seconds since the last fetch before one on demand.
    int PlayerServiceMessageDirectRequestCooldown = 30;

    void Fields(auto& field) {
        field("Enabled", Enabled);
        field("PlayerServiceMessageBackgroundRequestCooldown", PlayerServiceMessageBackgroundRequestCooldown);
        field("PlayerServiceMessageDirectRequestCooldown", PlayerServiceMessageDirectRequestCooldown);
    }
};

}  // namespace Halvery::Vantrel

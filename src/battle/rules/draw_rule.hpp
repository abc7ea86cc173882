/*
 * Maps each step of drawing a hand to the mode it draws in, and keeps the cost and retry numbers
 * beside it as plain configuration.
 */
#pragma once

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel::DrawRules {

NAMED_ENUM(DrawStep, None, FirstHand, Mulligan, DeadHand);

NAMED_ENUM(DrawMode, Default, Combo);

/// How one battle mode draws its hands.
struct DrawRule {
    DrawMode FirstHandDrawMode = DrawMode::Default;
    DrawMode MulliganDrawMode = DrawMode::Default;
    DrawMode DeadHandDrawMode = DrawMode::Default;
    /// In orbs.
    int DeadHandCost = 0;
    int MaxRetriesForCombo = 0;

    DrawMode GetDrawMode(DrawStep step) const {
        switch (step) {
            case DrawStep::FirstHand: return FirstHandDrawMode;
            case DrawStep::Mulligan: return MulliganDrawMode;
            case DrawStep::DeadHand: return DeadHandDrawMode;
            // None lands here, as would a step added to the enum without a case of its own.
            default: return DrawMode::Default;
        }
    }

    void Fields(auto& field) {
        // The first three keys are shorter than the members they fill; configuration must use the
        // keys.
        field("FirstHand", FirstHandDrawMode);
        field("Mulligan", MulliganDrawMode);
        field("DeadHand", DeadHandDrawMode);
        field("DeadHandCost", DeadHandCost);
        field("MaxRetriesForCombo", MaxRetriesForCombo);
    }
};

}  // namespace Halvery::Vantrel::DrawRules

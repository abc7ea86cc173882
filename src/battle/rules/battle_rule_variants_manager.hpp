/*
 * Holds the rule for played cards and the preference keys of its debug override. The normal rule
 * belongs to each manager object, while the override is static and kept in the preferences, so all
 * managers share it.
 */
#pragma once

#include "battle/rules/battle_fwd.hpp"
#include "battle/rules/played_card_rule.hpp"
#include "cards/model/card_fwd.hpp"

namespace Halvery::Vantrel {

/// Decides where played hand cards go.
class BattleRuleVariantsManager {
public:
    static constexpr const char* PrefsKeyPlayedCardRuleSelection = "DebugPlayedCardRule";
    static constexpr const char* PrefsKeyPlayedCardRuleOverrideEnabled = "OverridePlayedCardRuleWithDebug";
    static constexpr int MinCardInsertionIndex = 4;

    /// The debug rule, while that overrides it.
    PlayedCardRule CurrentPlayedCardRule() const;
    void SetCurrentPlayedCardRule(PlayedCardRule rule) { currentPlayedCardRule = rule; }
    void MovePlayedCard(Combatant& combatant, const CardPtr& card) const;

    static PlayedCardRule DefaultCardRule();
    static bool OverridePlayedCardRule();
    static void SetOverridePlayedCardRule(bool isOverridden);
    static PlayedCardRule DebugOverridePlayedCardRule() { return GetDebugPlayedCardRule(); }
    static PlayedCardRule GetDebugPlayedCardRule();
    static void SetDebugPlayedCardRule(PlayedCardRule rule);

private:
    // Read from the game settings once, when the manager is built; after that it changes through
    // SetCurrentPlayedCardRule.
    PlayedCardRule currentPlayedCardRule = DefaultCardRule();
};

}  // namespace Halvery::Vantrel

/*
 * Puts a played card back into its owner's draw pile, or leaves the pile alone, according to the
 * rule in force. MovePlayedCard asks CurrentPlayedCardRule, which takes the debug rule from the
 * preferences while the override flag is set and the manager's own field otherwise. The
 * preferences are asked on each call, so a changed debug setting counts from the next played card.
 */
#include "battle/rules/battle_rule_variants_manager.hpp"

#include "app/data/game_data_manager.hpp"
#include "battle/rules/combatant.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/preferences.hpp"

namespace Halvery::Vantrel {
namespace {

/// Deep enough not to be drawn again at once, where the pile allows it.
int DrawInsertionIndex(int pileSize) {
    constexpr int shallowest = BattleRuleVariantsManager::MinCardInsertionIndex;
    // With 3 cards in the pile the index is 2, just above the last card; with one card or none it
    // is 0.
    return pileSize < shallowest ? std::max(pileSize - 1, 0) : RulesRandom().Range(shallowest, pileSize);
}

}  // namespace

PlayedCardRule BattleRuleVariantsManager::CurrentPlayedCardRule() const {
    return OverridePlayedCardRule() ? DebugOverridePlayedCardRule() : currentPlayedCardRule;
}

void BattleRuleVariantsManager::MovePlayedCard(Combatant& combatant, const CardPtr& card) const {
    if (!card) return;
    const PlayedCardRule rule = CurrentPlayedCardRule();
    CardList& pile = combatant.ShuffledDeck;
    if (rule == PlayedCardRule::DebugMoveBackAllToTop) {
        pile.insert(pile.begin(), card);
    } else if (rule == PlayedCardRule::ReturnAllToDrawPile ||
               (rule == PlayedCardRule::ReturnChampionsToDrawPile && card->IsChampionCard())) {
        pile.insert(pile.begin() + DrawInsertionIndex(static_cast<int>(pile.size())), card);
    }
}

PlayedCardRule BattleRuleVariantsManager::DefaultCardRule() {
    return GameSettings().BattleReshuffleRule;
}

bool BattleRuleVariantsManager::OverridePlayedCardRule() {
    return Prefs().GetInt(PrefsKeyPlayedCardRuleOverrideEnabled) != 0;
}

void BattleRuleVariantsManager::SetOverridePlayedCardRule(bool isOverridden) {
    Prefs().SetInt(PrefsKeyPlayedCardRuleOverrideEnabled, isOverridden ? 1 : 0);
}

PlayedCardRule BattleRuleVariantsManager::GetDebugPlayedCardRule() {
    // A stored name that does not parse as a rule falls back to the default one.
    return ParseEnum<PlayedCardRule>(Prefs().GetString(PrefsKeyPlayedCardRuleSelection)).value_or(DefaultCardRule());
}

void BattleRuleVariantsManager::SetDebugPlayedCardRule(PlayedCardRule rule) {
    Prefs().SetString(PrefsKeyPlayedCardRuleSelection, ToString(rule));
}

}  // namespace Halvery::Vantrel

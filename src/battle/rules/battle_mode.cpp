/*
 * Supplies the default rules of a game mode: decks, card draws, opponent setup, schedule matching
 * and the check for a dead hand. A mode holds no hands or piles itself but changes those of the
 * manager it was given in `Initialize`, so that call must precede the methods that reach for the
 * manager. Refilling the player's hand ends in the dead hand check, which rests on the same combo
 * count that steers the redraws. Derived modes override the virtual methods where their rules
 * differ.
 */
#include "battle/rules/battle_mode.hpp"

#include <algorithm>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/battle_config_schedule.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/rules/battle_views.hpp"
#include "cards/combos/combo_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "player/model/player.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

// Each card goes in front of the one before, so the last one drawn ends up first: drawing B, then
// C into a hand of A gives C, B, A.
void DrawToFront(Combatant& side, int count) {
    for (const CardPtr& card : side.TakeFromDeck(count)) side.Hand.insert(side.Hand.begin(), card);
}

}  // namespace

BattleMode::BattleMode(std::shared_ptr<BaseOpponent> opponent, bool isTestBattle)
    : Opponent(std::move(opponent)),
      IsTestBattle(isTestBattle),
      cardPlayEvaluator(std::make_unique<VTRCardPlayEvaluator>()) {}

// `typeid` on the object yields the derived class, not this base. Since draw rules are looked up
// by this name, renaming a mode's class also changes the key it needs in the settings.
std::string BattleMode::GetGameModeName() const {
    return SimpleTypeName(typeid(*this));
}

std::string BattleMode::GetBackgroundKey() const {
    switch (GetBattleType()) {
        // Only this case needs the manager, so only here must `Initialize` have run.
        case BattleType::Adventure: return battleManager->ProgressId.LocationKey;
        case BattleType::Arena: return "Arena";
        case BattleType::Goblin: return "Goblin";
        case BattleType::Heroic: return "Heroic";
        default: return "Default";
    }
}

// Negative numbers and a blank key act as wildcards. Season 3 with round -1 fits every round of
// season 3. With a negative season the round is not looked at, since a round only has meaning
// within its season.
bool BattleMode::IsScheduleActive(const BattleConfigSchedule& schedule) const {
    if (schedule.Mode != GetBattleType() || !schedule.IsActiveNow()) return false;
    if (schedule.SeasonNumber >= 0) {
        if (schedule.SeasonNumber != ModeSeasonNumber()) return false;
        if (schedule.RoundNumber >= 0 && schedule.RoundNumber != ModeRoundNumber()) return false;
    }
    return IsBlank(schedule.ActivationKey) || EqualsIgnoreCase(schedule.ActivationKey, ModeEventKey());
}

void BattleMode::Initialize(BattleManager& manager) {
    battleManager = manager;
}

CardList BattleMode::GetAttackDeck() {
    Player& player = battleManager->Player();
    // With a single deck, or with the feature switched off, the player's current deck is used
    // whatever the mode.
    const bool choosesByMode =
        player.DecksCount() > 1 && GameSettings().IsHiddenFeatureEnabled(Constants::DeckSelectAndNamingFeature);
    return Combatant::CloneDeckCardsAndShuffle(
        choosesByMode ? player.GetDeckByIndex(player.GetAttackDeckIndexByGameMode(DeckGameMode())) : player.Deck(),
        true);
}

void BattleMode::AdjustOpponentCardLevels(const CardList& cards) {
    for (const CardPtr& card : cards) {
        // At level 1 or below the cards keep the level they were made with.
        if (const int level = Opponent->GetCardLevel(); level > 1) card->SetCardLevel(level);
    }
}

// A name listed twice gives two separate cards, so changing one leaves the other alone.
CardList BattleMode::CreateOpponentDeck() const {
    CardList deck;
    for (const std::string& name : Opponent->Deck) deck.push_back(MakeCard(name));
    return deck;
}

void BattleMode::SetupBattle(bool shuffle) {
    Combatant& player = battleManager->CombatPlayer;
    // Zero means that no health was carried over. Any other value is left standing, so a mode that
    // carries health over must set it before this point.
    if (player.Health() == 0) player.SetHealth(GameSettings().StartingHealth);

    Combatant& opponent = battleManager->CombatOpponent;
    std::ranges::copy(CreateOpponentDeck(), std::back_inserter(opponent.ShuffledDeck));
    if (shuffle) RulesRandom().Shuffle(opponent.ShuffledDeck);
    // Levels are set before the copy below is made, so `OriginalDeck` holds the raised cards too.
    AdjustOpponentCardLevels(opponent.ShuffledDeck);
    opponent.OriginalDeck = Combatant::CloneDeckCardsAndShuffle(opponent.ShuffledDeck, false);
    if (!opponent.ShuffledDeck.empty()) RefillOpponentHand();
}

void BattleMode::OnForfeit(IBattleScreen& battleScreen) {
    battleManager->ConcludeBattle(ResultTags::Lost);
    battleScreen.GrantRewardsAndShowBattleFinishPopup();
}

// With a limit of 5 and 3 cards in hand, 2 are drawn. The bonus draws are part of that limit, so
// they may be reset only after it has been read. The additional cards come last and so do not use
// up places meant for this draw.
void BattleMode::RefillOpponentHand() {
    Combatant& opponent = battleManager->CombatOpponent;
    const int missing = opponent.GetNextTurnMaxHandSizeWithBonusDraws() - static_cast<int>(opponent.Hand.size());
    std::ranges::copy(opponent.TakeFromDeck(missing), std::back_inserter(opponent.Hand));
    opponent.ResetBonusDrawsAndDiscards();
    opponent.MoveAdditionalCardsIntoHand();
    // An infinite deck is rebuilt from the opponent's list only when the pile has run out; other
    // modes leave it empty.
    if (IsInfiniteDeck() && opponent.ShuffledDeck.empty()) {
        opponent.ShuffledDeck = CreateOpponentDeck();
        RulesRandom().Shuffle(opponent.ShuffledDeck);
    }
}

// In combo mode the hand goes back to the pile before each attempt, and drawing repeats while the
// hand is dead. The first draw is not a retry: with `MaxRetriesForCombo` at 2 there are up to
// three draws, and at 0 there is still one. The last hand is kept even if it is dead.
void BattleMode::RefillHand(int amountToDraw, DrawStep drawStep) {
    if (amountToDraw < 1) return;
    const DrawRule* rule = FindDrawRule();
    if (rule && rule->GetDrawMode(drawStep) == DrawMode::Combo) {
        int retriesLeft = rule->MaxRetriesForCombo;
        do {
            battleManager->EmptyPlayerHand();
            DrawToFront(battleManager->CombatPlayer, amountToDraw);
        } while (retriesLeft-- > 0 && GetPlayerHasDeadHand());
    } else {
        DrawToFront(battleManager->CombatPlayer, amountToDraw);
    }
    // Runs once, on the final hand, so hands thrown back during the retries are not counted or
    // reported.
    CheckForDeadHand();
}

// The evaluator answers with positions among the playable cards, which must be turned into
// positions in the hand. If the hand is A, B, C and only A and C are playable, its index 1 becomes
// 2. `NoCard` passes through, as it must not be used as an index.
CardPlay BattleMode::GetPlayerBestCardPlayFromHand() const {
    const Combatant& player = battleManager->CombatPlayer;
    const CardList playable = player.GetPlayableHand();
    const CardPlay best = cardPlayEvaluator->SelectBestCardPlay(playable, player.ComboCount());
    const auto handPosition = [&](int index) {
        if (index == CardPlay::NoCard) return index;
        return static_cast<int>(std::ranges::find(player.Hand, playable[index]) - player.Hand.begin());
    };
    return {handPosition(best.First), handPosition(best.Second)};
}

// The inner loop starts after the outer card, so each pair is tried once: five cards without a
// final form make 10 pairs. Learned combos are kept apart from possible ones because only learned
// ones save a hand from being dead.
BattleMode::ComboCounts BattleMode::GetComboCounts(const CardList& cards) {
    ComboCounts counts;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i]->IsFinalFormCard()) continue;
        for (std::size_t j = i + 1; j < cards.size(); ++j) {
            const ComboResults result = ComboManager::Instance().IsValidCombo(cards[i], cards[j]);
            if (result == ComboResults::LearnedCombo) ++counts.Learned;
            if (result == ComboResults::ValidCombo || result == ComboResults::ResearchingCombo) ++counts.Possible;
        }
    }
    return counts;
}

// Counts over the player's own current deck, not over the pile of this battle.
int BattleMode::GetDeckComboCount() const {
    return GetComboCounts(battleManager->Player().Deck()).Learned;
}

const DrawRule* BattleMode::FindDrawRule() const {
    return GameSettings().DrawRules.Find(GetGameModeName());
}

int BattleMode::GetDeadHandRedrawCost() const {
    const DrawRule* rule = FindDrawRule();
    return rule ? rule->DeadHandCost : -1;
}

bool BattleMode::GetPlayerHasDeadHand() const {
    return GetPlayerHasDeadHand(GetComboCounts(battleManager->CombatPlayer.Hand).Learned);
}

// Takes the count from the caller so that pairs already counted are not tried again. A final form
// costing 2 orbs saves the hand at a combo count of 2 but not at 1. An empty hand counts as dead.
bool BattleMode::GetPlayerHasDeadHand(int learnedComboCount) const {
    const Combatant& player = battleManager->CombatPlayer;
    return learnedComboCount == 0 && std::ranges::none_of(player.Hand, [&](const CardPtr& card) {
               return card->IsFinalFormCard() && player.ComboCount() >= player.GetOrbCostOfPlay(card);
           });
}

void BattleMode::CheckForDeadHand() {
    // Comes before the counter, so test battles leave `DeadHandCount` alone as well.
    if (IsTestBattle) return;
    const CardList& hand = battleManager->CombatPlayer.Hand;
    const ComboCounts counts = GetComboCounts(hand);
    if (!GetPlayerHasDeadHand(counts.Learned)) return;

    ++battleManager->DeadHandCount;
    std::vector<std::string> names;
    std::vector<int> numbers;
    for (const CardPtr& card : hand) {
        names.push_back(card->CardName());
        numbers.push_back(card->CardNumberInt());
    }
    const auto countOf = [&](AlchemyCardType type) { return std::ranges::count(hand, type, &AlchemyCard::CardType); };
    Analytics().SendCustomEvent("DeadHand", {{"play_id", battleManager->BattleGUID},
                                             {"cardNames", Join(names, ",")},
                                             {"cardIDs", Join(numbers, ",")},
                                             {"championCardCount", countOf(AlchemyCardType::Hero)},
                                             {"finalFormCardCount", countOf(AlchemyCardType::FinalForm)},
                                             {"actionCardCount", countOf(AlchemyCardType::Action)},
                                             {"possibleComboCount", counts.Possible},
                                             {"turn_count", battleManager->TurnCount()}});
}

int BattleMode::GetIntValue(const JsonObject& values, std::string_view key) {
    return AsInt(Member(values, key));
}

}  // namespace Halvery::ThaumerCore::Battle

// The two sides' moves. They differ in many small ways, so they stand side by side.

#include <algorithm>

#include "battle/rules/battle_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/alchemy_card.hpp"

namespace Halvery {
namespace {

// A negative index means that no card was picked and gives null; an index past the end throws
// through at().
CardPtr CardAt(const CardList& hand, int index) {
    return index < 0 ? nullptr : hand.at(index);
}

std::string DescribePick(const CardPtr& card) {
    return card ? card->ToDebugString() : "[no selection]";
}

// Clears what the last turn left behind. The steps that follow set these fields only where they
// apply, so a field they skip has to be zero already.
void BeginPlay(Combatant& side, std::string_view label, const CardPtr& card1, const CardPtr& card2) {
    Log::Info("{} picked {} & {}", label, DescribePick(card1), DescribePick(card2));
    side.ComboBonus = side.OrbGain = side.PlayCardFusionRank = 0;
    side.FinalForm = false;
}

/// The hand card itself may return to the pile, so the battle changes a copy.
CardPtr CopyForPlay(const CardPtr& card) {
    CardPtr copy = MakeCard(card->CardName());
    copy->CardLevel = card->CardLevel;
    copy->AttackPower = card->AttackPower;
    copy->DefensePower = card->DefensePower;
    copy->CardRarity = card->CardRarity;
    // Fields not copied here keep what MakeCard gave them, so a new card property that matters in
    // battle has to be added to this list.
    copy->InheritStatusEffects(card);
    return copy;
}

void TakeStatsAsBase(AlchemyCard& card) {
    card.BaseAttackPower = card.AttackPower;
    card.BaseDefensePower = card.DefensePower;
}

// Records the change in OrbGain as well as applying it, so a loss shows as a negative gain: paying
// 3 of 5 orbs leaves 2 and an OrbGain of -3.
void ChangeOrbs(Combatant& side, int delta) {
    side.OrbGain = delta;
    side.SetComboCount(side.ComboCount() + delta);
}

void EarnComboOrb(Combatant& side) {
    // At a full meter the difference is 0, so the combo still counts but earns no orb.
    ChangeOrbs(side, std::min(1, side.MaxComboMeter - side.ComboCount()));
}

void LoseAllOrbs(Combatant& side) {
    // The count is read before it changes, so OrbGain ends up as minus the whole former count.
    ChangeOrbs(side, -side.ComboCount());
    side.ComboBonus = -1;
}

void MarkFinalForm(Combatant& side) {
    side.PlayCardType = BattlePlayType::FinalFormCard;
    side.FinalForm = true;
    side.ComboBonus = static_cast<int>(side.Data.ThaumerType);
}

// Keeps the order of the two cards and drops the missing ones, so one pick gives a list of one and
// no pick an empty list.
CardList Present(const CardPtr& card1, const CardPtr& card2) {
    CardList cards{card1, card2};
    std::erase(cards, nullptr);
    return cards;
}

}  // namespace

// Plays one or two cards of the player's hand; a negative index stands for no card. The played
// card is built first, then the hand cards get their notices, leave the hand and go where the rule
// sends them. The opponent's card is asked for last, when the player's side is settled. Without a
// pick nothing changes at all.
void Vantrel::BattleManager::PlayCards(int index1, int index2, bool allowFusion) {
    const CardPtr card1 = CardAt(CombatPlayer.Hand, index1);
    const CardPtr card2 = CardAt(CombatPlayer.Hand, index2);
    const CardList picked = Present(card1, card2);
    if (picked.empty()) return;

    BeginPlay(CombatPlayer, "Player", card1, card2);
    if (card1 && card2) {
        PlayCombo(card1, card2);
    } else {
        PlaySingleCard(picked.front(), allowFusion);
    }
    CombatPlayer.Card->UpdateAndConsumeAttackDefenseStatusEffects();
    CombatPlayer.ConflictDamageTaken = CombatOpponent.ConflictDamageTaken = 0;

    for (const CardPtr& card : picked) {
        // Loops over a copy of the list, since an effect may remove itself or others from the card
        // while it handles the call.
        for (const auto& effect : std::vector(card->StatusEffects)) effect->OnHandCardPlayed(card);
    }
    // The higher index goes first, because erasing a card shifts those behind it. With 1 and 3,
    // erasing 1 first would move the card at 3 to 2 and the wrong one would go.
    for (const int index : {std::max(index1, index2), std::min(index1, index2)}) {
        if (index >= 0) CombatPlayer.Hand.erase(CombatPlayer.Hand.begin() + index);
    }
    CombatPlayer.Card->OnRemovedFromHand();
    for (const CardPtr& card : picked) card->OnRemovedFromHand();
    for (const CardPtr& card : picked) MovePlayerPlayedCard(card);
    battleMode->GetOpponentCard();
}

void Vantrel::BattleManager::PlayCombo(const CardPtr& card1, const CardPtr& card2) {
    CardPtr result = Battle::BattleMode::GenerateComboCard(card1, card2);
    // Checked before CombatPlayer.Card is replaced and before any orb or counter of the combo
    // changes.
    if (!result) throw std::invalid_argument("The two cards make no combo");
    CombatPlayer.Card = std::move(result);
    CombatPlayer.PlayCardType = BattlePlayType::ComboCard;
    // The rank comes from the champion of the pair, whichever place it was picked in.
    CombatPlayer.PlayCardFusionRank = (card1->IsChampionCard() ? card1 : card2)->GetFusionRankFromLevel();
    CombatPlayer.ComboBonus = static_cast<int>(CombatPlayer.Data.ThaumerType);
    EarnComboOrb(CombatPlayer);
    PlayerOrbsGained += CombatPlayer.OrbGain;
    ++PlayerComboTitleCount;
    ++ComboCount;
    ++PlayerComboRarityUsage[CombatPlayer.Card->CardRarity];
}

void Vantrel::BattleManager::PlaySingleCard(const CardPtr& card, bool allowFusion) {
    CombatPlayer.Card = CopyForPlay(card);
    TakeStatsAsBase(*CombatPlayer.Card);
    // A card that is neither champion nor action is played as a final form, which sets its own
    // play type and counters.
    if (!card->IsChampionCard() && !card->IsActionCard()) return PlayFinalForm(allowFusion);

    CombatPlayer.PlayCardType = BattlePlayType::SingleComboCard;
    // A lone action card costs the player all orbs, while a lone champion leaves them as they are.
    // Either one sets PlayerComboTitleCount back to 0; a final form does not.
    if (card->IsActionCard()) LoseAllOrbs(CombatPlayer);
    PlayerComboTitleCount = 0;
    ++NonComboCount;
}

void Vantrel::BattleManager::PlayFinalForm(bool allowFusion) {
    const CardPtr& card = CombatPlayer.Card;
    MarkFinalForm(CombatPlayer);
    ++FinalFormCount;
    ++PlayerFinalFormRarityUsage[card->CardRarity];

    const int cost = CombatPlayer.GetOrbCostOfPlay(card);
    // Without fusion, or with too few orbs, the card is still played as a final form, but it costs
    // nothing and its fusion rank stays 0.
    if (!allowFusion || CombatPlayer.ComboCount() < cost) return;
    ChangeOrbs(CombatPlayer, -cost);
    CombatPlayer.PlayCardFusionRank = card->GetFusionRankFromLevel();
    // The orbs are paid by now; the usage figures count the play only if the card's level gives it
    // a rank.
    if (CombatPlayer.PlayCardFusionRank > 0) {
        PlayerOrbsConsumed += cost;
        ++PlayerFusionUsage[card->FusionAbility];
    }
}

void Vantrel::BattleManager::MovePlayerPlayedCard(const CardPtr& card) {
    battleMode->RuleVariantsManager.MovePlayedCard(CombatPlayer, card);
}

// Chooses and plays the opponent's card. The evaluator ranks the plays, then picks one by the AI
// level, and both steps use positions in the playable hand. The outcome is written to
// CombatOpponent, whose hand loses the cards used.
void ThaumerCore::Battle::BattleMode::GetOpponentBestCardPlayFromHand(int aiLogicLevel,
                                                                      const LearnedComboTable* customLearnedCombos,
                                                                      int comboChance) {
    Combatant& opponent = battleManager->CombatOpponent;
    const CardList playable = opponent.GetPlayableHand();
    const CardPlay play = cardPlayEvaluator->SelectCardPlays(
        *battleManager, opponent, cardPlayEvaluator->GetRankedCardPlays(opponent, customLearnedCombos, comboChance),
        aiLogicLevel);
    const CardPtr card1 = CardAt(playable, play.First);
    const CardPtr card2 = CardAt(playable, play.Second);
    // Left before BeginPlay, so the opponent's fields keep their former values, including the last
    // card.
    if (!card1) return Log::Error("The opponent has no card to play");

    BeginPlay(opponent, "Opponent", card1, card2);
    if (card2) {
        PlayOpponentCombo(card1, card2);
    } else {
        PlayOpponentCard(card1);
    }
    // The base is taken before the status effects are worked in, so it holds the stats that the
    // card had without that step.
    TakeStatsAsBase(*opponent.Card);
    opponent.Card->UpdateAndConsumeAttackDefenseStatusEffects();

    const CardList picked = Present(card1, card2);
    for (const CardPtr& card : picked) {
        // Searched by pointer, because a position in the playable hand is not one in Hand once a
        // banned card stands before it.
        opponent.Hand.erase(std::ranges::find(opponent.Hand, card));
        card->OnRemovedFromHand();
    }
    for (const CardPtr& card : picked) MoveOpponentPlayedCard(card);
}

void ThaumerCore::Battle::BattleMode::PlayOpponentCombo(const CardPtr& card1, const CardPtr& card2) {
    Combatant& opponent = battleManager->CombatOpponent;
    opponent.Card = GenerateComboCard(card1, card2);
    opponent.PlayCardType = BattlePlayType::ComboCard;
    opponent.PlayCardFusionRank = opponent.Card->GetFusionRank();
    EarnComboOrb(opponent);
    battleManager->OpponentOrbsGained += opponent.OrbGain;
    ++battleManager->OpponentComboRarityUsage[opponent.Card->CardRarity];
}

void ThaumerCore::Battle::BattleMode::PlayOpponentCard(const CardPtr& handCard) {
    Combatant& opponent = battleManager->CombatOpponent;
    const CardPtr card = opponent.Card = CopyForPlay(handCard);
    // Stored on the copy, since the rank is read from the card itself further down.
    if (const int rank = card->GetFusionRankFromLevel(); rank > 0) card->SetFusionRank(rank);

    // Unlike the player, the opponent loses all orbs with any single card that could have gone
    // into a combo, champions included.
    if (ComboManager::Instance().CardCanBeUsedInCombo(card)) {
        opponent.PlayCardType = BattlePlayType::SingleComboCard;
        LoseAllOrbs(opponent);
        ++battleManager->OpponentNonComboCount;
        return;
    }
    MarkFinalForm(opponent);
    ++battleManager->OpponentFinalFormRarityUsage[card->CardRarity];

    const int cost = opponent.GetOrbCostOfPlay(card);
    // No flag can hold the opponent back here: it pays for the fusion whenever its orbs reach the
    // cost.
    if (opponent.ComboCount() < cost) return;
    ChangeOrbs(opponent, -cost);
    opponent.PlayCardFusionRank = card->GetFusionRank();
    battleManager->OpponentOrbsConsumed += cost;
    ++battleManager->OpponentFusionUsage[card->FusionAbility];
}

void ThaumerCore::Battle::BattleMode::MoveOpponentPlayedCard(const CardPtr& card) {
    RuleVariantsManager.MovePlayedCard(battleManager->CombatOpponent, card);
}

CardPtr ThaumerCore::Battle::BattleMode::GenerateComboCard(const CardPtr& card1, const CardPtr& card2) {
    const ComboManager& combos = ComboManager::Instance();
    if (const auto name = combos.FindResultFromCombination(card1, card2)) {
        return combos.CreateComboResultCard(card1, card2, *name);
    }
    Log::Error(
        "No combo found despite having 2 cards!\nCard1: {}\nCard2: {}. Something very wrong occured in a prior step.",
        card1->CardName(), card2->CardName());
    return nullptr;
}

}  // namespace Halvery

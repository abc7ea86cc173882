/*
 * Runs a battle against an adventure boss, from deck setup to rewards. Setup puts given tutorial
 * cards on top of the decks, and the start of the game copies energy cost, mission, mastery and
 * location out of the boss and the battle. The conclusion counts the result and, on a win, works
 * out the rewards before it raises the mastery. GetAnalytics reports the copied values, so they
 * are still zero or empty if it is called before OnGameStart.
 */
#include "adventure/battle/adventure_mode.hpp"

#include "adventure/battle/quit_battle.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/screens/pelk_select_opponent_screen_parameters.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/starter_deck_info.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/rules/pvp_power.hpp"
#include "engine/core/random.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::ThaumerCore::Models {

namespace {

/// The roll ends at 98, so a chance of 99 always drops.
constexpr int DropRollRange = 99;

/// The deck keeps its size: as many cards leave its bottom.
void AddCardsToFrontOfDeck(Combatant& combatant, const std::vector<std::string>& cardNames) {
    CardList& deck = combatant.ShuffledDeck;
    // Each insert lands in front of the one before, so the names are walked backwards: for A and
    // B, B goes in first, then A, and the deck begins A, B.
    for (const std::string& name : cardNames | std::views::reverse) {
        deck.insert(deck.begin(), MakeCard(name));
        // Removing after the insert means there is always a card to take. An empty deck just loses
        // the new card again and stays empty.
        deck.pop_back();
    }
}

// A currency award is stored under the currency's own name with its amount; any other award is
// treated as a card and stored under the card key.
void AddAward(JsonObject& rewards, const std::string& award) {
    if (const auto currency = AdventureOpponent::GetCurrencyReward(award)) {
        rewards[currency->Name] = currency->Amount;
    } else {
        rewards[Constants::RewardCard] = ToJson(AdventureOpponent::GetRewardCard(award));
    }
}

}  // namespace

// The base class is initialised before the members, so it is handed the pointer before boss moves
// the parameter away.
AdventureMode::AdventureMode(std::shared_ptr<AdventureOpponent> opponent, std::vector<std::string> ftueOpponentCards,
                             std::vector<std::string> ftuePlayerCards, bool isTestBattle)
    : BattleMode(opponent, isTestBattle),
      FTUEOpponentCards(std::move(ftueOpponentCards)),
      FTUEPlayerCards(std::move(ftuePlayerCards)),
      boss(std::move(opponent)) {}

std::string AdventureMode::GetGameFeature() const {
    return AnalyticsVocabulary::GameFeatureParameterValue_Adventure;
}

bool AdventureMode::IsInfiniteDeck() const {
    return boss->Mastery() >= GameSettings().AIBossInfiniteMastery;
}

void AdventureMode::OnBattleSetup() {
    // The tutorial cards go on after this call, onto the decks as it leaves them. The flag is true
    // when no opponent cards were given.
    SetupBattle(FTUEOpponentCards.empty());
    if (!FTUEOpponentCards.empty()) {
        AddCardsToFrontOfDeck(battleManager->CombatOpponent, FTUEOpponentCards);
        battleManager->CombatOpponent.Data.ThaumerType = ThaumerType::Attack;
    }
    AddCardsToFrontOfDeck(battleManager->CombatPlayer, FTUEPlayerCards);
}

// Copying the values here keeps the reported mastery at the level the battle began with, whatever
// happens to the boss later.
void AdventureMode::OnGameStart() {
    pveEnergy = boss->GetEnergyCost();
    missionNumber = boss->MissionNumber();
    masteryNumber = boss->Mastery();
    locKey = battleManager->ProgressId.LocationKey;
    if (const auto* location = GameDataManager::Instance().AdventureLocationsData().Find(locKey)) {
        locName = location->Name;
    }
}

// Any result other than Won counts as a lost game and returns an empty object.
JsonObject AdventureMode::OnConclude() {
    Player& player = battleManager->Player();
    if (!battleManager->IsTutorialBattle()) {
        player.TrackSingleOccurrenceMilestone(AttributionAnalyticProvider::MilestoneToken_AdventureBattle);
    }
    JsonObject rewards;
    if (battleManager->Result == ResultTags::Won) {
        ++player.GamesWon;
        // This must come before IncreaseMastery, because the gain is derived from the boss's level
        // before the win.
        rewards = CalculateRewards();
        PelkAdventureManager::Instance().IncreaseMastery(battleManager->ProgressId,
                                                         GetIntValue(rewards, Constants::RewardMastery));
        if (boss->Mastery() == 1) ShopManager::Instance().RefreshItemsData();
    } else {
        ++player.GamesLost;
    }
    player.SendD0BundleBattlesEvent();
    return rewards;
}

JsonObject AdventureMode::CalculateRewards() const {
    // The gain is 1 below the maximum level and 0 at it. The lower bound keeps a level above the
    // maximum from giving a negative gain.
    const int gain = std::clamp(AdventureOpponent::MaxMasteryLevel - boss->Mastery(), 0, 1);
    JsonObject rewards{{Constants::RewardMastery, gain}};
    // A threshold of 30 drops on rolls 0 to 29, and one of 0 or less never drops. The roll is made
    // even when the recycle card is forced.
    const bool drops = RulesRandom().Range(0, DropRollRange) < DropThreshold();

    if (ForcesRecycleCard()) {
        // The award is drawn for the level reached by this win. A failed roll and a draw without
        // an award both end in the gold branch.
        rewards[Constants::RewardCard] = ToJson(TutorialManager::Instance().GetRecycleFTUECard());
    } else if (const auto award = drops ? boss->DrawAward(boss->Mastery() + gain) : std::nullopt) {
        AddAward(rewards, *award);
    } else {
        rewards[Constants::RewardCoins] = boss->GetGoldReward();
    }
    return rewards;
}

// LuckyPower multiplies the chance and the fraction is cut off: a chance of 25 with a power value
// of 1.5 gives 37.5, so 37. The result may exceed the roll's range, which simply means a certain
// drop.
int AdventureMode::DropThreshold() const {
    const int chance = boss->CardDropChance;
    if (chance <= 0 || battleManager->CombatPlayer.Data.PVPPower != PVPPower::LuckyPower) return chance;
    return static_cast<int>(static_cast<float>(chance) * battleManager->Player().GetCurrentPVPPowerValue());
}

bool AdventureMode::ForcesRecycleCard() const {
    if (!battleManager->IsTutorialBattle()) return false;
    const StarterDeckInfo* starterDeck = battleManager->Player().GetStarterDeckData();
    return starterDeck && starterDeck->UpgradeRecycleFTUEInfo.ForceRecycleFTUECardReward;
}

void AdventureMode::OnForfeit(IBattleScreen& battleScreen) {
    PelkSelectOpponentScreenParameters parameters;
    // The place is copied before QuitBattle, so the screen opened afterwards does not depend on
    // what leaving does to the battle.
    parameters.ProgressId = battleManager->ProgressId;
    QuitBattle(*battleManager, battleScreen);
    UI().ActivateGUI(PelkSelectOpponentScreenParameters::GUIName, parameters);
}

JsonObject AdventureMode::GetAnalytics(BattlePhase phase) {
    using Keys = AnalyticsVocabulary;
    JsonObject parameters = BattleMode::GetAnalytics(phase);
    parameters[Keys::Parameter_PveEnergyUsed] = pveEnergy;
    // This is read at the time of the call, unlike the energy cost above, so it can differ between
    // phases.
    parameters[Keys::Parameter_CurrentEnergy] = battleManager->Player().CurrentEnergy;
    parameters[Keys::Parameter_MapNumber] = boss->LocationNumber + 1;
    parameters[Keys::Parameter_MapName] = locName;
    parameters[Keys::Parameter_MissionNumber] = std::to_string(missionNumber);
    parameters[Keys::Parameter_MissionName] = boss->Name;
    parameters[Keys::Parameter_MasteryNumber] = std::to_string(masteryNumber);
    parameters[Keys::Parameter_MasteryName] = Localized(PelkAdventureManager::GetMasteryNameId(masteryNumber));
    parameters[Keys::Parameter_BossIP] = boss->IPName;
    return parameters;
}

}  // namespace Halvery::ThaumerCore::Models

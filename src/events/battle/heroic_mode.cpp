/*
 * Fights one battle of a heroic attempt and carries its outcome into the next. OnBattleSetup loads
 * cards, health and orbs from the Player object, and CarryOver writes them back after a win or
 * when the app pauses. OnConclude books the result, and a win also moves the attempt on through
 * HeroicEventsManager. GetAnalytics reads the points that OnConclude has left in
 * heroicPointChange, so it reports 0 before then.
 */
#include "events/battle/heroic_mode.hpp"

#include "app/analytics/analytics_vocabulary.hpp"
#include "app/data/constants.hpp"
#include "app/startup/app_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/rules/pvp_power.hpp"
#include "battle/scene/battle_entry.hpp"
#include "events/heroic_events_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/currencies/currency_config.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::ThaumerCore::Battle {

HeroicMode::HeroicMode(std::shared_ptr<HeroicOpponent> opponent, bool isTestBattle)
    : BattleMode(opponent, isTestBattle), isOptimal(opponent->IsOptimal) {}

void HeroicMode::StartNextBattle() {
    const HeroicEventsManager& heroic = HeroicEventsManager::Instance();
    auto boss = heroic.GetNextHeroicOpponent(heroic.HeroicAttemptProgress(), heroic.GetCurrentHeroicBossDifficulty());
    if (!boss) return Log::Error("[HeroicMode] The game data has no heroic bosses");
    LoadBattleScene(std::make_shared<BattleManager>(std::make_shared<HeroicMode>(std::move(boss))));
}

std::string HeroicMode::GetGameFeature() const {
    return AnalyticsVocabulary::GameFeatureParameterValue_Heroic;
}

std::string HeroicMode::CurrencyType() const {
    return CurrenciesManager::Instance().Config().HeroicCurrencyName;
}

int HeroicMode::ModeSeasonNumber() const {
    return HeroicEventsManager::Instance().EventNumber;
}

int HeroicMode::ModeRoundNumber() const {
    return HeroicEventsManager::Instance().RoundNumber;
}

void HeroicMode::OnBattleSetup() {
    SetupBattle(true);
    Player& player = battleManager->Player();
    Combatant& side = battleManager->CombatPlayer;
    side.ShuffledDeck = Combatant::CloneDeckCardsAndShuffle(player.HeroicDeck, true);
    side.OriginalDeck = Combatant::CloneDeckCardsAndShuffle(side.ShuffledDeck, false);
    side.SetHealth(player.HeroicHealth);
    side.SetComboCount(player.HeroicOrbCount);
    player.HeroicPvpPowerName = side.Data.PVPPower;
    AppManager::AppPaused().Subscribe(this, [this](bool paused) { OnAppPaused(paused); });
}

void HeroicMode::OnAppPaused(bool paused) {
    if (!battleManager) return;
    paused ? OnGameClose() : OnGameOpen();
}

void HeroicMode::OnGameOpen() {
    ChangeHealthAndItsLimit(MasterHealerBonus());
}

void HeroicMode::OnGameClose() {
    // The bonus must come off before CarryOver, or the stored health would include it.
    ChangeHealthAndItsLimit(-MasterHealerBonus());
    CarryOver();
}

int HeroicMode::MasterHealerBonus() const {
    const CombatantData& data = battleManager->CombatPlayer.Data;
    return data.PVPPower == PVPPower::MasterHealerPower ? static_cast<int>(data.GetCurrentPVPPowerValue()) : 0;
}

// Limit and health move together, so the damage taken stays the same. With a bonus of 10, a side
// at 45 of 60 closes at 35 of 50, 35 is carried over, and opening brings back 45 of 60.
void HeroicMode::ChangeHealthAndItsLimit(int delta) {
    Combatant& side = battleManager->CombatPlayer;
    side.MaxHealth += delta;
    side.SetHealth(side.Health() + delta);
}

// The hand replaces the stored deck, and what remains of ShuffledDeck follows it. Cards in neither
// pile are left out, so the deck can shrink as the attempt goes on. Only the Player object changes
// here; no save is made.
void HeroicMode::ReturnHeroicHandToDeckAndSave() {
    const Combatant& side = battleManager->CombatPlayer;
    CardList& deck = battleManager->Player().HeroicDeck = side.Hand;
    deck.insert(deck.end(), side.ShuffledDeck.begin(), side.ShuffledDeck.end());
}

void HeroicMode::CarryOver() {
    ReturnHeroicHandToDeckAndSave();
    battleManager->Player().HeroicHealth = battleManager->CombatPlayer.Health();
    battleManager->Player().HeroicOrbCount = battleManager->CombatPlayer.GetUsableComboPoints();
}

JsonObject HeroicMode::OnConclude() {
    // Without this, a pause after the result would still shift the health and carry the state over
    // again.
    AppManager::AppPaused().Unsubscribe(this);
    heroicPointChange = 0;
    if (battleManager->Result == ResultTags::Won) {
        BookWin();
    } else {
        // A tie lands here too and counts as a loss.
        Player& player = battleManager->Player();
        player.HeroicTrialFailed = true;
        ++player.HeroicWeeklyLosses;
        ++player.HeroicTotalLosses;
        // The battle screen saves only after a win.
        PlayerDataManager::Instance().SaveGame();
    }
    return {{Constants::RewardHeroicPoints, heroicPointChange}};
}

void HeroicMode::BookWin() {
    HeroicEventsManager& heroic = HeroicEventsManager::Instance();
    Player& player = battleManager->Player();
    // Kept from before the step forward, since points and reward belong to the boss just beaten:
    // winning battle 3 stores a reward progress of 3 and moves the attempt to 4.
    const int progress = heroic.HeroicAttemptProgress();
    CarryOver();
    heroicPointChange = heroic.GetHeroicPointRewardForBoss(progress);
    player.HeroicRewardProgress = player.HeroicAttemptProgress;
    heroic.SetHeroicAttemptProgress(progress + 1);
    heroic.CalculateNewHeroicScore(heroicPointChange, battleManager->TurnCount());
    // Needs the deck that CarryOver has just stored: a win that leaves no cards still marks the
    // trial as failed, as there is nothing to play the next battle with.
    player.HeroicTrialFailed = player.HeroicDeck.empty();
    ++player.HeroicWeeklyWins;
    ++player.HeroicTotalWins;
}

JsonObject HeroicMode::GetAnalytics(BattlePhase phase) {
    JsonObject parameters = BattleMode::GetAnalytics(phase);
    // Progress names the battle ahead, so one less has been beaten: after winning battle 3 it
    // stands at 4, and 3 is reported.
    const int beaten = HeroicEventsManager::Instance().HeroicAttemptProgress() - 1;
    parameters[AnalyticsVocabulary::Parameter_Leaderboard2ScoreChange] = heroicPointChange;
    parameters[AnalyticsVocabulary::Parameter_HeroicEventTier] = ToString(static_cast<HeroicTrialProgress>(beaten));
    return parameters;
}

}  // namespace Halvery::ThaumerCore::Battle

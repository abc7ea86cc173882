/*
 * Plays battles by the real rules and counts wins and turns, to measure how hard the opponents
 * are. A caller first loads a player with StartNewPlayer, then spars with the bosses it returns,
 * and moves the player on with BeatAndImprove or SetDeckLevel. The sparring functions wrap an
 * opponent in a mode that concludes with nothing, hand it to a TurnDriver and add the outcome to a
 * Tally. They all work on the one loaded player and on the shared managers, so the order of calls
 * matters.
 */
#include "support/game/sparring.hpp"

#include <algorithm>
#include <map>

#include "adventure/battle/adventure_mode.hpp"
#include "adventure/data/goblin_opponent.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/starter_deck_info.hpp"
#include "battle/results/battle_rewards.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "events/data/heroic_data.hpp"
#include "events/heroic_events_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/loot_system.hpp"
#include "support/game/turn_driver.hpp"

namespace Halvery::Vantrel::Sparring {
namespace {

constexpr const char* DustItem = "DustJar";

/// An adventure battle whose result counts for nothing.
class SparringMode : public AdventureMode {
public:
    explicit SparringMode(std::shared_ptr<AdventureOpponent> opponent, std::vector<std::string> opponentCards = {},
                          std::vector<std::string> playerCards = {})
        : AdventureMode(std::move(opponent), std::move(opponentCards), std::move(playerCards), true) {}

    std::string GetGameModeName() const override { return "AdventureMode"; }
    JsonObject OnConclude() override { return {}; }
};

/// Goblin, portal and heroic battles share the base rules of play, in which the opponent combines whenever it can.
class ChallengeMode : public BattleMode {
public:
    // The mode doesn't own `ground`, which must outlive it; here it points into the game data, or
    // is null when the battle has none.
    ChallengeMode(BattleType type, std::shared_ptr<BaseOpponent> opponent, const BattleEffectConfig* ground = nullptr)
        : BattleMode(std::move(opponent), true), type(type), ground(ground) {}

    BattleType GetBattleType() const override { return type; }
    DeckSelectGameMode DeckGameMode() const override { return DeckSelectGameMode::Adventure; }
    std::string GetGameFeature() const override { return {}; }
    std::string GetGameModeName() const override { return ToString(type) + "Mode"; }
    const BattleEffectConfig* GetNonScheduledBattleEffectConfig() const override { return ground; }
    JsonObject OnConclude() override { return {}; }

private:
    BattleType type;
    const BattleEffectConfig* ground;
};

// A battle that reaches the driver's turn limit is left unfinished, and the callers then count it
// as not won.
void PlayOut(const BattleManagerPtr& battle) {
    const auto driver = std::make_shared<TurnDriver>(battle);
    driver->Start();
    driver->PlayToEnd();
}

// `makeMode` is called once for each battle, so no mode carries anything over from the one before.
Tally Repeat(int battles, const auto& makeMode) {
    Tally tally;
    for (int i = 0; i < battles; ++i) {
        const auto battle = std::make_shared<BattleManager>(makeMode());
        PlayOut(battle);
        tally.Add(*battle);
    }
    return tally;
}

// The mastery is set on every call, so one left by an earlier battle doesn't count.
std::shared_ptr<AdventureOpponent> OpponentAt(const Boss& boss, int mastery) {
    auto opponent = PelkAdventureManager::Instance().GetOpponentData(boss.BossKey);
    opponent->SetMastery(mastery);
    return opponent;
}

// Pays the prizes that the map's lowest mastery has reached and that are not yet earned. At
// mastery 2, prizes that need 1 or 2 are due and one that needs 3 waits.
void CollectMapPrizes(const Boss& boss) {
    PelkAdventureManager& adventure = PelkAdventureManager::Instance();
    const PelkAdventureWorldData& world = *adventure.GetWorldData(boss.WorldKey);
    const PelkAdventureMapData& map = world.MapsData.at(boss.MapIndex);
    const int mastery = adventure.GetMapMinMastery(&map, boss.WorldKey, boss.MapIndex);
    for (const PelkAdventureMapRewardData* prize : adventure.GetRewardsDatas(&map)) {
        if (mastery >= prize->MasteryRequired && !adventure.WasMapRewardEarned(world, boss.MapIndex, *prize)) {
            adventure.AwardMapReward(world, boss.MapIndex, *prize);
        }
    }
}

// Spends coins on jars until the next one is too dear: 250 coins at a price of 100 buy two and
// leave 50. The price must be above zero for the loop to end.
void BuyDust() {
    CurrenciesManager& purse = CurrenciesManager::Instance();
    const int price = GameDataManager::Instance().CardPackShopItemData().at(DustItem)->Cost;
    while (purse.CurrencyBalance() >= price) {
        purse.SetCurrencyBalance(purse.CurrencyBalance() - price);
        const auto loot = LootSystem::Instance().RollLootBox(DustItem);
        purse.SetDustBalance(purse.DustBalance() + loot.value().at(0).ResultItem.Amount);
    }
}

/// Learns the combo that the deck would draw most often; false when there is none to learn.
bool ResearchOneCombo(Player& player) {
    if (player.Level < GameDataManager::Instance().Settings().ResearchUnlockLevel) return false;
    const ComboManager& combos = ComboManager::Instance();
    // Counts, for each combo, the pairs of hero and action in the deck that would make it: two
    // copies of the hero and three of the action count 6. Combos already learned, and those whose
    // hero is below the minimum level, are left out.
    std::map<std::string, int> pairs;
    for (const CardPtr& hero : player.Deck()) {
        for (const CardPtr& action : player.Deck()) {
            const ComboInfo* combo = hero->IsChampionCard() ? combos.FindComboFromCards(hero, action) : nullptr;
            if (combo && !combos.IsComboUnlocked(*combo) && hero->CardLevel >= combo->MinLevel) ++pairs[combo->Id];
        }
    }
    // On a tie the first entry wins, which is the lowest id as the map is sorted, so the choice is
    // the same on every run.
    const auto best = std::ranges::max_element(pairs, {}, [](const auto& entry) { return entry.second; });
    if (best == pairs.end()) return false;
    player.LearnCombo(*combos.FindComboFromId(best->first));
    return true;
}

/// Stops short of the first fusion, which costs a second copy.
void UpgradeEvenly(CardList deck) {
    // The list is a copy, so cards can be dropped from it without leaving the player's deck, while
    // the upgrades reach the cards themselves.
    CurrenciesManager& purse = CurrenciesManager::Instance();
    while (true) {
        // A dropped card need not come back, since the dust only shrinks here and a card too dear
        // now stays too dear.
        std::erase_if(deck, [&](const CardPtr& card) {
            return card->IsFusionReady() || card->IsMaxLevel() || card->GetDustNeededForUpgrade() > purse.DustBalance();
        });
        if (deck.empty()) return;
        // Raising the lowest card each time keeps the deck level: with dust enough, cards at 1, 3
        // and 1 become 2, 3 and 2 before any reaches 4.
        const CardPtr card = std::ranges::min(deck, {}, [](const CardPtr& held) { return held->CardLevel; });
        // Paid before the level rises, because the cost asked for belongs to the card's present
        // level.
        purse.SetDustBalance(purse.DustBalance() - card->GetDustNeededForUpgrade());
        card->IncreaseCardToLevel(card->CardLevel + 1);
    }
}

}  // namespace

void Tally::Add(const BattleManager& battle) {
    if (battle.GameOver && battle.Result == ResultTags::Won) ++Wins;
    // Added for lost and unfinished battles too, so the size of `Turns` is the number of battles.
    Turns.push_back(battle.TurnCount());
}

Tally& Tally::operator+=(const Tally& other) {
    Wins += other.Wins;
    Turns.insert(Turns.end(), other.Turns.begin(), other.Turns.end());
    return *this;
}

// Rounds down, so 2 wins in 3 battles give 66. No battles give 0 rather than a division by zero.
int Tally::WinPercent() const {
    return Turns.empty() ? 0 : Wins * 100 / static_cast<int>(Turns.size());
}

// Sorts a copy and rounds the index down. With ten battles, percentile 90 gives index 9 * 90 / 100
// = 8, the ninth shortest. The percentile must lie between 0 and 100.
int Tally::TurnsAt(int percentile) const {
    std::vector<int> sorted = Turns;
    std::ranges::sort(sorted);
    return sorted.empty() ? 0 : sorted[(sorted.size() - 1) * percentile / 100];
}

std::vector<Boss> StartNewPlayer(ThaumerType type) {
    const PlayerPtr player = Player::CreateNewPlayer(7, "", "sparring");
    PlayerDataManager::Instance().ReplaceLocalPlayer(player);
    // The class comes before the starter deck is asked for below, since that deck names the first
    // world.
    player->SetInitialThaumerType(type);
    for (const std::string& tag : GameDataManager::Instance().Settings().EnabledFTUESequences) {
        TutorialManager::Instance().SaveFTUEProgress(tag, TutorialManager::FTUEStepsCompleted);
    }

    const PelkAdventureManager& adventure = PelkAdventureManager::Instance();
    const std::string& world = player->GetStarterDeckData()->TutorialWorld;
    const auto& maps = adventure.GetWorldData(world)->MapsData;
    // Follows the order of the data: map by map, then location by location, then the opponents
    // listed there.
    std::vector<Boss> road;
    for (int map = 0; map < std::ssize(maps); ++map) {
        for (const std::string& location : maps[map].Locations) {
            for (const std::string& boss : adventure.GetLocationData(location).Opponents) {
                road.push_back({world, map, location, boss});
            }
        }
    }
    return road;
}

Tally PlayTutorial(const Boss& boss) {
    const StarterDeckInfo& starter = *CurrentPlayer().GetStarterDeckData();
    Tally tally;
    // Each possible partner needs a battle of its own, with the first turn played again, because a
    // battle can't be wound back.
    for (int partner = 0; partner < BattleMode::MaxHandSize; ++partner) {
        const auto opponent = OpponentAt(boss, 0)->CloneForFTUE();
        const auto battle = std::make_shared<BattleManager>(
            std::make_shared<SparringMode>(opponent, opponent->FTUECards, starter.TutorialCards), boss);
        const auto driver = std::make_shared<TurnDriver>(battle);
        driver->Start();
        driver->PlayTurn({starter.TutorialCardPickTurn1});
        // A battle that ends in the first turn is still counted, once for each partner.
        if (!battle->GameOver) {
            // Only a hero can go with the scripted card, so other cards in the hand add nothing to
            // the tally.
            if (!battle->CombatPlayer.Hand.at(partner)->IsChampionCard()) continue;
            driver->PlayTurn({partner, starter.TutorialCardPickTurn2});
        }
        tally.Add(*battle);
    }
    return tally;
}

Tally Spar(const Boss& boss, int battles, int mastery) {
    return Repeat(battles, [&] { return std::make_shared<SparringMode>(OpponentAt(boss, mastery)); });
}

Tally SparWithGoblin(std::size_t index, int battles) {
    const auto goblin = GameDataManager::Instance().GoblinOpponents().at(index);
    return Repeat(battles, [&] { return std::make_shared<ChallengeMode>(BattleType::Goblin, goblin); });
}

Tally SparInPortal(const PortalConfigData& event, int difficulty, int battles) {
    GameDataManager& data = GameDataManager::Instance();
    const auto boss = data.PortalBossData().at(event.BossKey).Opponent;
    // The opponent belongs to the game data and keeps this difficulty after the battles, so each
    // call sets its own.
    boss->SetDifficulty(difficulty);
    const BattleEffectConfig* ground = data.BattleEffectConfigData().Find(event.BGEKey);
    return Repeat(battles, [&] { return std::make_shared<ChallengeMode>(BattleType::Portal, boss, ground); });
}

// Health and orbs carry over from one battle to the next, so an early win that costs much health
// makes the later ones harder. A loss in the third battle returns 2.
int RunHeroicTrial() {
    HeroicEventsManager& trial = HeroicEventsManager::Instance();
    int health = GameDataManager::Instance().Settings().StartingHealth;
    int orbs = 0;
    for (int wins = 0; wins < HeroicEventsManager::BattlesPerAttempt; ++wins) {
        trial.SetHeroicAttemptProgress(wins + 1);
        const auto battle = std::make_shared<BattleManager>(std::make_shared<ChallengeMode>(
            BattleType::Heroic, trial.GetNextHeroicOpponent(wins + 1, trial.GetCurrentHeroicBossDifficulty())));
        // Set before the battle starts, so that the effects at its start already act on the
        // carried values.
        battle->CombatPlayer.SetHealth(health);
        battle->CombatPlayer.SetComboCount(orbs);
        PlayOut(battle);
        if (battle->Result != ResultTags::Won) return wins;
        health = battle->CombatPlayer.Health();
        orbs = battle->CombatPlayer.ComboCount();
    }
    return HeroicEventsManager::BattlesPerAttempt;
}

// Concludes the battle as won without playing a turn. It uses the plain adventure mode, since
// SparringMode would conclude with nothing.
void BeatAndImprove(const Boss& boss) {
    // Read before the win, so the battle is fought at the mastery the player has reached so far.
    const int mastery = PelkAdventureManager::Instance().GetBossMastery(boss);
    const auto battle =
        std::make_shared<BattleManager>(std::make_shared<AdventureMode>(OpponentAt(boss, mastery)), boss);
    battle->ConcludeBattle(ResultTags::Won);
    GrantBattleRewards(battle);
    // Comes after the win, which may have raised the map's mastery.
    CollectMapPrizes(boss);

    Player& player = CurrentPlayer();
    // The order counts: dust is bought before it is spent, and the deck is chosen before the
    // research and the upgrades, which both go by the cards in it.
    BuyDust();
    player.OptimizeDeck(player.Deck());
    ResearchOneCombo(player);
    UpgradeEvenly(player.Deck());
}

void SetDeckLevel(int level) {
    Player& player = CurrentPlayer();
    // Levels come first, because research leaves out heroes below a combo's minimum level.
    for (const CardPtr& card : player.Deck()) card->SetCardLevel(level);
    // Ends when no pair in the deck has a combo left to learn, or at once while the player's level
    // keeps research locked.
    while (ResearchOneCombo(player)) {
    }
}

}  // namespace Halvery::Vantrel::Sparring

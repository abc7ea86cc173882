/*
 * Plays many simulated battles and prints win rates and turn counts as tables, one set for each
 * chosen starter deck. After parsing the options, main starts one game from a save and calls
 * MeasureRoad or MeasureChallenges for each deck. Both begin with Sparring::StartNewPlayer, and
 * what follows works on that one current player: the spars use the deck as earlier calls left it.
 * The order of sparring, improving and setting levels therefore decides what a figure means.
 */
#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/ranges.h>

#include "adventure/data/adventure_opponent.hpp"
#include "adventure/data/goblin_opponent.hpp"
#include "app/data/game_data_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "driver/driver.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/sparring.hpp"

using namespace Halvery;
using Sparring::Tally;

namespace {

// Players times Battles is the sample behind a figure: 100 battles for each boss by default.
struct Options {
    std::vector<std::string> Decks{"Earth", "Water", "Fire"};
    int Players = 10;
    int Battles = 10;
    bool Challenges = false;
};

// The keys are also the values that --deck accepts, so looking up a parsed deck with at() finds
// it.
const std::map<std::string, ThaumerType> StarterDecks{
    {"Earth", ThaumerType::Item}, {"Water", ThaumerType::Healing}, {"Fire", ThaumerType::Attack}};

constexpr int DeckLevels[] = {2, 3, 5, 7, 10};

struct Row {
    Tally Starter;
    Tally Road;
    double CardLevel = 0;
};

// Needs a deck with at least one card, since the size is the divisor.
double MeanCardLevel() {
    double sum = 0;
    for (const CardPtr& card : CurrentPlayer().Deck()) sum += card->CardLevel;
    return sum / static_cast<double>(CurrentPlayer().Deck().size());
}

// Gives 13 characters while the turns have at most two digits: 85% wins with turns of 6, 8 and 12
// become " 85%  6  8 12". The column widths in the tables count on this.
std::string Describe(const Tally& tally) {
    return fmt::format("{:3}% {:2} {:2} {:2}", tally.WinPercent(), tally.TurnsAt(10), tally.TurnsAt(50),
                       tally.TurnsAt(90));
}

// Measures the road twice. First one untouched deck spars with all the bosses; then each player
// walks the road from the start, and the deck grows after each boss. The rows add up over the
// players and are printed at the end.
void MeasureRoad(const std::string& deck, const Options& options) {
    const ThaumerType type = StarterDecks.at(deck);
    const std::vector<Sparring::Boss> road = Sparring::StartNewPlayer(type);
    // The widths match the rows below: 38 is the 20 and 18 of the two keys, and 16 is the 13
    // characters of Describe with three spaces.
    fmt::print("\n{} deck in {}; tutorial {}\n{:<38}{:<16}{}\n", deck, road.front().WorldKey,
               Describe(Sparring::PlayTutorial(road.front())), "", "starter deck", "road deck      card level");

    std::vector<Row> rows(road.size());
    for (std::size_t i = 0; i < road.size(); ++i) {
        // Has to come before the walk below, which changes the deck.
        rows[i].Starter = Sparring::Spar(road[i], options.Players * options.Battles);
    }
    for (int player = 0; player < options.Players; ++player) {
        // Puts the starter deck back, so that no player inherits the cards of the one before.
        Sparring::StartNewPlayer(type);
        for (std::size_t i = 0; i < road.size(); ++i) {
            rows[i].Road += Sparring::Spar(road[i], options.Battles);
            // Each player adds a share of the mean: two players at levels 2 and 4 give 1 + 2 = 3.
            // It is read before the deck improves, so it is the level the battles above were
            // fought at.
            rows[i].CardLevel += MeanCardLevel() / options.Players;
            // Comes last, so that boss i meets a deck built from the bosses before it and not from
            // itself.
            Sparring::BeatAndImprove(road[i]);
        }
    }
    for (std::size_t i = 0; i < road.size(); ++i) {
        fmt::print("{:<20}{:<18}{}   {}  {:.1f}\n", road[i].LocationKey, road[i].BossKey, Describe(rows[i].Starter),
                   Describe(rows[i].Road), rows[i].CardLevel);
    }
}

// Prints one row. `measure` is called anew after each change of level, so it has to play its
// battles inside the call and not return a figure worked out earlier.
void PrintByDeckLevel(const std::string& title, const std::function<std::string()>& measure) {
    fmt::print("{:<24}", title);
    for (const int level : DeckLevels) {
        Sparring::SetDeckLevel(level);
        fmt::print("{:>16}", measure());
    }
    fmt::print("\n");
}

void MeasureChallenges(const std::string& deck, const Options& options) {
    const std::vector<Sparring::Boss> road = Sparring::StartNewPlayer(StarterDecks.at(deck));
    // Walks the whole road first, so the tables below start from the deck that a player has at its
    // end.
    for (const Sparring::Boss& boss : road) Sparring::BeatAndImprove(boss);
    const int battles = options.Players * options.Battles;
    GameDataManager& data = GameDataManager::Instance();

    // The format applies to each joined level, so the five headings are each 16 wide, like the
    // cells of PrintByDeckLevel.
    fmt::print("\n{:<24}{:>16}\n", deck + " deck at level", fmt::join(DeckLevels, ""));
    for (const Sparring::Boss& boss : {road.front(), road.back()}) {
        for (int tier = 1; tier <= AdventureOpponent::MaxMasteryTier; ++tier) {
            const int mastery = tier * AdventureOpponent::LevelsPerMasteryTier;
            PrintByDeckLevel(fmt::format("{}, mastery {}", boss.BossKey, mastery),
                             [&] { return Describe(Sparring::Spar(boss, battles, mastery)); });
        }
    }
    for (std::size_t i = 0; i < data.GoblinOpponents().size(); ++i) {
        PrintByDeckLevel(data.GoblinOpponents()[i]->GoblinId,
                         [&] { return Describe(Sparring::SparWithGoblin(i, battles)); });
    }
    // Collects the events by key: configurations that share a key give one row group, with the
    // last one's data.
    OrderedMap<std::string, PortalConfigData> events;
    for (const PortalConfigData& event : data.PortalConfigsData()) events[event.PortalKey] = event;
    for (const auto& [key, event] : events) {
        const int hardest = static_cast<int>(data.PortalBossData().at(event.BossKey).Opponent->Difficulty.size());
        // Difficulties count from 1 up to the length of the boss's list, and halving rounds down:
        // nine of them give 1, 4 and 9.
        for (const int difficulty : {1, hardest / 2, hardest}) {
            PrintByDeckLevel(fmt::format("{} {}", key, difficulty),
                             [&] { return Describe(Sparring::SparInPortal(event, difficulty, battles)); });
        }
    }
    PrintByDeckLevel("Heroic trial, mean wins", [&] {
        int wins = 0;
        for (int i = 0; i < options.Players; ++i) wins += Sparring::RunHeroicTrial();
        // Whole numbers only: 37 wins by 10 players print as 3.
        return std::to_string(wins / options.Players);
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    DriverOptions driverOptions;
    CLI::App command("Plays each starter deck's world with the hinted play.");
    command.footer(
        "For each boss: the share of wins, and the 10th, 50th and 90th percentile of the turns; first for the\n"
        "untouched starter deck, then for a deck built from one win over each earlier boss.");
    command.add_option("--deck", options.Decks, "Starter decks; by default all")->check(CLI::IsMember(StarterDecks));
    // Must be positive, as the player count is a divisor in both kinds of table.
    command.add_option("--players", options.Players, "How many walk the road")->check(CLI::PositiveNumber);
    command.add_option("--battles", options.Battles, "For each player and boss")->check(CLI::PositiveNumber);
    command.add_flag("--challenges", options.Challenges,
                     "Instead: the road's last deck, at several card levels, against what comes after the road");
    command.add_option("--seed", driverOptions.Seed, "Seeds every random choice");
    try {
        command.parse(argc, argv);
        // Built after parsing, so a request for help or a wrong option ends the program before a
        // game starts, and the seed is already filled in.
        Driver game(driverOptions);
        game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves" / "veteran.json"));
        game.Wait("MainMenuScreen");
        // Drops everything below an error, which would otherwise mix with the tables.
        Log::SetSink([](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) Log::ToStandardError(level, line);
        });
        for (const std::string& deck : options.Decks)
            (options.Challenges ? MeasureChallenges : MeasureRoad)(deck, options);
    } catch (const CLI::Success& request) {
        // Help arrives as an exception too. This handler must stand before the general one, which
        // would also catch it and end with 1; parse errors do go there.
        return command.exit(request);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vantrel-balance: %s\n", failure.what());
        return 1;
    }
}

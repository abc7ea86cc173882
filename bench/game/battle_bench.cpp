/*
 * Plays whole adventure battles with an automatic pilot and reports speed against real time, the
 * cost of single frames, and memory. Each benchmark starts from the veteran's save at the main
 * menu. A battle then goes through a fixed cycle: build it, load its scene, let the pilot act
 * until the game is over, unload, and step one more frame. PlayBattle holds that cycle for the
 * frame and memory figures, while BattleOnScreen spells out its own.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "adventure/battle/adventure_mode.hpp"
#include "adventure/data/adventure_opponent.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_entry.hpp"
#include "driver/battle_pilot.hpp"
#include "driver/driver.hpp"
#include "frame_timer.hpp"

namespace Halvery::Vantrel {
namespace {

// Takes the first opponent of the first location on the first map of the first world. The game
// must be started, with at least one world in its data; an empty list further down throws from
// at().
BattleManagerPtr FirstAdventureBattle() {
    const auto& adventure = PelkAdventureManager::Instance();
    const auto& [world, worldData] = *adventure.AdventureWorldsData().begin();
    const std::string& location = worldData.MapsData.at(0).Locations.at(0);
    const std::string& opponent = adventure.GetLocationData(location).Opponents.at(0);
    const auto boss = adventure.GetOpponentData(opponent);
    // Set on each call, so every battle is fought at the same mastery whatever the save holds.
    boss->SetMastery(4);
    return std::make_shared<BattleManager>(std::make_shared<AdventureMode>(boss),
                                           PelkAdventureProgressIdentifier{world, 0, location, opponent});
}

/// From the intro to the last hit, with every animation but without drawing.
void BattleOnScreen(benchmark::State& state) {
    Driver game;
    game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves" / "veteran.json"));
    game.Wait("MainMenuScreen");

    // Read after the start-up, whose game time is therefore not counted.
    const Seconds start = Time().RealTime();
    for (auto _ : state) {
        const BattleManagerPtr battle = FirstAdventureBattle();
        LoadBattleScene(battle);
        for (BattlePilot pilot(game); !battle->GameOver;) pilot.Act();
        UnloadBattle();
        game.Step();
    }
    // The benchmark library divides a rate by the processor time of the loop: 300 seconds of game
    // time in 2 seconds give 150.
    state.counters["times_real_time"] = {(Time().RealTime() - start).count(), benchmark::Counter::kIsRate};
}
BENCHMARK(BattleOnScreen)->Unit(benchmark::kMillisecond);

void PlayBattle(Driver& game) {
    const BattleManagerPtr battle = FirstAdventureBattle();
    LoadBattleScene(battle);
    for (BattlePilot pilot(game); !battle->GameOver;) pilot.Act();
    UnloadBattle();
    // This frame after the unload is still part of the battle for the callers, so it is recorded
    // and comes before the memory is read.
    game.Step();
}

/// Each frame of whole battles, from the intro to the last hit.
void BattleFrames(benchmark::State& state) {
    FrameTimer game;
    StartVeteran(game);
    // Frames are kept only inside Record, which leaves out the start-up. Those of all five battles
    // go into one report.
    for (auto _ : state) game.Record([&] { PlayBattle(game); });
    ReportFrames(state, game.TakeMicroseconds());
}
BENCHMARK(BattleFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

// The first two numbers of statm are the total and the resident size in pages: 2560 resident pages
// of 4096 bytes are 10 MB.
double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    std::istringstream(Files::Read("/proc/self/statm")) >> pages >> resident;
    return static_cast<double>(resident * sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The memory in use after each of 200 battles in a row: what the first ten settle on must stay.
void MemoryOverBattles(benchmark::State& state) {
    constexpr int Battles = 200;
    Driver game;
    StartVeteran(game);
    std::vector<double> resident;
    for (auto _ : state) {
        for (int battle = 0; battle < Battles; ++battle) {
            PlayBattle(game);
            resident.push_back(ResidentMegabytes());
        }
    }
    // Samples count from 0, so entry 9 follows the tenth battle. The last entry is the 200th
    // because the benchmark runs a single iteration.
    state.counters["after_10_MB"] = resident.at(9);
    state.counters["after_100_MB"] = resident.at(99);
    state.counters["after_200_MB"] = resident.back();
    state.counters["growth_10_to_200_MB"] = resident.back() - resident.at(9);
    state.counters["growth_100_to_200_MB"] = resident.back() - resident.at(99);
}
BENCHMARK(MemoryOverBattles)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace Halvery::Vantrel

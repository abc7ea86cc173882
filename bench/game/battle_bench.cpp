#include <benchmark/benchmark.h>

#include "adventure/battle/adventure_mode.hpp"
#include "adventure/data/adventure_opponent.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_entry.hpp"
#include "driver/battle_pilot.hpp"
#include "driver/driver.hpp"

namespace Halvery::Vantrel {
namespace {

BattleManagerPtr FirstAdventureBattle() {
    const auto& adventure = PelkAdventureManager::Instance();
    const auto& [world, worldData] = *adventure.AdventureWorldsData().begin();
    const std::string& location = worldData.MapsData.at(0).Locations.at(0);
    const std::string& opponent = adventure.GetLocationData(location).Opponents.at(0);
    const auto boss = adventure.GetOpponentData(opponent);
    boss->SetMastery(4);
    return std::make_shared<BattleManager>(std::make_shared<AdventureMode>(boss),
                                           PelkAdventureProgressIdentifier{world, 0, location, opponent});
}

/// From the intro to the last hit, with every animation but without drawing.
void BattleOnScreen(benchmark::State& state) {
    Driver game;
    game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves" / "veteran.json"));
    game.Wait("MainMenuScreen");

    const Seconds start = Time().RealTime();
    for (auto _ : state) {
        const BattleManagerPtr battle = FirstAdventureBattle();
        LoadBattleScene(battle);
        for (BattlePilot pilot(game); !battle->GameOver;) pilot.Act();
        UnloadBattle();
        game.Step();
    }
    state.counters["times_real_time"] = {(Time().RealTime() - start).count(), benchmark::Counter::kIsRate};
}
BENCHMARK(BattleOnScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Halvery::Vantrel

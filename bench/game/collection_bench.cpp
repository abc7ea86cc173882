/*
 * Times the deck and upgrade screens for a player with 2000 cards: changing the sort order, typing
 * in the filter, and swiping. OpenWithLargeLibrary takes each benchmark from the save to the open
 * screen, and a CardScreen says which screen that is and how to scroll it. Controls are then
 * looked up by path in the running scene. ScrollFrames plays through a FrameTimer, which records
 * the frames that are stepped during a drag.
 */
#include <benchmark/benchmark.h>

#include "app/data/game_data_manager.hpp"
#include "cards/model/card_info.hpp"
#include "cards/views/card_ui_view.hpp"
#include "driver/driver.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "frame_timer.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr int LibrarySize = 2000;

/// A list of cards: its menu button, its screen, and where and how far a finger scrolls it.
struct CardScreen {
    const char* MenuButton;
    const char* Name;
    const char* List;
    Vec2 Swipe;
};

// The grid is swiped along y and the carousel along x.
constexpr CardScreen Grid{"MainMenuScreen/deck", "PelkEditDeckScreen", "grid", {0, -280}};
constexpr CardScreen Carousel{"MainMenuScreen/upgrade", "UpgradeRecycleScreen", "cardsContainer", {-400, 0}};

// Fills the library before tapping the menu button, so the screen opens with the full list.
void OpenWithLargeLibrary(Driver& game, const CardScreen& screen) {
    game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves" / "veteran.json"));
    game.Wait("MainMenuScreen");
    Player& player = CurrentPlayer();
    const std::vector<std::string> names = GameDataManager::Instance().AlchemyCardData().Keys();
    // The index counts attempts, not cards, and goes round the names: with 300 names, attempt 300
    // takes the first again. Skipped combo cards do not count towards the size, so the data must
    // hold at least one card of another type.
    for (std::size_t index = 0; player.Library.size() < LibrarySize; ++index) {
        const CardPtr card = MakeCard(names[index % names.size()]);
        if (card->CardType == AlchemyCardType::Combo) continue;
        // Levels run from 1 to 9 and start over: attempts 0, 8 and 9 give 1, 9 and 1. This gives
        // the sort orders different levels to work on.
        card->UpgradeToLevel(1 + static_cast<int>(index % 9));
        player.AddCardToLibrary(card, "debugtool");
    }
    game.Tap(screen.MenuButton);
    game.Wait(screen.Name);
}

// The reference leads into the running scene and is good only as long as that node exists, so the
// path must be looked up after its screen has opened.
template <class Control>
Control& ControlAt(std::string_view path) {
    return *Ref<Control>(Ref<Node>(Driver::Find(path))->GetComponent<Control>());
}

/// From the choice to the refilled views, with the frame that follows. Takes each order in turn.
void ChangeSort(benchmark::State& state, const CardScreen& screen) {
    Driver game;
    OpenWithLargeLibrary(game, screen);
    auto& sort = ControlAt<Dropdown>("sort");
    for (auto _ : state) {
        // Goes round the orders: with four of them 0, 1, 2, 3 and back to 0. The list must not be
        // empty.
        sort.SetValue((sort.Value() + 1) % static_cast<int>(sort.Options().size()));
        game.Step();
    }
}

/// Typing one common letter and deleting it: the longest lists that a filter leaves to sort.
void ChangeFilter(benchmark::State& state, const CardScreen& screen) {
    Driver game;
    OpenWithLargeLibrary(game, screen);
    game.Tap("filter");
    // The search field belongs to this panel, so it is looked up after the panel has opened.
    game.Wait("FilterPanelScreen");
    game.Tap("FilterPanelScreen/search");
    auto& search = ControlAt<InputField>("searchField");
    for (auto _ : state) {
        // Rounds alternate between filtering by one letter and clearing it, so the time reported
        // is the mean of the two.
        search.SetText(search.Text().empty() ? "e" : "");
        game.Step();
    }
}

/// One swipe and its glide.
void Scroll(benchmark::State& state, const CardScreen& screen) {
    Driver game;
    OpenWithLargeLibrary(game, screen);
    const Ref<Node> list = Driver::Find(screen.List);
    // Inactive views are included, so one that is merely hidden during scrolling does not look
    // like a lost one.
    const auto views = [&] { return list->GetComponentsInChildren<CardUIView>(Inactive::Include); };
    const auto before = views();
    for (auto _ : state) game.Drag(screen.List, screen.Swipe);
    state.counters["views"] = static_cast<double>(before.size());
    // Compares the views themselves in any order: moving a view to another card passes, while a
    // created or removed one fails the run.
    if (!std::ranges::is_permutation(views(), before)) state.SkipWithError("Scrolling made new views");
}

/// Each frame of swipes and their glides.
void ScrollFrames(benchmark::State& state, const CardScreen& screen) {
    FrameTimer game;
    OpenWithLargeLibrary(game, screen);
    // Each swipe is recorded separately, but the frames pile up in one list and are reported
    // together.
    for (auto _ : state) game.Record([&] { game.Drag(screen.List, screen.Swipe); });
    ReportFrames(state, game.TakeMicroseconds());
}

BENCHMARK_CAPTURE(ChangeSort, Grid, Grid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChangeSort, Carousel, Carousel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChangeFilter, Grid, Grid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChangeFilter, Carousel, Carousel)->Unit(benchmark::kMillisecond);
// Each swipe goes on from where the last one ended: 40 of them move the finger 11200 units over
// the grid.
BENCHMARK_CAPTURE(Scroll, Grid, Grid)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scroll, Carousel, Carousel)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollFrames, Grid, Grid)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollFrames, Carousel, Carousel)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Halvery::Vantrel

/*
 * Times single steps of the user interface on a made-up screen of 200 cards, and the painting of
 * one backdrop. CardScreen registers the markup, opens it and steps the application that it owns.
 * Each benchmark builds its own, so no nodes carry over from one to the next. Apart from
 * OpenScreen, those that use it open it once before the loop and repeat a single operation.
 */
#include <benchmark/benchmark.h>

#include "engine/application.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/template.hpp"
#include "engine/scene/template_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"

namespace Engine {
namespace {

constexpr int Cells = 200;
constexpr Seconds FrameLength{1.0 / 60};

constexpr std::string_view Cell = R"(
<node size="140 186">
  <image sprite="UI/Tile"/>
  <image sprite="drawing/wolf" size="110"/>
  <label style="card" text="Ember Wolf" anchor="top-fill" height="34"/>
  <label id="count" style="number" text="14" anchor="bottom-fill" height="34"/>
</node>)";

/// A grid of card-sized cells, each with two images and two labels.
class CardScreen {
public:
    CardScreen() {
        std::string cells;
        for (int i = 0; i < Cells; ++i) cells += Cell;
        // The markup must be in the library before Find below can give the template.
        Global<TemplateLibrary>().Add(
            fmt::format(R"(<node class="Canvas" depth="0"><grid cell="140 186" gap="6">{}</grid></node>)", cells),
            "CardScreen.xml");
        screen = Template::Find("CardScreen");
    }

    // Runs one frame after creating the nodes, so callers get a screen that has been stepped once,
    // and OpenScreen counts that frame as part of opening.
    Node& Open() {
        Node& root = screen.Instantiate();
        Step();
        return root;
    }

    void Step() { application.Step(FrameLength); }

private:
    // Declared before the template, so it is built first and destroyed last.
    Application application;
    Template screen;
};

void OpenScreen(benchmark::State& state) {
    CardScreen screen;
    for (auto _ : state) {
        Node& root = screen.Open();
        // Without the pause, the removal of the old screen and its frame would count as opening.
        state.PauseTiming();
        root.Destroy();
        screen.Step();
        state.ResumeTiming();
    }
}

void IdleFrame(benchmark::State& state) {
    CardScreen screen;
    screen.Open();
    for (auto _ : state) screen.Step();
}

void FrameWithOneLabelChanged(benchmark::State& state) {
    CardScreen screen;
    // The 200 cells share this id; the label of one of them is enough.
    Label& label = *screen.Open().FindDescendant("count")->GetComponent<Label>();
    int count = 0;
    for (auto _ : state) {
        // The text differs from the last one in each round and stays at one to three digits, as
        // 999 is followed by 0.
        label.SetText(std::to_string(++count % 1000));
        screen.Step();
        // Nothing in this loop draws, so the layout is asked for here to have its cost in the
        // figure.
        benchmark::DoNotOptimize(label.Layout());
    }
}

void HitTest(benchmark::State& state) {
    CardScreen screen;
    screen.Open();
    for (auto _ : state) benchmark::DoNotOptimize(GraphicsAt({512, 384}));
}

void FillDrawList(benchmark::State& state) {
    CardScreen screen;
    screen.Open();
    DrawList frame;
    // One fill before the timing, so the loop measures refilling a list that has been used.
    DrawCanvases(frame);
    for (auto _ : state) DrawCanvases(frame);
}

void RasteriseInSoftware(benchmark::State& state) {
    CardScreen screen;
    screen.Open();
    DrawList frame;
    // The list is filled once; the loop repeats nothing but the rasterising.
    DrawCanvases(frame);
    for (auto _ : state) benchmark::DoNotOptimize(frame.Rasterise());
}

void PaintBackdrop(benchmark::State& state) {
    // Not named again, but it has to live around the loading and painting of the sprite.
    const Application application;
    const Sprite backdrop = Sprite::Load("Landscape/Dusk");
    for (auto _ : state) benchmark::DoNotOptimize(backdrop.Paint(backdrop.Size()));
}

BENCHMARK(OpenScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithOneLabelChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(HitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillDrawList)->Unit(benchmark::kMillisecond);
BENCHMARK(RasteriseInSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintBackdrop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Engine

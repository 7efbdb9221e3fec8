// One drawn frame of every screen at 1080x1920: the home screen, its settings and shop panels, play
// with the tutorial, a live rope, the win and the lose screens. Each screen is reached headless, then
// drawn by SDL's software renderer into a picture (what screenshots use) and, when a display is
// there (Xvfb), in the game window through the renderer the window picks (SDL's software renderer
// where OpenGL would be a CPU rasteriser such as Mesa's llvmpipe, as on Xvfb; BM_DrawWindowGL asks
// for OpenGL by name). Between two timed draws the world runs one frame undrawn, so animations move
// as they do in play; the window's timed part is the game's own frame end: draw what changed and
// show it. BM_AttemptFrames times every frame of a whole attempt instead, for its slowest one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "platform/WindowBackend.h"
#include "engine/time/RunStats.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameComponents.h"
#include "src/Attempt.h"

namespace {

struct Screen {
  const char* name;
  const char* stroke;  // "" for none
  int frames;
  bool start;         // play pressed
  const char* click;  // then this button, and 60 frames more
};

constexpr const char* kWin = "0,-3;-1.1,-1;-1.2,0.6;-0.8,1.8;0,2.1;0.8,1.8;1.2,0.6;1.1,-1;0.3,-3";
const Screen kScreens[] = {
    {"home", "", 60, false, nullptr},
    {"settings", "", 60, false, "SettingHome"},
    {"shop", "", 60, false, "ShopButton"},
    {"play", "", 60, true, nullptr},
    {"rope", "0,-3;-1.1,-1;-1.2,0.6;-0.8,1.8;0,2.1;0.8,1.8", 40, true, nullptr},
    {"win", kWin, 700, true, nullptr},
    {"lose", "0,-3;-2,-3.2;-2.4,-2", 400, true, nullptr},
};

enum class Output { Picture, Window, WindowGL };

void BM_DrawScreen(benchmark::State& state, const Screen& screen, Output output) {
  RegisterGameComponents();
  lasso::SessionOptions options{LASSO_DEFAULT_DATA, 0, lasso::Display::None, 1080, 1920, false};
  std::vector<engine::Vec2> stroke;
  if (*screen.stroke) stroke = lasso::ParseStroke(screen.stroke);
  lasso::Attempt attempt(options, 0, stroke, screen.start);
  attempt.Play(screen.frames);
  engine::World& world = attempt.session().world();
  if (screen.click && !attempt.session().PressButton(screen.click)) {
    state.SkipWithError("no such button");
    return;
  }
  if (screen.click) world.Frames(60);
  auto& render = engine::RenderSystem::Of(world);
  try {
    if (output == Output::Picture) render.SetBackend(std::make_unique<engine::OffscreenBackend>(1080, 1920));
    else {
      if (output == Output::WindowGL) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
      auto window = std::make_unique<engine::WindowBackend>("Lasso bench", 1080, 1920);
      SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
      render.SetBackend(std::move(window));
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  world.Frames(3);  // the first drawn frames make the pictures of what stays still
  for (auto _ : state) {
    state.PauseTiming();
    world.RemoveSystem(&render);  // the frame runs undrawn; the timed part draws it
    world.Frame();
    world.AddSystem(&render);
    state.ResumeTiming();
    if (output == Output::Picture) render.DrawFrame();
    else render.Render();
  }
  state.counters["triangles"] = render.lastFrame().triangles;
  state.counters["drawCalls"] = render.lastFrame().drawCalls;
  state.counters["damaged"] = render.lastFrame().damagedPixels;  // of the last frame
#ifdef LASSO_BENCH_PICTURES
  state.counters["pictures"] = render.lastFrame().pictures;
  state.counters["rects"] = render.lastFrame().rects;
  state.counters["made"] = render.lastFrame().picturesMade;
#endif
  render.SetBackend(nullptr);
}

engine::GameObject* ShownObject(engine::World& world, const std::string& name) {
  std::vector<engine::GameObject*> stack;
  for (auto& r : world.roots()) stack.push_back(r.get());
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (o->name == name && o->activeInHierarchy() && engine::CanvasGroup::AlphaOf(*o) > 0) return o;
    for (auto& c : o->children()) stack.push_back(c.get());
  }
  return nullptr;
}

engine::Button* ShownButton(engine::World& world, const std::string& name) {
  engine::GameObject* o = ShownObject(world, name);
  auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
  return b && b->IsInteractable() ? b : nullptr;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A whole first attempt at the benchmark's screen size (1080x1920 and 540x960), frame by frame as
// the player sees it, in five phases: the stroke drawn (draw), the rope tightening until the verdict
// (tighten), the win with the character's emoji bubble and the flying coins until the end screen
// opens (win), the end screen until NEXT shows and two seconds more of it, as a player looks at it
// (end), and NEXT with the next level's first second (next). Each frame is timed whole (the game's
// work and the draw and show); a 60 Hz screen gives it 16.7 ms. maxFrameMs is the slowest frame of
// all the runs, overBudget how many frames a run took longer than that, maxFrameCpuMs the slowest
// frame's own processor time (the window's picture sent to the X server not counted); the same per
// phase as <phase>MaxMs, <phase>MaxCpuMs and <phase>Over.
void BM_AttemptFrames(benchmark::State& state, Output output) {
  RegisterGameComponents();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  lasso::SessionOptions options{LASSO_DEFAULT_DATA, 0, lasso::Display::None, width, height, false};
  const std::vector<engine::Vec2> stroke = lasso::ParseStroke(kWin);
  enum Phase { Draw, Tighten, Win, End, Next, kPhases };
  static constexpr const char* kPhaseNames[kPhases] = {"draw", "tighten", "win", "end", "next"};
  constexpr int kEndLookFrames = 120;  // the end screen looked at after NEXT shows
  int slowestCpuAt = 0, nextAt = 0;  // frames after the stroke began
  double slowest = 0, slowestCpu = 0, budgetMs = engine::RunStats::kFrameBudgetMs;
  double phaseSlowest[kPhases] = {}, phaseSlowestCpu[kPhases] = {};
  int64_t phaseOver[kPhases] = {};
  int64_t over = 0, frames = 0;
  for (auto _ : state) {
    lasso::Attempt attempt(options, 0, {});
    engine::World& world = attempt.session().world();
    auto& render = engine::RenderSystem::Of(world);
    try {
      if (output == Output::Picture) render.SetBackend(std::make_unique<engine::OffscreenBackend>(width, height));
      else render.SetBackend(std::make_unique<engine::WindowBackend>("Lasso bench", width, height));
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    world.Frames(3);  // the whole screen drawn once, as the window's first frames do
    double runSlowest = 0;
    int runFrames = 0;
    Phase phase = Draw;
    auto frame = [&] {
      const double cpuBegin = ThreadCpuMs();
      auto begin = std::chrono::steady_clock::now();
      world.Frame();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      const double cpu = ThreadCpuMs() - cpuBegin;
      if (cpu > slowestCpu) slowestCpu = cpu, slowestCpuAt = runFrames;
      ++runFrames;
      runSlowest = std::max(runSlowest, ms);
      over += ms > budgetMs;
      ++frames;
      phaseSlowest[phase] = std::max(phaseSlowest[phase], ms);
      phaseSlowestCpu[phase] = std::max(phaseSlowestCpu[phase], cpu);
      phaseOver[phase] += ms > budgetMs;
    };
    attempt.session().ScriptStroke(stroke);
    engine::Button* next = nullptr;
    for (int i = 0; i < 60 * 60 && !(next = ShownButton(world, "NextButton")); ++i) {
      // The phase of the coming frame, from what the last one left.
      if (phase == Draw && runFrames > static_cast<int>(stroke.size())) phase = Tighten;
      if (phase == Tighten && attempt.Report().decided) phase = Win;
      if (phase == Win && ShownObject(world, "WinNoti")) phase = End;
      frame();
    }
    if (!next) {
      state.SkipWithError("the win screen's NEXT never came");
      return;
    }
    phase = End;
    for (int i = 0; i < kEndLookFrames; ++i) frame();
    nextAt = runFrames;
    if (!(next = ShownButton(world, "NextButton"))) {
      state.SkipWithError("NEXT went away on its own");
      return;
    }
    next->Click();
    phase = Next;
    for (int i = 0; i < 60; ++i) frame();
    slowest = std::max(slowest, runSlowest);
    state.SetIterationTime(runSlowest / 1000);  // the figure that counts: the run's slowest frame
    render.SetBackend(nullptr);
  }
  state.counters["maxFrameMs"] = slowest;
  state.counters["maxFrameCpuMs"] = slowestCpu;  // this thread's own work: what a busy machine's other load leaves out
  state.counters["maxCpuAtFrame"] = slowestCpuAt;  // counted from the stroke's first frame
  state.counters["nextAtFrame"] = nextAt;           // the frame NEXT was clicked before
  state.counters["overBudget"] = benchmark::Counter(static_cast<double>(over), benchmark::Counter::kAvgIterations);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  for (int p = 0; p < kPhases; ++p) {
    state.counters[std::string(kPhaseNames[p]) + "MaxMs"] = phaseSlowest[p];
    state.counters[std::string(kPhaseNames[p]) + "MaxCpuMs"] = phaseSlowestCpu[p];
    state.counters[std::string(kPhaseNames[p]) + "Over"] =
        benchmark::Counter(static_cast<double>(phaseOver[p]), benchmark::Counter::kAvgIterations);
  }
}

// As many draws in every run and build: each draw moves the world on, so a run of its own length
// would end on another screen state (a faster build reaching further into the attempt).
constexpr int kDraws = 150;

int Register() {
  const char* display = std::getenv("DISPLAY");
  for (const Screen& s : kScreens) {
    benchmark::RegisterBenchmark((std::string("BM_DrawPicture/") + s.name).c_str(),
                                 [&s](benchmark::State& st) { BM_DrawScreen(st, s, Output::Picture); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kDraws)
        ->UseRealTime();
    if (display && *display) {
      benchmark::RegisterBenchmark((std::string("BM_DrawWindow/") + s.name).c_str(),
                                   [&s](benchmark::State& st) { BM_DrawScreen(st, s, Output::Window); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(kDraws)
          ->UseRealTime();
      benchmark::RegisterBenchmark((std::string("BM_DrawWindowGL/") + s.name).c_str(),
                                   [&s](benchmark::State& st) { BM_DrawScreen(st, s, Output::WindowGL); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(kDraws)
          ->UseRealTime();
    }
  }
  benchmark::RegisterBenchmark("BM_AttemptFrames/picture", [](benchmark::State& st) { BM_AttemptFrames(st, Output::Picture); })
      ->Args({1080, 1920})
      ->Args({540, 960})
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3)
      ->UseManualTime();
  if (display && *display)
    benchmark::RegisterBenchmark("BM_AttemptFrames/window", [](benchmark::State& st) { BM_AttemptFrames(st, Output::Window); })
        ->Args({1080, 1920})
        ->Args({540, 960})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseManualTime();
  return 0;
}
const int kRegistered = Register();

}  // namespace

BENCHMARK_MAIN();

// How well the rope keeps what it holds: every catalogue level's winning stroke (the solver bot's),
// played as drawn and perturbed a few ways (scaled, shifted, jittered), headless through the real
// game. A gem that lay inside the rope's outline when the loop closed but lies outside it at the
// verdict has escaped: squeezed out between nodes or over a wall as the rope tightened.
//
//   bench_escape [--strokes FILE] [--seed N] [--jobs N] [--level N] [--json]
//
// --strokes reads the winning strokes from `lasso validate-levels --json` output (so two builds can
// be compared on the same strokes); without it the bot searches them first. The same seed plays the
// same perturbations. Prints a table per level and the overall rate; exit 1 on bad arguments.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/GameClock.h"
#include "game/GameComponents.h"
#include "game/core/MsgBus.h"
#include "game/level/LumoMaths.h"
#include "game/level/ObjManager.h"
#include "game/rope/DragRope.h"
#include "src/Attempt.h"
#include "src/ChildJobs.h"
#include "src/LevelValidator.h"

namespace {

using engine::Vec2;

lasso::SessionOptions Headless() { return {LASSO_DEFAULT_DATA, 0, lasso::Display::None, 540, 960, false}; }

// One way of drawing a level's stroke. The name labels the attempt in the JSON detail and in the
// list of variants that lost a gem.
struct Variant {
  std::string name;
  std::vector<Vec2> stroke;
};

// The stroke as drawn, scaled about its centre, shifted, and with every point nudged at random.
std::vector<Variant> Perturb(const std::vector<Vec2>& stroke, uint32_t seed) {
  // The list always comes out as ten variants in a fixed order: one as drawn, two scaled, four
  // shifted and three jittered.
  std::vector<Variant> out{{"as drawn", stroke}};
  Vec2 centre;
  for (Vec2 p : stroke) centre += p;
  // This is the mean of the points, not of the enclosed area, so a stretch with densely placed
  // points pulls the centre of scaling towards itself.
  centre = centre / static_cast<float>(stroke.size());
  for (float s : {0.9f, 1.1f}) {
    // to_string gives six decimals, and the first four characters are kept: 0.9 becomes "0.900000"
    // and then "0.90".
    Variant v{"scaled " + std::to_string(s).substr(0, 4), {}};
    for (Vec2 p : stroke) v.stroke.push_back(centre + (p - centre) * s);
    out.push_back(v);
  }
  const Vec2 shifts[] = {{0.15f, 0}, {-0.15f, 0}, {0, 0.15f}, {0, -0.15f}};
  for (Vec2 d : shifts) {
    char name[48];
    std::snprintf(name, sizeof name, "shifted %+.2f,%+.2f", d.x, d.y);
    Variant v{name, {}};
    for (Vec2 p : stroke) v.stroke.push_back(p + d);
    out.push_back(v);
  }
  // One generator runs through all three jitters, so the second starts where the first stopped.
  // The standard fixes mt19937's numbers but not how normal_distribution uses them, so another
  // standard library may jitter differently for the same seed.
  std::mt19937 random(seed);
  std::normal_distribution<float> noise(0, 0.03f);
  for (int k = 1; k <= 3; ++k) {
    Variant v{"jittered #" + std::to_string(k), {}};
    // Braces evaluate left to right, so x takes its noise before y. As plain function arguments
    // the order would be open and the same seed could give other strokes.
    for (Vec2 p : stroke) v.stroke.push_back({p.x + noise(random), p.y + noise(random)});
    out.push_back(v);
  }
  return out;
}

// Watches one attempt: which gems the closed loop held, and where they are when it is decided.
class Watch : public engine::Component {
 public:
  // Both lists are indexed by position in ObjManager's objs, which is how a gem at the close is
  // matched with itself at the verdict.
  std::vector<bool> heldAtClose, insideAtEnd;
  bool closed = false, decided = false, won = false;
  // -1 means that no held gem has been seen outside. Once set, the value also stops further checks
  // in Update.
  float closedAt = 0, firstOutAt = -1;

  void OnDrawUp() {
    closed = true;
    closedAt = engine::Time::time();
    heldAtClose = Inside();
  }
  void OnEnd(bool isWin, float) {
    // The first end message decides; a later one must not overwrite the verdict or the gem
    // positions taken with it.
    if (decided) return;
    decided = true, won = isWin;
    insideAtEnd = Inside();
  }

 protected:
  void Update() override {
    // Checks run between the close and the verdict. A gem that slips out and comes back sets
    // firstOutAt without counting as escaped, since that count compares the two end states.
    if (!closed || decided || firstOutAt >= 0) return;
    std::vector<bool> now = Inside();
    // The loop needs no break: gems found outside in the same frame all write the same time. Both
    // sizes are checked because Inside() can return a shorter or empty list.
    for (size_t i = 0; i < now.size() && i < heldAtClose.size(); ++i)
      if (heldAtClose[i] && !now[i]) firstOutAt = engine::Time::time() - closedAt;
  }

 private:
  static std::vector<bool> Inside() {
    std::vector<bool> in;
    // Without a scene or a rope the result is empty rather than a list of false, so callers must
    // compare sizes before indexing.
    if (!ObjManager::_ || !DragRope::_) return in;
    const auto& outline = DragRope::_->listPoint;
    for (auto& target : ObjManager::_->objs)
      in.push_back(target && Lumo::LumoMaths::IsPointInPolygon2D(outline, target->gameObject()->transform.position()));
    return in;
  }
};

struct Outcome {
  std::string variant;
  int held = 0, escaped = 0;  // gems inside at the close; of those, outside at the verdict
  bool won = false, decided = false;
  std::string endReason;
  float firstOutAt = -1;  // game seconds after the close at which the first held gem was outside
};

// The attempt comes first because the watcher lives in its world. The watcher must be subscribed
// before Play, or it would miss the close, and it is read while the attempt still exists.
Outcome PlayOne(int level, int countTime, const Variant& v) {
  lasso::Attempt attempt(Headless(), level, v.stroke);
  Watch* watch = attempt.session().world().CreateGameObject("EscapeWatch")->AddComponent<Watch>();
  MsgBus::_->OnDrawUp.Subscribe(watch, &Watch::OnDrawUp);
  MsgBus::_->OnGameEnd.Subscribe(watch, &Watch::OnEnd);
  // The limit is in frames, 60 to a second, with three seconds beyond the level's time: a
  // countTime of 30 gives 33 * 60 = 1980 frames.
  attempt.Play((countTime + 3) * 60, true);
  lasso::AttemptReport report = attempt.Report();
  Outcome o;
  o.variant = v.name;
  o.decided = report.decided, o.won = report.won, o.endReason = report.endReason;
  o.firstOutAt = watch->firstOutAt;
  for (size_t i = 0; i < watch->heldAtClose.size(); ++i) {
    if (!watch->heldAtClose[i]) continue;
    ++o.held;
    // If no end message came, insideAtEnd is empty: the gems still count as held, but none as
    // escaped.
    if (i < watch->insideAtEnd.size() && !watch->insideAtEnd[i]) ++o.escaped;
  }
  return o;
}

nlohmann::json LevelRun(int level, int countTime, const std::string& stroke, uint32_t seed) {
  nlohmann::json runs = nlohmann::json::array();
  // The seed depends on the level's number, not on its place in the work list, so a level run
  // alone with --level gets the same jitter as in a full run. With seed 1, level 2 uses 1 + 2 *
  // 7919 = 15839. Unsigned arithmetic makes overflow wrap harmlessly.
  for (const Variant& v : Perturb(lasso::ParseStroke(stroke), seed + 7919u * static_cast<uint32_t>(level))) {
    Outcome o = PlayOne(level, countTime, v);
    runs.push_back({{"variant", o.variant}, {"held", o.held}, {"escaped", o.escaped}, {"won", o.won},
                    {"verdict", o.decided ? (o.won ? "win" : "lose") : "undecided"}, {"endReason", o.endReason},
                    {"firstOutAt", o.firstOutAt}});
  }
  return {{"level", level}, {"runs", runs}};
}

struct Job {
  int level, countTime;
  std::string stroke;
};

// Each level in a child process of its own (the game scene is one per process), `jobs` at a time.
std::vector<nlohmann::json> RunAll(const std::vector<Job>& work, int jobs, uint32_t seed) {
  const std::vector<lasso::ChildOutcome> outcomes = lasso::RunChildJobs(work.size(), jobs, [&](size_t i) {
    try {
      return LevelRun(work[i].level, work[i].countTime, work[i].stroke, seed).dump();
    } catch (const std::exception& e) {
      return nlohmann::json{{"level", work[i].level}, {"error", e.what()}}.dump();
    }
  });
  std::vector<nlohmann::json> results(work.size());
  for (size_t i = 0; i < work.size(); ++i) {
    try {
      results[i] = nlohmann::json::parse(outcomes[i].out);
    } catch (const std::exception&) {
      results[i] = {{"level", work[i].level}, {"error", "the level's process ended without a result"}};
    }
  }
  return results;
}

int Usage(const std::string& why) {
  std::cerr << "bench_escape: " << why << "\nusage: bench_escape [--strokes FILE] [--seed N] [--jobs N] [--level N] [--json]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string strokesFile;
  uint32_t seed = 1;
  int jobs = 4, only = -1;
  bool json = false;
  try {
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      // Takes the next argument and moves i past it, so the loop does not read the value as an
      // option.
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
        return argv[++i];
      };
      if (a == "--strokes") strokesFile = value();
      else if (a == "--seed") seed = static_cast<uint32_t>(std::stoul(value()));
      else if (a == "--jobs") jobs = std::max(1, std::stoi(value()));
      else if (a == "--level") only = std::stoi(value());
      else if (a == "--json") json = true;
      else throw std::invalid_argument("unknown argument " + a);
    }
  } catch (const std::exception& e) {
    return Usage(e.what());
  }

  RegisterGameComponents();
  // The clock starts before the strokes are obtained, so without --strokes the reported seconds
  // include the bot's search.
  auto begin = std::chrono::steady_clock::now();
  std::vector<Job> work;
  try {
    if (!strokesFile.empty()) {
      std::ifstream in(strokesFile);
      if (!in) return Usage("cannot read " + strokesFile);
      nlohmann::json verdicts = nlohmann::json::parse(in);
      // Unsolved levels have no winning stroke to perturb and are skipped. A solved entry without
      // its level or stroke throws and ends in Usage.
      for (const auto& l : verdicts.at("levels"))
        if (l.value("solved", false) && (only < 0 || l.at("level") == only))
          work.push_back({l.at("level").get<int>(), l.value("countTime", 30), l.at("stroke").get<std::string>()});
    } else {
      lasso::LevelValidator validator({Headless()});
      std::vector<int> levels;
      for (int i = 0; i < validator.LevelCount(); ++i)
        if (only < 0 || i == only) levels.push_back(i);
      for (const lasso::LevelVerdict& v : validator.ValidateAll(levels, jobs))
        if (v.solved) work.push_back({v.level, v.countTime, v.stroke});
    }
  } catch (const std::exception& e) {
    return Usage(e.what());
  }

  std::vector<nlohmann::json> results = RunAll(work, jobs, seed);
  // The first four count attempts, the last two count gems: an attempt that loses two gems adds 1
  // to escapes and 2 to escapedGems.
  int attempts = 0, holding = 0, escapes = 0, lostByEscape = 0, heldGems = 0, escapedGems = 0;
  nlohmann::json table = nlohmann::json::array();
  for (const auto& r : results) {
    // A level that failed is reported on stderr and left out of all totals, so it does not change
    // the rate or the exit code.
    if (r.contains("error")) {
      std::cerr << "level " << r.value("level", -1) << ": " << r["error"].get<std::string>() << "\n";
      continue;
    }
    int lh = 0, le = 0, lw = 0, ll = 0;
    std::string which;
    for (const auto& run : r["runs"]) {
      ++attempts;
      int held = run["held"], escaped = run["escaped"];
      heldGems += held, escapedGems += escaped;
      if (held > 0) ++lh, ++holding;
      if (escaped > 0) {
        ++le, ++escapes;
        which += (which.empty() ? "" : ", ") + run["variant"].get<std::string>();
        // Counts attempts that had an escape and were not won; it does not show that the escape
        // caused the loss.
        if (!run["won"].get<bool>()) ++ll, ++lostByEscape;
      }
      lw += run["won"].get<bool>();
    }
    table.push_back({{"level", r["level"]}, {"runs", r["runs"].size()}, {"holding", lh}, {"escapes", le},
                     {"lostByEscape", ll}, {"wins", lw}, {"escapedIn", which}, {"detail", r["runs"]}});
    // With --json the per-level lines are held back so that stdout carries a single JSON document.
    if (!json)
      std::printf("level %2d: %2zu runs, %2d held a gem, %2d escapes (%d lost by it), %2d wins%s%s\n",
                  r["level"].get<int>(), r["runs"].size(), lh, le, ll, lw, which.empty() ? "" : " — ", which.c_str());
  }
  // The base is the attempts that held a gem, not all attempts: 3 escapes in 40 holding attempts
  // give 0.075, printed as 7.5 %. With none holding, the rate is 0 instead of a division by zero.
  double rate = holding ? static_cast<double>(escapes) / holding : 0;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  if (json) {
    std::cout << nlohmann::json{{"seed", seed}, {"attempts", attempts}, {"holding", holding}, {"escapes", escapes},
                                {"lostByEscape", lostByEscape}, {"escapeRate", rate}, {"heldGems", heldGems},
                                {"escapedGems", escapedGems}, {"seconds", seconds}, {"levels", table}}
                     .dump(1)
              << "\n";
  } else {
    std::printf("escape rate: %d of %d attempts that held a gem (%.1f %%), %d lost by it; gems: %d of %d held "
                "escaped; %d attempts, seed %u, %.1f s\n",
                escapes, holding, 100 * rate, lostByEscape, escapedGems, heldGems, attempts, seed, seconds);
  }
  return 0;
}

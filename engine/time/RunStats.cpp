// The process-wide record behind RunStats; touched from the main thread only, except Mark, which
// the audio start-up may call from its worker.
#include "engine/time/RunStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// The mutex guards every other field. firstFrame and lastFrameEnd mean something only once a
// FrameTimer has ended with recording on.
struct Record {
  std::mutex mutex;
  bool on = false;
  RunStats::Clock::time_point start;
  RunStats::Clock::time_point firstFrame, lastFrameEnd;
  std::vector<float> frameMs;  // work of each frame
  std::vector<RunStats::Phase> phases;
};

Record& TheRecord() {
  static Record record;
  return record;
}

double Ms(RunStats::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The nearest-rank percentile of sorted values.
double Percentile(const std::vector<float>& sorted, double p) {
  if (sorted.empty()) return 0;
  // With 10 values, p50 gives rank 5 (index 4) and p95 gives ceil(9.5) = 10, the largest. The
  // clamp keeps rank 0 from wrapping round in the subtraction below.
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

// Marks and frames that come before this call are dropped, but start may lie earlier than the
// call, so phases can be counted from then.
void RunStats::Enable(Clock::time_point start) {
  Record& r = TheRecord();
  std::lock_guard lock(r.mutex);
  r.on = true;
  r.start = start;
}

bool RunStats::enabled() {
  Record& r = TheRecord();
  std::lock_guard lock(r.mutex);
  return r.on;
}

void RunStats::Mark(const std::string& phase) {
  Record& r = TheRecord();
  std::lock_guard lock(r.mutex);
  if (!r.on) return;
  // The first mark of a name wins; a phase reached again keeps its first time.
  for (const Phase& p : r.phases)
    if (p.name == phase) return;
  r.phases.push_back({phase, Ms(Clock::now() - r.start)});
}

void RunStats::AddFrame(double seconds) {
  Record& r = TheRecord();
  std::lock_guard lock(r.mutex);
  if (!r.on) return;
  r.frameMs.push_back(static_cast<float>(seconds * 1000));
}

RunStats::Summary RunStats::Summarise() {
  Record& r = TheRecord();
  std::lock_guard lock(r.mutex);
  Summary s;
  s.frames = static_cast<int>(r.frameMs.size());
  s.phases = r.phases;
  if (s.frames > 0) {
    // The span runs from the first frame's start to the last one's end, gaps between frames
    // included, so fps is the rate achieved while the percentiles cover work alone.
    s.seconds = std::chrono::duration<double>(r.lastFrameEnd - r.firstFrame).count();
    s.fps = s.seconds > 0 ? s.frames / s.seconds : 0;
    // Sorts a copy, because a position in frameMs is the frame's number, which the slowest list
    // reports.
    std::vector<float> sorted = r.frameMs;
    std::sort(sorted.begin(), sorted.end());
    s.p50Ms = Percentile(sorted, 50);
    s.p95Ms = Percentile(sorted, 95);
    s.maxMs = sorted.back();
    s.overBudget = static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [](float ms) { return ms > kFrameBudgetMs; }));
    std::vector<int> order(r.frameMs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const size_t shown = std::min<size_t>(kSlowestShown, order.size());
    // Slowest first; of equal ones the earlier.
    std::partial_sort(order.begin(), order.begin() + static_cast<long>(shown), order.end(), [&](int a, int b) {
      return r.frameMs[a] != r.frameMs[b] ? r.frameMs[a] > r.frameMs[b] : a < b;
    });
    for (size_t i = 0; i < shown; ++i) s.slowest.push_back({order[i], r.frameMs[order[i]]});
  }
  return s;
}

std::string RunStats::Report() {
  // Summarise takes the lock and returns copies, so the formatting below runs without holding it.
  Summary s = Summarise();
  char line[256];
  std::string out;
  std::snprintf(line, sizeof line, "frames %d in %.2f s: %.1f fps; frame work p50 %.2f ms, p95 %.2f ms, max %.2f ms\n",
                s.frames, s.seconds, s.fps, s.p50Ms, s.p95Ms, s.maxMs);
  out += line;
  if (s.frames > 0) {
    std::snprintf(line, sizeof line, "frames over %.1f ms: %d; slowest:", kFrameBudgetMs, s.overBudget);
    out += line;
    for (const SlowFrame& f : s.slowest) {
      std::snprintf(line, sizeof line, " #%d %.2f ms,", f.index, f.ms);
      out += line;
    }
    // Turns the comma after the last slow frame into the line's end.
    out.back() = '\n';
  }
  out += "start-up (ms since the program began):";  // or since its launcher's exec (LASSO_EXEC_NS)
  if (s.phases.empty()) out += " none marked";
  for (const Phase& p : s.phases) {
    std::snprintf(line, sizeof line, " %s %.1f;", p.name.c_str(), p.ms);
    out += line;
  }
  if (!s.phases.empty()) out.pop_back();
  out += "\n";
  return out;
}

// Leaves start as it is, since recording stays off until Enable sets it again.
void RunStats::Reset() {
  Record& r = TheRecord();
  std::lock_guard lock(r.mutex);
  r.on = false;
  r.frameMs.clear();
  r.phases.clear();
  r.firstFrame = r.lastFrameEnd = {};
}

// Whether to record is decided once, here: a frame begun while recording is off is not counted,
// even if Enable runs before it ends.
FrameTimer::FrameTimer() : _on(RunStats::enabled()), _begin(_on ? RunStats::Clock::now() : RunStats::Clock::time_point{}) {}

FrameTimer::~FrameTimer() {
  if (!_on) return;
  auto end = RunStats::Clock::now();
  Record& r = TheRecord();
  {
    // The inner block lets go of the mutex before AddFrame locks it again; std::mutex is not
    // recursive, so holding it across that call would deadlock.
    std::lock_guard lock(r.mutex);
    // Must come before AddFrame, as an empty frameMs is what tells the first frame.
    if (r.frameMs.empty()) r.firstFrame = _begin;
    r.lastFrameEnd = end;
  }
  RunStats::AddFrame(std::chrono::duration<double>(end - _begin).count());
}

}  // namespace engine

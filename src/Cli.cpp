/*
 * Reads the command line into one Options value and runs what it asks for: a tool named by the
 * first plain word, the game without a window, or the game in one. RunCli parses, sets up the log,
 * the components and the network state, then hands the Options to one command function, whose
 * return value is the exit status. Errors come back to RunCli as exceptions: a UsageError ends in
 * status 2, other reported failures in 1. The data folder is found once by GameDataDir and
 * recorded for child processes. Stores and services are set up before the session that uses them
 * and outlive it.
 */
#include "src/Cli.h"

#include <SDL2/SDL_messagebox.h>
#include <SDL2/SDL_stdinc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LassoVersion.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/CurlRemoteConfigService.h"
#include "platform/Reachability.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "engine/store/SqliteStore.h"
#include "engine/time/RunStats.h"
#include "engine/ui/Button.h"
#include "platform/DataDir.h"
#include "engine/util/RegularFile.h"
#include "game/GameComponents.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AppConfig.h"
#include "game/core/MsgBus.h"
#include "game/level/ObjManager.h"
#include "game/remoteconfig/TamberRemoteConfig.h"
#include "game/rope/DragRope.h"
#include "game/ui/CaptureLevelThumb.h"
#include "src/Attempt.h"
#include "src/CatalogueFile.h"
#include "src/ChildProgram.h"
#include "src/GameSession.h"
#include "src/Journey.h"
#include "src/LevelValidator.h"
#include "src/PlayerDataFolder.h"
#include "src/ScratchFolder.h"
#include "src/StatsOption.h"
#include "src/StopSignals.h"
#include "src/editor/EditorDriver.h"
#include "src/editor/LevelEditor.h"

namespace lasso {
namespace {

namespace fs = std::filesystem;

// Printed whole by --help. The defaults quoted here are plain text, while the real ones sit in
// Options and in the value_or calls of the commands (600 frames headless, 120 for simulate, 60 for
// screenshot and edit), so a change to one needs the other changed by hand.
constexpr const char* kUsage = R"(usage:
  lasso [--size WxH]                   play in a window (540x960 by default): the loading screen,
                                       then the game scene
  lasso --headless [--frames N]        the same without window or sound, N frames of 1/60 s (default
                                       600); PLAY is pressed once the game scene is there. Progress is
                                       thrown away unless --data-dir is given
  lasso simulate --level N --stroke "x,y;x,y;..." [--frames N] [--fps N] [--json]
                                       play one stroke (world coordinates, one point every 1/60 s, then
                                       the finger lifts) and N more frames (default 120); print what
                                       happened. --fps: run at N frames a second (default 60; the stroke
                                       and the frames keep their game time, the physics its 0.02 s step;
                                       below 7 fps a frame lives 0.16 s of game time, 8 steps, and the
                                       game runs slower than the clock on the wall)
  lasso simulate --level N --loop MARGIN[,cw] ...
                                       the same with a careful player's loop: round the gems and the
                                       anchor, MARGIN world units clear of each gem (ccw unless ,cw)
  lasso screenshot --level N --out FILE.png [--size WxH] [--frames N] [--stroke "..."] [--home]
                 [--click NAME]        the same, drawn offscreen, saved as a PNG after N frames (default 60);
                                       --home: the home screen, before play is pressed; --click: then press
                                       the button object NAME (SettingHome, ...) and wait 1 s more
  lasso validate-levels [--json] [--level N] [--jobs N] [--time-limit SECONDS]
                                       the solver bot searches a winning stroke for every catalogue level
                                       (or entry N) and checks that an empty stroke loses; exit 1 when a
                                       level fails; levels run in N processes (default: cores, at most 8);
                                       a level taking over --time-limit seconds (default 120) fails
  lasso validate-levels --file PATH [--count-time S] [--json] [--time-limit SECONDS]
                                       the same for one level file, in the catalogue or not (a draft),
                                       played with a time limit of S whole seconds (default: the
                                       catalogue's for a catalogue level's file, else 10)
  lasso levels insert FILE --at N [--count-time S]
                                       add the level file FILE to the catalogue as entry N (0 to the
                                       number of levels), written as a new level file; the level files
                                       after it are renamed to follow the catalogue order (levelNN.json)
                                       and each level's world follows its place (16 levels a world).
                                       S: its time limit (default: that of the level before it)
  lasso journey FILE [--window] [--size WxH]
                                       play a scripted player path on the game scene (FILE or - for
                                       standard input; its steps are listed in src/Journey.h); exit 1
                                       at the first expectation that fails. Progress is thrown away
                                       unless --data-dir is given. --window: in the game window, the
                                       steps sent as mouse and key events
  lasso edit [--level N | --new AT] [--size WxH] [--watch] [--headless --frames N]
                                       the level editor in a window: catalogue entry N (0-based), or a
                                       new level to go in at catalogue place AT (default: a new one at
                                       the end); saving writes the catalogue's own files in the data
                                       folder. Its keys and buttons are in README.md. --watch: level,
                                       scene and sprite files changed on disk are read again. --headless:
                                       N frames of the editor without a window (default 60), then it ends
  lasso thumbs --out DIR [--size WxH]  a thumbnail of every catalogue level as placed, without the HUD,
                                       saved as DIR/1.png, DIR/2.png, ... in catalogue order
  lasso prefs list                     print every stored key: key<TAB>type<TAB>value, sorted by key
                                       (the core progress keys show their default 0 while unset);
                                       works while the game runs
  lasso prefs reset                    erase all stored progress
options:
  --data-dir DIR   where progress is stored (default: the player's data folder, Lasso in
                   $XDG_DATA_HOME or ~/.local/share)
  --assets DIR     the game's data files (scenes, levels, sprites, font); by default $LASSO_DATA,
                   else data/ beside the program, else ../share/lasso/data beside it (installed)
  --log            show the game's diagnostic log on stderr
  --seed N         seed of the random source (default 0; the window picks one when none is given)
  --offline        the device has no network: the connectivity gate shows and game time stands
                   still (the tools and journeys otherwise run with the network up)
  --ads fill=F,latency=S  the local ad networks' fill (0..1) and answer time in seconds
  --watch          (the window and --headless) level, scene and sprite files changed on disk are
                   read again while the game runs: a level at the next attempt, a scene at once; a
                   file that does not read keeps the old one and its error shows on the screen
  --stats          at the end, print frames, frame rate, frame work and start-up phases (stderr)
  --help           this text
  --version        the program's version
)";

// One struct serves every command. An optional field tells "not given" apart from a given value,
// which lets a command choose its own default or insist on the option; a plain field has one
// default for whoever reads it. Parse does not check that an option suits the command, so a
// command that cares has to check that itself.
struct Options {
  std::vector<std::string> command;  // words that are not options: "prefs", "list"
  bool headless = false;
  std::optional<int> frames;
  // Only simulate passes this on to its session.
  int fps = 60;
  std::optional<int> level;
  std::optional<int> newAt;  // edit: a new level at this catalogue place
  std::optional<std::string> out;
  std::optional<std::string> stroke;
  std::optional<std::pair<float, bool>> loop;  // margin, clockwise
  std::optional<int> jobs;
  std::optional<double> timeLimit;
  std::optional<std::string> file;   // validate-levels --file
  std::optional<int> countTime;      // seconds
  std::optional<int> at;             // levels insert --at
  int width = 540, height = 960;
  bool json = false;
  bool home = false;
  bool window = false;
  std::optional<std::string> click;
  std::optional<std::string> dataDir;  // the player's progress
  std::optional<std::string> assets;   // the game's data files
  bool log = false;
  uint32_t seed = 0;
  // Tells an explicit --seed 0 from no --seed at all: Window draws a random seed in the second
  // case, while the other runs use the 0.
  bool seedGiven = false;
  bool offline = false;
  bool watch = false;
  bool help = false;
  bool version = false;
};

// Not derived from std::exception, so the catch blocks for that type in the command functions let
// it pass up to RunCli, which gives it exit status 2.
struct UsageError {
  std::string message;
};

// `--ads fill=0.8,latency=1.5`: the local ad networks' behaviour, for trying by hand.
void SetAdOptions(const std::string& options) {
  // This takes effect while the arguments are still being parsed. Text the ad networks refuse is
  // turned into a UsageError, so it ends like a mistyped option.
  try {
    AdNetworks::SetOptions(options);
  } catch (const std::invalid_argument& e) {
    throw UsageError{e.what()};
  }
}

// Reads a whole number that must fill the entire text and lie within min and max, both included.
// from_chars skips no blanks and takes no plus sign, and for an unsigned T it refuses a minus sign
// as well.
template <class T>
T ParseNumber(const std::string& flag, const std::string& text, T min, T max = std::numeric_limits<T>::max()) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Three kinds of bad input meet here: no digits or too large for T (ec is set), trailing
  // characters ("60s" reads 60 but stops one character before the end), and a value out of range.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw UsageError{flag + " expects a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", got '" + text + "'"};
  return value;
}

// Window and picture sides beyond this are no phone's, and SDL's software renderer fails on them.
constexpr int kMaxScreenSide = 4096;  // pixels

// Goes through the arguments once, left to right. Options and command words may be mixed in any
// order, and an option given twice keeps its last value. A lone "-" counts as a word, since
// journey takes it as its file name; other unknown text starting with a dash is refused.
Options Parse(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the next argument, so the loop does not read the value as an option. It takes
    // that argument as it stands, leading dash included, which lets a stroke begin with a negative
    // coordinate. The reference `a` still names the option afterwards, because args itself never
    // changes.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      return args[++i];
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--frames") o.frames = ParseNumber<int>(a, value(), 0);
    else if (a == "--fps") o.fps = ParseNumber<int>(a, value(), 1, 1000);
    else if (a == "--level") o.level = ParseNumber<int>(a, value(), 0);
    else if (a == "--new") o.newAt = ParseNumber<int>(a, value(), 0);
    else if (a == "--out") o.out = value();
    else if (a == "--stroke") o.stroke = value();
    else if (a == "--loop") {
      // "0.3,cw" splits into margin "0.3" and way "cw" and is stored as {0.3, true}. Without a
      // comma the margin is the whole text and the way is ccw.
      const std::string& v = value();
      size_t comma = v.find(',');
      std::string margin = v.substr(0, comma), way = comma == std::string::npos ? "ccw" : v.substr(comma + 1);
      float m = 0;
      auto [end, ec] = std::from_chars(margin.data(), margin.data() + margin.size(), m);
      // The range test is written as a negation so that NaN, which from_chars can read and which
      // fails every comparison, is refused too.
      if (ec != std::errc() || end != margin.data() + margin.size() || !(m >= 0 && m <= 5) ||
          (way != "cw" && way != "ccw"))
        throw UsageError{"--loop expects a margin from 0 to 5 world units and ,cw or ,ccw, got '" + v + "'"};
      o.loop = {m, way == "cw"};
    }
    else if (a == "--json") o.json = true;
    else if (a == "--home") o.home = true;
    else if (a == "--window") o.window = true;
    else if (a == "--click") o.click = value();
    else if (a == "--jobs") o.jobs = ParseNumber<int>(a, value(), 1);
    else if (a == "--time-limit") {
      const std::string& v = value();
      char* end = nullptr;
      double seconds = std::strtod(v.c_str(), &end);
      // The text must be used up to its terminator. !(seconds > 0) refuses zero, negative numbers
      // and NaN, and the upper bound refuses infinity.
      if (v.empty() || *end || !(seconds > 0) || seconds > 86400)
        throw UsageError{"--time-limit expects seconds above 0 (at most 86400), got '" + v + "'"};
      o.timeLimit = seconds;
    }
    else if (a == "--file") o.file = value();
    else if (a == "--count-time") o.countTime = ParseNumber<int>(a, value(), 1, 3600);
    else if (a == "--at") o.at = ParseNumber<int>(a, value(), 0);
    else if (a == "--size") {
      const std::string& v = value();
      // Splits at the first x, so "540x960x2" leaves "960x2" for the height, which ParseNumber
      // then refuses. Both sides must be from 64 to kMaxScreenSide.
      size_t x = v.find('x');
      if (x == std::string::npos) throw UsageError{"--size expects WxH, got '" + v + "'"};
      o.width = ParseNumber<int>("--size width", v.substr(0, x), 64, kMaxScreenSide);
      o.height = ParseNumber<int>("--size height", v.substr(x + 1), 64, kMaxScreenSide);
    }
    else if (a == "--data-dir") o.dataDir = value();
    else if (a == "--assets") o.assets = value();
    else if (a == "--log") o.log = true;
    else if (a == "--seed") o.seed = ParseNumber<uint32_t>(a, value(), 0), o.seedGiven = true;
    else if (a == "--offline") o.offline = true;
    else if (a == "--watch") o.watch = true;
    else if (a == "--ads") SetAdOptions(value());
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a.starts_with("-") && a != "-")
      throw UsageError{"unknown option '" + a + "' (see lasso --help)"};
    else o.command.push_back(a);
  }
  return o;
}

// The game's data files (platform/DataDir.h says where they are looked for), found once; with
// --log the folder used is named.
fs::path GameDataDir(const Options& o) {
  // A function-local static: the first call's options decide the folder and later calls get the
  // same one whatever they pass. If the search throws, the static stays unset and the next call
  // searches again.
  static const fs::path dir = [&] {
    fs::path found = engine::FindDataDir(engine::DataDirQuery::ForProgram("lasso", "build.json", o.assets, "--assets"));
    engine::Log::Info("game data: " + found.string());
    RecordRunDataDir(found);  // the solver's children play on it too
    return found;
  }();
  return dir;
}

// The folder a run keeps progress in: --data-dir, or the player's data folder (a save from where
// earlier versions kept it moves there first).
fs::path ProgressDir(const Options& o) {
  // A folder named by the user is created when it is missing, parents included, and the player's
  // own folder is then neither looked up nor settled.
  if (o.dataDir) {
    fs::create_directories(*o.dataDir);
    return *o.dataDir;
  }
  // Filled with a message when an older save was moved. It goes to stderr, which keeps the
  // standard output of the command clean for scripts.
  std::string moved;
  fs::path folder = SettlePlayerDataFolder(DataHome::FromEnvironment(), moved);
  if (!moved.empty()) std::fprintf(stderr, "lasso: %s\n", moved.c_str());
  return folder;
}

// The two subcommands open the store differently: reset shares it for writing, list opens it for
// reading only. Reset also goes through ProgressDir, which may create or move the folder, while
// list uses the lookup that does not.
int PrefsCommand(const Options& o) {
  if (o.command.size() != 2 || (o.command[1] != "list" && o.command[1] != "reset"))
    throw UsageError{"prefs takes 'list' or 'reset'"};
  using Access = engine::SqliteStore::Access;
  if (o.command[1] == "reset") {
    // Beside a running game too: the erase waits for the game's write under way, if any.
    auto store = engine::SqliteStore::Open((ProgressDir(o) / "progress.db").string(), Access::Share);
    store->DeleteAll();
    store->Save();
    std::printf("progress erased\n");
    return 0;
  }
  // Reading creates and moves nothing, and goes on beside a running game.
  const fs::path file =
      (o.dataDir ? fs::path(*o.dataDir) : FindPlayerDataFolder(DataHome::FromEnvironment())) / "progress.db";
  // Stays empty when there is no progress file yet, so the listing then shows just the default
  // rows below.
  std::vector<engine::PrefEntry> entries;
  if (fs::exists(file)) entries = engine::SqliteStore::Open(file.string(), Access::Read)->Entries();
  // The core progress keys read as 0 when absent; show them so the listing is the player's progress.
  std::map<std::string, engine::PrefEntry> rows;
  for (const char* key : {"Level", "coin", "TotalEarn", "TotalSpent", "THEME_ID", "TOTAL_DAYS_PLAYING"})
    rows[key] = {key, engine::PrefType::Int, "0"};
  // Stored entries go in after the defaults and replace them by key: a stored "Level" of 7 takes
  // the place of the "0" row, and a key outside the default list adds a row. The map's order gives
  // the sorted output.
  for (auto& e : entries) rows[e.key] = e;
  for (const auto& [key, e] : rows)
    std::printf("%s\t%s\t%s\n", e.key.c_str(), engine::PrefTypeName(e.type), e.value.c_str());
  return 0;
}

// The player's progress store, analytics and remote configuration for a real run; released in
// reverse order. The tools run without them, so they never wait on a file or the network.
class PlayerServices {
 public:
  // Opens the store and the local services in the progress folder, then registers them as the ones
  // the engine uses. The registrations are raw pointers into this object, so it has to be created
  // before the game session that uses them and destroyed after it.
  PlayerServices(const fs::path& progress, const fs::path& data)
      : _progress(progress),
        _store(engine::SqliteStore::Open((_progress / "progress.db").string())),
        _analytics(_progress / "analytics.jsonl"),
        _attribution(_analytics) {
    engine::Prefs::Use(_store.get());
    engine::AnalyticsService::Use(&_analytics);
    engine::AttributionService::Use(&_attribution);
    const fs::path deployment = data / "app_config.json";
    // The load must come before AppConfig::Document() is read for the remote settings just below.
    // A document without a "remoteConfig" key passes a null JSON value on to FromJson.
    AppConfig::Load(deployment);
    engine::RemoteConfigSettings remote =
        engine::RemoteConfigSettings::FromJson(AppConfig::Document().value("remoteConfig", nlohmann::json()),
                                              deployment.string() + " remoteConfig");
    remote.dataFolder = data;
    // The cache lies in the progress folder, not the data folder, so a run with its own --data-dir
    // or scratch folder has its own cache too.
    remote.cacheFile = _progress / "remote_config_cache.json";
    TamberRemoteConfig::UseService(std::make_shared<engine::CurlRemoteConfigService>(std::move(remote)));
  }
  // The body runs before the members are destroyed, so the global pointers are cleared while the
  // store and the sinks still exist. Remote configuration goes first, while the other services are
  // still registered.
  ~PlayerServices() {
    TamberRemoteConfig::UseService(nullptr);  // ends a fetch under way and waits for its workers
    engine::AnalyticsService::Use(nullptr);
    engine::AttributionService::Use(nullptr);
    engine::Prefs::Use(nullptr);
  }

 private:
  // The order of these members matters. They are constructed as declared: the store and the
  // analytics file take their paths from _progress, and _attribution is built on _analytics.
  // Destruction runs the other way round.
  fs::path _progress;
  std::unique_ptr<engine::SqliteStore> _store;
  engine::LocalAnalyticsSink _analytics;
  engine::LocalAttribution _attribution;
};

// The player's launch: start-up, then the loading screen, which brings in the game scene.
SessionOptions Launch(const Options& o, Display display, uint32_t seed, bool realTime) {
  // Shared by the headless and the windowed game, so both start through the same loading scene.
  // realTime is true only for the window; the headless run counts frames instead of following the
  // clock.
  SessionOptions s{GameDataDir(o), seed, display, o.width, o.height, realTime};
  s.startScene = "Loading";
  s.appStart = true;
  s.keepLog = o.log;
  s.watch = o.watch;
  s.watchReport = [](const std::string& line) { std::fprintf(stderr, "lasso --watch: %s\n", line.c_str()); };
  return s;
}

// Runs the game until the frame limit or a stop signal and returns the exit status. Headless calls
// it and handles the signal afterwards.
int HeadlessRun(const Options& o, const StopSignals& stop) {
  // A headless run is a look at the game, not a game of the player's: unless asked, its progress
  // (the start-up grant among it) goes into a folder of its own that is removed at the end, a
  // Ctrl-C or SIGTERM included. The game's data is found first, so a run without it stops with that
  // one line.
  const fs::path data = GameDataDir(o);
  // Declared before the services and the session so that it is destroyed after them: the folder is
  // removed only when the store and the log files in it are closed.
  std::optional<ScratchFolder> scratch;
  if (!o.dataDir) {
    scratch.emplace("lasso-headless");
    std::fprintf(stderr, "lasso: this run's progress is thrown away (in %s, removed at exit); --data-dir DIR keeps it\n",
                 scratch->path().c_str());
  }
  PlayerServices services(scratch ? scratch->path() : ProgressDir(o), data);
  GameSession session(Launch(o, Display::None, o.seed, false));
  int frames = o.frames.value_or(600);
  // Makes the press happen once: coming back to the GamePlay scene later in the run does not press
  // the button again.
  bool pressed = false;
  int run = 1;
  // Counting from 1 takes in the frame already run by the scene load. With --frames 3, Frame() is
  // called for run 1 and run 2 and the loop breaks at run 3. With 0 or 1 it is not called at all.
  for (;; ++run) {  // the first frame ran when the first scene loaded
    if (!pressed && session.world().sceneName() == "GamePlay") {
      if (!session.PressStart()) {
        std::fprintf(stderr, "lasso: the GamePlay scene has no StartButton\n");
        return 1;
      }
      pressed = true;
    }
    // Tested between frames, so a signal lets the current frame finish and the function returns
    // normally, running the destructors of the session, the services and the scratch folder.
    if (run >= frames || stop.requested()) break;
    session.Frame();
  }
  if (stop.requested())
    std::fprintf(stderr, "lasso: stopped by signal %d after %d frames\n", stop.signal(), run);
  else
    std::printf("headless: %d frames, %.2f s of game time; Level %d, coin %d\n", frames,
                session.world().clock().time(), engine::Prefs::GetInt("Level", 0),
                engine::Prefs::GetInt("coin", 0));
  return 0;
}

// The run is a function of its own so that its locals are destroyed before the signal is raised
// again. A signal that ends the process runs no destructors, and the scratch folder would be left
// on disk.
int Headless(const Options& o) {
  StopSignals stop;
  const int status = HeadlessRun(o, stop);  // the session, the store and the scratch folder are gone here
  stop.Reraise();
  return status;
}

// Looks at the environment only and connects to nothing, so opening the window can still fail
// later. A variable that is set but empty counts as absent. SDL_VIDEODRIVER alone is enough, since
// it can name a driver that needs neither X11 nor Wayland.
bool HaveDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x11 && *x11) || (wayland && *wayland) || (driver && *driver);
}

int Window(const Options& o) {
  if (!HaveDisplay()) {
    std::fprintf(stderr, "lasso: no display here to open the game window on; 'lasso --headless' runs the game without one\n");
    return 1;
  }
  // Comes before the session and so is destroyed after it: the game can still write progress and
  // events while it shuts down.
  PlayerServices services(ProgressDir(o), GameDataDir(o));
  engine::RunStats::Mark("services");  // the store, analytics and remote configuration are open
  std::unique_ptr<GameSession> session;
  // Only the opening of the session is covered. Errors in the data or in the start-up pass through
  // unchanged for RunCli to report, as the hint about a missing window would mislead there; other
  // exceptions are taken as the window failing to open.
  try {
    // A player's launches each dress the loading screen's character differently, unless a seed is asked for.
    uint32_t seed = o.seedGiven ? o.seed : std::random_device{}();
    session = std::make_unique<GameSession>(Launch(o, Display::Window, seed, true));
  } catch (const engine::DataError&) {
    throw;
  } catch (const StartupError&) {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lasso: cannot open the game window: %s; 'lasso --headless' runs the game without one\n", e.what());
    return 1;
  }
  // The quit flag belongs to Application and not to the session, so it is cleared before the loop
  // that tests it.
  engine::Application::ResetQuit();
  while (!engine::Application::quitRequested()) {
    // Taken before the frame so that the frame's own work counts towards its time budget below.
    auto begin = std::chrono::steady_clock::now();
    try {
      session->Frame();
    } catch (const ProgressLost& e) {
      // The player is told in a window of its own, as the game's screens may be half way through.
      std::fprintf(stderr, "lasso: %s\n", e.what());
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lasso", e.what(), nullptr);
      return 1;
    }
    // Without vertical sync, hold the frame rate the game asked for.
    int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
    // At 60 frames a second the budget is 1000000 / 60 = 16666 microseconds, at 30 it is 33333.
    // The rate is read anew each frame, so the game may change it while running. A frame that
    // overran its budget gets no sleep, and the lost time is not made up later.
    auto budget = std::chrono::microseconds(1000000 / fps);
    auto spent = std::chrono::steady_clock::now() - begin;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }
  return 0;
}

// No --stroke gives an empty stroke, which screenshot uses for a level nobody draws on. Text that
// cannot be parsed becomes a usage error.
std::vector<engine::Vec2> StrokeOption(const Options& o) {
  if (!o.stroke) return {};
  try {
    return ParseStroke(*o.stroke);
  } catch (const std::invalid_argument& e) {
    throw UsageError{std::string("--stroke: ") + e.what()};
  }
}

int Simulate(const Options& o) {
  if (!o.level) throw UsageError{"simulate needs --level N"};
  // Comparing the two negations is true when both options are given and when neither is, so
  // exactly one of them has to be there.
  if (!o.stroke == !o.loop) throw UsageError{"simulate needs --stroke \"x,y;x,y;...\" or --loop MARGIN,cw|ccw"};
  SessionOptions session{GameDataDir(o), o.seed, Display::None, o.width, o.height, false};
  session.fps = o.fps;
  std::vector<engine::Vec2> stroke = StrokeOption(o);
  if (o.loop) {
    // A first attempt, with no stroke and no further frames, puts the level in place so that
    // CarefulLoop can work on it; that call gets only the margin and the direction. `look` must
    // end with this block, because one process can hold only one game scene and the real attempt
    // follows.
    Attempt look(session, *o.level, {});
    look.Play(0);
    stroke = CarefulLoop(o.loop->first, o.loop->second);
    // Fewer than three points cannot close a loop, so this is reported as a failure of the run and
    // not played as a stroke.
    if (stroke.size() < 3) throw std::runtime_error("level " + std::to_string(*o.level) + " has no room for that loop");
  }
  Attempt attempt(session, *o.level, stroke);
  attempt.Play(o.frames.value_or(120));
  // The same report serves both outputs: one line of JSON for programs, or one key and value on
  // each line for reading.
  nlohmann::json report = attempt.Report().ToJson();
  if (o.json) {
    std::printf("%s\n", report.dump().c_str());
  } else {
    for (auto& [key, value] : report.items()) std::printf("%-14s %s\n", key.c_str(), value.dump().c_str());
  }
  return 0;
}

// Plays an attempt offscreen and saves the last state. The last argument of the attempt says
// whether play is pressed, so --home leaves the game on the screen before it, where a stroke would
// have no meaning.
int Screenshot(const Options& o) {
  if (!o.level) throw UsageError{"screenshot needs --level N"};
  if (!o.out) throw UsageError{"screenshot needs --out FILE.png"};
  if (o.home && o.stroke) throw UsageError{"screenshot --home shows the screen before play: no --stroke"};
  Attempt attempt({GameDataDir(o), o.seed, Display::Picture, o.width, o.height, false}, *o.level, StrokeOption(o),
                  !o.home);
  attempt.Play(o.frames.value_or(60));
  if (o.click) {
    // The press comes after the requested frames. A name that no button answers to is a usage
    // error, and no picture is written.
    if (!attempt.session().PressButton(*o.click))
      throw UsageError{"screenshot --click: no button object named '" + *o.click + "' reacted"};
    // 60 frames of 1/60 s, the one second promised in the usage text, which gives the opened
    // screen time to settle.
    attempt.session().world().Frames(60);
  }
  engine::RenderSystem::Of(attempt.session().world()).Screenshot(*o.out);
  std::printf("saved %s (%dx%d)\n", o.out->c_str(), o.width, o.height);
  return 0;
}

int Thumbs(const Options& o) {
  if (!o.out) throw UsageError{"thumbs needs --out DIR"};
  const SessionOptions session{GameDataDir(o), o.seed, Display::Picture, o.width, o.height, false};
  // The validator is used here just to count the catalogue's levels; nothing is solved.
  const int count = LevelValidator({session}).LevelCount();
  for (int level = 0; level < count; ++level) {
    // Created and destroyed within each pass, so one level's scene is gone before the next is
    // loaded.
    Attempt attempt(session, level, {});
    attempt.Play(0);
    engine::World& world = attempt.session().world();
    engine::RenderSystem::Of(world).drawUI = false;  // the level as placed: no HUD
    // File names count from 1 and catalogue entries from 0, so entry 0 is saved as 1.png.
    CaptureLevelThumb::SaveScreen(world, CaptureLevelThumb::ThumbFile(*o.out, level + 1));
  }
  std::printf("saved %d thumbnails in %s (%dx%d)\n", count, o.out->c_str(), o.width, o.height);
  return 0;
}

// Runs a script in three stages: read it with a size limit, parse it whole, then play it. A script
// that cannot be read or parsed is refused before the display is checked or a game scene is made.
int JourneyCommand(const Options& o) {
  if (o.command.size() != 2) throw UsageError{"journey takes one script file (or - for standard input)"};
  const std::string& file = o.command[1];
  // A journey is a few kilobytes of steps; a megabyte is no script, whatever it holds.
  constexpr size_t kMaxScriptBytes = 1024 * 1024;
  const std::string tooLarge =
      "journey: the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
  std::string script;
  if (file == "-") {
    char buffer[16384];
    // read() reports failure on the last, shorter block, and the gcount() test still lets that
    // block through. A script of 20000 bytes arrives as 16384 and then 3616, and the read after
    // that brings nothing and ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
      script.append(buffer, static_cast<size_t>(std::cin.gcount()));
      // Tested after each block, so endless input stops at most one buffer past the limit.
      if (script.size() > kMaxScriptBytes) throw UsageError{tooLarge};
    }
  } else {
    // Only a regular file: a FIFO would wait for a writer, a device never end, a directory read as
    // an empty script that passes.
    try {
      script = engine::ReadRegularFile(file, kMaxScriptBytes);
    } catch (const engine::FileRefused& e) {
      throw UsageError{std::string("journey: ") + e.what()};
    }
  }
  std::vector<JourneyStep> steps;
  try {
    steps = ParseJourney(script);
  } catch (const JourneyError& e) {
    throw UsageError{"journey " + file + ":" + std::to_string(e.line) + ": " + e.message};
  }
  if (o.window && !HaveDisplay())
    throw std::runtime_error("journey --window: no display here to open the game window on");
  // Thrown-away progress unless the player's own (or --data-dir) is asked for.
  engine::MemoryStore memory;
  std::optional<engine::ScopedPrefs> scoped;
  std::optional<PlayerServices> services;
  // Exactly one of the two is filled, and either way a store is in place before Prefs::Store() is
  // handed to the journey below. Without --data-dir, progress lives in memory and is gone at the
  // end.
  if (o.dataDir) services.emplace(ProgressDir(o), GameDataDir(o));
  else scoped.emplace(memory);
  JourneyOptions options{{GameDataDir(o), o.seed, o.window ? Display::Window : Display::None, o.width, o.height, false},
                         file == "-" ? "journey" : file};
  auto begin = std::chrono::steady_clock::now();
  Journey journey(options, engine::Prefs::Store());
  bool ok = journey.Run(steps, std::cerr);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("%s: %s after %d frames (%.1f s played, %.2f s of wall time)\n", options.name.c_str(),
              ok ? "passed" : "FAILED", journey.framesRun(), journey.framesRun() / 60.0, seconds);
  return ok ? 0 : 1;
}

// Opens or creates a level in the editor, then runs frames either up to a count or until the user
// quits. The level choice is checked against the catalogue before a session is created.
int EditCommand(const Options& o) {
  if (o.level && o.newAt) throw UsageError{"edit takes --level N or --new AT, not both"};
  if (!o.headless && !HaveDisplay())
    throw std::runtime_error("edit: no display here to open the editor's window on; --headless runs it without one");
  const fs::path data = GameDataDir(o);
  LevelEditor editor(data);
  const int count = editor.CatalogueCount();
  // The two limits differ by one because a new level may also go after the last. With 32 levels,
  // --level takes 0 to 31 and --new takes 0 to 32.
  if (o.level && *o.level >= count)
    throw UsageError{"--level " + std::to_string(*o.level) + ": the catalogue's entries are 0.." + std::to_string(count - 1)};
  if (o.newAt && *o.newAt > count)
    throw UsageError{"--new " + std::to_string(*o.newAt) + ": a new level goes in at 0.." + std::to_string(count)};
  if (o.level) editor.Open(*o.level);
  else editor.New(o.newAt.value_or(count));
  // Playing the level as it stands leaves the player's own progress alone.
  engine::MemoryStore memory;
  engine::ScopedPrefs scoped(memory);
  SessionOptions base{data, o.seed, o.headless ? Display::None : Display::Window, o.width, o.height, !o.headless};
  base.watch = o.watch;
  base.watchReport = [](const std::string& line) { std::fprintf(stderr, "lasso --watch: %s\n", line.c_str()); };
  // Empty until driver.Edit() fills it, and dereferenced without a test in both loops, so that
  // call has to stay ahead of them. The driver works on this same pointer, so use `slot` afresh
  // after each AfterFrame() instead of keeping a reference to the session.
  std::unique_ptr<GameSession> slot;
  EditorDriver driver(base, editor, slot);
  driver.Edit();
  if (o.headless) {
    // Starts at 1 like the headless game: the default of 60 makes 59 passes here. AfterFrame()
    // follows each frame, as it does in the window loop.
    for (int i = 1; i < o.frames.value_or(60); ++i) {
      slot->Frame();
      driver.AfterFrame();
    }
    std::printf("edit: %s, %d pieces; %s\n", editor.Title().c_str(), editor.document().PieceCount(), editor.status.c_str());
    return 0;
  }
  engine::Application::ResetQuit();
  while (!engine::Application::quitRequested()) {
    auto begin = std::chrono::steady_clock::now();
    slot->Frame();
    driver.AfterFrame();
    auto spent = std::chrono::steady_clock::now() - begin;
    // Holds about 60 frames a second with a fixed budget of 16667 microseconds; unlike Window,
    // this loop does not follow the game's target frame rate.
    if (spent < std::chrono::microseconds(16667)) std::this_thread::sleep_for(std::chrono::microseconds(16667) - spent);
  }
  return 0;
}

// A level file as the designer's tools take it: an ordinary file holding one JSON object that the
// game reads as a level template (against the data folder `data`, for the files it names). Throws
// std::runtime_error naming the file and the fault.
nlohmann::json ReadLevelFile(const fs::path& file, const fs::path& data) {
  constexpr size_t kMaxLevelBytes = 16 * 1024 * 1024;  // the largest level is some tens of kilobytes
  std::string text;
  // Failures in this function are rethrown as std::runtime_error, so RunCli reports them with the
  // text of the error and not under "bad game data", its heading for a DataError.
  try {
    text = engine::ReadRegularFile(file, kMaxLevelBytes);
  } catch (const engine::FileRefused& e) {
    throw std::runtime_error(e.what());
  }
  nlohmann::json level;
  try {
    level = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(file.string() + ": not valid JSON (" + e.what() + ")");
  }
  // Valid JSON may still be an array or a bare number, which is no level template.
  if (!level.is_object()) throw std::runtime_error(file.string() + ": expected a level template, one JSON object");
  engine::Assets assets(data);
  try {
    // The template is built only as a check and dropped at once. The caller gets the JSON as it
    // was read, so what is later written comes from the file and not from the parsed template.
    engine::Template::FromJson(level, file.string(), &assets);
  } catch (const engine::DataError& e) {
    throw std::runtime_error(e.what());
  }
  return level;
}

// The time limit of a level file played alone: the catalogue's when the file is one of its levels,
// else the game's default for an entry without one.
int DraftCountTime(const fs::path& file, const fs::path& data) {
  // Compares the file with each catalogue level and returns the matching entry's time cut to whole
  // seconds.
  try {
    const CatalogueFile catalogue = CatalogueFile::Load(data / "levels");
    // Both paths are resolved before they are compared, so a relative path, one with ".." in it or
    // a symbolic link still matches the catalogue's file.
    const fs::path mine = fs::weakly_canonical(file);
    for (int i = 0; i < catalogue.Count(); ++i)
      if (fs::weakly_canonical(catalogue.LevelFile(i)) == mine) return static_cast<int>(catalogue.CountTime(i));
  } catch (const std::exception&) {
    // A catalogue that does not read names no time for it; the draft is played on a copy without it.
  }
  return 10;
}

// A copy of the data folder `data` in `copy` whose catalogue holds `level` (read from `file`) alone,
// so the solver plays it as it plays a catalogue level; the level under its file's own name.
void MakeDraftData(const fs::path& data, const fs::path& copy, const fs::path& file, const nlohmann::json& level,
                   int countTime) {
  // `copy` must already exist. The levels folder is left out because the solver reads its levels
  // from the catalogue there, and this copy is to hold just the one.
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.path().filename() != "levels")
      fs::copy(entry.path(), copy / entry.path().filename(), fs::copy_options::recursive);
  fs::create_directories(copy / "levels");
  std::string name = file.filename().string();
  // A draft called catalogue.json would be overwritten by the catalogue written below, so it gets
  // another name.
  if (name == "catalogue.json") name = "level.json";
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // anything reads it.
  std::ofstream(copy / "levels" / name) << level.dump() << "\n";
  // The nested braces make an object whose "data" is an array with one entry, such as
  // {"data":[{"template":"levels/a.json","countTime":10}]}.
  const nlohmann::json catalogue = {{"data", {{{"template", "levels/" + name}, {"countTime", countTime}}}}};
  std::ofstream(copy / "levels" / "catalogue.json") << catalogue.dump() << "\n";
}

// Picks the levels, has the validator judge them in several processes and prints the verdicts.
// With --file it first builds a data folder holding just the draft and points the session at it,
// after which the draft is handled like any catalogue.
int ValidateLevels(const Options& o) {
  ValidatorOptions options;
  options.session = {GameDataDir(o), o.seed, Display::None, o.width, o.height, false};
  if (o.timeLimit) options.levelSeconds = *o.timeLimit;
  if (o.file && o.level) throw UsageError{"validate-levels takes --file or --level, not both"};
  if (o.countTime && !o.file) throw UsageError{"--count-time goes with validate-levels --file"};
  // Lives at function scope because the solver processes read the copied data until ValidateAll
  // returns; inside the `if` below it would be removed too early.
  std::optional<ScratchFolder> draft;
  if (o.file) {
    const fs::path data = GameDataDir(o);
    nlohmann::json level;
    try {
      level = ReadLevelFile(*o.file, data);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("validate-levels --file: ") + e.what());
    }
    draft.emplace("lasso-draft");
    MakeDraftData(data, draft->path(), *o.file, level, o.countTime.value_or(DraftCountTime(*o.file, data)));
    // Must be set before the validator is built from `options`, or it would judge the real
    // catalogue.
    options.session.gameData = draft->path();
  }
  LevelValidator validator(options);
  int count = validator.LevelCount();
  std::vector<int> levels;
  if (o.level) {
    if (*o.level >= count)
      throw UsageError{"--level " + std::to_string(*o.level) + ": the catalogue's entries are 0.." +
                       std::to_string(count - 1)};
    levels.push_back(*o.level);
  } else {
    for (int i = 0; i < count; ++i) levels.push_back(i);
  }
  // hardware_concurrency() may return 0 when the number is unknown; the clamp then gives 1 job. A
  // machine with 32 cores gets 8. A number given with --jobs is used as it is.
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  int jobs = o.jobs.value_or(std::clamp(cores, 1, 8));
  auto begin = std::chrono::steady_clock::now();
  std::vector<LevelVerdict> verdicts = validator.ValidateAll(levels, jobs);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  int solved = 0, held = 0, ok = 0;
  // Each flag adds 1 when true, so the sums count the levels that were solved, that held with an
  // empty rope, and that passed overall.
  for (const LevelVerdict& v : verdicts) solved += v.solved, held += v.emptyRopeHeld, ok += v.ok();
  if (o.json) {
    nlohmann::json report = {{"levels", nlohmann::json::array()}, {"total", verdicts.size()},
                             {"solved", solved}, {"emptyRopeHeld", held}, {"jobs", jobs}, {"seconds", seconds},
                             {"ok", ok == static_cast<int>(verdicts.size())}};
    for (const LevelVerdict& v : verdicts) {
      nlohmann::json level = v.ToJson();
      // A draft is entry 0 of its own small catalogue, so the file's path is added to say which
      // level was judged.
      if (o.file) level["file"] = *o.file;
      report["levels"].push_back(level);
    }
    std::printf("%s\n", report.dump().c_str());
  } else {
    for (const LevelVerdict& v : verdicts) {
      if (o.file) std::printf("%s  %-8s %3d attempts %6.2f s", o.file->c_str(), v.solved ? "solved" : "UNSOLVED",
                              v.attempts, v.seconds);
      else std::printf("level %2d  %-8s %3d attempts %6.2f s", v.level, v.solved ? "solved" : "UNSOLVED",
                       v.attempts, v.seconds);
      if (v.solved) std::printf("  won at %5.2f s of %d s  (%s)", v.decidedAt, v.countTime, v.how.c_str());
      std::printf("  simple strokes win %d of %zu", v.simpleWins, v.simpleStrokes.size());
      std::printf("  empty rope: %s\n", v.emptyRopeHeld ? "held" : ("FAILED (" + v.emptyRopeEnd + ")").c_str());
      if (!v.why.empty()) std::printf("  %s\n", v.why.c_str());
      if (!v.error.empty()) std::printf("  error: %s\n", v.error.c_str());
      if (v.solved) std::printf("  stroke %s\n", v.stroke.c_str());
    }
    std::printf("%d of %zu levels solved, empty-rope check held on %d; %.2f s with %d job%s\n", solved,
                verdicts.size(), held, seconds, jobs, jobs == 1 ? "" : "s");
  }
  // Success needs each verdict to be ok, which is stricter than solved: the closing text line
  // counts solved levels and held ropes separately, and neither count decides the status alone.
  return ok == static_cast<int>(verdicts.size()) ? 0 : 1;
}

// `lasso levels insert FILE --at N`: the level designer's insert without the editor.
int LevelsCommand(const Options& o) {
  if (o.command.size() != 3 || o.command[1] != "insert")
    throw UsageError{"levels takes 'insert FILE --at N [--count-time S]'"};
  if (!o.at) throw UsageError{"levels insert needs --at N, the new level's place in the catalogue (from 0)"};
  const fs::path data = GameDataDir(o);
  const fs::path file = o.command[2];
  // The file is read and checked before the catalogue is loaded, so a bad level file stops the
  // command before anything in the data folder is changed.
  const nlohmann::json level = ReadLevelFile(file, data);
  CatalogueFile catalogue = CatalogueFile::Load(data / "levels");
  const int count = catalogue.Count();
  // A place equal to the count is allowed and puts the level at the end.
  if (*o.at > count)
    throw UsageError{"--at " + std::to_string(*o.at) + ": the catalogue has " + std::to_string(count) +
                     " levels, so a new one goes at 0.." + std::to_string(count)};
  // Without a time of its own it takes that of the level it follows in play (or leads, at the start).
  const int seconds = o.countTime ? *o.countTime
                      : count == 0 ? 10
                                   : static_cast<int>(catalogue.CountTime(std::max(0, *o.at - 1)));
  // Without --count-time, --at 5 has taken the time of entry 4. --at 0 gives max(0, -1) = 0, the
  // time of the level that was first until now, and an empty catalogue gives 10 seconds. The time
  // has to be read before this call, since inserting shifts the entries.
  const int entry = catalogue.Insert(*o.at, level, static_cast<float>(seconds));
  // Asked for after the insert, because a level's world follows from its place in the catalogue.
  const std::string world = catalogue.World(entry);
  std::printf("added %s as catalogue entry %d (Level %d%s%s, %d s): %s\n", file.c_str(), entry, entry + 1,
              world.empty() ? "" : ", world ", world.c_str(), seconds, catalogue.LevelFile(entry).c_str());
  // Count() now includes the new level: 20 levels with one added as entry 5 make 21, so 21 - 5 - 1
  // = 15 files follow it.
  if (entry + 1 < catalogue.Count())
    std::printf("the %d level files after it were renamed to follow the catalogue order\n",
                catalogue.Count() - entry - 1);
  std::printf("prove it with: lasso validate-levels --level %d\n", entry);
  return 0;
}

}  // namespace

// The one entry point: nothing derived from std::exception, and no UsageError, leaves the try
// block. Each is printed to stderr as one message and becomes an exit status.
int RunCli(int argc, char** argv) {
  // Parse has no branch for --stats and would refuse it as unknown, so this object has to handle
  // the arguments first. Standing outside the try block, it also outlives the command and the
  // error handlers.
  StatsOption stats(argc, argv);  // first: the start-up phases count from here
  try {
    Options o = Parse(argc, argv);
    // Help and version are answered before the game is set up, so they work without the game's
    // data. The whole command line has been parsed by then, so a bad option beside --help is still
    // an error.
    if (o.help) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (o.version) {
      std::printf("lasso %s\n", LASSO_VERSION);
      return 0;
    }
    // Set before GameDataDir is first called, as the folder it finds is logged only during that
    // call.
    engine::Log::SetEnabled(o.log);
    // Both registrations come before a command can load a scene or a level template, which is when
    // component names have to be known.
    RegisterGameComponents();
    RegisterEditorComponents();
    // The tools and journeys play with the network up, so the connectivity gate stays out of their
    // way (a journey step may take it down); the game asks the device.
    if (o.offline) engine::Reachability::Force(false);
    else if (!o.command.empty()) engine::Reachability::Force(true);
    if (!o.command.empty()) {
      // prefs, journey and levels take further words and check them on their own. The other
      // commands match only when they stand alone, so "simulate 3" falls through to the unknown
      // command error.
      if (o.command[0] == "prefs") return PrefsCommand(o);
      if (o.command[0] == "simulate" && o.command.size() == 1) return Simulate(o);
      if (o.command[0] == "screenshot" && o.command.size() == 1) return Screenshot(o);
      if (o.command[0] == "validate-levels" && o.command.size() == 1) return ValidateLevels(o);
      if (o.command[0] == "journey") return JourneyCommand(o);
      if (o.command[0] == "thumbs" && o.command.size() == 1) return Thumbs(o);
      if (o.command[0] == "edit" && o.command.size() == 1) return EditCommand(o);
      if (o.command[0] == "levels") return LevelsCommand(o);
      throw UsageError{"unknown command '" + o.command[0] + "' (see lasso --help)"};
    }
    // Reached only without a command word. Among the commands, edit is the one that reads
    // --headless itself.
    if (o.headless) return Headless(o);
    return Window(o);
  } catch (const UsageError& e) {
    // Status 2 marks a wrong command line, so a script can tell it from a level or a journey that
    // failed, which gives 1.
    std::fprintf(stderr, "lasso: %s\n", e.message.c_str());
    return 2;
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "lasso: bad game data: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lasso: %s\n", e.what());
    return 1;
  }
}

}  // namespace lasso

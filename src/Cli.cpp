#include "src/Cli.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "engine/store/Prefs.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Button.h"
#include "game/GameComponents.h"

namespace lasso {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = R"(usage:
  lasso [options]                      play in a window
  lasso --headless [--frames N]        run the game scene without window or sound (frames of 1/60 s)
  lasso prefs list                     print every stored key: key<TAB>type<TAB>value, sorted by key
                                       (the core progress keys show their default 0 while unset)
  lasso prefs reset                    erase all stored progress
options:
  --data-dir DIR   where progress is stored (default: the player's data folder)
  --log            show the game's diagnostic log on stderr
  --seed N         seed of the random source (default 0)
  --help           this text
  --version        the program's version
)";

struct Options {
  std::vector<std::string> command;  // words that are not options: "prefs", "list"
  bool headless = false;
  int frames = 600;
  std::optional<std::string> dataDir;
  bool log = false;
  uint32_t seed = 0;
  bool help = false;
  bool version = false;
};

struct UsageError {
  std::string message;
};

template <class T>
T ParseNumber(const std::string& flag, const std::string& text, T min) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min)
    throw UsageError{flag + " expects a whole number of at least " + std::to_string(min) + ", got '" + text + "'"};
  return value;
}

Options Parse(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      return args[++i];
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--frames") o.frames = ParseNumber<int>(a, value(), 0);
    else if (a == "--data-dir") o.dataDir = value();
    else if (a == "--log") o.log = true;
    else if (a == "--seed") o.seed = ParseNumber<uint32_t>(a, value(), 0);
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a.starts_with("-")) throw UsageError{"unknown option '" + a + "' (see lasso --help)"};
    else o.command.push_back(a);
  }
  return o;
}

// The game's data files: $LASSO_DATA, or the data folder the program was built with.
fs::path GameDataDir() {
  if (const char* env = std::getenv("LASSO_DATA"); env && *env) return env;
  return LASSO_DEFAULT_DATA;
}

fs::path ProgressDir(const Options& o) {
  if (o.dataDir) {
    fs::create_directories(*o.dataDir);
    return *o.dataDir;
  }
  char* pref = SDL_GetPrefPath("Lasso", "Lasso");
  if (!pref) throw std::runtime_error("cannot find the player's data folder; pass --data-dir DIR");
  fs::path p = pref;
  SDL_free(pref);
  return p;
}

std::unique_ptr<engine::SqliteStore> OpenStore(const Options& o) {
  return engine::SqliteStore::Open((ProgressDir(o) / "progress.db").string());
}

int PrefsCommand(const Options& o) {
  if (o.command.size() != 2 || (o.command[1] != "list" && o.command[1] != "reset"))
    throw UsageError{"prefs takes 'list' or 'reset'"};
  auto store = OpenStore(o);
  if (o.command[1] == "reset") {
    store->DeleteAll();
    store->Save();
    std::printf("progress erased\n");
    return 0;
  }
  // The core progress keys read as 0 when absent; show them so the listing is the player's progress.
  std::map<std::string, engine::PrefEntry> rows;
  for (const char* key : {"Level", "coin", "TotalEarn", "TotalSpent", "THEME_ID", "TOTAL_DAYS_PLAYING"})
    rows[key] = {key, engine::PrefType::Int, "0"};
  for (auto& e : store->Entries()) rows[e.key] = e;
  for (const auto& [key, e] : rows)
    std::printf("%s\t%s\t%s\n", e.key.c_str(), engine::PrefTypeName(e.type), e.value.c_str());
  return 0;
}

engine::Button* FindButton(const engine::World& world, const std::string& objectName) {
  std::vector<engine::GameObject*> stack;
  for (auto& r : world.roots()) stack.push_back(r.get());
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (o->name == objectName)
      if (auto* b = o->GetComponent<engine::Button>()) return b;
    for (auto& c : o->children()) stack.push_back(c.get());
  }
  return nullptr;
}

int Headless(const Options& o) {
  fs::path progress = ProgressDir(o);
  auto store = engine::SqliteStore::Open((progress / "progress.db").string());
  engine::Prefs::Use(store.get());
  engine::LocalAnalyticsSink analytics(progress / "analytics.jsonl");
  engine::LocalAttribution attribution(analytics);
  engine::AnalyticsService::Use(&analytics);
  engine::AttributionService::Use(&attribution);

  int status = 0;
  {
    engine::World world(engine::WorldOptions{GameDataDir(), nullptr, o.seed});
    world.LoadScene("GamePlay");
    if (o.frames > 0) world.Frame();  // components start and subscribe
    engine::Button* start = FindButton(world, "StartButton");
    if (!start) {
      std::fprintf(stderr, "lasso: the GamePlay scene has no StartButton\n");
      status = 1;
    } else {
      start->Click();  // as the player's first tap would
      world.Frames(std::max(0, o.frames - 1));
      std::printf("headless: %d frames, %.2f s of game time; Level %d, coin %d\n", o.frames,
                  world.clock().time(), engine::Prefs::GetInt("Level", 0), engine::Prefs::GetInt("coin", 0));
    }
  }
  engine::AnalyticsService::Use(nullptr);
  engine::AttributionService::Use(nullptr);
  engine::Prefs::Use(nullptr);
  return status;
}

}  // namespace

int RunCli(int argc, char** argv) {
  try {
    Options o = Parse(argc, argv);
    if (o.help) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (o.version) {
      std::printf("lasso %s\n", LASSO_VERSION);
      return 0;
    }
    engine::Log::SetEnabled(o.log);
    RegisterGameComponents();
    if (!o.command.empty()) {
      if (o.command[0] == "prefs") return PrefsCommand(o);
      throw UsageError{"unknown command '" + o.command[0] + "' (see lasso --help)"};
    }
    if (o.headless) return Headless(o);
    std::fprintf(stderr, "lasso: this build has no game window yet; run 'lasso --headless' to play the game scene without one\n");
    return 1;
  } catch (const UsageError& e) {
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

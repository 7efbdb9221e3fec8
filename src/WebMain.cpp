// lasso in a browser: the page's program (the browser build's main, in place of the command line).
// The player's progress lives in the page's IndexedDB: /progress is IDBFS, read in before the game
// starts and written out after each committed change to the store and when the page is hidden.
// The browser runs the frames (requestAnimationFrame); there are no threads.
#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Prefs.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/GameComponents.h"
#include "game/ads/AppConfig.h"
#include "game/remoteconfig/TamberRemoteConfig.h"
#include "game/ui/UIController.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/WebRemoteConfigService.h"
#include "src/GameSession.h"

namespace fs = std::filesystem;

// tools/web/library_lasso.js: brings in the JS functions SDL's audio calls.
extern "C" void lasso_web_links();

namespace {

const fs::path kData = "/data";          // the game's data, packed beside the page
const fs::path kProgress = "/progress";  // IDBFS

// The page's services and game, for the whole visit (the page never ends the program).
struct Page {
  std::unique_ptr<engine::SqliteStore> store;
  std::unique_ptr<engine::LocalAnalyticsSink> analytics;
  std::unique_ptr<engine::LocalAttribution> attribution;
  std::unique_ptr<lasso::GameSession> session;
  bool dirty = false, syncing = false, backHeld = false;
};
Page* gPage = nullptr;

// A message over the game, for a failure the player must see (the page has no dialog boxes of SDL).
void ShowFailure(const std::string& text) {
  std::fprintf(stderr, "lasso: %s\n", text.c_str());
  EM_ASM({ if (typeof lassoFailure === "function") lassoFailure(UTF8ToString($0)); }, text.c_str());
}

void SyncStorage() {
  if (!gPage || gPage->syncing || !gPage->dirty) return;
  gPage->dirty = false;
  gPage->syncing = true;
  EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.warn("lasso: saving to IndexedDB failed: " + err);
      Module._lasso_sync_done();
    });
  });
}

// Deployment "remoteConfig": file:NAME means NAME beside the page (its own origin); https:// as is.
engine::WebRemoteConfigSettings RemoteSettings() {
  engine::WebRemoteConfigSettings s;
  const nlohmann::json section = AppConfig::Document().value("remoteConfig", nlohmann::json::object());
  std::string url = section.value("url", std::string("file:remote_config.json"));
  if (url.starts_with("file:")) url = url.substr(5);
  if (url.find("..") != std::string::npos || url.empty()) url = "remote_config.json";  // stays beside the page
  s.url = url;
  if (section.contains("timeoutSeconds") && section["timeoutSeconds"].is_number())
    s.timeout = std::chrono::milliseconds(static_cast<int64_t>(section["timeoutSeconds"].get<double>() * 1000));
  if (section.contains("maxBytes") && section["maxBytes"].is_number_unsigned()) s.maxBytes = section["maxBytes"].get<size_t>();
  if (section.contains("defaultCacheSeconds") && section["defaultCacheSeconds"].is_number_integer())
    s.defaultCacheExpiration = std::chrono::seconds(section["defaultCacheSeconds"].get<int64_t>());
  if (section.contains("throttleFetches") && section["throttleFetches"].is_number_integer())
    s.throttleFetches =
        static_cast<int>(std::clamp<int64_t>(section["throttleFetches"].get<int64_t>(), 1, 1000));
  if (section.contains("throttleWindowSeconds") && section["throttleWindowSeconds"].is_number_integer())
    s.throttleWindow = std::chrono::seconds(
        std::clamp<int64_t>(section["throttleWindowSeconds"].get<int64_t>(), 1, 7 * 24 * 3600));
  s.cacheFile = kProgress / "remote_config_cache.json";
  return s;
}

void Frame() {
  try {
    if (gPage->backHeld) {  // the back key is let go a frame after it was pressed
      gPage->backHeld = false;
      SDL_Event up{};
      up.type = SDL_KEYUP;
      up.key.keysym.sym = SDLK_AC_BACK;
      up.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
      SDL_PushEvent(&up);
    }
    gPage->session->Frame();
  } catch (const std::exception& e) {
    emscripten_cancel_main_loop();
    ShowFailure(e.what());
  }
  SyncStorage();
}

bool Shown(const engine::GameObject& o) {
  for (const engine::GameObject* p = &o; p; p = p->parent())
    if (!p->activeSelf()) return false;
  return engine::CanvasGroup::AlphaOf(o) > 0;
}

bool IsUnder(const engine::GameObject* o, const engine::GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// What the page's tests read of the game: the scene, its frame count and screen, the stored level
// and coins, the buttons a tap would reach now (CSS pixels of the canvas, origin top left) and the
// mapping of world units to those pixels (to draw a stroke).
std::string Query() {
  nlohmann::json out = nlohmann::json::object();
  if (!gPage || !gPage->session) return out.dump();
  engine::World& world = gPage->session->world();
  out["scene"] = world.sceneName();
  out["frame"] = world.clock().frameCount();  // the tests count their waits in the game's frames
  bool home = UIController::_ && UIController::_->StartPanel && UIController::_->StartPanel->activeInHierarchy();
  out["home"] = home;
  out["level"] = engine::Prefs::GetInt("Level", 0);
  out["coin"] = engine::Prefs::GetInt("coin", 0);
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  engine::Vec2 screen = engine::RenderSystem::Of(world).screenSize();
  const float ratio = cssWidth > 0 ? screen.x / static_cast<float>(cssWidth) : 1;
  auto css = [&](engine::Vec2 p) { return engine::Vec2(p.x / ratio, (screen.y - p.y) / ratio); };
  out["css"] = {cssWidth, cssHeight};
  out["pixels"] = {screen.x, screen.y};
  nlohmann::json buttons = nlohmann::json::array();
  std::vector<engine::GameObject*> stack;
  for (auto& r : world.roots()) stack.push_back(r.get());
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->children()) stack.push_back(c.get());
    engine::Selectable* control = nullptr;
    for (auto& c : o->components())
      if (auto* sel = dynamic_cast<engine::Selectable*>(c.get()); sel && sel->enabled()) control = sel;
    if (!control || !control->IsInteractable() || !Shown(*o)) continue;
    auto* rect = o->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    engine::Rect r = rect->screenRect(screen);
    auto hits = engine::EventSystem::RaycastAll(world, r.center());
    if (hits.empty() || !IsUnder(hits.front().gameObject, o)) continue;  // covered, or takes no tap
    engine::Vec2 topLeft = css({r.x, r.y + r.height});
    buttons.push_back({{"name", o->name}, {"x", topLeft.x}, {"y", topLeft.y}, {"w", r.width / ratio}, {"h", r.height / ratio}});
  }
  out["buttons"] = buttons;
  if (engine::Camera* camera = engine::Camera::main()) {
    engine::Vec2 o = css(camera->WorldToScreenPoint({0, 0}, screen));
    engine::Vec2 e = css(camera->WorldToScreenPoint({1, 1}, screen));
    out["world"] = {{"ox", o.x}, {"oy", o.y}, {"sx", e.x - o.x}, {"sy", e.y - o.y}};
  }
  return out.dump();
}

}  // namespace

extern "C" {

// For the page's tests (read only): Query() as JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* lasso_query() {
  static std::string text;
  text = Query();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void lasso_sync_done() {
  if (!gPage) return;
  gPage->syncing = false;
  SyncStorage();  // what was committed meanwhile
}

// The browser's back button (the page turns it into this): the back key, as a phone's.
EMSCRIPTEN_KEEPALIVE void lasso_back() {
  if (!gPage || gPage->backHeld) return;
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.sym = SDLK_AC_BACK;
  down.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&down);
  gPage->backHeld = true;
}

// Called by the page once IndexedDB has been read into /progress. `keepLog`: the page's ?log=1.
EMSCRIPTEN_KEEPALIVE void lasso_start(int keepLog) {
  gPage = new Page;
  try {
    engine::Log::SetEnabled(keepLog != 0);
    RegisterGameComponents();
    gPage->store = engine::SqliteStore::Open((kProgress / "progress.db").string());
    gPage->store->OnCommit([] { gPage->dirty = true; });
    engine::Prefs::Use(gPage->store.get());
    gPage->analytics = std::make_unique<engine::LocalAnalyticsSink>(kProgress / "analytics.jsonl");
    gPage->attribution = std::make_unique<engine::LocalAttribution>(*gPage->analytics);
    engine::AnalyticsService::Use(gPage->analytics.get());
    engine::AttributionService::Use(gPage->attribution.get());
    AppConfig::Load(kData / "app_config.json");
    TamberRemoteConfig::UseService(std::make_shared<engine::WebRemoteConfigService>(RemoteSettings()));

    double cssWidth = 360, cssHeight = 640;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    lasso::SessionOptions options{kData, std::random_device{}(), lasso::Display::Window,
                                  static_cast<int>(cssWidth), static_cast<int>(cssHeight), true};
    options.startScene = "Loading";
    options.appStart = true;
    options.keepLog = keepLog != 0;
    gPage->session = std::make_unique<lasso::GameSession>(options);
    EM_ASM({ performance.mark("lasso-first-frame"); });  // the session drew its first frame
  } catch (const std::exception& e) {
    ShowFailure(std::string("the game could not start: ") + e.what());
    return;
  }
  emscripten_set_main_loop(Frame, 0, 0);  // the browser's frames
}

}  // extern "C"

int main() {
  lasso_web_links();
  // IndexedDB is read asynchronously: the game starts from its callback.
  EM_ASM({
    FS.mkdir("/progress");
    FS.mount(IDBFS, {}, "/progress");
    FS.syncfs(true, function(err) {
      if (err) console.warn("lasso: reading the saved progress from IndexedDB failed: " + err);
      var keepLog = /[?&]log=1/.test(location.search) ? 1 : 0;
      Module._lasso_start(keepLog);
    });
  });
  return 0;
}

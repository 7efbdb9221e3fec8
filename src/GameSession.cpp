#include "src/GameSession.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <future>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/MixerAudio.h"
#include "engine/core/DataError.h"
#include "engine/input/InputSystem.h"
#include "platform/SdlInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "platform/WindowBackend.h"
#include "engine/store/Prefs.h"
#include "engine/time/RunStats.h"
#include "engine/ui/Button.h"
#include "engine/util/Background.h"
#include "game/app/ApplicationStart.h"
#include "game/app/HotReload.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AdmobAppOpenService.h"
#include "game/ads/AppConfig.h"
#include "game/ads/MaxAdsClient.h"

namespace lasso {
namespace {

// The file World::LoadScene reads a scene from.
std::string SceneFile(const std::string& scene) { return "scenes/" + scene + ".json"; }

constexpr const char* kProgressLost = "Your progress cannot be saved: ";

void ThrowIfProgressLost() {
  const std::string& why = engine::Prefs::Failure();
  if (!why.empty()) throw ProgressLost(kProgressLost + why);
}

// Hands the memory a load freed (its parsed JSON documents, mostly) back to the system. glibc keeps
// free pages in the middle of its heaps, and a worker thread's heap whole (8 MiB after reading the
// loading screen's data), until asked.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

GameSession::GameSession(const SessionOptions& options) {
  engine::WorldOptions w;
  w.dataDir = options.gameData;
  w.seed = options.seed;
  if (options.realTime) w.clock = std::make_unique<engine::RealClock>();
  else w.clock = std::make_unique<engine::ManualClock>(1.0 / std::max(1, options.fps));
  _world = std::make_unique<engine::World>(std::move(w));
  auto& render = engine::RenderSystem::Of(*_world);
  std::future<void> startScene;
  if (options.display == Display::Window) {
    // Opening the window keeps this thread in SDL and the GL driver for a hundred ms and more; the
    // start scene's data (its sprite sheets, skeleton) is read meanwhile on a worker, and nothing
    // else touches the Assets until it is done. A failure is left to LoadScene below, which reads
    // the file again and reports it as it always does.
    startScene = engine::RunInBackground([&assets = _world->assets(), file = SceneFile(options.startScene)] {
      try {
        assets.LoadTemplate(file);
      } catch (...) {
      }
    });
  }
  switch (options.display) {
    case Display::None:
      render.SetBackend(std::make_unique<engine::NullBackend>(engine::Vec2(options.width, options.height)));
      break;
    case Display::Picture:
      render.SetBackend(std::make_unique<engine::OffscreenBackend>(options.width, options.height));
      break;
    case Display::Window:
      render.SetBackend(std::make_unique<engine::WindowBackend>("Lasso", options.width, options.height));
      engine::InputSystem::Of(*_world).SetSource(std::make_unique<engine::SdlInputSource>());
      startScene.wait();
      ReturnFreedMemory();
      engine::RunStats::Mark("scene data");
      // Before the scene loads, so sources that play on awake start on the device once it is open.
      engine::OpenMixerAudioInBackground(*_world, _world->assets());
      break;
  }
  // Shows of the local ad networks answer as a script says, except in the player's window.
  AdNetworks::SetScripted(options.display != Display::Window);
  if (options.watch) {
    HotReload& reload = HotReload::Of(*_world);
    reload.report = options.watchReport;
    reload.Watch();
  }
  if (options.appStart) ApplicationStart::OnStartBeforeSceneLoad(options.keepLog);
  _world->LoadScene(options.startScene);
  if (!options.appStart) {
    // The tools skip start-up: they obtain the ads client (and the app-open service) as its
    // services and scene-loaded listener would, so their rewarded videos play as in the game.
    Vantor::Scripts::Business::Context::AdsClient::MaxAdsClient::Instance()->Init();
    if (ApplicationStart::WantsAppOpenService(AppConfig::AdmobOpenAppIds())) AdsClient::Admob::AdmobAppOpenService::Instance();
  }
  // Screens taller or wider than the design show bars: a darker shade of the world's sky, not black.
  if (engine::Camera* camera = render.mainCamera())
    render.barColor = camera->BarColor();
  _world->Frame();
  // A store that refused a start-up write failed a hook too; its message says more to a player.
  if (!engine::Prefs::Failure().empty())
    throw StartupError("the game could not start: " + std::string(kProgressLost) + engine::Prefs::Failure());
  if (_world->hookFailures() > 0) throw StartupError("the game could not start: " + _world->firstHookFailure());
  _scene = _world->sceneName();
}

void GameSession::Frame() {
  _world->Frame();
  ThrowIfProgressLost();  // logged as a failing hook, and no write got in after it
  if (_world->loadFailures() > 0) throw engine::DataError(_world->firstLoadFailure());
  if (_world->sceneName() == _scene) return;
  _scene = _world->sceneName();
  ReturnFreedMemory();  // what reading the scene that came in left
  if (_world->hookFailures() > 0) throw StartupError("the game could not start: " + _world->firstHookFailure());
}

bool GameSession::PressButton(const std::string& objectName) {
  std::vector<engine::GameObject*> stack;
  for (auto& r : _world->roots()) stack.push_back(r.get());
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (o->name == objectName)
      if (auto* b = o->GetComponent<engine::Button>()) return b->Click();
    for (auto& c : o->children()) stack.push_back(c.get());
  }
  return false;
}

void GameSession::ScriptStroke(const std::vector<engine::Vec2>& worldPoints) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) throw std::runtime_error("the GamePlay scene has no camera to aim a stroke with");
  engine::InputSystem::Of(*_world).Scripted().StrokeWorld(*camera, worldPoints);
}

std::vector<engine::Vec2> ParseStroke(const std::string& text) {
  std::vector<engine::Vec2> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!part.empty()) {
      size_t comma = part.find(',');
      float x = 0, y = 0;
      auto parse = [](const std::string& s, float& v) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size();
      };
      if (comma == std::string::npos || !parse(part.substr(0, comma), x) || !parse(part.substr(comma + 1), y))
        throw std::invalid_argument("bad stroke point '" + part + "' (expected x,y)");
      // A finger stays on the screen; far-off points would only make thousands of rope nodes at once.
      if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kStrokeBound || std::fabs(y) > kStrokeBound)
        throw std::invalid_argument("stroke point '" + part + "' lies off the screen (x and y must be numbers within ±" +
                                    std::to_string(static_cast<int>(kStrokeBound)) + ")");
      out.push_back({x, y});
    }
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  if (out.empty()) throw std::invalid_argument("the stroke has no points");
  return out;
}

}  // namespace lasso

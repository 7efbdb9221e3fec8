#include "game/app/HotReload.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/core/LevelLoader.h"

namespace {

constexpr int kNoticeOrder = 29000;  // above the game's canvases, below a full-screen ad

}  // namespace

HotReload::HotReload(engine::World& world) : _world(world) {}
HotReload::~HotReload() = default;

void HotReload::Watch() { _watcher = std::make_unique<engine::FileWatcher>(_world.assets().dataDir()); }

void HotReload::SampleInput() {
  if (!_watcher) return;
  if (!_shownError && !_shown.empty() && ++_shownFor > kSuccessFrames) Show("", false);
  if (LevelLoader::_ && LevelLoader::_->data && LevelLoader::_->data.ptr.get() != _preloaded &&
      PreloadLevels())
    SayBroken();
  std::vector<std::string> changed = _watcher->Changed();
  if (!changed.empty()) Reload(changed);
}

void HotReload::Reload(const std::vector<std::string>& changed) {
  ++_reloads;
  engine::Assets& assets = _world.assets();
  std::string done;
  bool sceneChanged = false;
  const std::string scene = "scenes/" + _world.sceneName() + ".json";
  // A changed file that did not read before is asked again, below if nothing else reads it.
  bool retry = false;
  for (const std::string& path : changed) retry |= _broken.erase(path) > 0;
  for (const auto& r : assets.Reload(changed)) {
    if (!r.error.empty()) {
      _broken[r.path] = r.error;
      continue;
    }
    _broken.erase(r.path);
    if (r.isTemplate && r.path == scene) sceneChanged = true;
    done += (done.empty() ? "" : ", ") + r.path;
  }
  if (LevelLoader::_ && LevelLoader::_->data) {
    // The catalogue as the cache has it now: read again, or the old one kept.
    LevelLoader& loader = *LevelLoader::_;
    loader.data.ptr = assets.Load<LevelData>(loader.data.path);
    if (retry || loader.data.ptr.get() != _preloaded) PreloadLevels();
  }
  if (!_broken.empty())
    SayBroken();
  else if (!done.empty())
    Say("Reloaded " + done, false);
  else if (_shownError)
    Show("", false);  // the broken file is as it was before it broke
  if (sceneChanged) _world.LoadScene(_world.sceneName());
}

bool HotReload::PreloadLevels() {
  const LevelData& data = *LevelLoader::_->data;
  _preloaded = &data;
  bool failed = false;
  for (const LevelInfo& info : data.data) {
    try {
      info.template_();
    } catch (const std::exception& e) {
      _broken[info.templatePath] = e.what();
      failed = true;
    }
  }
  return failed;
}

void HotReload::SayBroken() {
  for (const auto& [path, error] : _broken)
    engine::Log::Warning("reload: " + error + "; the old " + path + " stays");
  // The file first, so the line says what matters before it is cut short.
  const auto& [path, error] = *_broken.begin();
  const std::string why = error.starts_with(path + ": ") ? error.substr(path.size() + 2) : error;
  Say("Kept the old " + path + ": " + why, true);
}

void HotReload::Say(const std::string& line, bool error) {
  if (!error) engine::Log::Info(line);
  if (report) report(line);
  Show(line, error);
}

void HotReload::Show(const std::string& line, bool error) {
  _shown = line.size() > kNoticeChars ? line.substr(0, kNoticeChars - 3) + "..." : line;
  _shownError = error && !line.empty();
  _shownFor = 0;
  if (!_noticeRoot) {
    if (line.empty()) return;
    // A strip along the bottom of the screen, kept across scene loads.
    engine::GameObject* root = _world.CreateGameObject("ReloadNotice");
    root->layer = engine::Layers::NameToLayer("UI");
    auto* canvas = root->AddComponent<engine::RectTransform>();
    canvas->sortingOrder = kNoticeOrder;
    _world.DontDestroyOnLoad(root);
    engine::GameObject* strip = _world.CreateGameObject("ReloadNoticeStrip", root);
    strip->layer = root->layer;
    auto* rect = strip->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, 64};
    strip->AddComponent<engine::UIImage>()->color = engine::Color::FromBytes(0, 0, 0, 190);
    engine::GameObject* label = _world.CreateGameObject("ReloadNoticeText", strip);
    label->layer = root->layer;
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->sizeDelta = {-40, -16};  // too low for two lines: a long one shrinks instead
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 30;
    text->alignment = engine::TextAnchor::MiddleLeft;
    _noticeRoot = root;
    _noticeText = text;
  }
  _noticeRoot->SetActive(!line.empty());
  // One line: a break in an error message is shown as a space.
  std::string oneLine = _shown;
  for (char& c : oneLine)
    if (c == '\n') c = ' ';
  _noticeText->text = oneLine;
  _noticeText->color = _shownError ? engine::Color::FromBytes(255, 205, 120) : engine::Color::White();
}

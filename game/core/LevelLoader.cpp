#include "game/core/LevelLoader.h"

#include <limits>
#include <stdexcept>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Prefs.h"
#include "game/analytics/Analytics.h"
#include "game/core/MsgBus.h"
#include "game/level/ObjManager.h"
#include "game/level/WorldBackdrop.h"

using engine::Prefs;

engine::Ref<LevelLoader> LevelLoader::_;

int LevelLoader::LevelIndex(int level, int count) {
  if (level < 0) return 0;  // a damaged counter starts the player over rather than locking them out
  if (level < count) return level;
  if (count >= 4) return level % (count - 3) + 3;
  return level % count;
}

void LevelLoader::Awake() {
  if (!_) _ = this;
  if (anchor) _sceneAnchor = anchor->transform.position();
}

void LevelLoader::PlaceAnchor(engine::GameObject& level) {
  if (!anchor) return;
  engine::Vec2 at = _sceneAnchor;
  for (auto& child : level.children())
    if (child->name == "Anchor" && !child->IsDestroying()) at = child->transform.position();
  if (auto* body = anchor->GetComponent<engine::Rigidbody2D>()) body->SetPosition(at);
  else anchor->transform.SetPosition(at);
}

void LevelLoader::Start() {
  if (Prefs::GetInt("Level", -1) == -1) Prefs::SetInt("LastLevel", -1);
  // The home screen stands over the HUD: it shows the level PLAY will start and that level's limit,
  // not the scene's authored "Level 1".
  const int level = Prefs::GetInt("Level", 0);
  const int id = data && data->Count() > 0 ? LevelIndex(level, data->Count()) : -1;
  if (id >= 0) CoutdownTime = data->GetLevelCountTime(id);
  ShowLevel(level, id);
  MsgBus::_->OnGameStart.Subscribe(this, &LevelLoader::SetupLevel);
  MsgBus::_->OnGameReplay.Subscribe(this, &LevelLoader::OnGameReplay);
}

void LevelLoader::SetupLevel() {
  int level = Prefs::GetInt("Level", 0);
  if (level < 0)
    engine::Log::Warning("stored Level is " + std::to_string(level) + "; playing the first level");
  int id = LevelIndex(level, data->Count());
  CoutdownTime = data->GetLevelCountTime(id);
  CleanLevelLoader();
  auto levelTemplate = data->GetLevelTemplate(id);
  if (!levelTemplate)
    throw std::runtime_error("level catalogue entry " + std::to_string(id) + " has no template");
  engine::GameObject* placed = world().Instantiate(*levelTemplate, gameObject());
  if (!placed) {
    // Its root removed itself on waking (a scene's single instance, say): what else the copy made
    // must not stay behind as half a level.
    CleanLevelLoader();
    levelObj = nullptr;
    _objManager = nullptr;
    const auto& roots = levelTemplate->roots();
    const std::string why = roots.empty()
                                ? "it has no objects"
                                : "its root object '" + roots[0].name + "' destroyed itself when it woke";
    throw engine::DataError(data.path + ": level " + std::to_string(id) + ", field 'template': " +
                            levelTemplate->file() + ": " + why + "; no level is placed");
  }
  placed->transform.SetPosition({0, 0});
  placed->transform.SetRotation(0);
  levelObj = placed;
  PlaceAnchor(*placed);
  _objManager = placed->GetComponentInChildren<ObjManager>();
  placedLevel = level;
  ShowLevel(level, id);
}

void LevelLoader::OnGameReplay() {
  SetupLevel();
  Analytics::LogLevelStart(placedLevel);
}

void LevelLoader::ShowLevel(int level, int id) {
  const WorldInfo* world = data ? data->GetLevelWorld(id) : nullptr;
  if (worldBackdrop) worldBackdrop->Show(world);
  // The counter starts at 0; the screen counts from 1.
  std::string title = "Level " + std::to_string(static_cast<long long>(level) + 1);
  if (levelLabel) levelLabel->text = world ? world->name + " \u00b7 " + title : title;
}

bool LevelLoader::GetFinalWinState() {
  if (!_objManager) {
    engine::Log::Info("<color=red>ObjM null</color>");
    _objManager = levelObj ? levelObj->GetComponentInChildren<ObjManager>() : nullptr;
  }
  if (!_objManager) return false;
  return _objManager->CheckFinalWin();
}

LoseReason LevelLoader::GetFinalLoseReason() const {
  return _objManager ? _objManager->FinalLoseReason() : LoseReason::None;
}

void LevelLoader::SetNextLevel() {
  // The counter stops at the largest 32-bit value rather than wrapping to a negative level; a
  // negative one was played as the first level, so the second comes next.
  const int level = Prefs::GetInt("Level", 0);
  Prefs::SetInt("Level", level < 0 ? 1 : level == std::numeric_limits<int>::max() ? level : level + 1);
}

void LevelLoader::CleanLevelLoader() {
  std::vector<engine::GameObject*> children;
  for (auto& child : gameObject()->children()) children.push_back(child.get());
  for (auto* child : children) world().Destroy(child);
}

void LevelLoader::DeletePref() { Prefs::DeleteAll(); }

void LevelLoader::Register(engine::ComponentRegistry& registry) {
  registry.Add<LevelLoader>("LevelLoader")
      .Field("data", &LevelLoader::data)
      .Field("levelLabel", &LevelLoader::levelLabel)
      .Field("worldBackdrop", &LevelLoader::worldBackdrop)
      .Field("anchor", &LevelLoader::anchor)
      .Field("CoutdownTime", &LevelLoader::CoutdownTime)
      .Action("SetupLevel", &LevelLoader::SetupLevel)
      .Action("SetNextLevel", &LevelLoader::SetNextLevel)
      .Action("DeletePref", &LevelLoader::DeletePref);
}

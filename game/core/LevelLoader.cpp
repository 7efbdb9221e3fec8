#include "game/core/LevelLoader.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/analytics/Analytics.h"
#include "game/core/MsgBus.h"
#include "game/level/ObjManager.h"
#include "engine/log/Log.h"

using engine::Prefs;

engine::Ref<LevelLoader> LevelLoader::_;

int LevelLoader::LevelIndex(int level, int count) {
  if (level < count) return level;
  if (count >= 4) return level % (count - 3) + 3;
  return level % count;
}

void LevelLoader::Awake() {
  if (!_) _ = this;
}

void LevelLoader::Start() {
  if (Prefs::GetInt("Level", -1) == -1) Prefs::SetInt("LastLevel", -1);
  MsgBus::_->OnGameStart.Subscribe(this, &LevelLoader::SetupLevel);
  MsgBus::_->OnGameReplay.Subscribe(this, &LevelLoader::SetupLevel);
}

void LevelLoader::SetupLevel() {
  int level = Prefs::GetInt("Level", 0);
  int id = LevelIndex(level, data->Count());
  CoutdownTime = data->GetLevelCountTime(id);
  CleanLevelLoader();
  auto levelTemplate = data->GetLevelTemplate(id);
  if (!levelTemplate)
    throw std::runtime_error("level catalogue entry " + std::to_string(id) + " has no template");
  engine::GameObject* placed = world().Instantiate(*levelTemplate, gameObject());
  placed->transform.SetPosition({0, 0});
  placed->transform.SetRotation(0);
  levelObj = placed;
  _objManager = placed->GetComponentInChildren<ObjManager>();
  if (levelLabel) levelLabel->text = "Level " + std::to_string(level + 1);
  Analytics::LogLevelStart(level);
}

bool LevelLoader::GetFinalWinState() {
  if (!_objManager) {
    engine::Log::Info("<color=red>ObjM null</color>");
    _objManager = levelObj ? levelObj->GetComponentInChildren<ObjManager>() : nullptr;
  }
  if (!_objManager) return false;
  return _objManager->CheckFinalWin();
}

void LevelLoader::SetNextLevel() {
  // 32-bit arithmetic that wraps instead of overflowing.
  Prefs::SetInt("Level", static_cast<int>(static_cast<uint32_t>(Prefs::GetInt("Level", 0)) + 1u));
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
      .Field("CoutdownTime", &LevelLoader::CoutdownTime)
      .Action("SetupLevel", &LevelLoader::SetupLevel)
      .Action("SetNextLevel", &LevelLoader::SetNextLevel)
      .Action("DeletePref", &LevelLoader::DeletePref);
}

// "Level {n}" from the zero-based stored counter.
#include "game/ui/LevelLabel.h"

#include <string>

#include "engine/store/Prefs.h"
#include "game/core/MsgBus.h"

void LevelLabel::Start() {
  if (type == LevelLabelType::current)
    MsgBus::_->OnUpdateCurrentLevelLabel.Subscribe(this, &LevelLabel::UpdateCurrentLevel);
}

void LevelLabel::UpdateCurrentLevel() {
  // Widened so that the largest counter still reads one more, not a negative number.
  if (lvLabel)
    lvLabel->text = "Level " + std::to_string(static_cast<long long>(engine::Prefs::GetInt("Level", 0)) + 1);
}

void LevelLabel::Register(engine::ComponentRegistry& registry) {
  registry.Add<LevelLabel>("LevelLabel")
      .Field("lvLabel", &LevelLabel::lvLabel)
      .Field("labelType", &LevelLabel::type);
}

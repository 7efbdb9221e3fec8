// A start-scene loader that fills its bar at a set speed while the scene at build position 1 loads
// with activation held back, and lets that scene in only once the load is ready and the bar has
// been full for 0.5 s of game time. Which loader a start scene uses is scene data.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

//   { "type": "LoadingManager", "_timeLoad": 2, "_slider": "#bar", "_fillText": "#percent",
//     "_sound": "#source", "_soundLoading": "loading" }
class LoadingManager : public engine::Component {
 public:
  float fillValue() const { return _fillValue; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;

 private:
  engine::Routine LoadingRoutine();

  engine::AudioClip _soundLoading;          // optional: looped while loading
  engine::Ref<engine::AudioSource> _sound;  // plays _soundLoading
  float _timeLoad = 1;                      // game seconds from an empty bar to a full one; 0 or less: at once
  engine::Ref<engine::Text> _fillText;      // "42%"; optional
  engine::Ref<engine::Slider> _slider;      // optional
  float _fillValue = 0;                     // 0..1
};

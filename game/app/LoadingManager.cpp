/*
 * Loads a scene with its activation held back while a bar fills at its own pace, one step per
 * frame. A single routine does both jobs, and lets the scene in when load and bar are both ready.
 */
#include "game/app/LoadingManager.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"

void LoadingManager::Start() {
  StartCoroutine(LoadingRoutine());
  if (_soundLoading && _sound) {
    _sound->loop = true;
    _sound->clip = _soundLoading;
    _sound->Play();
  }
}

engine::Routine LoadingManager::LoadingRoutine() {
  std::shared_ptr<engine::SceneLoad> load = world().LoadSceneAsync(1);
  // Set before the routine first waits, so the scene has no frame in which to enter early.
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    // The last test makes the half-second pause happen once. Afterwards the loop takes the other
    // branch, with the bar staying at 1, until the load is done.
    if (load->progress() >= 0.9f && _fillValue >= 1 && !load->allowSceneActivation) {
      co_await engine::WaitForSeconds{0.5f};
      load->allowSceneActivation = true;
    } else {
      // A load time of 0 would divide 0 by 0 on a paused frame: it means a bar full at once.
      float step = _timeLoad > 0 ? world().clock().deltaTime() / _timeLoad : 1.0f;
      // With _timeLoad 2 and a frame of 0.1 s the step is 0.05, so about 20 frames fill the bar.
      // The cap keeps the text from passing 100%.
      _fillValue = std::min(_fillValue + step, 1.0f);
      if (_fillText) _fillText->text = std::to_string(static_cast<int>(_fillValue * 100)) + "%";
      if (_slider) _slider->SetValue(_fillValue);
    }
    co_await engine::NextFrame{};
  }
}

void LoadingManager::Register(engine::ComponentRegistry& registry) {
  registry.Add<LoadingManager>("LoadingManager")
      .Field("_soundLoading", &LoadingManager::_soundLoading)
      .Field("_sound", &LoadingManager::_sound)
      .Field("_timeLoad", &LoadingManager::_timeLoad)
      .Field("_fillText", &LoadingManager::_fillText)
      .Field("_slider", &LoadingManager::_slider)
      .Field("_fillValue", &LoadingManager::_fillValue);
}

/*
 * Runs the start scene's loading screen: Awake sets the device configuration, then Start empties
 * the bar, picks a skin and begins the scripted timeline. Tweens and routines reach the slider
 * through Bar and SetBar, which accept a missing one. The scene load is requested only when the
 * timeline has ended.
 */
#include "game/app/Loading.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/tween/DOTween.h"

void Loading::SetGameConfig() {
  engine::Application::neverSleep = true;
  engine::Application::targetFrameRate = 60;
  engine::Application::vSyncCount = 1;
}

void Loading::Start() {
  SetBar(0);
  // The index relies on the integer Range leaving out its upper bound: two skins give 0 or 1.
  if (charactor && !skins.empty())
    charactor->SetSkinSkeletonGraphic(skins[world().random().Range(0, static_cast<int>(skins.size()))]);
  StartCoroutine(LoadGamePlaySceneFake());
}

engine::Routine Loading::LoadGamePlaySceneFake() {
  engine::Random& random = world().random();
  co_await engine::WaitForSeconds{random.Range(0.5f, 1.0f)};
  auto get = [this] { return Bar(); };
  auto set = [this](float v) { SetBar(v); };
  // The tween calls lambdas that hold this, so it is linked to the component and must not outlive
  // it.
  engine::DOTween::To(get, set, random.Range(0.75f, 0.9f), 2).SetLink(this);
  // Even the shortest wait, 2.5 s, is longer than the 2 s tween, so the two tweens never drive the
  // bar together.
  co_await engine::WaitForSeconds{random.Range(2.5f, 3.0f)};
  engine::DOTween::To(get, set, 1.0f, 1).SetLink(this);
  co_await engine::WaitForSeconds{1};
  world().LoadSceneAsync("GamePlay");
}

engine::Routine Loading::LoadGamePlaySceneReal() {
  std::shared_ptr<engine::SceneLoad> load = world().LoadSceneAsync("GamePlay");
  while (!load->isDone()) {
    SetBar(load->progress());
    co_await engine::NextFrame{};
  }
}

void Loading::SetBar(float value) {
  if (loading) loading->SetValue(value);
}

float Loading::Bar() const { return loading ? loading->value() : 0; }

void Loading::Register(engine::ComponentRegistry& registry) {
  registry.Add<Loading>("Loading")
      .Field("loading", &Loading::loading)
      .Field("charactor", &Loading::charactor)
      .Field("skins", &Loading::skins);
}

/*
 * Shows a short note that fades in, stays and fades out, either when a caller asks through the
 * shared instance or when the videos-turned-off event fires. Both paths set the label, then show
 * the panel at the candidate height where it overlaps the fewest visible controls by area, and
 * start one routine that runs the fade and finally deactivates the panel. Missing references skip
 * their own part.
 */
#include "game/ui/VideoToast.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShownControls.h"
#include "game/ads/AdsRemoteSwitch.h"

engine::Ref<VideoToast> VideoToast::_;

void VideoToast::Awake() {
  if (!_.alive()) _ = this;
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
  Vantor::Scripts::Business::Context::AdsClient::VideosTurnedOff().Subscribe(this,
                                                                             &VideoToast::ShowVideosOff);
}

void VideoToast::OnDestroy() {
  Vantor::Scripts::Business::Context::AdsClient::VideosTurnedOff().Unsubscribe(this,
                                                                               &VideoToast::ShowVideosOff);
  // A second instance going away must leave the shared reference to the first one intact.
  if (_.get() == this) _.reset();
}

void VideoToast::ShowNoVideo() {
  if (VideoToast* toast = _.get()) toast->ShowText(toast->noVideoText);
}

void VideoToast::ShowVideosOff() { ShowText(videosOffText); }

void VideoToast::ShowText(const std::string& words) {
  if (engine::Text* t = label.get()) t->text = words;
  Show();
}

void VideoToast::Show() {
  engine::GameObject* p = panel.get();
  if (!p) return;
  // Without this, an earlier run would keep writing alpha and deactivate the panel in the middle
  // of the new note.
  _run.Stop();
  p->SetActive(true);
  Place();
  _run = StartCoroutine(Run());
}

void VideoToast::SetAlpha(float alpha) {
  if (engine::CanvasGroup* g = group.get()) g->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

engine::Routine VideoToast::Run() {
  const float from = group ? group->alpha : 0.0f;  // a note shown again fades on from where it is
  // With alpha 0.4 and a 0.5 s fade, t starts at 0.2, so 0.3 s remain. Unscaled time keeps the
  // note moving while game time is paused. A zero fade skips the loop, so nothing divides by it.
  for (float t = from * fadeSeconds; t < fadeSeconds; t += world().clock().unscaledDeltaTime()) {
    SetAlpha(t / fadeSeconds);
    co_await engine::NextFrame{};
  }
  SetAlpha(1);
  co_await engine::WaitForSecondsRealtime{showSeconds};
  for (float t = 0; t < fadeSeconds; t += world().clock().unscaledDeltaTime()) {
    SetAlpha(1 - t / fadeSeconds);
    co_await engine::NextFrame{};
  }
  SetAlpha(0);
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

float VideoToast::CoveredArea() const {
  const engine::GameObject* p = panel.get();
  auto* rect = p ? p->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return 0;
  engine::World& w = world();
  const engine::Vec2 screen = engine::RenderSystem::Of(w).screenSize();
  const engine::Rect mine = rect->screenRect(screen);
  float area = 0;
  for (const engine::ShownControl& c : engine::ShownControls(w, screen)) {
    if (c.drawsNothing) continue;  // a bare tap area (a sequence's tap-to-skip) hides nothing
    const engine::Rect both = engine::Intersect(mine, c.rect);
    // Summed per control, so a spot under two stacked controls counts twice.
    area += both.width * both.height;
  }
  return area;
}

void VideoToast::Place() {
  engine::GameObject* p = panel.get();
  auto* rect = p ? p->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect || places.empty()) return;
  float best = places.front(), bestArea = -1;
  for (float at : places) {
    // The anchors move first because CoveredArea measures the panel where it currently stands.
    rect->anchorMin.y = rect->anchorMax.y = at;
    const float area = CoveredArea();
    // The negative start accepts the first place; a tie keeps the earlier one, so the order of
    // places is a preference. Areas 300, 120, 120 pick the second.
    if (bestArea < 0 || area < bestArea) best = at, bestArea = area;
    if (area <= 0) break;
  }
  // The loop leaves the panel at the last place tried, which need not be the best.
  rect->anchorMin.y = rect->anchorMax.y = best;
}

void VideoToast::Register(engine::ComponentRegistry& registry) {
  registry.Add<VideoToast>("VideoToast")
      .Field("panel", &VideoToast::panel)
      .Field("group", &VideoToast::group)
      .Field("label", &VideoToast::label)
      .Field("noVideoText", &VideoToast::noVideoText)
      .Field("videosOffText", &VideoToast::videosOffText)
      .Field("fadeSeconds", &VideoToast::fadeSeconds)
      .Field("showSeconds", &VideoToast::showSeconds)
      .Field("places", &VideoToast::places);
}

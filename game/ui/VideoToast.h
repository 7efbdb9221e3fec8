// The short note a button shows when it asked for a rewarded video and none could play ("No video
// right now — try again soon", from the scene). It fades in, stays a moment and fades out on the
// real clock; asking again while it shows starts its stay over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"

class VideoToast : public engine::Component {
 public:
  static engine::Ref<VideoToast> _;

  engine::Ref<engine::GameObject> panel;   // what shows; hidden between notes
  engine::Ref<engine::CanvasGroup> group;  // on the panel: its fade
  float fadeSeconds = 0.2f;                // real seconds, in and out
  float showSeconds = 2.0f;                // real seconds fully shown

  // Shows the note on the scene's toast, if there is one.
  static void ShowNoVideo();
  void Show();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Run();
  void SetAlpha(float alpha);
  engine::RoutineHandle _run;
};

// The short note the player sees when a button asked for a rewarded video and none plays: none could
// be shown ("No video right now — try again soon"), or videos are switched off remotely ("Videos are
// not available right now"); both texts from the scene. It fades in, stays a moment and fades out
// on the real clock; asking again while it shows starts its stay over. It lies over no button the
// player sees as it is asked for: of its places it takes the first clear of them all.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class VideoToast : public engine::Component {
 public:
  static engine::Ref<VideoToast> _;

  engine::Ref<engine::GameObject> panel;   // what shows; hidden between notes
  engine::Ref<engine::CanvasGroup> group;  // on the panel: its fade
  engine::Ref<engine::Text> label;         // optional: where the note's words go
  std::string noVideoText = "No video right now \u2014 try again soon";
  std::string videosOffText = "Videos are not available right now";
  float fadeSeconds = 0.2f;  // real seconds, in and out
  float showSeconds = 2.0f;  // real seconds fully shown
  // Where the panel's centre may go, fractions of its parent's height from the bottom, best first;
  // empty: where the scene put it.
  std::vector<float> places;

  // Shows the note on the scene's toast, if there is one.
  static void ShowNoVideo();
  void Show();  // the note with the text it holds now
  void ShowVideosOff();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Run();
  void SetAlpha(float alpha);
  void ShowText(const std::string& words);
  // Moves the panel to the first of `places` where it covers no button, else where it covers least.
  void Place();
  float CoveredArea() const;  // screen pixels² of the buttons shown under the panel
  engine::RoutineHandle _run;
};

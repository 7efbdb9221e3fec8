// Flip-book animation of a UI image: shows a list of sprites one after another at a fixed rate,
// looping; with a single frame it can blink the image on and off instead (the countdown's blink).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

namespace engine {

//   { "type": "FrameAnimation", "frames": ["sprites/fx.json#star0", "sprites/fx.json#star1"],
//     "framesPerSecond": 12 }
// Time counts from when the component is enabled, in game seconds (real seconds with
// ignoreTimeScale). Frame k shows from k / framesPerSecond on, wrapping after the last. Blinking
// (blink set, at most one frame) shows the image for 1 / framesPerSecond, hides it as long, and so
// on; disabling the animation leaves the image shown. A rate of 0 or less holds the first frame.
class FrameAnimation : public Component {
 public:
  Ref<UIImage> image;  // unset: the image on this object
  std::vector<SpriteRef> frames;
  float framesPerSecond = 10;
  bool ignoreTimeScale = false;
  bool blink = false;

  UIImage* target() const;
  float elapsed() const { return _elapsed; }  // seconds since enabled
  int frameIndex() const;                     // the frame (or blink phase) showing now
  // Back to the first frame, shown.
  void Restart();

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override { Restart(); }
  void OnDisable() override;
  void Update() override;

 private:
  bool blinking() const { return blink && frames.size() <= 1; }
  void Apply();
  float _elapsed = 0;
};

}  // namespace engine

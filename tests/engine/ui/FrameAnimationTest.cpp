// Frame animation timing: frames at their rate and looping, on game or real time, and the
// single-frame blink that hides and shows the image and leaves it shown when stopped.
#include <gtest/gtest.h>

#include "engine/ui/FrameAnimation.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

class FrameAnimationTest : public UiFixture {
 protected:
  FrameAnimationTest() {
    sheet = std::make_shared<SpriteSheet>();
    for (const char* name : {"a", "b", "c"}) sheet->sprites.push_back({name, {100, 100}, {}});
    RectTransform* r = Element("Star", canvas);
    image = r->gameObject()->AddComponent<UIImage>();
    anim = r->gameObject()->AddComponent<FrameAnimation>();
  }
  SpriteRef Frame(int i) { return {sheet, i}; }
  int Showing() const { return image->sprite.index; }

  std::shared_ptr<SpriteSheet> sheet;
  UIImage* image;
  FrameAnimation* anim;
};

TEST_F(FrameAnimationTest, FramesAdvanceAtTheirRateAndLoop) {
  struct Case {
    float framesPerSecond;
    int frames;  // of 1/60 s
    int showing;
  };
  const Case cases[] = {
      {10, 1, 0},  {10, 5, 0}, {10, 6, 1}, {10, 12, 2}, {10, 18, 0},  // wraps after the third frame
      {10, 47, 1}, {60, 4, 1}, {0, 30, 0},                            // a rate of 0 holds the first frame
  };
  anim->frames = {Frame(0), Frame(1), Frame(2)};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.framesPerSecond << " fps, " << c.frames << " frames");
    anim->framesPerSecond = c.framesPerSecond;
    anim->SetEnabled(false);
    anim->SetEnabled(true);  // starts over
    world.Frames(c.frames);
    EXPECT_EQ(Showing(), c.showing);
  }
}

TEST_F(FrameAnimationTest, GameTimeStopsWithTimeScaleUnlessIgnored) {
  anim->frames = {Frame(0), Frame(1), Frame(2)};
  anim->framesPerSecond = 10;
  world.clock().timeScale = 0;
  world.Frames(12);
  EXPECT_EQ(Showing(), 0);
  anim->ignoreTimeScale = true;
  world.Frames(12);
  EXPECT_EQ(Showing(), 2);
}

TEST_F(FrameAnimationTest, SingleFrameBlinksTheImageAndLeavesItShownWhenStopped) {
  anim->frames = {Frame(2)};
  anim->framesPerSecond = 2;  // half a second on, half a second off
  anim->blink = true;
  std::vector<bool> shown;
  for (int i = 0; i < 4; ++i) {
    world.Frames(15);
    shown.push_back(image->enabled());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));  // at 0.25, 0.5, 0.75 and 1 s
  EXPECT_EQ(Showing(), 2);
  world.Frames(30);  // 1.5 s: off
  EXPECT_FALSE(image->enabled());
  anim->SetEnabled(false);
  EXPECT_TRUE(image->enabled());
}

}  // namespace
}  // namespace engine::test

// Scripted input as tests and bots drive it: the pointer's press / held / release frames, where it
// is, a stroke scripted in world units through the camera, keys, keys taken by an overlay, and the
// window going to the background (which holds game time).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine::test {
namespace {

// The pointer as game code sees it in one frame: D = pressed, U = released, H = held, - = none.
std::string PointerState(const InputSystem& in) {
  // Letters are appended in the fixed order D, U, H, and the expected strings rely on it: the
  // first frame of a press reads "DH", later ones "H", and the frame of the release "U" alone,
  // since the button no longer counts as held there.
  std::string s;
  if (in.GetMouseButtonDown(0)) s += 'D';
  if (in.GetMouseButtonUp(0)) s += 'U';
  if (in.GetMouseButton(0)) s += 'H';
  return s.empty() ? "-" : s;
}

// Each test gets its own world. The member order matters: `input` is bound from `world` and
// `script` from `input`, so each must be declared after the one it comes from.
class ScriptedInputTest : public ::testing::Test {
 protected:
  // Samples the pointer after each frame has run, so entry i is what holds at the end of frame i.
  std::vector<std::string> Run(int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      out.push_back(PointerState(input));
    }
    return out;
  }
  World world;
  InputSystem& input = InputSystem::Of(world);
  ScriptedInput& script = input.Scripted();
};

TEST_F(ScriptedInputTest, PressHeldAndReleaseFallOnTheRightFrames) {
  // One frame up, three held, two up, then a tap that fills two frames by itself (down, up): 1 + 3
  // + 2 + 2 = 8 frames, one for each expected string. The leading release shows as "-" because
  // nothing was pressed before it.
  script.Release();
  script.Hold({10, 20}, 3);
  script.Release(2);
  script.Tap({5, 5});
  EXPECT_EQ(Run(8), (std::vector<std::string>{"-", "DH", "H", "H", "U", "-", "DH", "U"}));
}

TEST_F(ScriptedInputTest, PositionFollowsTheSamplesAndStaysWhenTheScriptEnds) {
  // Two holds in a row are one press that moves, not two presses.
  script.Hold({10, 20});
  script.Hold({30, 40});
  world.Frame();
  EXPECT_EQ(input.mousePosition(), Vec2(10, 20));
  world.Frame();
  EXPECT_EQ(input.mousePosition(), Vec2(30, 40));
  // Out of script: still held where it was, and neither pressed nor released again.
  EXPECT_EQ(Run(2), (std::vector<std::string>{"H", "H"}));
  EXPECT_EQ(input.mousePosition(), Vec2(30, 40));
  script.Release();
  EXPECT_EQ(Run(1), std::vector<std::string>{"U"});
  EXPECT_EQ(input.mousePosition(), Vec2(30, 40));  // lifts where it was
}

TEST(InputSystemTest, NothingIsPressedWithTheDefaultSource) {
  World world;
  InputSystem& input = InputSystem::Of(world);
  for (int i = 0; i < 3; ++i) {
    world.Frame();
    EXPECT_EQ(PointerState(input), "-");
  }
}

TEST_F(ScriptedInputTest, WorldStrokeArrivesOnePointPerFrameThroughTheCamera) {
  RenderSystem::Of(world).SetBackend(std::make_unique<NullBackend>(Vec2{1080, 2400}));
  GameObject* o = world.CreateGameObject("Main Camera");
  o->transform.localPosition = {0, 1};
  auto* camera = o->AddComponent<Camera>();
  std::vector<Vec2> stroke{{-2, 0}, {-1, 0.5f}, {0, 1}, {1.5f, -3}};
  // The stroke queues its own release after the last point, unlike Hold, which leaves the pointer
  // down when the script runs out.
  script.StrokeWorld(*camera, stroke);
  for (size_t i = 0; i < stroke.size(); ++i) {
    world.Frame();
    ASSERT_TRUE(input.GetMouseButton(0)) << "frame " << i;
    EXPECT_EQ(input.GetMouseButtonDown(0), i == 0);
    // A round trip: the stroke was turned from world to screen positions through the camera, and
    // this turns them back. It goes through Camera::main(), so the camera made above has to be the
    // main one.
    Vec2 back = Camera::main()->ScreenToWorldPoint(input.mousePosition());
    EXPECT_NEAR(back.x, stroke[i].x, 1e-4);
    EXPECT_NEAR(back.y, stroke[i].y, 1e-4);
  }
  world.Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(script.pendingPointerFrames(), 0u);
}

TEST_F(ScriptedInputTest, KeysGoDownAreHeldAndComeUp) {
  // The press takes two frames, down then up, and the held keys queue behind it, so D and Space
  // first go down in the third frame.
  script.PressKey(Key::Escape);
  script.HoldKeys({Key::D, Key::Space}, 2);
  world.Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKey(Key::Escape));
  EXPECT_FALSE(input.GetKeyUp(Key::Escape));
  world.Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::Escape));
  EXPECT_FALSE(input.GetKey(Key::Escape));
  world.Frame();  // first frame of D + Space
  EXPECT_TRUE(input.GetKeyDown(Key::D));
  world.Frame();
  EXPECT_FALSE(input.GetKeyDown(Key::D));
  EXPECT_TRUE(input.GetKey(Key::Space));
  world.Frame();  // the script is out: everything lets go
  EXPECT_TRUE(input.GetKeyUp(Key::D));
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::A));
}

TEST_F(ScriptedInputTest, AKeyCaptureTakesTheKeysFromTheGameAndTheNewestHolderGetsThem) {
  // Runs only the frame in which Escape goes down. The frame in which it comes up is still queued,
  // which is why a plain world.Frame() follows before the next press.
  auto pressEscape = [&] {
    script.PressKey(Key::Escape);
    world.Frame();
  };
  Hold ad = input.CaptureKeys("full-screen ad");
  pressEscape();
  EXPECT_FALSE(input.GetKeyDown(Key::Escape)) << "the game hears nothing";
  EXPECT_FALSE(input.GetKey(Key::Escape));
  EXPECT_TRUE(input.GetKeyDown(Key::Escape, ad));
  world.Frame();
  EXPECT_FALSE(input.GetKeyUp(Key::Escape)) << "nor the key coming up";

  Hold later = input.CaptureKeys("a second ad over the first");
  pressEscape();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape, later));
  EXPECT_FALSE(input.GetKeyDown(Key::Escape, ad)) << "the newest capture gets the keys";
  world.Frame();
  later.Release();
  pressEscape();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape, ad)) << "back to the one below";
  world.Frame();
  ad.Release();
  pressEscape();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape)) << "the keys are the game's again";
}

TEST_F(ScriptedInputTest, TheWindowInTheBackgroundHoldsGameTimeAndTellsThePauseListeners) {
  std::vector<bool> heard;
  // The listener writes to the local `heard` and is registered outside the world, so it must be
  // removed before this test returns.
  const int id = Application::AddPauseListener([&](bool isPause) { heard.push_back(isPause); });
  world.Frames(6);
  const float before = world.clock().time();
  script.SetInBackground(true);
  world.Frame();  // this frame's game time was counted before the input said so
  EXPECT_TRUE(input.inBackground());
  EXPECT_TRUE(world.clock().paused());
  const float stopped = world.clock().time();
  EXPECT_NEAR(stopped - before, 1.0f / 60, 1e-6f);
  world.Frames(360);  // 6 s away
  EXPECT_EQ(world.clock().time(), stopped);
  script.SetInBackground(false);
  world.Frame();
  EXPECT_FALSE(world.clock().paused());
  EXPECT_EQ(world.clock().time(), stopped) << "the frame the window came back in was still paused";
  world.Frames(6);
  // Six frames of 1/60 s make 0.1 s.
  EXPECT_NEAR(world.clock().time() - stopped, 0.1f, 1e-5f) << "and it goes on from there";
  Application::RemovePauseListener(id);
  // One call per change, not per frame, although the pause lasted hundreds of frames.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// Reports a quit in its first frame, as a closed window would.
class QuittingSource : public InputSource {
 public:
  void Poll(InputFrame& frame, Vec2) override {
    // `_done` is read before it is set, so the first poll reports true and later ones false.
    frame.quit = !_done;
    _done = true;
  }

 private:
  bool _done = false;
};

TEST(InputSystemTest, AQuitFromTheSourceReachesTheApplication) {
  // The quit flag belongs to Application, not to the world, so it is cleared before and after to
  // keep tests independent.
  Application::ResetQuit();
  World world;
  InputSystem::Of(world).SetSource(std::make_unique<QuittingSource>());
  world.Frame();
  EXPECT_TRUE(InputSystem::Of(world).quitRequested());
  EXPECT_TRUE(Application::quitRequested());
  world.Frame();
  EXPECT_FALSE(InputSystem::Of(world).quitRequested());
  Application::ResetQuit();
}

}  // namespace
}  // namespace engine::test

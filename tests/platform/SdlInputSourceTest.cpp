// SDL events as the device delivers them (pushed here with SDL_PushEvent; needs no display):
// touches map from normalised coordinates onto the screen, the first finger is the pointer, a tap
// inside one frame is seen as both press and release, synthetic duplicates are ignored, the wheel
// and a trackpad's scroll add up over a frame, keys and
// the back button arrive, leaving the window holds game time, closing the window asks to quit, and the
// low-memory warning reaches its listeners.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "platform/SdlInputSource.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine::test {
namespace {

class SdlInputSourceTest : public ::testing::Test {
 protected:
  SdlInputSourceTest() {
    RenderSystem::Of(world).SetBackend(std::make_unique<NullBackend>(Vec2{1080, 1920}));
    input.SetSource(std::make_unique<SdlInputSource>());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  ~SdlInputSourceTest() override {
    input.SetSource(nullptr);  // lets go of SDL's event subsystem
    Application::ResetQuit();
  }
  static void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  World world;
  InputSystem& input = InputSystem::Of(world);
};

TEST_F(SdlInputSourceTest, TouchMapsNormalisedCoordinatesOntoTheScreenFromTheBottomLeft) {
  Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f);
  world.Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_NEAR(input.mousePosition().x, 270, 1e-3);
  EXPECT_NEAR(input.mousePosition().y, 480, 1e-3);  // a quarter up from the bottom
  Finger(SDL_FINGERMOTION, 1, 0.5f, 0.0f);
  world.Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_NEAR(input.mousePosition().x, 540, 1e-3);
  EXPECT_NEAR(input.mousePosition().y, 1920, 1e-3);
  Finger(SDL_FINGERUP, 1, 1.0f, 1.0f);
  world.Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_NEAR(input.mousePosition().x, 1080, 1e-3);
  EXPECT_NEAR(input.mousePosition().y, 0, 1e-3);
}

TEST_F(SdlInputSourceTest, OnlyTheFirstFingerDrivesThePointer) {
  Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
  Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
  world.Frame();
  EXPECT_NEAR(input.mousePosition().x, 108, 1e-3);
  Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f);
  Finger(SDL_FINGERUP, 2, 0.8f, 0.8f);
  world.Frame();
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_NEAR(input.mousePosition().x, 108, 1e-3);
  Finger(SDL_FINGERUP, 1, 0.1f, 0.1f);
  world.Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputSourceTest, TapWithinOneFrameIsBothPressedAndReleased) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  world.Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  world.Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputSourceTest, LeftMouseButtonIsThePointerWithYFlipped) {
  Mouse(SDL_MOUSEMOTION, 100, 200);
  world.Frame();
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.mousePosition(), Vec2(100, 1720));
  Mouse(SDL_MOUSEBUTTONDOWN, 110, 210);
  world.Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vec2(110, 1710));
  Mouse(SDL_MOUSEBUTTONUP, 120, 220);
  Mouse(SDL_MOUSEBUTTONDOWN, 130, 230);
  world.Frame();  // released and pressed again in one frame: both seen, held at the end
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
}

TEST_F(SdlInputSourceTest, MouseEventsSynthesisedFromTouchesDoNotCountTwice) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Mouse(SDL_MOUSEBUTTONDOWN, 540, 960, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  world.Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));                     // the synthetic button down did not keep it held
  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // a touch made up from the mouse
  world.Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
}

// A wheel sends whole notches, a trackpad many fractions of one: the frame holds their sum, taken from
// the precise values, and the next frame starts from nothing.
TEST_F(SdlInputSourceTest, WheelAndTrackpadScrollAddUpOverTheFrameOnly) {
  auto wheel = [](float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  wheel(0, -1);
  world.Frame();
  EXPECT_EQ(input.mouseScrollDelta(), Vec2(0, -1));
  world.Frame();
  EXPECT_EQ(input.mouseScrollDelta(), Vec2(0, 0)) << "a frame without a turn";
  for (int i = 0; i < 3; ++i) wheel(0.5f, 0.25f);  // a trackpad's smooth scroll
  world.Frame();
  EXPECT_NEAR(input.mouseScrollDelta().x, 1.5f, 1e-6);
  EXPECT_NEAR(input.mouseScrollDelta().y, 0.75f, 1e-6);
  wheel(0, 2, SDL_TOUCH_MOUSEID);  // made up from a touch, which drives the pointer already
  world.Frame();
  EXPECT_EQ(input.mouseScrollDelta(), Vec2(0, 0));
  EXPECT_FALSE(input.GetMouseButtonDown(0)) << "the wheel presses nothing";
}

TEST_F(SdlInputSourceTest, KeysAndTheBackButtonArriveWithoutRepeats) {
  KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
  KeyEvent(SDL_KEYDOWN, SDLK_d);
  world.Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKeyDown(Key::D));
  KeyEvent(SDL_KEYDOWN, SDLK_d, 1);  // auto-repeat
  world.Frame();
  EXPECT_FALSE(input.GetKeyDown(Key::D));
  EXPECT_TRUE(input.GetKey(Key::D));
  KeyEvent(SDL_KEYUP, SDLK_d);
  KeyEvent(SDL_KEYUP, SDLK_AC_BACK);
  KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
  KeyEvent(SDL_KEYUP, SDLK_SPACE);
  world.Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::D));
  EXPECT_TRUE(input.GetKeyUp(Key::Escape));
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST_F(SdlInputSourceTest, LosingFocusLetsGoOfEverything) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  KeyEvent(SDL_KEYDOWN, SDLK_LEFT);
  world.Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  world.Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetKeyUp(Key::LeftArrow));
  EXPECT_FALSE(input.GetKey(Key::LeftArrow));
}

TEST_F(SdlInputSourceTest, FocusAndMinimiseBecomeThePauseNotificationOnlyOnAChange) {
  std::vector<bool> heard;
  const int id = Application::AddPauseListener([&](bool isPause) { heard.push_back(isPause); });
  auto window = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_MINIMIZED);  // the same going away: told once
  world.Frame();
  world.Frame();
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  world.Frame();
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);  // away and back inside one frame: nothing to tell
  world.Frame();
  Application::RemovePauseListener(id);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(SdlInputSourceTest, EachWayOfLeavingTheWindowHoldsGameTimeUntilItsWayBack) {
  struct Case {
    const char* name;
    Uint8 away, back;
  } cases[] = {
      {"another window takes the focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
      {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
  };
  auto window = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.Frame();
    window(c.away);
    world.Frame();
    EXPECT_TRUE(input.inBackground());
    const float stopped = world.clock().time();
    world.Frames(60);
    EXPECT_EQ(world.clock().time(), stopped);
    window(c.back);
    world.Frames(2);
    EXPECT_FALSE(input.inBackground());
    EXPECT_GT(world.clock().time(), stopped);
  }
}

TEST_F(SdlInputSourceTest, ClosingTheWindowAsksToQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  world.Frame();
  EXPECT_TRUE(input.quitRequested());
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlInputSourceTest, TheLowMemoryWarningReachesTheListenersOnceInTheFramesInputStep) {
  int warnings = 0;
  int id = Application::AddLowMemoryListener([&] { ++warnings; });
  SDL_Event e{};
  e.type = SDL_APP_LOWMEMORY;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  world.Frame();
  world.Frame();
  EXPECT_EQ(warnings, 1);
  Application::RemoveLowMemoryListener(id);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  world.Frame();
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace engine::test

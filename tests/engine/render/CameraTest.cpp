// The camera's view rule on screens of every shape (the design rectangle fits, bars fill the rest),
// screen ↔ world mapping both ways, and which camera counts as the main one.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine::test {
namespace {

// One screen size in pixels and the part of it the design view should cover.
struct ScreenCase {
  const char* name;
  Vec2 screen;
  Rect viewport;  // expected, pixels from the bottom left
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class CameraViewTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  CameraViewTest() {
    GameObject* o = world.CreateGameObject("Main Camera");
    // Away from the origin on both axes, so a mapping that ignores the camera's position fails.
    o->transform.localPosition = {1.5f, -2};
    camera = o->AddComponent<Camera>();
    camera->orthographicSize = 8;  // design view 9 × 16 world units
  }
  World world;
  Camera* camera;
};

TEST_P(CameraViewTest, DesignRectangleFillsTheViewportAndBarsTheRest) {
  const ScreenCase& c = GetParam();
  // The scale is the smaller of width / 9 and height / 16 pixels per unit, and the leftover is
  // split evenly between two bars. For 1080 × 2400 that is min(120, 150) = 120, giving 1080 × 1920
  // with (2400 - 1920) / 2 = 240 below.
  Rect vp = camera->pixelRect(c.screen);
  EXPECT_NEAR(vp.x, c.viewport.x, 1e-3);
  EXPECT_NEAR(vp.y, c.viewport.y, 1e-3);
  EXPECT_NEAR(vp.width, c.viewport.width, 1e-3);
  EXPECT_NEAR(vp.height, c.viewport.height, 1e-3);
  // The viewport's corners are the design view's corners: the whole 9 × 16 view is visible.
  Vec2 lowerLeft = camera->ScreenToWorldPoint(vp.min(), c.screen);
  Vec2 upperRight = camera->ScreenToWorldPoint(vp.max(), c.screen);
  EXPECT_NEAR(lowerLeft.x, 1.5f - 4.5f, 1e-4);
  EXPECT_NEAR(lowerLeft.y, -2 - 8.0f, 1e-4);
  EXPECT_NEAR(upperRight.x, 1.5f + 4.5f, 1e-4);
  EXPECT_NEAR(upperRight.y, -2 + 8.0f, 1e-4);
}

TEST_P(CameraViewTest, ScreenAndWorldPointsRoundTrip) {
  const ScreenCase& c = GetParam();
  // On screens with bars, the first two points lie inside the bars. The mapping must carry on past
  // the viewport without clamping, or they would not come back: on 1080 × 2400, pixel y = 0 is
  // world y = -10 - 240 / 120 = -12.
  for (Vec2 s : {Vec2{0, 0}, Vec2{c.screen.x, c.screen.y}, Vec2{c.screen.x * 0.3f, c.screen.y * 0.8f}}) {
    Vec2 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s, c.screen), c.screen);
    EXPECT_NEAR(back.x, s.x, 1e-2);
    EXPECT_NEAR(back.y, s.y, 1e-2);
  }
  // The camera's centre, a point on the view's left edge and its lower right corner.
  for (Vec2 w : {Vec2{1.5f, -2}, Vec2{-3, 5.5f}, Vec2{6, -10}}) {
    Vec2 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w, c.screen), c.screen);
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
  }
  // The camera's position sits at the viewport's centre.
  Vec2 centre = camera->WorldToScreenPoint({1.5f, -2}, c.screen);
  // The bars are equal on both sides, so the viewport's centre is also the screen's centre.
  EXPECT_NEAR(centre.x, c.screen.x / 2, 1e-3);
  EXPECT_NEAR(centre.y, c.screen.y / 2, 1e-3);
}

// The sizes cover both limits: an exact 9:16 fit, a screen limited by its width, and wider ones
// limited by height. For 1920 × 1080 the scale is 1080 / 16 = 67.5, so the view is 607.5 wide and
// starts at (1920 - 607.5) / 2 = 656.25.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraViewTest,
    ::testing::Values(ScreenCase{"Design", {1080, 1920}, {0, 0, 1080, 1920}},
                      ScreenCase{"DesktopDefault", {540, 960}, {0, 0, 540, 960}},
                      ScreenCase{"TallPhoneLetterbox", {1080, 2400}, {0, 240, 1080, 1920}},
                      ScreenCase{"LandscapePillarbox", {1920, 1080}, {656.25f, 0, 607.5f, 1080}},
                      ScreenCase{"SquarePillarbox", {1000, 1000}, {218.75f, 0, 562.5f, 1000}},
                      ScreenCase{"TabletPillarbox", {1536, 2048}, {192, 0, 1152, 2048}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, ConvertsOnTheWorldsCurrentScreen) {
  World world;
  // The camera calls below pass no screen size, so it has to come from this backend through the
  // world's render system.
  RenderSystem::Of(world).SetBackend(std::make_unique<NullBackend>(Vec2{1080, 2400}));
  auto* camera = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
  // The top edge of the view for a camera at the origin, whatever its size: 240 + 1920 = 2160.
  Vec2 top = camera->WorldToScreenPoint({0, camera->orthographicSize});
  EXPECT_NEAR(top.x, 540, 1e-3);
  EXPECT_NEAR(top.y, 2160, 1e-3);  // 240 px of bar above the view
}

TEST(CameraTest, MainIsTheTaggedActiveCameraElseTheFirstActiveOne) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* plain = world.CreateGameObject("Plain")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), plain);
  GameObject* taggedObject = world.CreateGameObject("Tagged");
  taggedObject->tag = "MainCamera";
  auto* tagged = taggedObject->AddComponent<Camera>();
  // The tag outranks creation order: the plain camera came first and is still active.
  EXPECT_EQ(Camera::main(), tagged);
  taggedObject->SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
  world.Destroy(plain->gameObject());
  // The tagged camera still exists but is inactive, so it does not serve as a last resort.
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine::test

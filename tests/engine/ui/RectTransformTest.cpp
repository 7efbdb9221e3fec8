// Rect maths beyond anchors: transform scales about the pivot carried down to children, world-space
// canvases projected through the camera, UI points in world units, and hit tests that follow both.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class RectScaleTest : public UiFixture {
 protected:
  RectScaleTest() {
    panel = Element("Panel", canvas, {0, 0}, {400, 200});  // 340, 860 … 740, 1060 unscaled
    corner = Element("Corner", panel, {5, 5}, {50, 50});
    corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
  }
  RectTransform* panel;
  RectTransform* corner;
};

TEST_F(RectScaleTest, ScaleActsAboutThePivotAndCarriesDownToChildren) {
  struct Case {
    Vec2 panelPivot, panelScale, cornerScale;
    Rect panelRect, cornerRect;  // canvas units (one per pixel on this screen)
    float cornerPixelScale;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {1, 1}, {1, 1}, {340, 860, 400, 200}, {345, 865, 50, 50}, 1},
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {440, 910, 200, 100}, {442.5f, 912.5f, 25, 25}, 0.5f},
      {{0, 0}, {2, 2}, {1, 1}, {340, 860, 800, 400}, {350, 870, 100, 100}, 2},
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {2, 2}, {440, 910, 200, 100}, {442.5f, 912.5f, 50, 50}, 1},  // scales
                                                                                                // compound
      {{0.5f, 0.5f}, {0, 0}, {1, 1}, {540, 960, 0, 0}, {540, 960, 0, 0}, 0},  // popped to nothing at the
                                                                              // pivot
      {{0.5f, 0.5f}, {-1, 1}, {1, 1}, {340, 860, 400, 200}, {685, 865, 50, 50}, 1},  // mirrored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    panel->pivot = c.panelPivot;
    panel->anchoredPosition = {400 * c.panelPivot.x - 200, 200 * c.panelPivot.y - 100};  // same unscaled rect
    panel->transform().localScale = c.panelScale;
    corner->transform().localScale = c.cornerScale;
    EXPECT_TRUE(RectNear(panel->canvasRect(), c.panelRect));
    EXPECT_TRUE(RectNear(corner->canvasRect(), c.cornerRect));
    EXPECT_NEAR(corner->pixelScale(world.System<RenderSystem>().screenSize()), c.cornerPixelScale, 1e-5);
  }
}

TEST_F(RectScaleTest, HitTestsFollowTheScaledRect) {
  panel->transform().localScale = {0.5f, 0.5f};  // 440, 910 … 640, 1010
  EXPECT_THAT(Hits({450, 920}), ElementsAre("Corner", "Panel"));
  EXPECT_THAT(Hits({350, 960}), ElementsAre());  // inside the unscaled panel only
  panel->transform().localScale = {1, 1};
  EXPECT_THAT(Hits({350, 960}), ElementsAre("Panel"));
  corner->pressScale = 0.5f;  // a held control shrinks about its pivot (its bottom-left corner)
  EXPECT_THAT(Hits({380, 890}), ElementsAre("Panel"));
  EXPECT_THAT(Hits({360, 880}), ElementsAre("Corner", "Panel"));
}

// A speech bubble over a character: a world-space canvas 2 × 1 world units (200 × 100 canvas
// units at 0.01), its pivot at the bottom centre standing on world point (1, 2).
class WorldCanvasTest : public UiFixture {
 protected:
  WorldCanvasTest() {
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();  // 10 world units high on 1920 px: 192 px per unit
    bubble = Element("Bubble", nullptr, {}, {200, 100});
    bubble->renderMode = RenderMode::WorldSpace;
    bubble->raycastTarget = true;
    bubble->pivot = {0.5f, 0};
    bubble->transform().localPosition = {1, 2};
    bubble->transform().localScale = {0.01f, 0.01f};
    icon = Element("Icon", bubble, {50, 0}, {50, 50});
  }
  Vec2 screen() { return world.System<RenderSystem>().screenSize(); }
  Camera* camera;
  RectTransform* bubble;
  RectTransform* icon;
};

TEST_F(WorldCanvasTest, RectStandsAtTheTransformInCanvasUnitsOfItsScale) {
  EXPECT_EQ(bubble->canvasRect(), (Rect{-100, 0, 200, 100}));
  // Pivot at world (1, 2) → screen (540 + 192, 960 + 384); 1.92 px per canvas unit.
  EXPECT_TRUE(RectNear(bubble->screenRect(), {732 - 192, 1344, 384, 192}));
  EXPECT_NEAR(bubble->scaleFactor(), 1.92f, 1e-5);
  EXPECT_TRUE(RectNear(icon->screenRect(), {732 + 96 - 48, 1344 + 96 - 48, 96, 96}));
  EXPECT_NEAR(RectTransform::WorldPointOf(icon->transform()).x, 1.5f, 1e-5);
  EXPECT_NEAR(RectTransform::WorldPointOf(icon->transform()).y, 2.5f, 1e-5);
  // It follows its object and the camera.
  bubble->transform().localPosition = {0, 0};
  camera->transform().localPosition = {0, 1};
  EXPECT_TRUE(RectNear(bubble->screenRect(), {540 - 192, 960 - 192, 384, 192}));
  EXPECT_THAT(Hits({540, 960 - 100}), ElementsAre("Bubble"));
}

TEST_F(WorldCanvasTest, HitsStopAtTheCameraViewAndWithoutACamera) {
  Screen({1600, 1920});                           // pillarbox: the view spans x 260 … 1340
  bubble->transform().localPosition = {2.5f, 0};  // its right part lies beyond the view's edge (2.8125)
  Rect r = bubble->screenRect();
  ASSERT_GT(r.x + r.width, 1345);
  EXPECT_THAT(Hits({1335, r.y + 10}), ElementsAre("Bubble"));
  EXPECT_THAT(Hits({1345, r.y + 10}), ElementsAre());
  camera->SetEnabled(false);
  EXPECT_EQ(bubble->screenRect(), Rect{});
  EXPECT_THAT(Hits({0, 0}), ElementsAre());
  // Its own world point needs no camera.
  EXPECT_NEAR(RectTransform::WorldPointOf(icon->transform()).x, 3, 1e-5);
}

TEST_F(UiFixture, WorldPointOfAnOverlayElementGoesThroughTheMainCamera) {
  GameObject* plain = world.CreateGameObject("Coin");
  plain->transform.localPosition = {3, -4};
  RectTransform* label = Element("CoinLabel", canvas, {192, 384}, {10, 10});  // pivot at screen (732, 1344)
  // Without a camera there is nothing to map through: the transform's own position.
  EXPECT_EQ(RectTransform::WorldPointOf(label->transform()), label->transform().position());
  world.CreateGameObject("Main Camera")->AddComponent<Camera>();
  Vec2 p = RectTransform::WorldPointOf(label->transform());
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_EQ(RectTransform::WorldPointOf(plain->transform), Vec2(3, -4));
}

}  // namespace
}  // namespace engine::test

// UI rects on the canvas (anchors, pivot, size, the reference-resolution scaler) and the event
// system's hit test: inside, outside, inactive, not on the UI layer, not a target, topmost first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Each test builds named elements in a fresh World, then either compares the rects they compute or
// passes a screen point to Hits and compares the returned names in order. The constructor sets a
// 1080 x 1920 screen and adds one root canvas; Element hangs further objects under it or, given a
// null parent, starts another canvas. RaycastAll takes no world argument, so the fixture's live
// World is what it searches. Tests change fields directly and query at once, without running a
// frame, so results must reflect the current state.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    // This size gives a canvas scale of 1, so canvas units equal pixels and tests can use rect
    // coordinates directly as hit points.
    Screen({1080, 1920});
    canvas = Element("Canvas", nullptr);
  }
  void Screen(Vec2 size) { RenderSystem::Of(world).SetBackend(std::make_unique<NullBackend>(size)); }
  // An element on the UI layer, a hit-test target unless told otherwise.
  RectTransform* Element(const char* name, RectTransform* parent, Vec2 anchoredPosition = {},
                         Vec2 size = {100, 100}, bool target = true) {
    GameObject* o = world.CreateGameObject(name, parent ? parent->gameObject() : nullptr);
    // The hit test skips objects on other layers, so without this no element would ever be found.
    o->layer = Layers::NameToLayer("UI");
    auto* r = o->AddComponent<RectTransform>();
    r->anchoredPosition = anchoredPosition;
    r->sizeDelta = size;
    // A root canvas has no parent and so is never a target, which keeps its own name out of the
    // hit lists.
    r->raycastTarget = target && parent;
    return r;
  }
  std::vector<std::string> Hits(Vec2 screen) {
    std::vector<std::string> names;
    for (const RaycastResult& r : EventSystem::RaycastAll(screen)) names.push_back(r.gameObject->name);
    return names;
  }
  World world;
  RectTransform* canvas;
};

TEST_F(UiTest, AnchorsPivotAndSizePlaceTheRect) {
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // canvas units
  };
  // Size is the anchor span plus sizeDelta, and the pivot sits at the anchor point plus
  // anchoredPosition. For the bottom bar: width 1080 - 40 = 1040, pivot x 540, so left = 540 - 520
  // = 20; height 0 + 160, bottom 0 + 50.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},  // centred
      {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {20, 30, 200, 100}},                    // bottom left
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {870, 1810, 200, 100}},               // top right
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},                    // stretched
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-40, 160}, {20, 50, 1040, 160}},                 // bottom bar
  };
  RectTransform* r = Element("R", canvas);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.anchoredPosition;
    r->sizeDelta = c.sizeDelta;
    EXPECT_EQ(r->canvasRect(), c.expected);
  }
}

TEST_F(UiTest, ChildRectsFollowTheirParent) {
  RectTransform* panel = Element("Panel", canvas, {0, 0}, {400, 200});  // 340, 860 … 740, 1060
  RectTransform* corner = Element("Corner", panel, {5, 5}, {50, 50});
  // Anchored to the panel's bottom-left corner, the offset of 5 counts from (340, 860), not from
  // the canvas origin.
  corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
  EXPECT_EQ(corner->canvasRect(), (Rect{345, 865, 50, 50}));
}

TEST_F(UiTest, CanvasScalesFromTheReferenceResolutionByWidthOrHeight) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // Match 0 uses the width ratio and 1 the height ratio: 2400 / 1920 = 1.25. Halfway gives the
  // geometric mean, sqrt(2 x 1) = 1.414, where a plain average would give 1.5.
  const Case cases[] = {
      {{1080, 1920}, 0, 1},     {{540, 960}, 0, 0.5f},
      {{540, 960}, 1, 0.5f},    {{1080, 2400}, 0, 1},
      {{1080, 2400}, 1, 1.25f}, {{2160, 1920}, 0.5f, 1.41421356f},  // halfway: between 2 and 1 in log terms
  };
  RectTransform* button = Element("Button", canvas, {0, 0}, {200, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "screen " << c.screen.x << " x " << c.screen.y << ", match " << c.match);
    Screen(c.screen);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(button->scaleFactor(), c.scale, 1e-5);
    Rect s = button->screenRect();
    EXPECT_NEAR(s.width, 200 * c.scale, 1e-3);
    EXPECT_NEAR(s.center().x, c.screen.x / 2, 1e-3);  // centred on any screen
    EXPECT_NEAR(s.center().y, c.screen.y / 2, 1e-3);
  }
}

TEST_F(UiTest, HitTestFindsTargetsUnderThePointTopmostFirst) {
  RectTransform* panel = Element("Panel", canvas, {0, 0}, {600, 600});
  Element("Button", panel, {0, 0}, {200, 100});
  // It spans x 540 to 640, so the centre point lies exactly on its left edge and is hit only
  // because that edge is inclusive.
  Element("Badge", canvas, {50, 0}, {100, 100});  // a later sibling of the panel: drawn over it
  Vec2 centre{540, 960};
  EXPECT_THAT(Hits(centre), ElementsAre("Badge", "Button", "Panel"));
  EXPECT_THAT(Hits({540 - 250, 960}), ElementsAre("Panel"));
  EXPECT_THAT(Hits({540 - 301, 960}), ElementsAre());
  EXPECT_THAT(Hits({540 + 299, 960 + 299}), ElementsAre("Panel"));  // edges count as inside
}

TEST_F(UiTest, InactiveDisabledNonTargetAndNonUiObjectsAreNotHit) {
  RectTransform* inactive = Element("Inactive", canvas);
  RectTransform* parentOff = Element("ParentOff", canvas);
  Element("ChildOfOff", parentOff);
  RectTransform* disabled = Element("Disabled", canvas);
  Element("NotTarget", canvas, {}, {100, 100}, false);
  RectTransform* world2d = Element("WorldLayer", canvas);
  RectTransform* destroyed = Element("Destroyed", canvas);
  inactive->gameObject()->SetActive(false);
  parentOff->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  world2d->gameObject()->layer = Layers::NameToLayer("Default");
  // No frame runs before the hit test, so a destroyed object must drop out immediately.
  world.Destroy(destroyed->gameObject());
  EXPECT_THAT(Hits({540, 960}), ElementsAre());
  // The child's own active flag was never touched, so reactivating the parent is enough to bring
  // both back.
  parentOff->gameObject()->SetActive(true);
  EXPECT_THAT(Hits({540, 960}), ElementsAre("ChildOfOff", "ParentOff"));
}

TEST_F(UiTest, HigherCanvasSortingOrderLiesOnTopOfLaterCanvases) {
  RectTransform* overlay = Element("Overlay", nullptr);
  overlay->sortingOrder = 10;
  Element("Popup", overlay);
  // Its sorting order stays equal to the first canvas's, so creation order puts Hud above Label,
  // even though Label itself is made last.
  RectTransform* late = Element("LateCanvas", nullptr);
  Element("Hud", late);
  Element("Label", canvas);
  EXPECT_THAT(Hits({540, 960}), ElementsAre("Popup", "Hud", "Label"));
}

TEST_F(UiTest, CanvasUnderAPlainObjectStillCounts) {
  GameObject* holder = world.CreateGameObject("Holder");
  GameObject* nested = world.CreateGameObject("NestedCanvas", holder);
  nested->layer = Layers::NameToLayer("UI");
  auto* c = nested->AddComponent<RectTransform>();
  Element("Deep", c);
  EXPECT_THAT(Hits({540, 960}), ElementsAre("Deep"));
  // The plain holder has no rect, so the nested element acts as a root canvas.
  EXPECT_EQ(c->parentRect(), nullptr);
}

// Uses no fixture, so no World exists here and the static call must return an empty list.
TEST(EventSystemTest, NoWorldNoHits) { EXPECT_TRUE(EventSystem::RaycastAll({0, 0}).empty()); }

}  // namespace
}  // namespace engine::test

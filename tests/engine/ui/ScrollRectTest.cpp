// A masked scroll view as the shop lists use it: offsets held to the content's bounds, drags that
// move the content with the finger and take over from the button pressed under it, the mouse wheel
// and a trackpad's scroll, and a mask
// that keeps items outside the viewport from being drawn or touched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIImage.h"
#include "tests/engine/render/OffscreenPicture.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Counts the clicks of the button on its object.
struct ClickCounter : Component {
  int clicks = 0;
  void Clicked() { ++clicks; }
};

const Color kBackground = Color::FromBytes(20, 30, 40);
const Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1);

// A 600 × 400 viewport in the middle of the 1080 × 1920 canvas (x 240 … 840, y 760 … 1160) holding
// a list of ten 100-unit items, 500 wide, hung from the top of a 600 × 1000 content: item i spans
// y 1060 − 100 i … 1160 − 100 i at rest, so items 0 … 3 show and 50 units of empty viewport lie
// either side of them.
class ScrollRectTest : public UiFixture {
 protected:
  ScrollRectTest() {
    world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    viewport = Element("Viewport", canvas, {0, 0}, {600, 400});
    mask = viewport->gameObject()->AddComponent<RectMask2D>();
    content = Element("Content", viewport, {0, 0}, {600, 1000});
    content->anchorMin = content->anchorMax = content->pivot = {0, 1};
    content->raycastTarget = false;
    for (int i = 0; i < 10; ++i) {
      std::string name = "Item" + std::to_string(i);
      RectTransform* item = Element(name.c_str(), content, {0, -100.0f * i}, {500, 100});
      item->anchorMin = item->anchorMax = item->pivot = {0.5f, 1};
      auto* button = item->gameObject()->AddComponent<Button>();
      counters.push_back(item->gameObject()->AddComponent<ClickCounter>());
      button->clicked.Subscribe(counters.back(), &ClickCounter::Clicked);
      items.push_back(button);
    }
    scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
  }
  ScriptedInput& input() { return InputSystem::Of(world).Scripted(); }
  RectTransform* ItemRect(int i) const { return items[i]->gameObject()->GetComponent<RectTransform>(); }
  Vec2 ItemCentre(int i) const { return ItemRect(i)->screenRect().center(); }
  int Clicks() const {
    int n = 0;
    for (const ClickCounter* c : counters) n += c->clicks;
    return n;
  }
  static Vec2 TopLeft(Rect r) { return {r.x, r.y + r.height}; }
  // A 540 × 960 picture (a canvas unit is half a pixel) with every item drawn red.
  void OpenPicture() {
    backend = OpenOffscreen(world, 540, 960, kBackground).backend;
    for (Button* item : items) item->gameObject()->AddComponent<UIImage>()->color = kRed;
  }
  void Draw() {
    RenderSystem::Of(world).DrawFrame();
    picture = backend->ReadPixels();
  }
  ::testing::AssertionResult DrawnAt(Vec2 canvasPoint, Color expected) const {
    Color drawn = picture.At(static_cast<int>(canvasPoint.x / 2),
                             static_cast<int>(picture.height - 1 - canvasPoint.y / 2));
    return ColorNear(drawn, expected, 3.0f / 255);
  }

  RectTransform* viewport;
  RectMask2D* mask;
  RectTransform* content;
  ScrollRect* scroll;
  std::vector<Button*> items;
  std::vector<ClickCounter*> counters;
  OffscreenBackend* backend = nullptr;
  Image picture;
};

TEST_F(ScrollRectTest, OffsetIsHeldToTheContentBoundsOnTheEnabledAxes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec2 contentSize;  // canvas units
    bool horizontal, vertical;
    float viewportScale;
    Vec2 requested, offset, max;
  };
  const Case cases[] = {
      {{600, 1000}, false, true, 1, {0, 250}, {0, 250}, {0, 600}},
      {{600, 1000}, false, true, 1, {0, -50}, {0, 0}, {0, 600}},
      {{600, 1000}, false, true, 1, {0, 900}, {0, 600}, {0, 600}},
      {{600, 1000}, false, true, 1, {300, 100}, {0, 100}, {0, 600}},  // x is not a scrolling axis
      {{600, 1000}, false, true, 1, {0, nan}, {0, 0}, {0, 600}},
      {{600, 300}, false, true, 1, {0, 100}, {0, 0}, {0, 0}},  // shorter than the viewport
      {{1500, 400}, true, false, 1, {300, 50}, {300, 0}, {900, 0}},
      {{1500, 400}, true, false, 1, {1000, 0}, {900, 0}, {900, 0}},
      {{1500, 1000}, true, true, 1, {-20, 700}, {0, 600}, {900, 600}},
      // A panel popping in at half size: the offset keeps its meaning, the content moves half as far.
      {{600, 1000}, false, true, 0.5f, {0, 250}, {0, 250}, {0, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    scroll->horizontal = scroll->vertical = true;
    scroll->SetScrollOffset({0, 0});
    scroll->horizontal = c.horizontal;
    scroll->vertical = c.vertical;
    content->sizeDelta = c.contentSize;
    viewport->transform().localScale = {c.viewportScale, c.viewportScale};
    scroll->SetScrollOffset(c.requested);
    EXPECT_EQ(scroll->scrollOffset(), c.offset);
    EXPECT_EQ(scroll->maxScrollOffset(), c.max);
    // A positive x moves the content left, a positive y moves it up.
    Vec2 expected = TopLeft(viewport->canvasRect()) + Vec2{-c.offset.x, c.offset.y} * c.viewportScale;
    Vec2 at = TopLeft(content->canvasRect());
    EXPECT_NEAR(at.x, expected.x, 1e-3);
    EXPECT_NEAR(at.y, expected.y, 1e-3);
  }
}

TEST_F(ScrollRectTest, OpeningAtAnItemPutsItAtTheTopOfTheViewportUntilTheListEnds) {
  const float top = viewport->canvasRect().y + viewport->canvasRect().height;
  const float bottom = viewport->canvasRect().y;
  for (int i : {0, 3, 6}) {
    SCOPED_TRACE(::testing::Message() << "item " << i);
    scroll->SetScrollOffset({0, 100.0f * i});
    Rect r = ItemRect(i)->canvasRect();
    EXPECT_NEAR(r.y + r.height, top, 1e-3);
  }
  scroll->SetScrollOffset({0, 100.0f * 8});  // past the end: the last item rests on the bottom edge
  EXPECT_NEAR(ItemRect(9)->canvasRect().y, bottom, 1e-3);
}

TEST_F(ScrollRectTest, ContentThatShrinksPullsTheOffsetBackOnTheNextFrame) {
  scroll->SetScrollOffset({0, 500});
  content->sizeDelta = {600, 600};  // items removed: 200 units left to scroll
  world.Frame();
  EXPECT_EQ(scroll->scrollOffset(), (Vec2{0, 200}));
  content->anchoredPosition.x = 30;  // laid out sideways by game code: not this vertical list's axis
  world.Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 30);
}

TEST_F(ScrollRectTest, DragMovesTheContentByThePointerDistanceInCanvasUnits) {
  struct Case {
    Vec2 screen;  // pixels: a canvas unit is screen.x / 1080 of them
    bool horizontal;
    float viewportScale;
    float startOffset;  // canvas units along the scrolling axis
    Vec2 moved;         // screen pixels, up and right positive
    Vec2 offset;        // canvas units
  };
  const Case cases[] = {
      {{1080, 1920}, false, 1, 0, {0, 60}, {0, 60}},
      {{540, 960}, false, 1, 0, {0, 60}, {0, 120}},
      {{2160, 3840}, false, 1, 0, {0, 60}, {0, 30}},
      {{1080, 1920}, false, 0.5f, 0, {0, 60}, {0, 120}},  // a half-size panel: still under the finger
      {{540, 960}, false, 1, 0, {35, 60}, {0, 120}},      // sideways is not this list's axis
      {{540, 960}, false, 1, 200, {0, -40}, {0, 120}},
      {{540, 960}, false, 1, 0, {0, -40}, {0, 0}},    // stops at rest
      {{540, 960}, false, 1, 0, {0, 500}, {0, 600}},  // stops at the end
      {{540, 960}, true, 1, 0, {-60, 20}, {120, 0}},  // a sideways list: dragged left shows what is right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    Screen(c.screen);
    viewport->transform().localScale = {c.viewportScale, c.viewportScale};
    scroll->horizontal = scroll->vertical = true;
    scroll->SetScrollOffset({0, 0});
    scroll->horizontal = c.horizontal;
    scroll->vertical = !c.horizontal;
    content->sizeDelta = c.horizontal ? Vec2{1500, 1000} : Vec2{600, 1000};
    scroll->SetScrollOffset({c.startOffset, c.startOffset});
    Rect before = content->canvasRect();
    // Down on the empty strip left of the items: the viewport itself catches the drag.
    Rect view = viewport->screenRect();
    Vec2 start{view.x + view.width * 0.04f, view.center().y};
    input().Hold(start);
    input().Hold(start + c.moved * 0.5f);
    input().Hold(start + c.moved);
    input().Release();
    world.Frames(4);
    EXPECT_EQ(scroll->scrollOffset(), c.offset);
    Vec2 shift = TopLeft(content->canvasRect()) - TopLeft(before);
    Vec2 expected = c.horizontal ? Vec2{c.startOffset - c.offset.x, 0} : Vec2{0, c.offset.y - c.startOffset};
    expected = expected * c.viewportScale;
    EXPECT_NEAR(shift.x, expected.x, 1e-3);
    EXPECT_NEAR(shift.y, expected.y, 1e-3);
  }
}

// The wheel over the list scrolls it a row a notch (down for a turn towards the player, as a desktop
// list does), a trackpad's fraction of a notch as far; elsewhere, or while a finger holds the list,
// it does nothing; it never clicks the item under the pointer.
TEST_F(ScrollRectTest, TheWheelOverTheViewportScrollsItByANotchAtATime) {
  const Vec2 overItem = ItemCentre(1), overEmptyStrip{viewport->screenRect().x + 10, ItemCentre(1).y};
  const Vec2 belowViewport{540, 610};
  struct Case {
    const char* what;
    Vec2 at;
    float start, notches, sensitivity;
    bool held;
    float offset;
  } cases[] = {
      {"a notch towards the player over an item", overItem, 0, -1, 100, false, 100},
      {"three notches", overItem, 0, -3, 100, false, 300},
      {"over the empty strip beside the items", overEmptyStrip, 0, -2, 100, false, 200},
      {"a notch away goes back up", overItem, 400, 2, 100, false, 200},
      {"away at the top stops there", overItem, 0, 1, 100, false, 0},
      {"past the end stops there", overItem, 0, -10, 100, false, 600},
      {"a trackpad's quarter notch", overItem, 0, -0.25f, 100, false, 25},
      {"a list that asks for less a notch", overItem, 0, -1, 40, false, 40},
      {"outside the viewport", belowViewport, 0, -1, 100, false, 0},
      {"while a finger holds the list", overItem, 0, -1, 100, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scroll->scrollSensitivity = c.sensitivity;
    scroll->SetScrollOffset({0, c.start});
    for (ClickCounter* counter : counters) counter->clicks = 0;
    if (c.held) {
      input().Hold(c.at);
      input().Push({true, c.at, {0, c.notches}});
      input().Release();
      world.Frames(3);
    } else {
      input().Wheel(c.at, {0, c.notches});
      world.Frames(1);
    }
    EXPECT_FLOAT_EQ(scroll->scrollOffset().y, c.offset);
    EXPECT_FLOAT_EQ(scroll->scrollOffset().x, 0) << "an up-down list does not move sideways";
    if (!c.held) {
      EXPECT_EQ(Clicks(), 0);
    }
  }
}

TEST_F(ScrollRectTest, DragThatStartsOnAnItemDoesNotClickItButATapDoes) {
  struct Case {
    const char* what;
    std::vector<Vec2> held;  // pointer positions, one frame each, screen pixels from the item's centre
    Vec2 liftAt;
    bool pressedBeforeLift, clicked;
  };
  const Case cases[] = {
      {"tap", {{0, 0}}, {0, 0}, true, true},
      {"jitter under the threshold", {{0, 0}, {0, 3}, {0, 6}}, {0, 6}, true, true},
      {"drag up", {{0, 0}, {0, 15}, {0, 40}}, {0, 40}, false, false},
      {"drag away and back", {{0, 0}, {0, 40}, {0, 0}}, {0, 0}, false, false},
      {"sideways on an up-down list", {{0, 0}, {40, 0}}, {40, 0}, true, true},
      {"flick lifted in the frame it moves", {{0, 0}}, {0, 40}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scroll->SetScrollOffset({0, 0});
    for (ClickCounter* counter : counters) counter->clicks = 0;
    Vec2 start = ItemCentre(1);
    for (Vec2 p : c.held) input().Hold(start + p);
    world.Frames(static_cast<int>(c.held.size()));
    EXPECT_EQ(items[1]->isPressed(), c.pressedBeforeLift);
    input().Push({false, start + c.liftAt});
    world.Frames(2);
    EXPECT_EQ(counters[1]->clicks, c.clicked ? 1 : 0);
    EXPECT_EQ(Clicks(), counters[1]->clicks);  // nothing else clicked either
    EXPECT_FALSE(items[1]->isPressed());
    EXPECT_FLOAT_EQ(scroll->scrollOffset().y, c.liftAt.y);  // the content followed the finger
  }
}

TEST_F(ScrollRectTest, ItemOutsideTheViewportIsNeitherHitNorDrawn) {
  const Vec2 belowViewport{540, 610};  // item 5's centre at rest
  EXPECT_THAT(Hits(belowViewport), ElementsAre());
  EXPECT_THAT(Hits(ItemCentre(3)), ElementsAre("Item3", "Viewport"));
  input().Tap(belowViewport);
  world.Frames(2);
  EXPECT_EQ(Clicks(), 0);
  mask->SetEnabled(false);  // what the mask hides
  EXPECT_THAT(Hits(belowViewport), ElementsAre("Item5"));
  mask->SetEnabled(true);
  scroll->SetScrollOffset({0, 300});  // item 5 now spans y 860 … 960
  EXPECT_THAT(Hits({540, 910}), ElementsAre("Item5", "Viewport"));

  OpenPicture();
  scroll->SetScrollOffset({0, 0});
  Draw();
  EXPECT_TRUE(DrawnAt({540, 1110}, kRed));        // item 0, inside
  EXPECT_TRUE(DrawnAt({540, 610}, kBackground));  // item 5, below the viewport
  scroll->SetScrollOffset({0, 50});  // item 0 half above the top edge, item 4 half below the bottom
  Draw();
  EXPECT_TRUE(DrawnAt({540, 1150}, kRed));
  EXPECT_TRUE(DrawnAt({540, 1170}, kBackground));
  EXPECT_TRUE(DrawnAt({540, 770}, kRed));
  EXPECT_TRUE(DrawnAt({540, 750}, kBackground));
  mask->SetEnabled(false);
  Draw();
  EXPECT_TRUE(DrawnAt({540, 750}, kRed));
}

TEST_F(ScrollRectTest, NestedMasksIntersectAndTheClipWidensAgainAfterThem) {
  OpenPicture();
  // A masked badge across the viewport's right edge (x 740 … 940, y 860 … 1060) with a picture
  // twice its size, then a later sibling at the viewport's left.
  RectTransform* badge = Element("Badge", viewport, {300, 0}, {200, 200});
  badge->gameObject()->AddComponent<RectMask2D>();
  Element("BadgeArt", badge, {0, 0}, {400, 400})->gameObject()->AddComponent<UIImage>()->color = kGreen;
  Element("Later", viewport, {-280, 0}, {40, 40})->gameObject()->AddComponent<UIImage>()->color = kBlue;
  Draw();
  EXPECT_TRUE(DrawnAt({800, 960}, kGreen));       // inside both
  EXPECT_TRUE(DrawnAt({880, 960}, kBackground));  // inside the badge only
  EXPECT_TRUE(DrawnAt({780, 1110}, kRed));        // inside the viewport only
  EXPECT_TRUE(DrawnAt({260, 960}, kBlue));        // after the badge's subtree
}

TEST_F(ScrollRectTest, SceneDataBuildsAMaskedScrollViewAndRefusesSpringyBounds) {
  RegisterUIComponents(ComponentRegistry::Global());
  // The viewport as the shop writes it, with `elasticity` in its place.
  auto list = [](const std::string& elasticity) {
    std::string text = R"({"objects": [{"name": "List", "layer": "UI", "components": [
        {"type": "RectTransform", "sizeDelta": [600, 400], "raycastTarget": true},
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "#content", "horizontal": false, "vertical": true,
         "elasticity": ELASTICITY}],
      "children": [{"id": "content", "name": "Content", "layer": "UI", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "sizeDelta": [600, 1000], "raycastTarget": true}]}]}]})";
    return nlohmann::json::parse(text.replace(text.find("ELASTICITY"), 10, elasticity));
  };
  auto t = Template::FromJson(list("0"), "shop.json", &world.assets());
  viewport->gameObject()->SetActive(false);  // the fixture's own list stays out of the way
  GameObject* o = world.Instantiate(*t, canvas->gameObject());
  auto* s = o->GetComponent<ScrollRect>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->content.get(), o->FindChild("Content")->GetComponent<RectTransform>());
  EXPECT_EQ(s->maxScrollOffset(), (Vec2{0, 600}));
  input().Hold({540, 960});
  input().Hold({540, 1010});
  input().Release();
  world.Frames(3);
  EXPECT_EQ(s->scrollOffset(), (Vec2{0, 50}));
  EXPECT_THAT(Hits({540, 960}), ElementsAre("Content", "List"));
  EXPECT_THAT(Hits({540, 700}), ElementsAre());  // the content below the viewport is masked

  std::string error = "loaded";
  try {
    Template::FromJson(list("0.1"), "shop.json", &world.assets());
  } catch (const DataError& e) {
    error = e.what();
  }
  EXPECT_THAT(error, HasSubstr("elasticity"));
  EXPECT_THAT(error, HasSubstr("List"));
}

}  // namespace
}  // namespace engine::test

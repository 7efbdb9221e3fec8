// UI canvases drawn off screen and read back: canvases and world renderers stacked by sorting
// order, overlay canvases over the bars and world-space ones clipped like the world, hierarchy
// order inside a canvas, canvas-group fades, and buttons tinting the graphic that shows them.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "tests/engine/render/OffscreenPicture.h"

namespace engine::test {
namespace {

const Color kBackground = Color::FromBytes(20, 30, 40);
const Color kRed(1, 0, 0), kBlue(0, 0, 1), kGreen(0, 1, 0);

::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 3.0f / 255) {
  return ColorNear(actual, expected, tolerance);
}

class UiCanvasRenderTest : public ::testing::Test {
 protected:
  // 540 × 960: the 1080 × 1920 canvas at half scale, and a camera showing 10 world units of height.
  void Open(int width = 540, int height = 960) {
    OffscreenPicture picture = OpenOffscreen(world, width, height, kBackground);
    offscreen = picture.backend;
    camera = picture.camera;
    canvas = Rect("Canvas", nullptr, {}, {});
  }
  RectTransform* Rect(const char* name, RectTransform* parent, Vec2 at, Vec2 size) {
    GameObject* o = world.CreateGameObject(name, parent ? parent->gameObject() : nullptr);
    o->layer = Layers::NameToLayer("UI");
    auto* r = o->AddComponent<RectTransform>();
    r->anchoredPosition = at;
    r->sizeDelta = size;
    return r;
  }
  UIImage* Image(const char* name, RectTransform* parent, Vec2 at, Vec2 size, Color color) {
    auto* image = Rect(name, parent, at, size)->gameObject()->AddComponent<UIImage>();
    image->color = color;
    return image;
  }
  ShapeRenderer* Circle(float radius, Color color, int order) {
    auto* r = world.CreateGameObject("Circle")->AddComponent<ShapeRenderer>();
    Shape s;
    s.radius = radius;
    s.color = color;
    r->shapes = {s};
    r->sortingOrder = order;
    return r;
  }
  void Draw() {
    RenderSystem::Of(world).DrawFrame();
    picture = offscreen->ReadPixels();
  }
  // The drawn pixel at a screen point (pixels, origin bottom left).
  Color At(float x, float y) const {
    return picture.At(static_cast<int>(x), static_cast<int>(picture.height - 1 - y));
  }
  const RenderSystem::FrameStats& stats() { return RenderSystem::Of(world).lastFrame(); }

  World world;
  OffscreenBackend* offscreen = nullptr;
  Camera* camera = nullptr;
  RectTransform* canvas = nullptr;
  engine::Image picture;
};

TEST_F(UiCanvasRenderTest, CanvasesAndWorldRenderersStackBySortingOrderWorldFirstOnTies) {
  struct Case {
    int canvasOrder, worldOrder;
    Color centre;
  };
  const Case cases[] = {
      {100, 0, kBlue}, {100, 100, kBlue}, {100, 200, kRed},  // flying coins over the game's UI
      {-1, 0, kRed},   {0, 0, kBlue},
  };
  Open();
  Image("Panel", canvas, {}, {200, 200}, kBlue);  // 100 × 100 px at the centre
  ShapeRenderer* circle = Circle(1, kRed, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "canvas " << c.canvasOrder << ", world " << c.worldOrder);
    canvas->sortingOrder = c.canvasOrder;
    circle->sortingOrder = c.worldOrder;
    Draw();
    EXPECT_TRUE(Near(At(270, 480), c.centre));
    EXPECT_TRUE(Near(At(270, 480 + 80), kRed));  // the circle beyond the panel
    EXPECT_TRUE(Near(At(270, 480 + 200), kBackground));
  }
  EXPECT_EQ(stats().renderers, 1);
  EXPECT_EQ(stats().canvases, 1);
  EXPECT_EQ(stats().graphics, 1);
}

TEST_F(UiCanvasRenderTest, OverlayCoversTheBarsWhileAWorldSpaceCanvasIsClippedToTheView) {
  Open(400, 300);  // pillarbox: the view spans x 115.6 … 284.4
  RectTransform* strip =
      Image("Strip", canvas, {}, {0, 0}, kGreen)->gameObject()->GetComponent<RectTransform>();
  strip->anchorMin = {0, 0};
  strip->anchorMax = {1, 0.2f};  // the bottom fifth of the window
  RectTransform* bubble = Rect("Bubble", nullptr, {}, {200, 100});
  bubble->renderMode = RenderMode::WorldSpace;
  bubble->transform().localScale = {0.01f, 0.01f};  // 2 × 1 world units
  bubble->transform().localPosition = {2.5f, 0};    // across the view's right edge (2.8125)
  Image("BubbleFill", bubble, {}, {200, 100}, kRed)->gameObject()->GetComponent<RectTransform>();
  Draw();
  EXPECT_TRUE(Near(At(20, 20), kGreen));  // over the left bar
  EXPECT_TRUE(Near(At(200, 20), kGreen));
  EXPECT_TRUE(Near(At(200, 150), kBackground));
  Vec2 edge = camera->WorldToScreenPoint({2.8125f, 0});
  EXPECT_TRUE(Near(At(edge.x - 3, 150), kRed));
  EXPECT_TRUE(Near(At(edge.x + 3, 150), Color::Black()));  // clipped at the bar
  EXPECT_EQ(stats().canvases, 2);
  // Without a camera a world-space canvas has nowhere to be; the overlay still draws.
  camera->SetEnabled(false);
  Draw();
  EXPECT_EQ(stats().canvases, 1);
  EXPECT_TRUE(Near(At(200, 20), kGreen));
}

TEST_F(UiCanvasRenderTest, InsideACanvasParentsDrawBeforeChildrenAndSiblingsInOrder) {
  Open();
  UIImage* panel = Image("Panel", canvas, {}, {400, 400}, kRed);
  Image("Icon", panel->gameObject()->GetComponent<RectTransform>(), {}, {100, 100}, kBlue);
  Image("Badge", canvas, {100, 0}, {100, 100}, kGreen);  // later sibling of the panel, right of centre
  Draw();
  EXPECT_TRUE(Near(At(270 - 10, 480), kBlue));
  EXPECT_TRUE(Near(At(270 + 40, 480), kGreen));
  EXPECT_TRUE(Near(At(270 - 80, 480), kRed));
  // Not drawn: a disabled graphic, a disabled rect, an inactive object.
  panel->SetEnabled(false);
  Draw();
  EXPECT_TRUE(Near(At(270 - 80, 480), kBackground));
  EXPECT_EQ(stats().graphics, 2);
  panel->SetEnabled(true);
  panel->gameObject()->GetComponent<RectTransform>()->SetEnabled(false);
  Draw();
  EXPECT_TRUE(Near(At(270 - 80, 480), kBackground));
  EXPECT_TRUE(Near(At(270 - 10, 480), kBlue));
  panel->gameObject()->SetActive(false);
  Draw();
  EXPECT_TRUE(Near(At(270 - 10, 480), kBackground));
  EXPECT_EQ(stats().graphics, 1);
}

TEST_F(UiCanvasRenderTest, CanvasGroupAlphaFadesItsSubtreeAndZeroSkipsIt) {
  Open();
  UIImage* panel = Image("Panel", canvas, {}, {400, 400}, Color::White());
  Image("Icon", panel->gameObject()->GetComponent<RectTransform>(), {}, {100, 100}, Color(1, 1, 1, 0.5f));
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Draw();
  EXPECT_TRUE(Near(At(270 - 80, 480), Color::Lerp(kBackground, Color::White(), 0.5f)));
  // The icon at 0.25 over the half-faded panel.
  Color panelShade = Color::Lerp(kBackground, Color::White(), 0.5f);
  // SDL's software blend rounds each layer, so two layers stray a little further.
  EXPECT_TRUE(Near(At(270, 480), Color::Lerp(panelShade, Color::White(), 0.25f), 6.0f / 255));
  EXPECT_FLOAT_EQ(panel->color.a, 1);  // the fade lives in the drawing, not in the field
  group->alpha = 0;
  Draw();
  EXPECT_TRUE(Near(At(270, 480), kBackground));
  EXPECT_EQ(stats().graphics, 0);
}

TEST_F(UiCanvasRenderTest, ButtonStateTintsItsTargetGraphicAndPressedShrinksIt) {
  Open();
  UIImage* face = Image("Play", canvas, {}, {400, 200}, Color::White());  // 170 … 370 × 430 … 530 px
  auto* button = face->gameObject()->AddComponent<Button>();
  Draw();
  EXPECT_TRUE(Near(At(270, 480), Color::White()));
  EXPECT_TRUE(Near(At(172, 480), Color::White()));
  button->SetPressed(true);
  Draw();
  EXPECT_TRUE(Near(At(270, 480), Color::FromBytes(200, 200, 200)));
  EXPECT_TRUE(Near(At(172, 480), kBackground));  // 5 px in from each side at 0.95
  button->SetPressed(false);
  button->interactable = false;
  Draw();
  EXPECT_TRUE(Near(At(270, 480), Color::Lerp(kBackground, Color::FromBytes(200, 200, 200), 128 / 255.0f)));
  EXPECT_EQ(face->color, Color::White());
  // Another target graphic takes the tint; the button's own image stays as it is.
  UIImage* label = Image("Label", face->gameObject()->GetComponent<RectTransform>(), {}, {100, 100}, kGreen);
  button->targetGraphic = label;
  button->disabledColor = Color(0.5f, 0.5f, 0.5f, 1);
  Draw();
  EXPECT_TRUE(Near(At(270, 480), Color(0, 0.5f, 0)));
  EXPECT_TRUE(Near(At(172, 480), Color::White()));
}

}  // namespace
}  // namespace engine::test

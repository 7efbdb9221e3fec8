// The UI skeleton inside its rect: the skeleton's origin sits on the rect's pivot point, `scale`
// canvas units per skeleton unit times the canvas's pixels, mirrored by a negative scale, faded by
// its canvas groups; and the canvas pass draws it on screen.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/OffscreenPicture.h"

namespace engine::test {
namespace {

// One red unit square on the root, its lower-left corner at the skeleton's origin.
constexpr const char* kSquareSkeleton = R"({
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "square", "bone": "root", "attachment": "s", "color": "#ff0000",
               "attachments": { "s": [ { "type": "polygon", "points": [[0, 0], [1, 0], [1, 1], [0, 1]] } ] } } ] })";

std::shared_ptr<const SkeletonData> SquareData() {
  return std::make_shared<const SkeletonData>(
      SkeletonData::FromJsonObject(nlohmann::json::parse(kSquareSkeleton)));
}

// A rect on screen as the canvas pass would hand it over, collecting what is submitted.
class RecordingContext : public UIDrawContext {
 public:
  Rect screenRect;
  float pixelsPerCanvasUnit = 1, groupAlpha = 1;
  Mesh submitted;

  Rect rect() const override { return screenRect; }
  float scale() const override { return pixelsPerCanvasUnit; }
  float alpha() const override { return groupAlpha; }
  void Submit(const Mesh& mesh, const Material*) override {
    submitted.vertices.insert(submitted.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  }
  TextDrawer* textDrawer() override { return nullptr; }
};

TEST(SkeletonGraphicDrawTest, TheSkeletonOriginSitsOnThePivotPointAtItsScale) {
  struct Case {
    const char* what;
    Vec2 pivot;
    Vec2 localScale;
    float groupAlpha;
    Vec2 origin;  // expected screen position of the skeleton's origin
    Vec2 corner;  // expected screen position of the square's (1, 1) corner
    float alpha;
  };
  // The rect (100, 200) 300 × 400 px; 0.5 px per canvas unit × scale 100 = 50 px per skeleton unit.
  const Case cases[] = {
      {"centre pivot", {0.5f, 0.5f}, {1, 1}, 1, {250, 400}, {300, 450}, 1},
      {"lower-left pivot", {0, 0}, {1, 1}, 1, {100, 200}, {150, 250}, 1},
      {"pivot at a quarter, faded", {0.25f, 0.5f}, {1, 1}, 0.4f, {175, 400}, {225, 450}, 0.4f},
      // The mirrored rect keeps its extent; its pivot is then at the other fraction.
      {"mirrored in x", {0.25f, 0.5f}, {-1, 1}, 1, {325, 400}, {275, 450}, 1},
      {"upside down", {0.5f, 0}, {1, -1}, 1, {250, 600}, {300, 550}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    GameObject* o = world.CreateGameObject("Character");
    o->AddComponent<RectTransform>()->pivot = c.pivot;
    o->transform.localScale = c.localScale;
    auto* graphic = o->AddComponent<SkeletonGraphic>();
    graphic->skeletonData = {SquareData(), "skeletons/square.json"};
    graphic->Initialize();
    RecordingContext context;
    context.screenRect = {100, 200, 300, 400};
    context.pixelsPerCanvasUnit = 0.5f;
    context.groupAlpha = c.groupAlpha;
    graphic->DrawUI(context);
    ASSERT_EQ(context.submitted.vertices.size(), 4u);
    const MeshVertex& origin = context.submitted.vertices[0];
    const MeshVertex& corner = context.submitted.vertices[2];
    EXPECT_NEAR(origin.position.x, c.origin.x, 1e-3);
    EXPECT_NEAR(origin.position.y, c.origin.y, 1e-3);
    EXPECT_NEAR(corner.position.x, c.corner.x, 1e-3);
    EXPECT_NEAR(corner.position.y, c.corner.y, 1e-3);
    EXPECT_NEAR(origin.color.r, 1, 1e-3);
    EXPECT_NEAR(origin.color.g, 0, 1e-3);
    EXPECT_NEAR(origin.color.a, c.alpha, 1e-3);
  }
}

TEST(SkeletonGraphicDrawTest, ScaleAndColourFieldsApply) {
  World world;
  GameObject* o = world.CreateGameObject("Character");
  o->AddComponent<RectTransform>();
  auto* graphic = o->AddComponent<SkeletonGraphic>();
  graphic->skeletonData = {SquareData(), "skeletons/square.json"};
  graphic->Initialize();
  graphic->scale = 20;
  graphic->color = {0.5f, 1, 1, 0.5f};
  RecordingContext context;
  context.screenRect = {0, 0, 100, 100};
  graphic->DrawUI(context);
  ASSERT_EQ(context.submitted.vertices.size(), 4u);
  EXPECT_NEAR(context.submitted.vertices[2].position.x, 70, 1e-3);  // 50 + 20 px
  EXPECT_NEAR(context.submitted.vertices[2].color.r, 0.5f, 1e-3);
  EXPECT_NEAR(context.submitted.vertices[2].color.a, 0.5f, 1e-3);

  graphic->color.a = 0;  // clear: nothing submitted at all
  context.submitted.Clear();
  graphic->DrawUI(context);
  EXPECT_TRUE(context.submitted.vertices.empty());
}

// Through the real canvas pass: a 1080 × 1920 canvas on a 270 × 480 picture is a quarter pixel
// per canvas unit, so the square (100 canvas units) covers 25 px up and right of the screen centre.
TEST(SkeletonGraphicDrawTest, TheCanvasPassDrawsItOnScreen) {
  World world;
  OffscreenBackend* offscreen = OpenOffscreen(world, 270, 480, Color::Black()).backend;
  GameObject* canvas = world.CreateGameObject("Canvas");
  canvas->AddComponent<RectTransform>();
  GameObject* o = world.CreateGameObject("Character", canvas);
  o->AddComponent<RectTransform>();
  auto* graphic = o->AddComponent<SkeletonGraphic>();
  graphic->skeletonData = {SquareData(), "skeletons/square.json"};
  graphic->Initialize();
  RenderSystem::Of(world).DrawFrame();
  Image image = offscreen->ReadPixels();
  auto at = [&](int x, int yUp) { return image.At(x, image.height - 1 - yUp); };
  EXPECT_GT(at(135 + 12, 240 + 12).r, 0.95f);
  EXPECT_LT(at(135 - 4, 240 + 12).r, 0.05f);   // left of the origin
  EXPECT_LT(at(135 + 12, 240 + 30).r, 0.05f);  // above the square
}

}  // namespace
}  // namespace engine::test

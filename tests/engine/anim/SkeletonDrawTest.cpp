// Skeletons as triangles: a slot's shapes land where its bone's world matrix and the object's
// transform put them, slots draw back to front by their order, colours multiply down the chain,
// and the world skeleton takes its place among the other renderers by sortingOrder.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/render/OffscreenPicture.h"

namespace engine::test {
namespace {

// arm: turned 90° at (1, 0); tip: 2 along the arm, stretched ×2 along it. So a point (x, y) of the
// tip's space is at (1 − y, 2 + 2x) in skeleton space. "front" is listed first but ordered last.
constexpr const char* kDrawSkeleton = R"({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "position": [1, 0], "rotation": 90 },
             { "name": "tip", "parent": "arm", "position": [2, 0], "scale": [2, 1] } ],
  "slots": [
    { "name": "front", "bone": "tip", "order": 2, "attachment": "square", "color": "#ff0000",
      "attachments": { "square": [ { "type": "polygon", "points": [[0, 0], [0.5, 0], [0.5, 0.5], [0, 0.5]] } ] } },
    { "name": "back", "bone": "root", "order": 1, "attachment": "plate", "color": "#0000ff",
      "attachments": { "plate": [ { "type": "polygon", "points": [[-1, -1], [1, -1], [1, 1], [-1, 1]],
                                    "color": "#808080" } ] } },
    { "name": "hidden", "bone": "root", "attachments": { "dot": [ { "type": "circle" } ] } } ],
  "animations": { "fold": { "bones": { "arm": { "rotate": [ { "time": 0, "value": -90 } ] } } } } })";

std::shared_ptr<const SkeletonData> DrawData() {
  return std::make_shared<const SkeletonData>(
      SkeletonData::FromJsonObject(nlohmann::json::parse(kDrawSkeleton)));
}

class SkeletonDrawTest : public ::testing::Test {
 protected:
  SkeletonAnimation* Add(Vec2 at = {}, float rotation = 0, Vec2 scale = {1, 1}) {
    GameObject* o = world.CreateGameObject("Skeleton");
    o->transform.localPosition = at;
    o->transform.localRotation = rotation;
    o->transform.localScale = scale;
    auto* anim = o->AddComponent<SkeletonAnimation>();
    anim->skeletonData = {DrawData(), "skeletons/draw.json"};
    anim->Initialize();
    return anim;
  }
  static void ExpectAt(const MeshVertex& v, Vec2 expected) {
    EXPECT_NEAR(v.position.x, expected.x, 1e-4);
    EXPECT_NEAR(v.position.y, expected.y, 1e-4);
  }
  static void ExpectColor(const MeshVertex& v, Color expected) {
    EXPECT_NEAR(v.color.r, expected.r, 1e-3);
    EXPECT_NEAR(v.color.g, expected.g, 1e-3);
    EXPECT_NEAR(v.color.b, expected.b, 1e-3);
    EXPECT_NEAR(v.color.a, expected.a, 1e-3);
  }

  World world;
};

TEST_F(SkeletonDrawTest, SlotsLandWhereBoneAndTransformPutThemBackToFront) {
  // The object turned half round and doubled: p → (10, −5) − 2p.
  auto* anim = Add({10, -5}, 180, {2, 2});
  Mesh mesh;
  anim->BuildMesh(mesh, 100);
  ASSERT_EQ(mesh.vertices.size(), 8u);  // the hidden slot adds nothing
  // Back first: the plate about the root, grey × blue.
  ExpectAt(mesh.vertices[0], {12, -3});
  ExpectAt(mesh.vertices[2], {8, -7});
  ExpectColor(mesh.vertices[0], {0, 0, 128.0f / 255});
  // Then the square on the tip: (0, 0) → (1, 2) → (8, −9); (0.5, 0) → (1, 3) → (8, −11); …
  const Vec2 square[] = {{8, -9}, {8, -11}, {9, -11}, {9, -9}};
  for (int i = 0; i < 4; ++i) ExpectAt(mesh.vertices[4 + i], square[i]);
  ExpectColor(mesh.vertices[4], {1, 0, 0});
  EXPECT_EQ(mesh.triangleCount(), 4);
}

TEST_F(SkeletonDrawTest, ThePoseOfTheFrameAndTheComponentColourAreDrawn) {
  auto* anim = Add();
  anim->color = {1, 1, 1, 0.5f};
  anim->state()->SetAnimation(0, "fold", true);
  world.Frame();  // the arm folds back to 0°: the tip's (x, y) is at (3 + 2x, y)
  Mesh mesh;
  anim->BuildMesh(mesh, 100);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  ExpectAt(mesh.vertices[5], {4, 0});
  ExpectAt(mesh.vertices[6], {4, 0.5f});
  ExpectColor(mesh.vertices[5], {1, 0, 0, 0.5f});
}

TEST_F(SkeletonDrawTest, ASkeletonWithoutDataOrWithAZeroScaleBoneDrawsNothing) {
  GameObject* o = world.CreateGameObject("Empty");
  auto* empty = o->AddComponent<SkeletonAnimation>();
  Mesh mesh;
  empty->BuildMesh(mesh, 100);
  EXPECT_TRUE(mesh.vertices.empty());

  auto* anim = Add();
  anim->skeleton()->FindBone("tip")->scale = {0, 1};
  anim->skeleton()->UpdateWorldTransform();
  anim->BuildMesh(mesh, 100);
  EXPECT_EQ(mesh.vertices.size(), 4u);  // the plate only
}

// Read back from an off-screen frame: the skeleton's square shows over a sprite drawn before it and
// under one drawn after it.
TEST_F(SkeletonDrawTest, TakesItsPlaceAmongRenderersBySortingOrder) {
  OffscreenPicture picture = OpenOffscreen(world, 270, 480, Color::Black());
  OffscreenBackend* offscreen = picture.backend;
  Camera* camera = picture.camera;
  auto circle = [&](Color color, int order) {
    auto* r = world.CreateGameObject("Circle")->AddComponent<ShapeRenderer>();
    Shape s;
    s.radius = 3;
    s.color = color;
    r->shapes = {s};
    r->sortingOrder = order;
    return r;
  };
  circle({0, 1, 0}, 0);
  ShapeRenderer* top = circle({1, 1, 0}, 10);
  SkeletonAnimation* anim = Add();
  anim->sortingOrder = 5;
  auto pixel = [&](Vec2 at) {
    RenderSystem::Of(world).DrawFrame();
    Image image = offscreen->ReadPixels();
    Vec2 s = camera->WorldToScreenPoint(at);
    return image.At(static_cast<int>(s.x), static_cast<int>(image.height - s.y));
  };
  Vec2 inSquare{0.75f, 2.25f};  // the tip's square spans (0.5 … 1, 2 … 3)
  top->SetEnabled(false);
  Color c1 = pixel(inSquare);
  EXPECT_GT(c1.r, 0.95f);
  EXPECT_LT(c1.g, 0.05f);
  top->SetEnabled(true);
  Color c2 = pixel(inSquare);
  EXPECT_GT(c2.g, 0.95f);
  EXPECT_GT(c2.r, 0.95f);
}

}  // namespace
}  // namespace engine::test

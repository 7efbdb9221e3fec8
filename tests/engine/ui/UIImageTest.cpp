// Image meshes: plain rectangles and sprites mapped into the rect (stretched or fitted), tinted and
// faded, filled shares clipped exactly for each fill method, the cached mesh kept fresh, and the
// image's data fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

constexpr float kPi = 3.14159265f;

// Starts from an inverted box, so the first vertex sets both corners. A mesh without vertices
// therefore comes out with a width and height of -2e9, not zero. It reads the vertex list and not
// the indices, so a vertex that no triangle uses still widens the result.
Rect Bounds(const Mesh& mesh) {
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const MeshVertex& v : mesh.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

SpriteRef OneShapeSprite(Vec2 size, Shape shape) {
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->sprites.push_back({"only", size, {shape}});
  return {sheet, 0};
}

SpriteRef Disc() {  // a circle filling its 100 × 100 box
  Shape s;
  s.type = ShapeType::Circle;
  s.radius = 50;
  return OneShapeSprite({100, 100}, s);
}

TEST(UIImageMeshTest, FilledShareCoversFillAmountOfTheBox) {
  struct Case {
    FillMethod method;
    float amount;
    bool disc;    // a round sprite instead of a plain rectangle
    Rect bounds;  // of what stays (plain rectangle cases only)
  };
  // Kept off the origin, so a fill measured from (0, 0) instead of from the rect's own corner
  // gives the wrong bounds.
  const Rect box{100, 100, 200, 200};  // centre (200, 200)
  // Bounds follow from the share: 0.3 × 200 is 60 wide, 0.7 × 200 is 140 high, with y going up.
  // The radial amounts on the rectangle are eighths of a turn on purpose. At 0.125 the edge
  // reaches the corner (300, 300) and leaves a triangle of 5000, exactly 0.125 × 40000. Between
  // eighths a square's area is not linear in the angle: 0.0625 of a turn covers about 2071, not
  // 2500, so such a case would fail the area check without the fill being wrong.
  const Case cases[] = {
      {FillMethod::Horizontal, 0.3f, false, {100, 100, 60, 200}},    // from the left
      {FillMethod::Vertical, 0.7f, false, {100, 100, 200, 140}},     // from the bottom
      {FillMethod::Radial360, 0.125f, false, {200, 200, 100, 100}},  // from the top, clockwise
      {FillMethod::Radial360, 0.25f, false, {200, 200, 100, 100}},
      {FillMethod::Radial360, 0.375f, false, {200, 100, 100, 200}},
      {FillMethod::Radial360, 0.5f, false, {200, 100, 100, 200}},
      {FillMethod::Radial360, 0.625f, false, box},  // past half a turn: two wedges
      {FillMethod::Radial360, 0.875f, false, box},
      {FillMethod::Radial360, 1, false, box},
      {FillMethod::Horizontal, 0, false, {}},
      {FillMethod::Horizontal, 0.5f, true, {}},
      {FillMethod::Radial360, 0.3f, true, {}},  // on a disc the area is linear in the angle
      {FillMethod::Radial360, 0.8f, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    UIImage image;
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    if (c.disc) image.sprite = Disc();
    Mesh mesh, whole;
    // The same image is built twice, first filled and then simple, so both meshes share the sprite
    // and the rect and differ in the fill alone.
    image.BuildMesh(mesh, box, 1);
    image.type = ImageType::Simple;
    image.BuildMesh(whole, box, 1);
    // The disc's radius of 50 in a 100 box becomes 100 once stretched into the 200 box, so its
    // area is π × 100², about 31416. The 1 % allowance below is for a circle made of
    // straight-edged triangles.
    float full = c.disc ? kPi * 100 * 100 : 200 * 200;
    EXPECT_NEAR(MeshArea(whole), full, full * 0.01f);
    // Compared with the measured whole and not with the ideal area, so the error of the circle's
    // triangles drops out and the tolerance can stay at one square unit.
    EXPECT_NEAR(MeshArea(mesh), c.amount * MeshArea(whole), 1);
    if (!c.disc && c.amount > 0) {
      EXPECT_TRUE(RectNear(Bounds(mesh), c.bounds, 1e-2f));
    }
    // Stricter than an area of zero, which triangles of no size would also pass.
    if (c.amount == 0) {
      EXPECT_TRUE(mesh.indices.empty());
    }
  }
}

TEST(UIImageMeshTest, CutsInterpolateColoursAndAFillPastTheEndsIsClamped) {
  UIImage image;
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Horizontal;
  // Taken as 1, so the whole 100 × 10 rect stays: 1000.
  image.fillAmount = 1.5f;
  Mesh mesh;
  image.BuildMesh(mesh, {0, 0, 100, 10}, 1);
  EXPECT_NEAR(MeshArea(mesh), 1000, 1e-2);
  image.fillAmount = -1;
  // Emptied first, so that triangles left from the full build cannot be mistaken for output of the
  // negative fill.
  mesh.Clear();
  image.BuildMesh(mesh, {0, 0, 100, 10}, 1);
  EXPECT_TRUE(mesh.indices.empty());
}

TEST(UIImageMeshTest, SpriteStretchesIntoTheRectOrFitsCentredWithPreserveAspect) {
  Shape bar;
  bar.type = ShapeType::RoundedRect;
  bar.size = {100, 50};
  // Square corners make the bar fill its sprite box exactly, so the bounds below can be compared
  // without a rounding allowance.
  bar.cornerRadius = 0;
  bar.color = Color(1, 0, 0, 1);
  UIImage image;
  image.sprite = OneShapeSprite({100, 50}, bar);
  image.color = Color(1, 1, 1, 0.5f);
  const Rect rect{0, 0, 400, 400};
  Mesh stretched, fitted;
  image.BuildMesh(stretched, rect, 0.5f);
  EXPECT_TRUE(RectNear(Bounds(stretched), rect));
  image.preserveAspect = true;
  image.BuildMesh(fitted, rect, 0.5f);
  // The fit takes the smaller scale: min(400 / 100, 400 / 50) = 4, giving 400 × 200. The 200 left
  // over in height is split evenly, which puts the lower edge at y = 100.
  EXPECT_TRUE(RectNear(Bounds(fitted), {0, 100, 400, 200}));
  // DrawnRect has to agree with the mesh, as it answers the same question without building one.
  EXPECT_TRUE(RectNear(image.DrawnRect(rect), {0, 100, 400, 200}));
  // An assertion and not an expectation: the next line indexes the first vertex and must not run
  // on an empty mesh.
  ASSERT_FALSE(fitted.vertices.empty());
  EXPECT_EQ(fitted.vertices[0].color, Color(1, 0, 0, 0.25f));  // shape × color, alpha × the groups' alpha
}

TEST(UIImageMeshTest, WithoutASpriteItIsARectangleOfItsColour) {
  UIImage image;
  image.color = Color(0, 1, 0, 1);
  Mesh mesh;
  image.BuildMesh(mesh, {10, 20, 30, 40}, 1);
  EXPECT_EQ(mesh.triangleCount(), 2);
  EXPECT_TRUE(RectNear(Bounds(mesh), {10, 20, 30, 40}));
  for (const MeshVertex& v : mesh.vertices) EXPECT_EQ(v.color, Color(0, 1, 0, 1));
  // Both builds of a pass go into one mesh, so triangles from either the faded image or the rect
  // of zero width fail the check. An alpha below zero counts as zero.
  for (float alpha : {0.0f, -1.0f}) {  // nothing to draw when fully faded or with an empty rect
    Mesh none;
    image.BuildMesh(none, {10, 20, 30, 40}, alpha);
    image.BuildMesh(none, {10, 20, 0, 40}, 1);
    EXPECT_TRUE(none.indices.empty());
  }
}

// Records what an image submits.
class RecordingContext : public UIDrawContext {
 public:
  // The rect and the alpha come from public fields, so a test can change what the image sees
  // between two draws of the same context.
  Rect rect() const override { return area; }
  float scale() const override { return 1; }
  float alpha() const override { return fade; }
  // Stores a copy, so meshes recorded earlier stay as they were when the image rebuilds its own.
  void Submit(const Mesh& mesh, const Material*) override { submitted.push_back(mesh); }
  TextDrawer* textDrawer() override { return nullptr; }
  Rect area{0, 0, 100, 100};
  float fade = 1;
  std::vector<Mesh> submitted;
};

TEST(UIImageMeshTest, CachedMeshIsRebuiltWhenAnythingItShowsChanges) {
  UIImage image;
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Vertical;
  RecordingContext context;
  // Draws and returns the latest mesh submitted. If a draw submits nothing, this still returns the
  // one before it, which is why the last step of the test counts submissions instead of calling
  // it.
  auto draw = [&] {
    image.DrawUI(context);
    return context.submitted.empty() ? Mesh{} : context.submitted.back();
  };
  EXPECT_NEAR(MeshArea(draw()), 10000, 1e-2);
  image.fillAmount = 0.5f;
  EXPECT_NEAR(MeshArea(draw()), 5000, 1e-2);
  image.color = Color(0, 0, 1, 1);
  EXPECT_EQ(draw().vertices[0].color, Color(0, 0, 1, 1));
  context.fade = 0.5f;
  EXPECT_EQ(draw().vertices[0].color, Color(0, 0, 1, 0.5f));
  // Half of 10 × 10 is 50; the fill amount of 0.5 set above still holds.
  context.area = {0, 0, 10, 10};
  EXPECT_NEAR(MeshArea(draw()), 50, 1e-3);
  // The disc's radius scales to 5 in the 10 × 10 rect, so half of it is about 39.3.
  image.sprite = Disc();
  EXPECT_NEAR(MeshArea(draw()), kPi * 25 * 0.5f, 2);  // a coarse circle at 5 px
  size_t before = context.submitted.size();
  context.fade = 0;
  image.DrawUI(context);
  EXPECT_EQ(context.submitted.size(), before);  // nothing to show: nothing submitted
}

TEST_F(UiFixture, ImageDataNamesItsImageTypeAndFillMethod) {
  RegisterUIComponents(ComponentRegistry::Global());
  // Splices `fields` into the Image component of a small template and parses it under the name
  // ring.json, so a parse error leaves through this call.
  auto load = [&](const std::string& fields) {
    return Template::FromJson(
        nlohmann::json::parse(R"({"name": "Ring", "components": [{"type": "RectTransform"},
        {"type": "Image", )" + fields +
                              "}]}"),
        "ring.json", &world.assets());
  };
  GameObject* o =
      world.Instantiate(*load(R"("imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0.5)"));
  auto* image = o->GetComponent<UIImage>();
  EXPECT_EQ(image->type, ImageType::Filled);
  EXPECT_EQ(image->fillMethod, FillMethod::Vertical);
  // An unknown name for either enum is refused, and so is a number in place of a name.
  for (const char* bad : {R"("imageType": "Tiled")", R"("fillMethod": "Radial90")", R"("fillMethod": 2)"}) {
    SCOPED_TRACE(bad);
    try {
      load(bad);
      // Reached only when the load did not throw. An exception of another type passes the handler
      // and fails the test too.
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      // The message must name the file and say what was expected, so that whoever wrote the data
      // can find the mistake.
      EXPECT_THAT(e.what(), ::testing::HasSubstr("ring.json"));
      EXPECT_THAT(e.what(), ::testing::HasSubstr("expected"));
    }
  }
}

}  // namespace
}  // namespace engine::test

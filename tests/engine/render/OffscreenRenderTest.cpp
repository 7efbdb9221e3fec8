// Frames drawn off screen and read back pixel by pixel: shapes land where the camera puts them,
// bars frame the view on other aspects, sorting orders stack, lines and their materials show, and
// screenshots come out as PNG files that libpng reads back at the frame's size.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/core/TempDataDir.h"
#include "tests/engine/render/OffscreenPicture.h"

namespace engine::test {
namespace {

// Draws small scenes into an off-screen picture and judges them by a few pixels, picked where a
// wrong position, order or clip would change the colour. A typical test calls Open, builds its
// objects and calls Draw, which renders a frame without stepping the world and hands back the
// pixels; PixelAt then finds the pixel for a world point through the same camera. Open has to come
// first, because it sets the pointers those helpers use. The last tests decode saved screenshots
// with libpng and cover failed saves and the headless world.
const Color kBackground = Color::FromBytes(20, 30, 40);
const Color kRed = Color(1, 0, 0);

::testing::AssertionResult Near(Color actual, Color expected) { return ColorNear(actual, expected, 2.5f / 255); }

class OffscreenRenderTest : public ::testing::Test {
 protected:
  // Must run before Draw and PixelAt, which read the two pointers set here. A 270 × 480 picture
  // has the 9:16 shape of the design view, so 5.625 world units fill 270 pixels, or 48 pixels a
  // unit.
  void Open(int width, int height) {
    OffscreenPicture picture = OpenOffscreen(world, width, height, kBackground);
    offscreen = picture.backend;
    camera = picture.camera;
  }
  // The object's position is the circle's centre, so a test can work out covered points: centre
  // (1, 2) with radius 1 covers (1.9, 2) but not (2.15, 2).
  ShapeRenderer* AddCircle(Vec2 at, float radius, Color color, int order = 0) {
    GameObject* o = world.CreateGameObject("Circle");
    o->transform.localPosition = at;
    auto* r = o->AddComponent<ShapeRenderer>();
    Shape s;
    s.type = ShapeType::Circle;
    s.radius = radius;
    s.color = color;
    r->shapes = {s};
    r->sortingOrder = order;
    return r;
  }
  // The drawn pixel under a world point.
  Color PixelAt(const Image& image, Vec2 world) const {
    // Screen y grows upwards while image rows count down from the top, hence the flip. In a 270 ×
    // 480 picture world (1, 2) is screen (183, 336), so column 183, row 144. A screen y of 0 would
    // give row `height`, one past the last, so points must lie inside the view.
    Vec2 s = camera->WorldToScreenPoint(world);
    return image.At(static_cast<int>(s.x), static_cast<int>(image.height - s.y));
  }
  Image Draw() {
    RenderSystem::Of(world).DrawFrame();
    return offscreen->ReadPixels();
  }

  // Owns what both pointers below refer to: the backend is moved into its render system, and the
  // camera is a component on one of its objects.
  World world;
  OffscreenBackend* offscreen = nullptr;
  Camera* camera = nullptr;
};

// The samples straddle the rim by 0.1 units or more, about 5 pixels, so smoothing at the edge
// cannot decide the result. The point (-1, -2) would be red if both axes were mirrored.
TEST_F(OffscreenRenderTest, CircleIsDrawnWhereTheCameraPutsIt) {
  Open(270, 480);
  AddCircle({1, 2}, 1, kRed);
  Image image = Draw();
  EXPECT_TRUE(Near(PixelAt(image, {1, 2}), kRed));
  EXPECT_TRUE(Near(PixelAt(image, {1.9f, 2}), kRed));
  EXPECT_TRUE(Near(PixelAt(image, {1, 2.9f}), kRed));  // up is up: world y grows upwards on screen
  EXPECT_TRUE(Near(PixelAt(image, {1, 3.15f}), kBackground));
  EXPECT_TRUE(Near(PixelAt(image, {2.15f, 2}), kBackground));
  EXPECT_TRUE(Near(PixelAt(image, {-1, -2}), kBackground));
}

TEST_F(OffscreenRenderTest, OtherAspectsShowBarsAroundTheDesignView) {
  Open(400, 300);  // landscape: pillarbox
  Image image = Draw();
  // At 400 × 300 the 9:16 view is about 169 pixels wide (300 × 9 / 16), which leaves bars of about
  // 116 on each side. Sampling two pixels off an edge keeps its fractional position out of the
  // result.
  Rect vp = camera->pixelRect();
  EXPECT_TRUE(Near(image.At(static_cast<int>(vp.x) - 2, 150), Color::Black()));
  EXPECT_TRUE(Near(image.At(static_cast<int>(vp.x) + 2, 150), kBackground));
  EXPECT_TRUE(Near(image.At(static_cast<int>(vp.x + vp.width) + 2, 150), Color::Black()));
}

TEST_F(OffscreenRenderTest, ShapesOutsideTheViewAreClippedAtTheBars) {
  Open(400, 300);
  // The circle covers x from 2.5 to 4.5 and the view ends at 2.8125. Two pixels past that edge is
  // still inside the circle, so black there means it was cut off at the bar.
  AddCircle({3.5f, 0}, 1, kRed);  // across the right edge of the 5.625-wide view
  Image image = Draw();
  Rect vp = camera->pixelRect();
  EXPECT_TRUE(Near(image.At(static_cast<int>(vp.x + vp.width) - 2, 150), kRed));
  EXPECT_TRUE(Near(image.At(static_cast<int>(vp.x + vp.width) + 2, 150), Color::Black()));
}

// A shape past the int range of pixels (a radius of 1e8 world units is 5e9 pixels here), from data
// or a transform: its screen box saturates instead of overflowing, so the frame shows it and what
// lies on top, first and again once it has moved.
TEST_F(OffscreenRenderTest, AShapeWiderThanAnyScreenStillCoversTheView) {
  Open(270, 480);
  const Color kBlue = Color(0, 0, 1);
  ShapeRenderer* huge = AddCircle({0, 0}, 1e8f, kBlue);
  AddCircle({1, 2}, 1, kRed, 1);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    Image image = Draw();
    EXPECT_TRUE(Near(PixelAt(image, {-1, -2}), kBlue));
    EXPECT_TRUE(Near(PixelAt(image, {2, -4}), kBlue));
    EXPECT_TRUE(Near(PixelAt(image, {1, 2}), kRed));
    huge->gameObject()->transform.localPosition = {1e7f, 0};  // moved, still covering the view
  }
}

TEST_F(OffscreenRenderTest, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
  Open(270, 480);
  // Blue is made first with order 5, red second with order 1; painting in creation order would
  // leave red on top.
  AddCircle({0, 0}, 1, Color(0, 0, 1), 5);
  AddCircle({0, 0}, 1, kRed, 1);
  EXPECT_TRUE(Near(PixelAt(Draw(), {0, 0}), Color(0, 0, 1)));
}

TEST_F(OffscreenRenderTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
  Open(270, 480);
  ShapeRenderer* a = AddCircle({-1, 0}, 0.5f, kRed);
  ShapeRenderer* b = AddCircle({1, 0}, 0.5f, kRed);
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  Image image = Draw();
  EXPECT_TRUE(Near(PixelAt(image, {-1, 0}), kBackground));
  EXPECT_TRUE(Near(PixelAt(image, {1, 0}), kBackground));
  // Switching the object back on proves that the sampled point does lie on the circle, so the
  // background seen before came from the inactive state.
  b->gameObject()->SetActive(true);
  EXPECT_TRUE(Near(PixelAt(Draw(), {1, 0}), kRed));
}

TEST_F(OffscreenRenderTest, ObjectTransformMovesRotatesAndScalesItsShapes) {
  Open(270, 480);
  GameObject* o = world.CreateGameObject("Bar");
  auto* r = o->AddComponent<ShapeRenderer>();
  Shape bar;
  bar.type = ShapeType::RoundedRect;
  bar.size = {2, 0.4f};
  bar.cornerRadius = 0;
  bar.color = kRed;
  r->shapes = {bar};
  // The x scale makes the bar 4 long, and the turn stands it upright around (1, 1), covering y
  // from -1 to 3. Scaling after the turn would leave it 2 tall, ending at y 2, and the check at
  // 2.8 would fail. Without the turn, (2, 1) would be red.
  o->transform.localPosition = {1, 1};
  o->transform.localRotation = 90;
  o->transform.localScale = {2, 1};
  Image image = Draw();
  EXPECT_TRUE(Near(PixelAt(image, {1, 2.8f}), kRed));  // 2 long, doubled, standing upright
  EXPECT_TRUE(Near(PixelAt(image, {1, 3.2f}), kBackground));
  EXPECT_TRUE(Near(PixelAt(image, {2, 1}), kBackground));
}

TEST_F(OffscreenRenderTest, LineIsDrawnInItsGradientAlongItsPoints) {
  Open(270, 480);
  auto* line = world.CreateGameObject("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-2, 0}, {2, 0}});
  line->startWidth = line->endWidth = 0.5f;
  line->colorGradient = Gradient::TwoColor(Color(1, 0, 0), Color(0, 0, 1));
  Image image = Draw();
  Color start = PixelAt(image, {-1.95f, 0}), end = PixelAt(image, {1.95f, 0});
  EXPECT_GT(start.r, 0.95f);
  EXPECT_LT(start.b, 0.05f);
  EXPECT_GT(end.b, 0.95f);
  EXPECT_LT(end.r, 0.05f);
  EXPECT_TRUE(Near(PixelAt(image, {0, 0.4f}), kBackground));
}

TEST_F(OffscreenRenderTest, TexturedMaterialShowsItsPatternTintedByTheGradient) {
  Open(270, 480);
  auto* line = world.CreateGameObject("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-2, 0}, {2, 0}});
  line->startWidth = line->endWidth = 0.6f;
  Material stripes;
  stripes.pattern = MaterialPattern::Stripes;
  stripes.color = Color(1, 1, 1);
  stripes.accent = Color(0, 0, 0);
  // Repeats count from the first point at x = -2, so the first spans -2 to -1: -1.75 is a quarter
  // of the way in, -1.25 three quarters, and -0.75 a quarter into the second.
  stripes.tileLength = 1;
  line->materials = {stripes};
  line->textureMode = LineTextureMode::Tile;
  line->colorGradient = Gradient::Solid(Color(0, 1, 0));
  Image image = Draw();
  EXPECT_TRUE(Near(PixelAt(image, {-1.75f, 0}), Color(0, 1, 0)));  // first half of a repeat: colour × tint
  EXPECT_TRUE(Near(PixelAt(image, {-1.25f, 0}), Color(0, 0, 0)));  // second half: accent
  EXPECT_TRUE(Near(PixelAt(image, {-0.75f, 0}), Color(0, 1, 0)));  // next repeat
}

TEST_F(OffscreenRenderTest, NothingWithoutACameraButTheBars) {
  // Set up by hand because Open would add a camera. `raw` stays usable for reading pixels after
  // ownership has moved to the render system.
  auto backend = std::make_unique<OffscreenBackend>(64, 64);
  OffscreenBackend* raw = backend.get();
  RenderSystem::Of(world).SetBackend(std::move(backend));
  AddCircle({0, 0}, 10, kRed);
  RenderSystem::Of(world).DrawFrame();
  EXPECT_TRUE(Near(raw->ReadPixels().At(32, 32), Color::Black()));
}

TEST_F(OffscreenRenderTest, LabelsAreDrawnInsideTheirRectsOverTheWorld) {
  Open(540, 960);
  RenderSystem::Of(world).fontPath = LASSO_TEST_DATA "/fonts/DejaVuSans.ttf";  // this World has no data folder
  AddCircle({0, 0}, 5, kRed);
  GameObject* canvas = world.CreateGameObject("Canvas");
  canvas->AddComponent<RectTransform>();
  GameObject* label = world.CreateGameObject("Title", canvas);
  auto* rect = label->AddComponent<RectTransform>();
  rect->sizeDelta = {600, 200};  // canvas units: 300 × 100 px on this screen, centred
  label->AddComponent<Text>()->text = "<color=yellow>Level</color> 12";
  Image image = Draw();
  EXPECT_EQ(RenderSystem::Of(world).lastFrame().graphics, 1);
  // Glyphs (yellow "Level", white "12") are the only bright green-channel pixels over the red world.
  int lit = 0, litOutside = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y).g > 0.6f) {
        bool inside = x >= 120 && x < 420 && y >= 430 && y < 530;
        ++(inside ? lit : litOutside);
      }
    }
  EXPECT_GT(lit, 150);
  EXPECT_EQ(litOutside, 0);
  label->SetActive(false);
  Draw();
  EXPECT_EQ(RenderSystem::Of(world).lastFrame().graphics, 0);
}

// Reads a PNG with libpng alone, not through the engine's reader.
bool ReadPngWithLibpng(const std::filesystem::path& file, int* width, int* height,
                       std::vector<uint8_t>* rgba) {
  png_image png;
  // The struct must be zeroed and given its version before libpng's first call on it.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return false;
  // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format: at four bytes a
  // pixel, 180 × 320 needs 230400.
  png.format = PNG_FORMAT_RGBA;
  *width = static_cast<int>(png.width);
  *height = static_cast<int>(png.height);
  rgba->resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means tightly packed rows, which the index sums in the tests rely on. If
  // decoding fails here, the sizes have already been written.
  return png_image_finish_read(&png, nullptr, rgba->data(), 0, nullptr) != 0;
}

TEST_F(OffscreenRenderTest, ScreenshotIsAPngOfTheFrame) {
  TempDataDir dir;
  Open(180, 320);
  AddCircle({0, 0}, 2, kRed);
  std::filesystem::path file = dir.path() / "shot.png";
  RenderSystem::Of(world).Screenshot(file);
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(ReadPngWithLibpng(file, &w, &h, &px));
  EXPECT_EQ(w, 180);
  EXPECT_EQ(h, 320);
  // The index is (row × width + column) × 4, here row 160, column 90. Unlike the drawn frames
  // above, the file is checked for exact bytes.
  const uint8_t* centre = &px[(160 * 180 + 90) * 4];
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[3], 255);
  const uint8_t* corner = &px[(2 * 180 + 2) * 4];
  EXPECT_EQ(corner[0], 20);
  EXPECT_EQ(corner[2], 40);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png.part"));
  // The backend's own save writes the same picture.
  offscreen->SavePng(dir.path() / "again.png");
  std::vector<uint8_t> again;
  ASSERT_TRUE(ReadPngWithLibpng(dir.path() / "again.png", &w, &h, &again));
  // Compares decoded pixels and not file bytes, so the two files may be compressed differently.
  EXPECT_EQ(again, px);
}

TEST_F(OffscreenRenderTest, ScreenshotFailuresAreReportedNotSwallowed) {
  TempDataDir dir;
  // Runs before Open, so there is no off-screen picture to save yet.
  EXPECT_THROW(RenderSystem::Of(world).Screenshot(dir.path() / "headless.png"), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "headless.png"));
  Open(32, 32);
  EXPECT_THROW(RenderSystem::Of(world).Screenshot(dir.path() / "no-such-folder" / "x.png"),
               std::runtime_error);
  // A folder where the picture should go: the message says why, and no part file is left.
  try {
    RenderSystem::Of(world).Screenshot(dir.path());
    // Reached only if the call returned normally. It records the failure without throwing, so the
    // check after the handler still runs.
    ADD_FAILURE() << "wrote a picture over a folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("directory"), std::string::npos) << e.what();
  }
  // The suffix is added to the path string because `/` would look inside the folder, not beside
  // it.
  EXPECT_FALSE(std::filesystem::exists(dir.path().string() + ".part"));
}

TEST(RenderSystemTest, HeadlessFramesDrawNothing) {
  World world;
  world.CreateGameObject("Main Camera")->AddComponent<Camera>();
  auto* r = world.CreateGameObject("Shape")->AddComponent<ShapeRenderer>();
  r->shapes = {Shape{}};
  world.Frames(3);
  // A camera and a shape exist, so the zero does not come from an empty scene.
  EXPECT_EQ(RenderSystem::Of(world).lastFrame().renderers, 0);
  EXPECT_EQ(RenderSystem::Of(world).screenSize(), Vec2(540, 960));
}

// What hears the screen change size, in order.
class ResizeJournal : public Component {
 public:
  std::vector<Vec2> sizes;
  void OnResized(Vec2 size) { sizes.push_back(size); }
};

// The layout is redone once per change of size, before the frame at that size is drawn, and for a
// picture taken at another size and back; never for a frame at the size it already has.
TEST(RenderSystemTest, AChangeOfScreenSizeIsAnnouncedOnceBeforeItsFrame) {
  World world;
  auto screen = std::make_unique<NullBackend>(Vec2(540, 960));
  NullBackend* backend = screen.get();
  RenderSystem& render = RenderSystem::Of(world);
  render.SetBackend(std::move(screen));
  auto* journal = world.CreateGameObject("Journal")->AddComponent<ResizeJournal>();
  render.screenResized.Subscribe(journal, &ResizeJournal::OnResized);
  world.Frames(2);
  EXPECT_TRUE(journal->sizes.empty()) << "the first size is the one the scene was made for";

  backend->SetSize({900, 900});
  world.Frames(3);
  backend->SetSize({1920, 1080});
  world.Frame();
  EXPECT_EQ(journal->sizes, (std::vector<Vec2>{{900, 900}, {1920, 1080}}));

  journal->sizes.clear();
  TempDataDir dir;
  render.Screenshot(dir.path() / "shot.png", {1080, 1920});
  world.Frames(2);
  EXPECT_EQ(journal->sizes, (std::vector<Vec2>{{1080, 1920}, {1920, 1080}}));
}

}  // namespace
}  // namespace engine::test

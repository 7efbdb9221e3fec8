// Labels drawn off screen through the render system and read back: tag colours times the label's
// colour land in the rect, canvas groups fade them, inline sprites draw one line high, bold and
// outlines change the ink, and a missing font or headless run draws nothing, quietly.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextDrawer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// The font the game ships in its data folder.
const char* const kFont = LASSO_TEST_DATA "/fonts/DejaVuSans.ttf";

// Pixels of a picture that pass a test, with their bounding box and mean column.
struct Ink {
  int count = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  double meanX = 0;
};

Ink Measure(const Image& image, const std::function<bool(Color)>& test) {
  Ink ink;
  double sumX = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (test(image.At(x, y))) {
        ++ink.count;
        sumX += x;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
  if (ink.count) ink.meanX = sumX / ink.count;
  return ink;
}

bool Red(Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }
bool Magenta(Color c) { return c.r > 0.9f && c.g < 0.1f && c.b > 0.9f; }
bool Blue(Color c) { return c.r < 0.1f && c.g < 0.1f && c.b > 0.9f; }
bool White(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
bool Lit(Color c) { return c.r + c.g + c.b > 0.05f; }

// A 540 × 960 picture (half the canvas's 1080 × 1920 units) on black, one label in the middle of the
// canvas: 600 × 200 units, so x 120..420 and y 430..530 in the picture's rows from the top.
class TextRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<OffscreenBackend>(540, 960);
    offscreen = backend.get();
    RenderSystem::Of(world).SetBackend(std::move(backend));
    canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    GameObject* o = world.CreateGameObject("Label", canvas);
    o->AddComponent<RectTransform>()->sizeDelta = {600, 200};
    label = o->AddComponent<Text>();
    label->fontSize = 120;  // 60 px
  }
  Image Draw() {
    RenderSystem::Of(world).DrawFrame();
    return offscreen->ReadPixels();
  }
  static bool OutsideRect(const Ink& ink, int margin = 0) {
    return ink.count > 0 && (ink.minX < 120 - margin || ink.maxX >= 420 + margin || ink.minY < 430 - margin ||
                             ink.maxY >= 530 + margin);
  }

  // The game's data folder, where the labels' default font (fonts/DejaVuSans.ttf) is found.
  static WorldOptions GameData() {
    WorldOptions options;
    options.dataDir = LASSO_TEST_DATA;
    return options;
  }
  World world{GameData()};
  OffscreenBackend* offscreen = nullptr;
  GameObject* canvas = nullptr;
  Text* label = nullptr;
};

TEST_F(TextRenderTest, EachRunShowsItsTagColourTimesTheLabelColourInsideTheRect) {
  label->text = "<color=yellow>HH</color>HH";
  label->color = Color(1, 0, 1);  // yellow × magenta = red; white × magenta = magenta
  Image image = Draw();
  Ink red = Measure(image, Red), magenta = Measure(image, Magenta);
  EXPECT_GT(red.count, 300);
  EXPECT_GT(magenta.count, 300);
  EXPECT_LT(red.maxX, magenta.minX);  // the tagged run comes first
  EXPECT_FALSE(OutsideRect(Measure(image, Lit)));
  EXPECT_EQ(Measure(image, White).count, 0);
}

TEST_F(TextRenderTest, CanvasGroupsFadeTheGlyphs) {
  label->text = "HHHH";
  canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image image = Draw();
  float brightest = 0;
  for (int y = 430; y < 530; ++y)
    for (int x = 120; x < 420; ++x) brightest = std::max(brightest, image.At(x, y).r);
  EXPECT_NEAR(brightest, 0.5f, 0.03f);
}

TEST_F(TextRenderTest, AnInlineSpriteIsDrawnOneLineHighInItsOwnColours) {
  auto sheet = std::make_shared<SpriteSheet>();
  Shape box;
  box.type = ShapeType::RoundedRect;
  box.size = {200, 100};
  box.cornerRadius = 0;
  box.color = Color(0, 0, 1);
  sheet->sprites.push_back({"coin", {100, 100}, {}});  // sprite 0 is not the one shown
  sheet->sprites.push_back({"bar", {200, 100}, {box}});
  label->spriteSheet = {sheet, "icons.json"};
  label->color = Color(1, 0, 0);  // tints the glyphs only
  label->text = "<sprite=1>";
  Image image = Draw();
  float line = RenderSystem::Of(world).textDrawer()->LineHeight(60);
  Ink blue = Measure(image, Blue);
  EXPECT_NEAR(blue.maxY - blue.minY + 1, line, 2);
  EXPECT_NEAR(blue.maxX - blue.minX + 1, 2 * line, 2);
  EXPECT_NEAR((blue.minX + blue.maxX + 1) / 2.0, 270, 1.5);  // centred
  EXPECT_NEAR((blue.minY + blue.maxY + 1) / 2.0, 480, 1.5);
  EXPECT_EQ(Measure(image, Red).count, 0);
}

TEST_F(TextRenderTest, BoldRunsUseTheHeavierFontAndOutlinesRingTheGlyphs) {
  label->text = "HHHH";
  int regular = Measure(Draw(), White).count;
  label->text = "<b>HHHH</b>";
  int bold = Measure(Draw(), White).count;
  EXPECT_GT(bold, regular * 1.15) << "regular " << regular;
  // A label set bold draws what is written into it later in bold, tags or not.
  label->bold = true;
  label->text = "HHHH";
  EXPECT_EQ(Measure(Draw(), White).count, bold);
  label->bold = false;

  label->text = "HHHH";
  label->outlineColor = Color(0, 0, 1);
  label->outlineWidth = 6;  // 3 px
  Image image = Draw();
  Ink outline = Measure(image, Blue);
  EXPECT_GT(outline.count, regular / 2);
  EXPECT_GT(Measure(image, White).count, regular / 2);  // the glyphs stay on top
  EXPECT_FALSE(OutsideRect(outline, 4));
}

TEST_F(TextRenderTest, WithoutItsFontNothingIsDrawnAndOneWarningSaysWhy) {
  LogCapture log;
  RenderSystem::Of(world).fontPath = "/no/such/font.ttf";
  label->text = "Level 12";
  EXPECT_EQ(Measure(Draw(), Lit).count, 0);
  EXPECT_EQ(Measure(Draw(), Lit).count, 0);
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/no/such/font.ttf"), std::string::npos) << lines[0];
}

TEST_F(TextRenderTest, AMissingSpriteIsReportedOnceAndTheTextStillDraws) {
  LogCapture log;
  label->text = "<sprite=4> HH";
  EXPECT_GT(Measure(Draw(), White).count, 200);
  Draw();
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("inline sprite 4"), std::string::npos) << lines[0];
}

TEST(TextDrawer, MeasuresHeadlessButDrawsNothing) {
  TextDrawer drawer(nullptr, kFont);
  ASSERT_TRUE(drawer.Ready());
  EXPECT_GT(drawer.Width("Level 12", 30, false), 60);
  EXPECT_GT(drawer.Width("Level 12", 30, true), drawer.Width("Level 12", 30, false));
  EXPECT_GT(drawer.LineHeight(30), 30);
  EXPECT_FALSE(drawer.DrawRun("Level 12", 30, false, Color::White(), {10, 50}));
}

TEST(TextDrawer, RunPicturesLiveWhileDrawnAndGoAFewFramesAfter) {
  OffscreenBackend backend(64, 64);
  TextDrawer drawer(backend.renderer(), kFont);
  drawer.BeginFrame();
  ASSERT_TRUE(drawer.DrawRun("12", 20, false, Color::White(), {0, 40}));
  drawer.DrawRun("12", 20, false, Color::White(), {30, 40}, 0.5f);  // same picture, other place and alpha
  drawer.DrawRun("12", 20, false, Color(1, 0, 0), {0, 20});         // another colour: another picture
  EXPECT_EQ(drawer.cachedRuns(), 2u);
  for (int i = 0; i < TextDrawer::kKeepFrames; ++i) {
    drawer.BeginFrame();
    drawer.DrawRun("12", 20, false, Color::White(), {0, 40});  // the white one stays in use
  }
  EXPECT_EQ(drawer.cachedRuns(), 2u);
  drawer.BeginFrame();
  EXPECT_EQ(drawer.cachedRuns(), 1u);  // the red one went unused for kKeepFrames frames

  // Frames never announced: the cache still stops growing.
  for (int i = 0; i < static_cast<int>(TextDrawer::kMaxRuns) + 40; ++i)
    drawer.DrawRun(std::to_string(i), 10, false, Color::White(), {0, 20});
  EXPECT_EQ(drawer.cachedRuns(), TextDrawer::kMaxRuns);
}

// A best fit measures several sizes to keep one: measuring opens no face per size, and gives the
// figures a face opened at that size gives. The faces labels are drawn with stay while in use and
// are closed once left unused, and open again when asked for.
TEST(TextDrawer, MeasuringOpensNoFacePerSizeAndFacesLeftUnusedAreClosed) {
  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no font at " << kFont;
  OffscreenBackend backend(64, 64);
  TextDrawer drawer(backend.renderer(), kFont);
  drawer.BeginFrame();
  ASSERT_TRUE(TTF_Init() == 0);
  for (bool bold : {false, true})
    for (int size = 20; size < 30; ++size) {  // a best fit's tries
      SCOPED_TRACE(std::to_string(size) + (bold ? " bold" : ""));
      const std::string boldFile = TextDrawer::BoldFontPath(kFont);
      TTF_Font* own = TTF_OpenFont(bold && !boldFile.empty() ? boldFile.c_str() : kFont, size);
      ASSERT_NE(own, nullptr);
      if (bold && boldFile.empty()) TTF_SetFontStyle(own, TTF_STYLE_BOLD);
      int w = 0, h = 0;
      TTF_SizeUTF8(own, "Level 12", &w, &h);
      EXPECT_EQ(drawer.Width("Level 12", size, bold), static_cast<float>(w));
      if (!bold) {
        EXPECT_EQ(drawer.LineHeight(size), static_cast<float>(TTF_FontHeight(own)));
      }
      TTF_CloseFont(own);
    }
  TTF_Quit();
  EXPECT_EQ(drawer.openFonts(), 0u);

  ASSERT_TRUE(drawer.DrawRun("Level 12", 24, true, Color::White(), {0, 40}));
  ASSERT_TRUE(drawer.DrawRun("Level 12", 21, false, Color::White(), {0, 20}));
  EXPECT_EQ(drawer.openFonts(), 2u);
  for (int i = 0; i < TextDrawer::kKeepFontFrames; ++i) {
    drawer.BeginFrame();
    drawer.DrawRun(std::to_string(i), 24, true, Color::White(), {0, 40});  // a counter: new runs at that size
  }
  EXPECT_EQ(drawer.openFonts(), 2u);
  drawer.BeginFrame();
  EXPECT_EQ(drawer.openFonts(), 1u);
  EXPECT_TRUE(drawer.DrawRun("Level 12", 21, false, Color::White(), {0, 20}));  // opened again
  EXPECT_EQ(drawer.openFonts(), 2u);
}

}  // namespace
}  // namespace engine::test

// Labels written in scene data: every field a data author sets arrives on the component, and a
// wrong anchor name or sprite sheet is refused with a message naming the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// Runs scene loading end to end: each test writes a one-label scene into a temporary data
// directory, builds a World over that directory, loads "Hud" and inspects either the resulting
// Text or the error thrown. The scene file must be written before LoadScene is called. The
// directory belongs to the fixture and the World is local to the test body, so the files outlive
// the World that reads them.
class TextDataTest : public ::testing::Test {
 protected:
  TextDataTest() {
    RegisterUIComponents(ComponentRegistry::Global());
    dir.Write("sprites/icons.json", R"({ "sprites": [ { "name": "coin", "size": [100, 100],
        "shapes": [ { "type": "circle", "radius": 45, "color": "#f5c542" } ] } ] })");
  }
  // The scene "Hud" with one label carrying `fields`.
  void WriteLabel(const std::string& fields) {
    // The fields are pasted verbatim after a comma, so they need at least one JSON member and no
    // trailing comma. Each call reuses the same path.
    dir.Write("scenes/Hud.json",
              R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "RectTransform" } ],
        "children": [ { "name": "Coins", "components": [ { "type": "RectTransform" },
          { "type": "Text", )" +
                  fields + R"( } ] } ] } ] })");
  }
  WorldOptions Options() const {
    WorldOptions o;
    o.dataDir = dir.path();
    return o;
  }
  TempDataDir dir;
};

TEST_F(TextDataTest, EveryFieldArrivesFromSceneData) {
  WriteLabel(R"("text": "+25 <sprite=0>", "fontSize": 72, "color": "#ffcc00", "alignment": "LowerRight",
      "bestFit": false, "lineSpacing": 1.25, "spriteSheet": "sprites/icons.json",
      "outlineColor": "#00000099", "outlineWidth": 4)");
  World world(Options());
  world.LoadScene("Hud");
  auto* label = world.FindObjectOfType<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "+25 <sprite=0>");
  EXPECT_EQ(label->fontSize, 72);
  EXPECT_EQ(label->color, *Color::Parse("#ffcc00"));
  EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
  EXPECT_FALSE(label->bestFit);
  EXPECT_EQ(label->lineSpacing, 1.25f);
  // Stops here on an empty sheet, because the next line dereferences it.
  ASSERT_TRUE(label->spriteSheet);
  EXPECT_EQ(label->spriteSheet->Find("coin"), 0);
  // The coin is 100 by 100, so width over height is 1.
  EXPECT_EQ(label->SpriteAspectOf(0), 1.0f);
  EXPECT_EQ(label->outlineColor, *Color::Parse("#00000099"));
  EXPECT_EQ(label->outlineWidth, 4);
}

TEST_F(TextDataTest, DefaultsMakeACentredWhiteBestFitLabel) {
  WriteLabel(R"("text": "Level 1")");
  World world(Options());
  world.LoadScene("Hud");
  auto* label = world.FindObjectOfType<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->fontSize, 60);
  EXPECT_EQ(label->color, Color::White());
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(label->bestFit);
  // Zero alpha means no visible outline unless the data asks for one.
  EXPECT_EQ(label->outlineColor.a, 0);
  EXPECT_FALSE(label->spriteSheet);
}

TEST_F(TextDataTest, WrongValuesAreRefusedNamingTheField) {
  struct Case {
    const char* fields;
    const char* message;
  };
  const Case cases[] = {
      {R"("alignment": "Centre")", "Centre"},
      {R"("alignment": 4)", "alignment"},
      {R"("spriteSheet": "sprites/none.json")", "spriteSheet"},
  };
  for (const Case& c : cases) {
    WriteLabel(c.fields);
    // A new World for each case keeps a failed load from affecting the next.
    World world(Options());
    // Stays in place if nothing is thrown; it contains none of the expected substrings, so a
    // wrongly accepted value fails both checks below.
    std::string error = "loaded";
    try {
      world.LoadScene("Hud");
    } catch (const DataError& e) {
      error = e.what();
    }
    EXPECT_THAT(error, HasSubstr(c.message)) << c.fields;
    // The message must also name the object holding the label, "Coins" in WriteLabel's scene.
    EXPECT_THAT(error, HasSubstr("Coins")) << c.fields;
  }
}

}  // namespace
}  // namespace engine::test

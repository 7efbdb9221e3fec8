// How render settings are written in scene data: colours, gradients, width curves, materials
// (inline, from a material file, by the built-in name), shapes and texture modes, each with the
// message a data author sees when a value is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Checks how JSON values turn into render settings, from single colours up to whole scenes. The
// first tests call the colour parser and the field readers directly. The scene tests write files
// into a temporary data folder, load them in a world and then look at the finished components or
// at the error text. Two tables, one of colour texts and one of faulty components, each feed a
// single parameterised test.
struct ColorCase {
  const char* text;
  std::optional<Color> expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in ColorCase's namespace.
// Reports then show the text instead of the raw bytes of the struct.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ColorParseTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorParseTest, ParsesHexAndNames) {
  const ColorCase& c = GetParam();
  std::optional<Color> got = Color::Parse(c.text);
  // Stops the test if only one side holds a colour. Past this point a parsed `got` means that
  // `expected` is set too, which the comparisons below need.
  ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
  if (got) {
    EXPECT_NEAR(got->r, c.expected->r, 1e-6) << c.text;
    EXPECT_NEAR(got->g, c.expected->g, 1e-6) << c.text;
    EXPECT_NEAR(got->b, c.expected->b, 1e-6) << c.text;
    EXPECT_NEAR(got->a, c.expected->a, 1e-6) << c.text;
  }
}

// Hex texts need the # and six or eight digits, the last two of eight being alpha: 80 in hex is
// 128, and 128/255 ≈ 0.502. Three or seven digits fail, as does a letter outside the hex range.
// "reddish" fails although it starts with a colour name, so the whole text has to match.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorParseTest,
    ::testing::Values(ColorCase{"#FF0000", Color(1, 0, 0, 1)},
                      ColorCase{"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
                      ColorCase{"#336699", Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f)},
                      ColorCase{"red", Color(1, 0, 0)}, ColorCase{"White", Color(1, 1, 1)},
                      ColorCase{"clear", Color(0, 0, 0, 0)}, ColorCase{"#FFF", std::nullopt},
                      ColorCase{"#GG0000", std::nullopt}, ColorCase{"FF0000", std::nullopt},
                      ColorCase{"#FF00000", std::nullopt}, ColorCase{"reddish", std::nullopt},
                      ColorCase{"", std::nullopt}));

TEST(ColorFieldTest, AcceptsChannelListsAndRejectsBadValuesWithTheReason) {
  // Three channels leave alpha at 1; a fourth number sets it.
  EXPECT_EQ(FieldTraits<Color>::Value(json::array({0.5, 0.25, 1})), Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(FieldTraits<Color>::Value(json::array({0, 0, 0, 0.5})), Color(0, 0, 0, 0.5f));
  // Returns "accepted" when nothing is thrown, so a bad value that gets through fails the
  // substring check with a readable report.
  auto message = [](const json& j) {
    try {
      FieldTraits<Color>::Value(j);
    } catch (const FieldError& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_THAT(message("#12"), HasSubstr("'#12' is not a colour"));
  // Channels in a list are fractions and not bytes, so 2 is out of range.
  EXPECT_THAT(message(json::array({2, 0, 0})), HasSubstr("outside 0..1"));
  EXPECT_THAT(message(json::array({1, 0})), HasSubstr("expected a colour"));
  EXPECT_THAT(message(12), HasSubstr("expected a colour"));
}

TEST(GradientTest, BlendsBetweenKeysAndHoldsOutsideThem) {
  // With keys at 0.25 and 0.75, time 0.5 is (0.5 - 0.25) / 0.5 = half way, so half red and half
  // blue. Outside the keys the nearest key's colour holds.
  Gradient g = FieldTraits<Gradient>::Value(json::parse(R"([{"time": 0.25, "color": "#ff0000"},
                                                             {"time": 0.75, "color": "#0000ff"}])"));
  EXPECT_EQ(g.Evaluate(0), Color(1, 0, 0));
  EXPECT_EQ(g.Evaluate(1), Color(0, 0, 1));
  EXPECT_NEAR(g.Evaluate(0.5f).r, 0.5f, 1e-6);
  EXPECT_NEAR(g.Evaluate(0.5f).b, 0.5f, 1e-6);
  // A plain list of colours is spread evenly over 0..1: three of them land at 0, 0.5 and 1, so 0.5
  // meets the middle one exactly.
  Gradient even = FieldTraits<Gradient>::Value(json::array({"red", "green", "blue"}));
  EXPECT_EQ(even.Evaluate(0.5f), Color(0, 1, 0));
  EXPECT_EQ(FieldTraits<Gradient>::Value("blue").Evaluate(0.3f), Color(0, 0, 1));
  // A default-constructed gradient evaluates to white, yet an empty list in the data is an error,
  // as the last check shows.
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
  EXPECT_THROW(FieldTraits<Gradient>::Value(json::parse(R"([{"time": 2, "color": "red"}])")), FieldError);
  EXPECT_THROW(FieldTraits<Gradient>::Value(json::array()), FieldError);
}

// Gives each test its own data folder and registers the component types that scene files refer to
// by name. Worlds are made later, once the files they load have been written.
class RenderSceneDataTest : public ::testing::Test {
 protected:
  // The registry is global and this runs before each test, so registering the same type again has
  // to work.
  RenderSceneDataTest() {
    auto& registry = ComponentRegistry::Global();
    Camera::Register(registry);
    LineRenderer::Register(registry);
    ShapeRenderer::Register(registry);
  }
  // Returns the error text of a scene that should not load. If it does load, the result is
  // "loaded", which fails the caller's substring checks. Exceptions other than DataError pass
  // through and fail the test.
  std::string LoadError(const std::string& scene) {
    dir.Write("scenes/Bad.json", scene);
    World world(Options());
    try {
      world.LoadScene("Bad");
    } catch (const DataError& e) {
      return e.what();
    }
    return "loaded";
  }
  // Points a world at the temporary folder, so paths such as `materials/rope.json` resolve there.
  WorldOptions Options() const {
    WorldOptions o;
    o.dataDir = dir.path();
    return o;
  }
  TempDataDir dir;
};

TEST_F(RenderSceneDataTest, SceneDataBuildsCameraShapesAndARopeLine) {
  dir.Write(
      "materials/rope.json",
      R"({ "name": "Rope", "pattern": "braid", "color": "#d9b37a", "accent": "#7a5530", "tileLength": 0.2 })");
  dir.Write("scenes/Look.json", R"({ "objects": [
    { "name": "Main Camera", "tag": "MainCamera",
      "components": [ { "type": "Camera", "orthographicSize": 8, "backgroundColor": "#102030" } ] },
    { "name": "Ball", "components": [ { "type": "ShapeRenderer", "sortingOrder": 3, "shapes": [
        { "type": "circle", "radius": 0.4, "color": "red" },
        { "type": "roundedRect", "size": [2, 1], "cornerRadius": 0.2, "fill": false, "outlineWidth": 0.1 },
        { "type": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "offset": [1, 1], "rotation": 30 } ] } ] },
    { "name": "Rope", "components": [ { "type": "LineRenderer", "startWidth": 0.12, "endWidth": 0.1,
        "positions": [[0, 0], [1, 1]], "useWorldSpace": false, "colorGradient": ["#ffffff", "#808080"],
        "materials": ["materials/rope.json", "Default", { "pattern": "dashes", "color": "yellow" }],
        "textureMode": "RepeatPerSegment", "numCapVertices": 4, "widthCurve": [[0, 1], [1, 0.5]] } ] } ] })");
  World world(Options());
  world.LoadScene("Look");
  // Finds the camera without being handed the world; the scene object carries the MainCamera tag.
  // The ASSERT ends the test before a null pointer could be read.
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->orthographicSize, 8);
  EXPECT_EQ(camera->backgroundColor, *Color::Parse("#102030"));
  auto* shapes = world.FindObjectOfType<ShapeRenderer>();
  ASSERT_NE(shapes, nullptr);
  EXPECT_EQ(shapes->sortingOrder, 3);
  ASSERT_EQ(shapes->shapes.size(), 3u);
  // Shapes keep the order they have in the data, so index 1 is the rounded rectangle and index 2
  // the polygon.
  EXPECT_EQ(shapes->shapes[1].type, ShapeType::RoundedRect);
  EXPECT_FALSE(shapes->shapes[1].fill);
  EXPECT_EQ(shapes->shapes[2].offset, Vec2(1, 1));
  auto* line = world.FindObjectOfType<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_EQ(line->textureMode, LineTextureMode::RepeatPerSegment);
  ASSERT_EQ(line->materials.size(), 3u);
  // The list mixes three ways to give a material, namely a file path, the built-in name and an
  // inline object, and each ends up at its own place in the list.
  EXPECT_EQ(line->materials[0].name, "Rope");
  EXPECT_EQ(line->materials[0].pattern, MaterialPattern::Braid);
  EXPECT_FLOAT_EQ(line->materials[0].tileLength, 0.2f);
  EXPECT_EQ(line->materials[1].pattern, MaterialPattern::Solid);
  EXPECT_EQ(line->materials[2].pattern, MaterialPattern::Dashes);
  // The curve wins over the plain widths: its value at 1 is 0.5, although endWidth is 0.1, and the
  // two are not multiplied.
  EXPECT_FLOAT_EQ(line->WidthAt(1), 0.5f);
  EXPECT_EQ(line->ColorAt(1), *Color::Parse("#808080"));
}

// Holds one faulty component and a piece of text that its load error must contain. The name also
// becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct BadDataCase {
  const char* name;
  const char* component;
  const char* message;
};
void PrintTo(const BadDataCase& c, std::ostream* os) { *os << c.name; }

// Uses WithParamInterface because TestWithParam would bring in a second ::testing::Test base
// beside the one inherited from RenderSceneDataTest.
class RenderBadDataTest : public RenderSceneDataTest, public ::testing::WithParamInterface<BadDataCase> {};

TEST_P(RenderBadDataTest, NamesTheObjectFieldAndReason) {
  // Wraps the component in an object called Thing, so a message that gives the reason but not the
  // object still fails.
  std::string error = LoadError(std::string(R"({ "objects": [ { "name": "Thing", "components": [ )") +
                                GetParam().component + "] } ] }");
  EXPECT_THAT(error, HasSubstr("Thing"));
  EXPECT_THAT(error, HasSubstr(GetParam().message));
}

// Messages are matched as substrings, so NegativeRadius only needs the quoted field name. The two
// material paths must fail for different reasons: `none.json` because it is not there,
// `../secret.json` because it points outside the data folder. The function at the end makes test
// names finish in the case's name, such as `/BadColour`, instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Fields, RenderBadDataTest,
    ::testing::Values(
        BadDataCase{"BadColour", R"({ "type": "Camera", "backgroundColor": "#12345" })", "is not a colour"},
        BadDataCase{"UnknownShape", R"({ "type": "ShapeRenderer", "shapes": [ { "type": "hexagon" } ] })",
                    "unknown shape type 'hexagon'"},
        BadDataCase{
            "ShortPolygon",
            R"({ "type": "ShapeRenderer", "shapes": [ { "type": "polygon", "points": [[0, 0], [1, 0]] } ] })",
            "at least 3 points"},
        BadDataCase{"NegativeRadius",
                    R"({ "type": "ShapeRenderer", "shapes": [ { "type": "circle", "radius": -1 } ] })",
                    "'radius'"},
        BadDataCase{"UnknownMode", R"({ "type": "LineRenderer", "textureMode": "Wrap" })",
                    "unknown texture mode 'Wrap'"},
        BadDataCase{"UnknownPattern",
                    R"({ "type": "LineRenderer", "materials": [ { "pattern": "plaid" } ] })",
                    "unknown pattern 'plaid'"},
        BadDataCase{"MissingMaterialFile",
                    R"({ "type": "LineRenderer", "materials": [ "materials/none.json" ] })",
                    "materials/none.json"},
        BadDataCase{"MaterialOutsideData", R"({ "type": "LineRenderer", "materials": [ "../secret.json" ] })",
                    "leaves the data folder"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test

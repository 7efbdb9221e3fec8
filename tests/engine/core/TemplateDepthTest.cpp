// How deep scene data may nest objects: up to Template::kMaxDepth levels load, deeper ones are a
// DataError naming the file and the object's path, fast and without running out of stack, whether
// the levels are children or templates written inline in a field. The JSON parser itself takes far
// deeper files in its stride; copying a deep value would not, so none is copied before its check.
#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/BoundAction.h"
#include "engine/core/DataError.h"
#include "engine/core/Assets.h"
#include "engine/core/TemplateAsset.h"
#include "engine/core/World.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

constexpr const char* kFile = "templates/deep.json";
// The sanitizer builds (the Makefile defines LASSO_SANITIZED there) load tens of times slower; the
// time bounds below still tell a blow-up from a slow machine at ten times their size.
#ifdef LASSO_SANITIZED
constexpr double kSlower = 10;
#else
constexpr double kSlower = 1;
#endif

// A chain of `levels` objects, "Root" on top, then "L2", "L3", …, each a child of the one above
// and one unit to the right of it.
std::string Chain(int levels) {
  std::string text;
  for (int i = 1; i <= levels; ++i) {
    std::string name = i == 1 ? "Root" : "L" + std::to_string(i);
    text += R"({"name": ")" + name + R"(", "position": [1, 0])";
    if (i < levels) text += R"(, "children": [)";
  }
  text += "}";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

// The processor time of this thread: what the work itself cost, however many other programs share
// the machine (a wall-clock bound fails on a busy one).
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string ErrorOf(const std::string& text) {
  try {
    Template::FromJson(nlohmann::json::parse(text), kFile, nullptr);
  } catch (const DataError& e) {
    return e.what();
  }
  return "loaded";
}

TEST(TemplateDepthTest, TheDeepestAllowedChainLoadsWithEveryLevelInPlace) {
  World world;
  GameObject* o = world.Instantiate(
      *Template::FromJson(nlohmann::json::parse(Chain(Template::kMaxDepth)), kFile, nullptr));
  ASSERT_NE(o, nullptr);
  for (int i = 2; i <= Template::kMaxDepth; ++i) {
    o = o->FindChild("L" + std::to_string(i));
    ASSERT_NE(o, nullptr) << "level " << i;
  }
  EXPECT_TRUE(o->children().empty());
  EXPECT_FLOAT_EQ(o->transform.position().x, Template::kMaxDepth);
}

TEST(TemplateDepthTest, OneLevelDeeperOrTwentyThousandIsRefusedNamingTheObject) {
  struct Case {
    int levels;
    const char* scene;  // "": a template; else the chain is the second root of a scene
    double seconds;     // of processor time, at most
  } cases[] = {{Template::kMaxDepth + 1, "", 1}, {20000, "", 2}, {20000, R"({"name": "First"}, )", 2}};
  for (const Case& c : cases) {
    const std::string text =
        *c.scene ? std::string(R"({"objects": [)") + c.scene + Chain(c.levels) + "]}" : Chain(c.levels);
    const double start = ThreadSeconds();
    const std::string error = ErrorOf(text);
    const double took = ThreadSeconds() - start;
    EXPECT_EQ(
        error,
        std::string(kFile) +
            ": object 'Root/L2/L3/.../L255/L256/L257': nested 257 objects deep; at most 256 are allowed")
        << c.levels;
    EXPECT_LT(took, c.seconds * kSlower) << c.levels << " levels";
  }
}

// Holds a template written in its field, as a spawner of coins does.
class Spawner : public Component {
 public:
  TemplateAsset prefab;
};

// `levels` objects, each holding the next as its Spawner's inline prefab.
std::string InlineChain(int levels) {
  std::string text;
  for (int i = 1; i <= levels; ++i) {
    text += R"({"name": "S)" + std::to_string(i) + R"(")";
    if (i < levels) text += R"(, "components": [{"type": "CoreTestSpawner", "prefab": )";
  }
  text += "}";
  for (int i = 1; i < levels; ++i) text += "}]}";  // the prefab's component, its list, its holder
  return text;
}

TEST(TemplateDepthTest, InlineTemplatesCountTowardsTheDepthOfTheObjectHoldingThem) {
  ComponentRegistry::Global().Add<Spawner>("CoreTestSpawner").Field("prefab", &Spawner::prefab);
  struct Case {
    int levels;
    bool loads;
  } cases[] = {{Template::kMaxDepth, true}, {Template::kMaxDepth + 1, false}, {20000, false}};
  for (const Case& c : cases) {
    const std::string error = ErrorOf(InlineChain(c.levels));
    if (c.loads) {
      EXPECT_EQ(error, "loaded");
    } else {
      EXPECT_NE(error.find("object 'S257': nested 257 objects deep; at most 256 are allowed"),
                std::string::npos)
          << error.substr(0, 300);
      EXPECT_EQ(error.rfind(kFile, 0), 0u) << "named from the file down: " << error.substr(0, 300);
    }
  }
}

TEST(TemplateDepthTest, FilesThatNameEachOtherAsTemplatesAreRefusedNotLoadedForever) {
  ComponentRegistry::Global().Add<Spawner>("CoreTestSpawner").Field("prefab", &Spawner::prefab);
  struct Case {
    std::vector<std::pair<const char*, const char*>> files;  // path, the template its spawner names
    const char* message;
  } cases[] = {
      {{{"loop/self.json", "loop/self.json"}}, "loop/self.json: the file refers back to itself"},
      {{{"loop/a.json", "loop/b.json"}, {"loop/b.json", "loop/a.json"}}, "loop/a.json: the file refers back to itself"},
  };
  for (const Case& c : cases) {
    TempDataDir dir;
    for (auto [file, names] : c.files)
      dir.Write(file, std::string(R"({"name": "S", "components": [{"type": "CoreTestSpawner", "prefab": ")") + names +
                          "\"}]}");
    Assets assets(dir.path());
    try {
      assets.LoadTemplate(c.files[0].first);
      ADD_FAILURE() << "loaded " << c.files[0].first;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Nothing is left marked as loading: a file without a loop loads afterwards.
    dir.Write("loop/plain.json", R"({"name": "Plain"})");
    EXPECT_NO_THROW(assets.LoadTemplate("loop/plain.json"));
  }
}

// Bound to an operation in data, as a button's click is.
class Pinged : public Component {
 public:
  BoundAction onDone;
  void Ping() {}
};

// Copying a JSON value recurses as deep as it nests: a bound action's argument is checked first,
// so one nested far too deep is refused without being copied.
TEST(TemplateDepthTest, ABoundArgumentNestedFarTooDeepIsRefusedNotCopied) {
  ComponentRegistry::Global()
      .Add<Pinged>("CoreTestPinged")
      .Field("onDone", &Pinged::onDone)
      .Action("Ping", &Pinged::Ping);
  const int levels = 300000;
  const std::string text = R"({"id": "self", "name": "Bell", "components": [{"type": "CoreTestPinged", )"
                           R"("onDone": {"target": "#self", "call": "Ping", "arg": )" +
                           std::string(levels, '[') + std::string(levels, ']') + "}}]}";
  EXPECT_EQ(ErrorOf(text),
            std::string(kFile) +
                ": object 'Bell': component 'CoreTestPinged', field 'onDone': argument of 'Ping': "
                "this operation takes no argument");
}

// nlohmann's parser keeps its own stack and frees nested values without recursion: a million
// levels reach the template loader, which refuses them at once.
TEST(TemplateDepthTest, AMillionNestedListsParseAndAreRefusedAsNoObject) {
  const int levels = 1000000;
  const std::string text = std::string(levels, '[') + std::string(levels, ']');
  EXPECT_EQ(ErrorOf(text), std::string(kFile) + ": object '?': expected an object, got a list");
  const std::string objects =
      std::string(R"({"objects": )") + std::string(levels, '[') + std::string(levels, ']') + "}";
  EXPECT_NE(ErrorOf(objects).find("expected an object, got a list"), std::string::npos);
}

}  // namespace
}  // namespace engine::test

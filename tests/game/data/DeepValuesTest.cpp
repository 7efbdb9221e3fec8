// Game fields that name one of a few values (a mute key, a label type, an animation state) refuse a
// value nested thousands deep with the usual one-line error: the message names its kind instead of
// printing it, which would recurse as deep as the value goes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "game/GameComponents.h"

namespace {

TEST(DeepValues, AFieldOfNamedValuesRefusesADeeplyNestedValueInOneLine) {
  RegisterGameComponents();
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  struct Case {
    const char* component;
    const char* field;
  } cases[] = {
      {"SettingAudioButton", "buttonKey"},
      {"LevelLabel", "labelType"},
      {"BaseAnimSpine", "listAnimEventAction\": [{\"state"},
  };
  for (const Case& c : cases) {
    std::string text = std::string(R"({"name": "Deep", "components": [{"type": ")") + c.component + R"(", ")" +
                       c.field + R"(": )" + deep + (std::string(c.field).find('[') != std::string::npos ? "}]" : "") +
                       "}]}";
    try {
      engine::Template::FromJson(nlohmann::json::parse(text), "deep.json", nullptr);
      ADD_FAILURE() << c.component << " took the value";
    } catch (const engine::DataError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("got a list"), std::string::npos) << c.component << ": " << what.substr(0, 200);
      EXPECT_LT(what.size(), 400u) << c.component;
    }
  }
}

}  // namespace

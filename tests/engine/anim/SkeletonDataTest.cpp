// Skeleton files: what loads, and bad data refused with a message naming the file and the item.
#include <gmock/gmock.h>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/engine/core/TempDataDir.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Feeds JSON text straight to the skeleton parser and returns the refusal message, or "loaded"
// when nothing was thrown, so a bad skeleton that gets accepted fails the caller's comparison. The
// path is just a label for messages; no such file is read. Only DataError is caught: malformed
// JSON throws nlohmann's own parse error, which escapes and fails the test, so cases need valid
// JSON with bad content.
std::string LoadError(const std::string& text) {
  try {
    Assets unused(".");  // a skeleton file refers to no other file
    SkeletonData::FromJson(nlohmann::json::parse(text), "skeletons/bad.json", unused);
  } catch (const DataError& e) {
    return e.what();
  }
  return "loaded";
}

TEST(AnimSkeletonDataTest, TheTestSkeletonLoadsAsWritten) {
  auto data = TestSkeletonData();
  // Asserted rather than expected, because bones[2] below would be out of range in a shorter list.
  ASSERT_EQ(data->bones.size(), 3u);
  // Parents and slot bones are held as indices into the bone list: the third bone hangs from the
  // second, and the second slot sits on the third bone.
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_EQ(data->slots[1].bone, 2);
  const Animation* wave = data->FindAnimation("wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->duration, 1.0f);  // from its last key
  ASSERT_EQ(wave->events.size(), 2u);
  EXPECT_EQ(wave->events[0].time, 0.25f);  // sorted by time whatever the file's order
  EXPECT_EQ(data->FindAnimation("jump")->duration, 0.5f);
  EXPECT_EQ(data->FindSkin("boy")->slots.size(), 1u);
  // An unknown name gives null here, while Skeleton::SetSkin throws for the same name.
  EXPECT_EQ(data->FindSkin("pirate"), nullptr);
}

TEST(AnimSkeletonDataTest, BadDataIsRefusedNamingTheItem) {
  // A bone "b" with a slot "s" showing "a"; each case adds or breaks one part.
  const std::string bones = R"("bones": [ { "name": "b" } ])";
  // Kept apart from the bones because the bad-slot cases supply their own "slots" list. Neither
  // string has outer braces, so each case adds them around its extra fields.
  const std::string slots =
      R"("slots": [ { "name": "s", "bone": "b", "attachments": { "a": [ { "type": "circle" } ] } } ])";
  const std::string base = bones + ", " + slots;
  struct Case {
    std::string json;
    std::string message;  // after "skeletons/bad.json: "
  };
  // Messages lead from the outer item to the inner one, and lists count from 0: with key times 1
  // and 0.5, key 1 is the one refused. A bone without a name is given by its index. Parents must
  // be listed before their children, which also rules out cycles. In the last case the stated
  // duration of 0.5 s would cut off the event at 1 s.
  const Case cases[] = {
      {"{}", R"(missing "bones")"},
      {R"({ "bones": [] })", "bones: expected a list of at least one bone"},
      {R"({ "bones": [ { "name": "b" } ], "bonez": [] })", "unknown field 'bonez'"},
      {R"({ "bones": [ { "name": "a" }, { "name": "a" } ] })", "bone 'a': a bone of this name is already listed"},
      {R"({ "bones": [ { "name": "a", "parent": "b" }, { "name": "b" } ] })",
       "bone 'a': parent 'b' is not a bone listed before it"},
      {R"({ "bones": [ { "name": "a", "rotaton": 5 } ] })", "bone 'a': unknown field 'rotaton'"},
      {R"({ "bones": [ { "parent": "x" } ] })", R"(bone 0: missing "name")"},
      {R"({ "bones": [ { "name": "a", "position": 3 } ] })", "bone 'a': position: expected [x, y]"},
      {"{" + bones + R"(, "slots": [ { "name": "s", "bone": "x" } ] })", "slot 's': bone 'x' is not in the skeleton"},
      {"{" + bones + R"(, "slots": [ { "name": "s", "bone": "b", "attachment": "gone" } ] })",
       "slot 's': attachment 'gone' is not one of the slot's attachments"},
      {"{" + bones + R"(, "slots": [ { "name": "s", "bone": "b", "attachments": { "a": [ { "type": "blob" } ] } } ] })",
       "slot 's': attachment 'a': shape 0: unknown shape type 'blob'"},
      {"{" + base + R"(, "skins": { "boy": { "t": {} } } })", "skin 'boy': slot 't': not a slot of the skeleton"},
      {"{" + base + R"(, "skins": { "boy": { "s": { "attachment": "x" } } } })",
       "skin 'boy': slot 's': attachment 'x' is not an attachment of slot 's'"},
      {"{" + base + R"(, "skins": { "boy": { "s": { "color": "mauve-ish" } } } })", "skin 'boy': slot 's': color: "},
      {"{" + base + R"(, "animations": { "w": { "bones": { "zz": {} } } } })",
       "animation 'w': bone 'zz': not a bone of the skeleton"},
      {"{" + base +
           R"(, "animations": { "w": { "bones": { "b": { "rotate": [ { "time": 1, "value": 0 }, { "time": 0.5, "value": 1 } ] } } } } })",
       "animation 'w': bone 'b': rotate: key 1: times must increase from key to key"},
      {"{" + base + R"(, "animations": { "w": { "bones": { "b": { "rotate": [ { "time": -1, "value": 0 } ] } } } } })",
       "animation 'w': bone 'b': rotate: key 0: time must not be negative"},
      {"{" + base + R"(, "animations": { "w": { "bones": { "b": { "rotate": [] } } } } })",
       "animation 'w': bone 'b': rotate: a timeline needs at least one key"},
      {"{" + base + R"(, "animations": { "w": { "bones": { "b": { "translate": [ { "time": 0, "value": 2 } ] } } } } })",
       "animation 'w': bone 'b': translate: key 0: value: expected [x, y]"},
      {"{" + base + R"(, "animations": { "w": { "bones": { "b": { "spin": [] } } } } })",
       "animation 'w': bone 'b': unknown field 'spin'"},
      {"{" + base + R"(, "animations": { "w": { "slots": { "s": { "attachment": [ { "time": 0, "value": "x" } ] } } } } })",
       "animation 'w': slot 's': attachment: key 0: value: attachment 'x' is not an attachment of slot 's'"},
      {"{" + base + R"(, "animations": { "w": { "slots": { "s": { "color": [ { "time": 0 } ] } } } } })",
       R"(animation 'w': slot 's': color: key 0: missing "value")"},
      {"{" + base + R"(, "animations": { "w": { "events": [ { "time": 0.5 } ] } } })",
       R"(animation 'w': event 0: missing "name")"},
      {"{" + base + R"(, "animations": { "w": { "duration": 0.5, "events": [ { "name": "e", "time": 1 } ] } } })",
       "animation 'w': duration 0.5 s ends before the last key or event at 1 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error = LoadError(c.json);
    // A prefix match, since the colour case stops at "color: " and leaves the rest of the wording
    // open.
    EXPECT_THAT(error, StartsWith("skeletons/bad.json: " + c.message));
  }
}

TEST(AnimSkeletonDataTest, AssetsLoadAFileOnceAndNameItInErrors) {
  TempDataDir dir;
  dir.Write("skeletons/boy.json", kTestSkeleton);
  dir.Write("skeletons/broken.json", R"({ "bones": [ { "name": "a", "parent": "a" } ] })");
  Assets assets(dir.path());
  auto first = assets.Load<SkeletonData>("skeletons/boy.json");
  // Equal pointers: the second load hands back the object already held, not an equal copy.
  EXPECT_EQ(assets.Load<SkeletonData>("skeletons/boy.json"), first);
  try {
    assets.Load<SkeletonData>("skeletons/broken.json");
    FAIL() << "loaded";
  } catch (const DataError& e) {
    // The whole text is compared, so the file name must appear once, as the prefix. A bone that
    // names itself as parent breaks the same rule as a later parent, since it is not listed before
    // itself.
    EXPECT_STREQ(e.what(), "skeletons/broken.json: bone 'a': parent 'a' is not a bone listed before it");
  }
}

}  // namespace
}  // namespace engine::test

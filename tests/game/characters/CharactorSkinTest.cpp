// The chosen skin on a character: the stored one at start ("boy" on a fresh install), on the
// skeleton the component's type names, then whatever the shop announces on the bus.
#include <gtest/gtest.h>

#include <optional>

#include "game/characters/CharactorSkin.h"
#include "game/core/MsgBus.h"
#include "tests/game/characters/CharacterFixture.h"

namespace lasso::test {
namespace {

using CharactorSkinTest = CharacterFixture;

std::string SkinOf(const engine::Skeleton* skeleton) {
  return skeleton && skeleton->skin() ? skeleton->skin()->name : "";
}

TEST_F(CharactorSkinTest, DressesTheNamedSkeletonInTheStoredSkinThenInTheShopsChoice) {
  struct Case {
    nlohmann::json skeletonType;
    std::optional<std::string> stored;
    std::string spine, graphic;  // skins after the start ("": untouched)
  } cases[] = {
      {"Spine", std::nullopt, "boy", ""},  // a fresh install
      {"Spine", "girl", "girl", ""},
      {"Graphic", std::nullopt, "", "boy"},
      {1, "girl", "", "girl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skeletonType.dump() + " " + c.stored.value_or("(nothing stored)"));
    store.DeleteAll();
    if (c.stored) engine::Prefs::SetString("CharactorSkin", *c.stored);
    Stage({{{"name", "Bus"}, {"components", {{{"type", "MsgBus"}}}}},
           Figure("hero", "SkeletonAnimation", WorldController(), "skeletonAnimation"),
           Figure("figure", "SkeletonGraphic", UIController(), "skeletonGraphic"),
           {{"name", "Skin"},
            {"components",
             {{{"type", "CharactorSkin"}, {"currentSkin", 3}, {"skeletonType", c.skeletonType},
               {"spineSkeleton", "#hero"}, {"graphicSkeleton", "#figure"}}}}}});
    const engine::Skeleton* spine = Find<BaseAnimSpine>("hero")->GetSkelektonAnim()->skeleton();
    const engine::Skeleton* graphic = Find<BaseGraphicSpine>("figure")->skeleton()->skeleton();
    EXPECT_EQ(SkinOf(spine), "") << "nothing before the first frame";
    world->Frame();
    EXPECT_EQ(SkinOf(spine), c.spine);
    EXPECT_EQ(SkinOf(graphic), c.graphic);
    // Only the world character logs its skin.
    std::vector<std::string> expected;
    if (!c.spine.empty()) expected.push_back("Set skin:<color=#e00b84>" + c.spine + "</color>");
    std::vector<std::string> skinLines;
    for (const std::string& line : log.Lines())
      if (line.starts_with("Set skin:")) skinLines.push_back(line);
    EXPECT_EQ(skinLines, expected);

    MsgBus::_->UpdateCharactorSkin(c.stored ? "boy" : "girl");
    std::string next = c.stored ? "boy" : "girl";
    EXPECT_EQ(SkinOf(spine), c.spine.empty() ? "" : next);
    EXPECT_EQ(SkinOf(graphic), c.graphic.empty() ? "" : next);
    log.Clear();
  }
}

TEST_F(CharactorSkinTest, WithoutItsSkeletonOrABusItOnlyDoesWhatItCan) {
  // The loading screen has no bus; a character whose skeleton is not linked is skipped.
  Stage({Figure("hero", "SkeletonAnimation", WorldController(), "skeletonAnimation"),
         {{"name", "Linked"}, {"components", {{{"type", "CharactorSkin"}, {"spineSkeleton", "#hero"}}}}},
         {{"name", "Unlinked"}, {"components", {{{"type", "CharactorSkin"}, {"skeletonType", "Graphic"}}}}}});
  world->Frames(2);
  EXPECT_EQ(SkinOf(Find<BaseAnimSpine>("hero")->GetSkelektonAnim()->skeleton()), "boy");
  EXPECT_EQ(Find<CharactorSkin>("Linked")->skeletonType, SkeletonType::Spine) << "the default type";
}

}  // namespace
}  // namespace lasso::test

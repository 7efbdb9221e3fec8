// Skeleton posing and skins: a skin changes slot attachments and colours, a skin change resets the
// slots an animation had changed, and unknown skins are refused without changing anything.
#include <gmock/gmock.h>

#include <stdexcept>

#include "tests/engine/anim/AnimFixture.h"

namespace engine::test {
namespace {

class AnimSkeletonTest : public AnimFixture {};

TEST_F(AnimSkeletonTest, SkinsChangeAttachmentsAndColours) {
  struct Case {
    const char* skin;  // "" = no skin set
    const char* body;
    Color bodyColor;
    const char* hand;
    Color handColor;
    size_t bodyShapes;
  };
  const Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
  const Case cases[] = {
      {"", "plain", Color::White(), "open", green, 1},
      {"boy", "hat", red, "open", green, 2},
      {"girl", "plain", Color::White(), "fist", green, 1},  // a skin leaves the slots it does not name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("skin '") + c.skin + "'");
    Skeleton s(data);
    if (*c.skin) s.SetSkin(c.skin);
    EXPECT_EQ(s.FindSlot("body")->attachment, c.body);
    EXPECT_EQ(s.FindSlot("body")->color, c.bodyColor);
    EXPECT_EQ(s.FindSlot("hand")->attachment, c.hand);
    EXPECT_EQ(s.FindSlot("hand")->color, c.handColor);
    const std::vector<Shape>* shapes = s.Attachment(data->FindSlot("body"));
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->size(), c.bodyShapes);
  }
}

TEST_F(AnimSkeletonTest, ChangingSkinResetsSlotsAnAnimationChanged) {
  skeleton.SetSkin("girl");
  state.SetAnimation(0, "wave", false)->trackTime = 0.5;
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.FindSlot("body")->color.r, 0.5f);
  skeleton.SetSkin("boy");
  EXPECT_EQ(skeleton.skin()->name, "boy");
  EXPECT_EQ(skeleton.FindSlot("body")->attachment, "hat");
  EXPECT_EQ(skeleton.FindSlot("body")->color, Color(1, 0, 0, 1));
  EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "open");  // the boy skin does not dress the hand
}

TEST_F(AnimSkeletonTest, AnUnknownSkinIsRefusedAndTheOldOneStays) {
  skeleton.SetSkin("boy");
  EXPECT_THROW(skeleton.SetSkin("pirate"), std::invalid_argument);
  EXPECT_EQ(skeleton.skin()->name, "boy");
  EXPECT_EQ(skeleton.FindSlot("body")->attachment, "hat");
}

TEST_F(AnimSkeletonTest, SetupPoseWorldTransformsAndDrawOrder) {
  // The arm is turned 90°, so the hand 2 units along it sits above the arm's root.
  EXPECT_NEAR(skeleton.FindBone("hand")->worldPosition().x, 1, 1e-5);
  EXPECT_NEAR(skeleton.FindBone("hand")->worldPosition().y, 2, 1e-5);
  EXPECT_NEAR(skeleton.FindBone("hand")->worldRotation(), 90, 1e-4);
  EXPECT_EQ(skeleton.DrawOrder(), (std::vector<int>{1, 0}));  // hand (order 0) before body (order 1)
  EXPECT_EQ(skeleton.Attachment(1)->front().radius, 0.2f);
  skeleton.FindSlot("hand")->attachment.reset();
  EXPECT_EQ(skeleton.Attachment(1), nullptr);
}

}  // namespace
}  // namespace engine::test

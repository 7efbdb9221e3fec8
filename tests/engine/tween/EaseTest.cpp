// The named eases at the points that identify them (ends, midpoints, overshoots, the bounce joints),
// and eases written by name in scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/tween/Ease.h"

namespace engine::test {
namespace {

// Checks the ease curves and their lookup by name. The list below feeds the tests that hold for
// every listed ease: exact ends with clamping, and a round trip through EaseName and ParseEase. It
// is kept by hand, so a new ease gets neither check until it is added here. The other tests look
// at single curves, through a table of known points and a fine scan for peaks.
constexpr Ease kAllEases[] = {Ease::Linear,   Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                              Ease::InQuad,   Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                              Ease::OutCubic, Ease::InOutCubic, Ease::InBack,    Ease::OutBack,
                              Ease::InBounce, Ease::OutBounce,  Ease::OutElastic};

TEST(TweenEaseTest, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    // Compared exactly, not within a tolerance: the tween tests expect a finished value to equal
    // its end, which needs an ease of exactly 1 there.
    EXPECT_EQ(EaseValue(ease, 0), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1), 1.0f);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << "clamped below";
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << "clamped above";
  }
}

struct Point {
  Ease ease;
  float t, value;
};

TEST(TweenEaseTest, KnownValuesOfEachCurve) {
  // clang-format off
  const Point points[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 0.292893f},      // 1 - cos(45°)
      {Ease::OutSine, 0.5f, 0.707107f},     // sin(45°)
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.146447f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InBack, 0.5f, -0.0876975f},    // dips below the start
      {Ease::OutBack, 0.5f, 1.0876975f},    // overshoots the end
      {Ease::OutBounce, 1 / 2.75f, 1.0f},   // the first fall lands on the end
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 2 / 2.75f, 1.0f},   // the second bounce lands
      {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::InBounce, 0.5f, 0.234375f},    // the mirror of OutBounce
      {Ease::OutElastic, 0.5f, 1.015625f},  // 1 + 2^-5 · sin(150°)
  };
  // clang-format on
  for (const Point& p : points) {
    SCOPED_TRACE(std::string(EaseName(p.ease)) + " at " + std::to_string(p.t));
    // The table holds rounded decimals, so the tolerance has to cover their last digit as well as
    // float error.
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.value, 1e-5);
  }
}

TEST(TweenEaseTest, BackOvershootsByAboutTenPercentAndElasticSwingsPastTheEnd) {
  // Starting from 0 is enough, as each curve passes above 0 or, for InBack, below it.
  float outBackPeak = 0, inBackDip = 0, elasticPeak = 0;
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f;
    outBackPeak = std::max(outBackPeak, EaseValue(Ease::OutBack, t));
    inBackDip = std::min(inBackDip, EaseValue(Ease::InBack, t));
    elasticPeak = std::max(elasticPeak, EaseValue(Ease::OutElastic, t));
  }
  EXPECT_NEAR(outBackPeak, 1.1f, 0.001f);
  EXPECT_NEAR(inBackDip, -0.1f, 0.001f);
  EXPECT_GT(elasticPeak, 1.3f);
}

TEST(TweenEaseTest, SceneDataNamesAnEaseExactly) {
  for (Ease ease : kAllEases) EXPECT_EQ(ParseEase(EaseName(ease)), ease);
  // Case matters, and an unknown name gives an empty result here, while the scene field parser
  // below throws.
  EXPECT_EQ(ParseEase("outbounce"), std::nullopt);
  LoadContext ctx;
  // Parse yields a callable, and the ease comes out when that is called with a BuildContext.
  EXPECT_EQ(FieldTraits<Ease>::Parse("OutBounce", ctx)(BuildContext{}), Ease::OutBounce);
  EXPECT_THROW(FieldTraits<Ease>::Parse("Bouncy", ctx), FieldError);
  EXPECT_THROW(FieldTraits<Ease>::Parse(3, ctx), FieldError);
}

}  // namespace
}  // namespace engine::test

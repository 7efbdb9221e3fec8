// The game's skeleton files: each loads, has every animation and skin the game names (all in lower
// case), with the lengths, loop shapes and "step" events the characters rely on, and the player
// character stands on its feet at about 1.6 world units in every skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonMesh.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

std::shared_ptr<const SkeletonData> LoadData(const std::string& file) {
  WorldOptions options;
  options.dataDir = LASSO_TEST_DATA;
  World world(std::move(options));
  return world.assets().Load<SkeletonData>(file);
}

// The vertical extent of the skeleton's look, world units.
std::pair<float, float> Heights(const Skeleton& skeleton) {
  Mesh mesh;
  SkeletonMesh::Build(skeleton, BoneMatrix{}, 100, Color::White(), mesh);
  float low = std::numeric_limits<float>::max(), high = -low;
  for (const MeshVertex& v : mesh.vertices) {
    low = std::min(low, v.position.y);
    high = std::max(high, v.position.y);
  }
  return {low, high};
}

TEST(SkeletonFilesTest, EveryNamedAnimationAndSkinIsThere) {
  struct Anim {
    const char* name;
    float minSeconds, maxSeconds;
    int steps;  // "step" events per play
  };
  struct File {
    const char* path;
    std::vector<Anim> animations;
    std::vector<const char*> skins;
    bool moreSkins = false;  // the shop's skins follow the ones named here
  };
  const File files[] = {
      {"skeletons/character.json",
       {{"idle", 1.4f, 1.8f, 0},
        {"run", 0.4f, 0.6f, 2},
        {"win", 0.6f, 2.0f, 0},
        {"lose", 1.0f, 3.0f, 0},
        {"jump", 0.7f, 0.9f, 0},
        {"jumplx", 0.3f, 0.6f, 0}},
       {"boy", "girl", "ninja", "pirate", "robot", "princess"},
       true},
      {"skeletons/winframe.json", {{"idle", 1.0f, 4.0f, 0}, {"run", 1.3f, 1.7f, 0}}, {}},
      {"skeletons/walker.json", {{"idle", 0.5f, 2.0f, 0}, {"run", 0.3f, 1.0f, 2}}, {}},
  };
  for (const File& f : files) {
    SCOPED_TRACE(f.path);
    std::shared_ptr<const SkeletonData> data = LoadData(f.path);
    ASSERT_NE(data, nullptr);
    for (const Anim& a : f.animations) {
      SCOPED_TRACE(a.name);
      const Animation* found = data->FindAnimation(a.name);
      ASSERT_NE(found, nullptr);
      EXPECT_GE(found->duration, a.minSeconds);
      EXPECT_LE(found->duration, a.maxSeconds);
      EXPECT_EQ(std::count_if(found->events.begin(), found->events.end(),
                              [](const AnimationEvent& e) { return e.name == "step"; }),
                a.steps);
    }
    for (const char* skin : f.skins) EXPECT_NE(data->FindSkin(skin), nullptr) << skin;
    if (f.moreSkins)
      EXPECT_GT(data->skins.size(), f.skins.size());
    else
      EXPECT_EQ(data->skins.size(), f.skins.size());
  }
}

// Loops join up: the pose at the end of each looping animation is the pose at its start.
TEST(SkeletonFilesTest, LoopingAnimationsEndWhereTheyStart) {
  const std::pair<const char*, const char*> loops[] = {
      {"skeletons/character.json", "idle"}, {"skeletons/character.json", "run"},
      {"skeletons/character.json", "win"},  {"skeletons/character.json", "lose"},
      {"skeletons/winframe.json", "idle"},  {"skeletons/walker.json", "idle"},
      {"skeletons/walker.json", "run"}};
  for (auto [file, name] : loops) {
    SCOPED_TRACE(std::string(file) + " " + name);
    auto data = LoadData(file);
    const Animation* a = data->FindAnimation(name);
    ASSERT_NE(a, nullptr);
    for (const BoneTimelines& t : a->bones) {
      SCOPED_TRACE(data->bones[t.bone].name);
      if (!t.rotate.empty()) {
        // Whole turns join up too (a ray wheel turning one ray's step).
        float d = std::fmod(std::fabs(t.rotate.Sample(0) - t.rotate.Sample(a->duration)), 30.0f);
        EXPECT_NEAR(std::min(d, 30 - d), 0, 1e-3);
      }
      if (!t.translate.empty()) {
        EXPECT_NEAR(Vec2::Distance(t.translate.Sample(0), t.translate.Sample(a->duration)), 0, 1e-3);
      }
      if (!t.scale.empty()) {
        EXPECT_NEAR(Vec2::Distance(t.scale.Sample(0), t.scale.Sample(a->duration)), 0, 1e-3);
      }
    }
  }
}

TEST(SkeletonFilesTest, TheCharacterStandsOnItsFeetAboutOnePointSixTallInEverySkin) {
  auto data = LoadData("skeletons/character.json");
  for (const SkinData& skin : data->skins) {
    SCOPED_TRACE(skin.name);
    Skeleton skeleton(data);
    skeleton.SetSkin(skin.name);
    AnimationState state(data);
    state.SetAnimation(0, "idle", true);
    state.Update(0);
    state.Apply(skeleton);
    auto [low, high] = Heights(skeleton);
    EXPECT_NEAR(low, 0, 0.03);  // feet (with their outline) on the origin
    EXPECT_GT(high, 1.45f);
    EXPECT_LT(high, 2.0f);  // hats and antennas included
    // Every animation plays in every skin.
    for (const Animation& a : data->animations) {
      state.SetAnimation(0, a.name, false);
      state.Update(a.duration * 0.5f);
      state.Apply(skeleton);
      EXPECT_GT(Heights(skeleton).second, 1.0f) << a.name;
    }
  }
}

}  // namespace
}  // namespace engine::test

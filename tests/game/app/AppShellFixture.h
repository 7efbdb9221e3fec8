// A World over a temporary data folder for the app shell's tests: small scenes written by the
// test (the game scene stand-in is one named object), the frame loop on the manual clock of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "tests/engine/core/TempDataDir.h"

namespace lasso::test {

class AppShellFixture : public ::testing::Test {
 protected:
  AppShellFixture() {
    RegisterGameComponents();
    data.Write("scenes/GamePlay.json", R"({"name": "GamePlay", "objects": [{"name": "GameThing"}]})");
  }

  // A fresh World over the folder, on `scene`, with its first frame run.
  void Start(const std::string& scene) {
    world.reset();
    engine::WorldOptions options;
    options.dataDir = data.path();
    options.seed = seed;
    world = std::make_unique<engine::World>(std::move(options));
    world->LoadScene(scene);
    world->Frame();
  }
  // A file of the game's own data, copied into the folder.
  void CopyGameData(const std::string& relPath) {
    std::ifstream in(std::string(LASSO_TEST_DATA) + "/" + relPath);
    std::stringstream text;
    text << in.rdbuf();
    data.Write(relPath, text.str());
  }
  // Frames of 1/60 s until `seconds` more have passed.
  void Wait(double seconds) { world->Frames(static_cast<int>(std::lround(seconds * 60))); }
  double Now() const { return world->clock().timeAsDouble(); }
  template <class T>
  T* Find() const {
    return world->FindObjectOfType<T>(true);
  }

  engine::test::TempDataDir data;
  uint32_t seed = 0;
  std::unique_ptr<engine::World> world;
};

}  // namespace lasso::test

// A bare World over the game's data (so clip lengths are known) and a fresh in-memory store, with
// helpers that build the app's audio objects in code and read the silent back end's journal.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"

namespace lasso::test {

class AudioAppFixture : public ::testing::Test {
 protected:
  AudioAppFixture()
      : world(std::make_unique<engine::World>(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0})) {}

  engine::AudioSource* Source(const std::string& name, engine::GameObject* parent = nullptr) {
    return world->CreateGameObject(name, parent)->AddComponent<engine::AudioSource>();
  }
  std::vector<engine::PlayedSound>& played() { return engine::AudioSystem::Of(*world).silent().played; }
  engine::AudioMixer& mixer() { return engine::AudioSystem::Of(*world).mixer(); }
  float Db(const char* parameter) {
    float db = 999;
    EXPECT_TRUE(mixer().GetFloat(parameter, db)) << parameter;
    return db;
  }
  double Now() const { return world->clock().timeAsDouble(); }
  // Frames of 1/60 s until `seconds` more have passed.
  void Wait(double seconds) { world->Frames(static_cast<int>(std::lround(seconds * 60))); }

  engine::MemoryStore store;
  engine::ScopedPrefs prefs{store};
  std::unique_ptr<engine::World> world;
};

}  // namespace lasso::test

// A live GamePlay scene over an in-memory store, with analytics recorded and already forwarding,
// for tests of the game flow. Frame() runs one 1/60 s frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "game/analytics/RecordingServices.h"
#include "game/analytics/UserLogServer.h"

namespace lasso::test {

class GameSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    Vantor::Scripts::Common::UserLogServer::UserLogServer::LogServer().InitComplete(true);
  }

  // Loads GamePlay and runs its first frame, so every component has started and subscribed.
  void StartScene() {
    world.reset();  // one World at a time: the old one goes before the new one is made
    world = std::make_unique<engine::World>(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
    world->LoadScene("GamePlay");
    world->Frame();
  }

  std::vector<std::string> Events(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& line : analytics.services.Journal())
      if (line.starts_with(prefix)) out.push_back(line);
    return out;
  }

  AnalyticsHarness analytics;  // store, services and log server, reset around each test
  std::unique_ptr<engine::World> world;
};

}  // namespace lasso::test

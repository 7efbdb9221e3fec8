// A World over the game's data with local ad networks of the test's own (fast answers, full fill
// unless a case says otherwise), put in before the ads client is made and taken out after it goes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "platform/LocalAdmobNetwork.h"
#include "platform/LocalMaxNetwork.h"
#include "engine/services/MainThreadDispatcher.h"
#include "game/GameComponents.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AdsRemoteSwitch.h"
#include "game/ads/AppConfig.h"
#include "game/ads/MaxAdsClient.h"
#include "game/analytics/RecordingServices.h"
#include "game/analytics/UserLogServer.h"

namespace lasso::test {

using Vantor::Scripts::Business::Context::AdsClient::MaxAdsClient;
using Vantor::Scripts::Business::Context::AdsClient::ShowResult;

class AdsFixture : public ::testing::Test {
 protected:
  static constexpr float kLatency = 0.5f;  // seconds of the network clock

  void SetUp() override {
    RegisterGameComponents();
    analytics = std::make_unique<AnalyticsHarness>();
    Vantor::Scripts::Common::UserLogServer::UserLogServer::LogServer().InitComplete(true);
    engine::MainThreadDispatcher::Clear();
    AppConfig::Load(std::string(LASSO_TEST_DATA) + "/app_config.json");
    settings.latency = kLatency;
    settings.revenue = {{"REWARDED", 0.012}};
    max = std::make_unique<engine::LocalMaxNetwork>(settings);
    admob = std::make_unique<engine::LocalAdmobNetwork>(settings);
    AdNetworks::Use(max.get(), admob.get());
    engine::WorldOptions o;
    o.dataDir = LASSO_TEST_DATA;
    world = std::make_unique<engine::World>(std::move(o));
  }
  void TearDown() override {
    world.reset();
    AdNetworks::Use(nullptr, nullptr);
    Vantor::Scripts::Business::Context::AdsClient::UseRemoteBoolReader({});
    engine::MainThreadDispatcher::Clear();
    admob.reset();
    max.reset();
    AppConfig::Reset();
    analytics.reset();
  }

  // Frames of 1/60 s for `seconds` of game time.
  void Seconds(float seconds) { world->Frames(static_cast<int>(seconds * 60 + 0.5f)); }
  // The client made and started, with its SDK up and a rewarded ad loaded.
  MaxAdsClient* ReadyClient() {
    MaxAdsClient* client = MaxAdsClient::Instance();
    Seconds(2 * kLatency + 0.2f);
    EXPECT_TRUE(client->IsRewardedVideoReady());
    return client;
  }
  void UseFill(double fill) {
    settings.fill = fill;
    max->SetSettings(settings);
    admob->SetSettings(settings);
  }

  std::unique_ptr<AnalyticsHarness> analytics;
  engine::AdNetworkSettings settings;
  std::unique_ptr<engine::LocalMaxNetwork> max;
  std::unique_ptr<engine::LocalAdmobNetwork> admob;
  std::unique_ptr<engine::World> world;
};

}  // namespace lasso::test

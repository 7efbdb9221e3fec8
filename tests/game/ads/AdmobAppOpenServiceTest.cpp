// App-open ads on the second network, with its worker thread really answering: the waterfall, the
// four-hour life of a held ad, and when a return to the foreground shows one.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/input/InputSystem.h"
#include "platform/SdlInputSource.h"
#include "game/ads/AdmobAppOpenService.h"
#include "game/ads/AdmobOpenApp.h"
#include "tests/game/ads/AdsFixture.h"

namespace lasso::test {
namespace {

using AdsClient::Admob::AdmobAppOpenService;
using AdsClient::Admob::AdmobOpenApp;

// Drives two clocks apart: frames move the network's answers, while the age of a held ad follows
// `now`, which stands still until a test moves it. That lets a test age an ad by hours without
// running frames.
class AdmobAppOpenServiceTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    ids = AppConfig::AdmobOpenAppIds();
    // The tests index ids[0] to ids[2]. A fatal failure here keeps the test body from running at
    // all.
    ASSERT_EQ(ids.size(), 3u);
    AdmobOpenApp::UtcNow = [this] { return now; };
  }
  void TearDown() override {
    // UtcNow belongs to the class and outlives the test, while the function set in SetUp captures
    // this fixture. Left in place, it would read a destroyed object.
    AdmobOpenApp::UtcNow = [] { return AdmobOpenApp::Clock::now(); };
    AdsFixture::TearDown();
  }
  // The service started, its first waterfall over.
  AdmobAppOpenService* Started() {
    AdmobAppOpenService* service = AdmobAppOpenService::Instance();
    // Time for all three units to answer one after another: 3 × 0.5 + 0.2 = 1.7 s, or 102 frames.
    Seconds(3 * kLatency + 0.2f);
    return service;
  }
  // The window comes back, as SDL reports it, from a thread of its own.
  void ComeBack() {
    std::thread window([this] { admob->ReportAppState(engine::AppState::Foreground); });
    // Joined before any frame runs, so the report is already in when the main thread's frames come
    // to act on it.
    window.join();
    world->Frames(20);
  }

  std::vector<std::string> ids;
  AdmobOpenApp::Clock::time_point now = AdmobOpenApp::Clock::time_point(std::chrono::hours(1000));
};

TEST_F(AdmobAppOpenServiceTest, TheWaterfallStopsAtTheFirstUnitThatFills) {
  // The third unit would fill as well, so its count of zero shows that the waterfall stopped and
  // not that the unit had nothing to give. The settings go in before the service is first asked
  // for, since that starts the loading.
  settings.unitFill = {{ids[0], 0.0}, {ids[1], 1.0}, {ids[2], 1.0}};
  admob->SetSettings(settings);
  engine::LogCapture log;
  AdmobAppOpenService* service = Started();
  EXPECT_EQ(admob->loadsRequested(ids[0]), 1);
  EXPECT_EQ(admob->loadsRequested(ids[1]), 1);
  EXPECT_EQ(admob->loadsRequested(ids[2]), 0) << "never asked once B filled";
  EXPECT_TRUE(service->openApp()->IsAdAvailable());
  EXPECT_TRUE(log.Contains("Failed to load the ad. (reason: No fill)"));
  EXPECT_TRUE(log.Contains("admob appopen loaded"));
  // Holding a valid ad, a load asks for nothing.
  service->openApp()->LoadAd();
  // Four latencies, enough for a stray waterfall to ask more than one unit before the counts are
  // read.
  Seconds(2);
  EXPECT_EQ(admob->loadsRequested(ids[0]) + admob->loadsRequested(ids[1]), 2);
}

TEST_F(AdmobAppOpenServiceTest, AnAdHeldFourHoursAndASecondIsNotShown) {
  AdmobAppOpenService* service = Started();
  ASSERT_TRUE(service->openApp()->IsAdAvailable());
  now += std::chrono::hours(4) + std::chrono::seconds(1);
  EXPECT_FALSE(service->openApp()->IsAdAvailable());
  engine::LogCapture log;
  ComeBack();
  EXPECT_TRUE(log.Contains("App State is Foreground"));
  // This line marks the attempt, not a shown ad: it is logged although the expired ad never
  // reaches the screen.
  EXPECT_TRUE(log.Contains("show appopen ads"));
  EXPECT_EQ(admob->overlay(), nullptr);
}

TEST_F(AdmobAppOpenServiceTest, ComingBackShowsTheHeldAdOnceAndANewOneLoadsAfterIt) {
  AdmobAppOpenService* service = Started();
  now += std::chrono::hours(4) - std::chrono::seconds(1);
  engine::LogCapture log;
  ComeBack();
  ASSERT_NE(admob->overlay(), nullptr) << "an ad 4 h less a second old still shows";
  EXPECT_TRUE(log.Contains("Displayed app open ad"));
  EXPECT_TRUE(service->openApp()->IsFirstTimeShowingAd());
  engine::AdOverlay* first = admob->overlay();
  ComeBack();  // while it is on screen
  EXPECT_EQ(admob->overlay(), first) << "no second ad over the first";
  EXPECT_TRUE(first->canClose()) << "an app-open ad can be closed at once";
  // Read before the close, because the dismissal is what starts the next load.
  const int loads = admob->loadsRequested(ids[0]);
  first->Close();
  Seconds(3 * kLatency + 0.2f);
  EXPECT_TRUE(log.Contains("Closed app open ad"));
  EXPECT_GT(admob->loadsRequested(ids[0]), loads) << "a fresh ad loads after the dismissal";
  EXPECT_TRUE(service->openApp()->IsAdAvailable());
}

// Between the show and the network's "presented" a frame or more goes by: asked again in that
// time, the same ad must not be shown twice; nor may a second waterfall start beside a running one.
TEST_F(AdmobAppOpenServiceTest, OneAdIsShownOnceAndOneWaterfallRunsAtATime) {
  settings.unitFill = {{ids[0], 0.0}, {ids[1], 1.0}, {ids[2], 1.0}};
  admob->SetSettings(settings);
  AdmobAppOpenService* service = Started();
  ASSERT_TRUE(service->openApp()->IsAdAvailable());
  engine::LogCapture log;
  service->openApp()->ShowAdIfAvailable();
  service->openApp()->ShowAdIfAvailable();
  EXPECT_TRUE(service->openApp()->isShowingAd()) << "on screen from the show on";
  Seconds(1);
  EXPECT_EQ(log.Count("Displayed app open ad"), 1);
  ASSERT_NE(admob->overlay(), nullptr);
  const int loads = admob->loadsRequested(ids[0]);
  admob->overlay()->Close();
  service->openApp()->LoadAd();  // beside the load the dismissal starts
  service->openApp()->LoadAd();
  Seconds(3 * kLatency + 0.2f);
  EXPECT_EQ(admob->loadsRequested(ids[0]), loads + 1) << "one waterfall";
  EXPECT_TRUE(service->openApp()->IsAdAvailable());
  EXPECT_FALSE(service->openApp()->isShowingAd());
}

TEST_F(AdmobAppOpenServiceTest, LeavingTheWindowAndComingBackShowsTheAd) {
  engine::InputSystem::Of(*world).SetSource(std::make_unique<engine::SdlInputSource>());
  Started();
  auto window = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  engine::LogCapture log;
  window(SDL_WINDOWEVENT_MINIMIZED);
  world->Frames(5);
  EXPECT_TRUE(log.Contains("App State is Background"));
  EXPECT_EQ(admob->overlay(), nullptr);
  using Reasons = std::vector<std::string>;
  EXPECT_EQ(world->clock().pauseReasons(), Reasons{"in background"});
  window(SDL_WINDOWEVENT_RESTORED);
  world->Frames(5);
  EXPECT_TRUE(log.Contains("App State is Foreground"));
  EXPECT_NE(admob->overlay(), nullptr);
  EXPECT_EQ(world->clock().pauseReasons(), Reasons{"full-screen ad"}) << "back, the game waits for the ad";
}

TEST_F(AdmobAppOpenServiceTest, AfterTheFirstRewardedVideoNoAppOpenAdShows) {
  Started();
  MaxAdsClient* client = ReadyClient();
  max->SetScripted(true);
  // The video is closed before its reward, so the case shows that merely showing one is enough to
  // hold app-open ads back.
  max->Script(engine::AdScript::Skip);
  client->ShowRewardedVideo("SkipLevel", [](ShowResult) {});
  Seconds(1);
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) ComeBack();
  EXPECT_EQ(admob->overlay(), nullptr);
  // The attempt itself is not logged, unlike with an expired ad, where the line appears and
  // nothing shows. The block therefore comes before the attempt.
  EXPECT_FALSE(log.Contains("show appopen ads"));
}

}  // namespace
}  // namespace lasso::test

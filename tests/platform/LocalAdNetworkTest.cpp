// The local ad networks on the manual clock: answers fall due on the network's own clock and are
// raised on its worker thread, loads fill as configured, and a shown ad's events follow what the
// player does with the overlay (closed before or after the countdown).
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "platform/AdNetworkSettings.h"
#include "platform/AdOverlay.h"
#include "platform/AdWorker.h"
#include "platform/LocalAdmobNetwork.h"
#include "platform/LocalMaxNetwork.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::AdErrorCode;
using engine::AdNetworkSettings;
using engine::AdScript;
using engine::AdWorker;

TEST(AdWorkerTest, JobsRunOnTheWorkerWhenTheirTimeComesEarliestFirst) {
  AdWorker worker;
  std::mutex m;
  std::vector<int> ran;
  std::thread::id where;
  auto record = [&](int v) {
    // v is captured by value because it is a parameter of record, which has returned long before
    // the worker runs the job.
    return [&, v] {
      std::lock_guard lock(m);
      ran.push_back(v);
      where = std::this_thread::get_id();
    };
  };
  worker.Post(1.0, record(3));
  worker.Post(0.5, record(1));
  worker.Post(0.5, record(2));  // same time: posting order
  worker.Advance(0.49);
  // Advance only makes jobs due. They run on another thread, so WaitDue has to come before the
  // results are read.
  worker.WaitDue();
  EXPECT_TRUE(ran.empty()) << "nothing is due before its time";
  worker.Advance(0.02);
  worker.WaitDue();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  worker.Advance(0.5);
  worker.WaitDue();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_NE(where, std::this_thread::get_id());
  // No job may be left over here: worker is declared first and so outlives the mutex and the
  // vector that the jobs write to.
  EXPECT_TRUE(worker.Idle());
}

TEST(AdWorkerTest, PostsFromManyThreadsAllRun) {
  AdWorker worker;
  std::atomic<int> count{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t)
    posters.emplace_back([&] {
      for (int i = 0; i < 250; ++i) worker.Post(0, [&] { ++count; });
    });
  // Joining first means all 4 x 250 posts are queued before WaitDue. They are posted with time 0,
  // so they are due without an Advance.
  for (auto& p : posters) p.join();
  worker.WaitDue();
  EXPECT_EQ(count.load(), 1000);
}

TEST(AdNetworkSettingsTest, OptionsOverlayTheConfigurationAndBadOnesAreNamed) {
  AdNetworkSettings s;
  s.Apply(nlohmann::json::parse(
      R"({"fill": 0.5, "latency": 2, "unitFill": {"a": 0}, "revenue": {"REWARDED": 0.01}})"));
  EXPECT_DOUBLE_EQ(s.fill, 0.5);
  // A unit's own entry wins even when it is 0; "b" has none and falls back to the general fill of
  // 0.5.
  EXPECT_DOUBLE_EQ(s.FillFor("a"), 0);
  EXPECT_DOUBLE_EQ(s.FillFor("b"), 0.5);
  EXPECT_DOUBLE_EQ(s.RevenueFor("REWARDED"), 0.01);
  s.ApplyOptions("fill=0.8,latency=1.5");
  EXPECT_DOUBLE_EQ(s.fill, 0.8);
  EXPECT_DOUBLE_EQ(s.latency, 1.5);
  struct Case {
    const char* options;
    // Text the exception's message must contain: the option's name if its value is out of range or
    // the name is unknown, the whole part if it can't be read as name=value. Parts are split at
    // commas, so the one with a semicolon is a single part.
    const char* named;
  } bad[] = {{"fill=2", "fill"},
             {"fill=", "fill="},
             {"latency=-1", "latency"},
             {"speed=3", "speed"},
             {"fill=0.5;latency=1", "fill=0.5;latency=1"},
             {"countdown=0", "countdown"}};
  for (const Case& c : bad) {
    AdNetworkSettings t;
    try {
      t.ApplyOptions(c.options);
      ADD_FAILURE() << c.options << " was taken";
    } catch (const std::invalid_argument& e) {
      // Only std::invalid_argument is caught; another exception type would escape and fail the
      // test.
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
  AdNetworkSettings kept;
  EXPECT_THROW(kept.ApplyOptions("latency=3,fill=2"), std::invalid_argument);
  // The object is fresh, so 1.5 is the default latency. Had the parts been applied one by one,
  // latency would be 3 by the time fill=2 was refused.
  EXPECT_DOUBLE_EQ(kept.latency, 1.5) << "a bad part changes nothing, not even the good parts before it";
}

// A network and a World over the game's data; the World's frames move the network clock.
class LocalMaxNetworkTest : public ::testing::Test {
 protected:
  LocalMaxNetworkTest() {
    // The dispatcher is reached through static calls, so work queued by an earlier test in the
    // same process could otherwise run in this one. The destructor clears it again for the next.
    engine::MainThreadDispatcher::Clear();
    settings.latency = 0.5;
    settings.countdown = 5;
    network = std::make_unique<engine::LocalMaxNetwork>(settings);
    engine::WorldOptions o;
    o.dataDir = LASSO_TEST_DATA;
    world = std::make_unique<engine::World>(std::move(o));
    subs.push_back(network->OnSdkInitializedEvent.Subscribe([this](const engine::MaxSdkConfiguration& c) {
      Record("initialized " + std::string(c.isSuccessfullyInitialized ? "ok" : "no key"));
    }));
    auto& r = network->Rewarded;
    subs.push_back(r.OnAdLoadedEvent.Subscribe(
        [this](const std::string&, const engine::MaxAdInfo&) { Record("loaded"); }));
    subs.push_back(r.OnAdLoadFailedEvent.Subscribe([this](const std::string&, const engine::MaxErrorInfo& e) {
      Record("load failed " + engine::AdErrorCodeName(e.code));
    }));
    subs.push_back(r.OnAdDisplayFailedEvent.Subscribe(
        [this](const std::string&, const engine::MaxErrorInfo& e, const engine::MaxAdInfo&) {
          Record("display failed " + engine::AdErrorCodeName(e.code));
        }));
    subs.push_back(r.OnAdDisplayedEvent.Subscribe(
        [this](const std::string&, const engine::MaxAdInfo&) { Record("displayed"); }));
    subs.push_back(r.OnAdRevenuePaidEvent.Subscribe([this](const std::string&, const engine::MaxAdInfo& a) {
      Record("revenue " + a.adFormat + " " + a.networkName);
    }));
    subs.push_back(
        r.OnAdReceivedRewardEvent.Subscribe([this](const std::string&, const engine::MaxReward&,
                                                   const engine::MaxAdInfo&) { Record("reward"); }));
    subs.push_back(r.OnAdHiddenEvent.Subscribe(
        [this](const std::string&, const engine::MaxAdInfo&) { Record("hidden"); }));
  }
  ~LocalMaxNetworkTest() override {
    // Subscriptions go first. Members are destroyed in reverse order, so m and heard are gone
    // before network, and a handler still subscribed could then record into them from the worker.
    subs.clear();
    world.reset();
    engine::MainThreadDispatcher::Clear();
  }

  // Called from the event handlers, which run on the network's thread while the test reads on its
  // own, hence the lock. One event on the test's thread turns offThread false for good.
  void Record(const std::string& what) {
    std::lock_guard lock(m);
    heard.push_back(what);
    if (std::this_thread::get_id() == main) offThread = false;
  }
  // Takes the list and leaves it empty, so a call returns what came since the last one. Tests also
  // call it just to discard events they don't check.
  std::vector<std::string> Heard() {
    std::lock_guard lock(m);
    return std::exchange(heard, {});
  }
  // Runs whole frames at 60 a second, rounded to the nearest: 0.6 gives 36 frames and 1/60 gives
  // one.
  void Seconds(float s) { world->Frames(static_cast<int>(s * 60 + 0.5f)); }
  // Leaves the SDK started, "unit" loaded and the event list empty. Both waits are 0.6 s, just
  // over the latency of 0.5. A failed ASSERT returns from this helper only, not from the calling
  // test.
  void StartAndLoad() {
    network->SetSdkKey("key");
    network->InitializeSdk();
    Seconds(0.6f);
    network->LoadRewardedAd("unit");
    Seconds(0.6f);
    ASSERT_EQ(Heard(), (std::vector<std::string>{"initialized ok", "loaded"}));
  }
  engine::AdOverlay* Overlay() { return world->FindObjectOfType<engine::AdOverlay>(); }

  AdNetworkSettings settings;
  std::unique_ptr<engine::LocalMaxNetwork> network;
  std::unique_ptr<engine::World> world;
  std::vector<engine::SdkSubscription> subs;
  std::mutex m;
  std::vector<std::string> heard;
  std::thread::id main = std::this_thread::get_id();
  // Starts true, so it says something only once an event has been recorded.
  bool offThread = true;
};

TEST_F(LocalMaxNetworkTest, StartAndLoadAnswerAfterTheLatencyOnTheWorker) {
  network->LoadRewardedAd("unit");
  // 0.2 s is below the latency: a load before the start is refused without waiting for it.
  Seconds(0.2f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"load failed NotInitialized"}));
  network->SetSdkKey("key");
  network->InitializeSdk();
  Seconds(0.4f);
  EXPECT_TRUE(Heard().empty()) << "not before the latency";
  EXPECT_FALSE(network->IsInitialized());
  Seconds(0.2f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"initialized ok"}));
  network->LoadRewardedAd("unit");
  network->LoadRewardedAd("unit");  // one load at a time
  Seconds(0.6f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded"}));
  EXPECT_TRUE(network->IsRewardedAdReady("unit"));
  EXPECT_TRUE(offThread) << "every event came on the network's thread";
}

// A relaunch makes a new ads client over the same network, which asks the SDK to start again. The
// SDK is up by then (at once with a latency of 0): it must answer, or that client never makes its ads.
TEST_F(LocalMaxNetworkTest, AStartAskedForAgainIsAnsweredAlsoOnceTheSdkIsUp) {
  network->SetSdkKey("key");
  network->InitializeSdk();
  network->InitializeSdk();  // while the first start is under way: one answer for both
  Seconds(0.6f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"initialized ok"}));
  network->InitializeSdk();
  // Again less than the latency of 0.5, so a repeated start is answered sooner than a first one.
  Seconds(0.2f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"initialized ok"})) << "asked for once up";
  AdNetworkSettings atOnce = settings;
  atOnce.latency = 0;
  network->SetSettings(atOnce);
  network->InitializeSdk();
  Seconds(1 / 60.0f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"initialized ok"})) << "asked for once up, latency 0";
}

TEST_F(LocalMaxNetworkTest, FillDecidesWhetherALoadFindsAnAd) {
  AdNetworkSettings empty = settings;
  empty.fill = 0;
  network->SetSettings(empty);
  // No key is set, yet the load below gets as far as the fill and fails with NoFill, not
  // NotInitialized. The start's own answer is discarded unchecked.
  network->InitializeSdk();
  Seconds(0.6f);
  Heard();
  network->LoadRewardedAd("unit");
  Seconds(0.6f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"load failed NoFill"}));
  EXPECT_FALSE(network->IsRewardedAdReady("unit"));
  network->ShowRewardedAd("unit");
  world->Frames(10);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"display failed FullscreenAdNotReady"}));
}

TEST_F(LocalMaxNetworkTest, ClosingBeforeOrAfterTheCountdownDecidesTheReward) {
  StartAndLoad();
  network->ShowRewardedAd("unit");
  world->Frames(10);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_FALSE(Overlay()->canClose()) << "a rewarded ad offers no close before its countdown";
  EXPECT_EQ(Heard(), (std::vector<std::string>{"displayed", "revenue REWARDED Lasso House Ads"}));
  Overlay()->Close();
  EXPECT_NE(Overlay(), nullptr) << "the close is refused until the countdown is over";
  // With the 10 frames already run this makes 310, past the 300 of the 5 s countdown.
  Seconds(5);
  ASSERT_TRUE(Overlay()->canClose());
  Overlay()->Close();
  world->Frames(10);
  EXPECT_EQ(Overlay(), nullptr);
  // The list covers both the countdown and the close, so it fixes the order, reward before hidden,
  // but not which of the two raised the reward.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"reward", "hidden"}));

  // A scripted skip leaves early: hidden without a reward.
  network->SetScripted(true);
  // One entry serves one show: the show below uses it up, and the next finds the script empty.
  network->Script(AdScript::Skip);
  network->LoadRewardedAd("unit");
  Seconds(0.6f);
  Heard();
  network->ShowRewardedAd("unit");
  world->Frames(20);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"displayed", "revenue REWARDED Lasso House Ads", "hidden"}));
  // Scripted with nothing left: nobody to watch, so it fails to display.
  network->LoadRewardedAd("unit");
  // The ad has to be loaded first, or the show would fail with FullscreenAdNotReady and prove
  // nothing about the empty script.
  Seconds(0.6f);
  Heard();
  network->ShowRewardedAd("unit");
  world->Frames(20);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"display failed AdDisplayFailed"}));
}

TEST_F(LocalMaxNetworkTest, TheOverlayTakesEveryTapAboveTheGame) {
  StartAndLoad();
  network->ShowRewardedAd("unit");
  world->Frame();
  engine::AdOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  auto* canvas = overlay->gameObject()->GetComponent<engine::RectTransform>();
  EXPECT_EQ(canvas->sortingOrder, engine::AdOverlay::kSortingOrder);
  // The backdrop is a hit target over the whole screen.
  bool backdrop = false;
  // Found by name among the direct children. If no child has that name, backdrop stays false and
  // the test fails as well.
  for (auto& child : overlay->gameObject()->children())
    if (child->name == "AdBackdrop") backdrop = child->GetComponent<engine::RectTransform>()->raycastTarget;
  EXPECT_TRUE(backdrop);
}

TEST(LocalAdmobNetworkTest, EachUnitFillsAsConfiguredAndTheWindowDrivesTheAppState) {
  engine::MainThreadDispatcher::Clear();
  AdNetworkSettings s;
  s.latency = 0.25;
  // Fills of 0 and 1 leave nothing to chance: "a" never finds an ad and "b" finds one.
  s.unitFill = {{"a", 0.0}, {"b", 1.0}};
  engine::LocalAdmobNetwork network(s);
  std::mutex m;
  std::vector<std::string> heard;
  // sub has to stay in scope for the whole test to keep the handler subscribed.
  auto sub = network.AppStateChanged.Subscribe([&](engine::AppState st) {
    std::lock_guard lock(m);
    heard.push_back(engine::AppStateName(st));
  });
  for (const char* unit : {"a", "b"})
    network.LoadAppOpenAd(
        unit, 1, {}, [&, unit](std::shared_ptr<engine::AdmobAppOpenAd> ad, const engine::AdmobAdError* e) {
          // The error is read only when ad is null. unit is captured by value, as the loop
          // variable is gone when the answer comes.
          std::lock_guard lock(m);
          heard.push_back(std::string(unit) + (ad ? " ad" : " " + engine::AdErrorCodeName(e->code)));
        });
  // There is no World here, so the test moves the clock itself, 0.3 being just past the latency of
  // 0.25.
  network.worker().Advance(0.3);
  // Both load answers must be in before the pause is reported, since the expected list puts them
  // ahead of the app states.
  network.worker().WaitDue();
  engine::Application::NotifyPause(true);
  engine::Application::NotifyPause(false);
  network.worker().WaitDue();
  std::lock_guard lock(m);
  EXPECT_EQ(heard, (std::vector<std::string>{"a NoFill", "b ad", "Background", "Foreground"}));
}

}  // namespace

// Start-up before the first scene: every scene load reaches the log server by name, the attribution
// SDK's component is made once with the deployment settings and kept across loads, the app-open
// service is only made for 2 or more app-open ids, the low-memory warning unloads what nothing
// holds, and the log goes off unless asked to stay on.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "game/ads/AppConfig.h"
#include "game/analytics/UserLogServer.h"
#include "game/app/ApplicationStart.h"
#include "game/app/AppsFlyerObjectScript.h"
#include "tests/game/analytics/RecordingServices.h"
#include "tests/game/app/AppShellFixture.h"

namespace lasso::test {

// A component service in a namespace, as the app-open service is.
namespace AdsClient::Admob {
class ShellTestService : public engine::Component {
 public:
  int awakes = 0;

 protected:
  void Awake() override { ++awakes; }
};
}  // namespace AdsClient::Admob

namespace {

using Vantor::Scripts::Common::UserLogServer::UserLogServer;

struct PlainService : IService, SingletonClass<PlainService> {
  int inits = 0;
  void Init() override { ++inits; }
};

class ApplicationStartTest : public AppShellFixture {
 protected:
  ApplicationStartTest() {
    CopyGameData("app_config.json");
    data.Write("scenes/Home.json", R"({"name": "Home", "objects": [{"name": "HomeThing"}]})");
    UserLogServer::SetServerType(UserLogServer::ServerType::Debug);  // scene names reach the console server
    wasLogging = engine::Log::Enabled();
  }
  ~ApplicationStartTest() override {
    world.reset();
    UserLogServer::ResetForTests();
    AppConfig::Reset();
    engine::Log::SetEnabled(wasLogging);
  }
  // The player's launch on a World over the folder: start-up, then `scene`.
  void Launch(const std::string& scene, bool keepLog = false) {
    world.reset();
    engine::WorldOptions options;
    options.dataDir = data.path();
    world = std::make_unique<engine::World>(std::move(options));
    ApplicationStart::OnStartBeforeSceneLoad(keepLog);
    world->LoadScene(scene);
    world->Frame();
  }
  int Roots(const std::string& name) const {
    int n = 0;
    for (auto& r : world->roots()) n += r->name == name && !r->IsDestroying();
    return n;
  }

  AnalyticsHarness analytics;
  bool wasLogging = false;
};

TEST_F(ApplicationStartTest, EverySceneLoadIsLoggedByNameAndTheServicesStayOne) {
  engine::LogCapture log;
  Launch("Home");
  world->LoadScene("Home");
  world->LoadSceneAsync("GamePlay");
  world->Frames(2);
  EXPECT_EQ(log.Count("<color=#00FFA3>Mock log: Scene Home</color>"), 2);
  EXPECT_EQ(log.Count("<color=#00FFA3>Mock log: Scene GamePlay</color>"), 1);
  EXPECT_EQ(Roots("AppsFlyerObjectScript"), 1);
  EXPECT_EQ(Roots("FirebaseService"), 1);
  EXPECT_EQ(Roots("AdsClient.Admob.AdmobAppOpenService"), 1);  // the deployment lists 3 app-open ids
  // Each load obtained the ads client; the first made it, the others found it.
  EXPECT_EQ(Roots("Vantor.Scripts.Business.Context.AdsClient.MaxAdsClient"), 1);
  EXPECT_EQ(Roots("GameThing"), 1);
}

TEST_F(ApplicationStartTest, TheAttributionSdkStartsOnceWithTheDeploymentSettingsAndKeepsItsKeyToItself) {
  Launch("Home");
  auto* sdk = Find<AppsFlyerObjectScript>();
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(sdk->gameObject()->name, "AppsFlyerObjectScript");
  EXPECT_EQ(sdk->appID, "ENTER_APPFLYERAPPID");
  EXPECT_EQ(sdk->devKey, AppConfig::AppFlyerDevKey());
  EXPECT_EQ(sdk->devKey.size(), 22u);
  EXPECT_TRUE(sdk->getConversionData);
  EXPECT_TRUE(sdk->started());
  world->LoadScene("Home");
  world->Frame();
  EXPECT_EQ(Find<AppsFlyerObjectScript>(), sdk);
  std::vector<std::string> journal = analytics.services.Journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0], "attribution af_launch {app_id=ENTER_APPFLYERAPPID, conversion_data=true}");
  EXPECT_EQ(journal[0].find(sdk->devKey), std::string::npos);
}

TEST_F(ApplicationStartTest, AnAttributionComponentWithoutItsIdsDoesNotStart) {
  Start("Home");
  auto* sdk = ApplicationStart::RegisterMonoService<AppsFlyerObjectScript>();
  engine::LogCapture log;
  world->Frame();
  EXPECT_FALSE(sdk->started());
  EXPECT_TRUE(analytics.services.Journal().empty());
  EXPECT_TRUE(log.Contains("attribution not started: the deployment configuration has no developer key or app id"));
}

// The player's launch with the deployment's app-open ids replaced: the service is made for 2 or more.
TEST_F(ApplicationStartTest, TheAppOpenServiceIsMadeAtLaunchOnlyForTwoOrMoreAppOpenIds) {
  std::ifstream shipped(std::string(LASSO_TEST_DATA) + "/app_config.json");
  const nlohmann::json config = nlohmann::json::parse(shipped);
  struct Case {
    const char* name;
    std::optional<std::vector<std::string>> ids;  // none: the entry is left out
    bool made;
  } cases[] = {{"no entry", std::nullopt, false},
               {"an empty list", std::vector<std::string>{}, false},
               {"one id", std::vector<std::string>{"ca-app-pub-4830519267154093/7261849035"}, false},
               {"two ids",
                std::vector<std::string>{"ca-app-pub-4830519267154093/7261849035",
                                         "ca-app-pub-4830519267154093/1958306427"},
                true},
               {"the shipped three", config["ads"]["AdmobOpenAppIds"].get<std::vector<std::string>>(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json changed = config;
    if (c.ids)
      changed["ads"]["AdmobOpenAppIds"] = *c.ids;
    else
      changed["ads"].erase("AdmobOpenAppIds");
    data.Write("app_config.json", changed.dump());
    AppConfig::Reset();  // the launch reads the file
    Launch("Home");
    EXPECT_EQ(AppConfig::AdmobOpenAppIds().size(), c.ids ? c.ids->size() : 0u);
    EXPECT_EQ(Roots("AdsClient.Admob.AdmobAppOpenService"), c.made ? 1 : 0);
    EXPECT_EQ(Roots("FirebaseService"), 1) << "the other services are made either way";
    EXPECT_EQ(Roots("AppsFlyerObjectScript"), 1);
  }
}

TEST_F(ApplicationStartTest, AMonoServiceLivesOnAPersistentObjectNamedWithItsDottedType) {
  Start("Home");
  auto* service = ApplicationStart::RegisterMonoService<AdsClient::Admob::ShellTestService>();
  EXPECT_EQ(service->awakes, 1);  // its creation hook ran during the registration
  EXPECT_EQ(service->gameObject()->name, "lasso.test.AdsClient.Admob.ShellTestService");
  world->LoadScene("Home");
  EXPECT_EQ(Find<AdsClient::Admob::ShellTestService>(), service);
}

TEST_F(ApplicationStartTest, TemplateAndPlainServicesComeFromTheirTemplateAndTheSingleInstance) {
  data.Write("services/sdk.json", R"({"name": "Sdk", "components": [{"type": "AppsFlyerObjectScript", "appID": "x"}]})");
  Start("Home");
  auto* copy = ApplicationStart::RegisterTemplateService<AppsFlyerObjectScript>("services/sdk.json");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->appID, "x");
  // The single instance outlives the test (a repeated run finds it again): count from what it had.
  const int before = SingletonClass<PlainService>::Instance().inits;
  PlainService& first = ApplicationStart::RegisterService<PlainService>();
  PlainService& again = ApplicationStart::RegisterService<PlainService>();
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(first.inits, before + 2);
}

TEST_F(ApplicationStartTest, TheLowMemoryWarningUnloadsWhatNothingHolds) {
  Launch("Home");
  auto held = world->assets().LoadTemplate("scenes/GamePlay.json");
  ASSERT_EQ(world->assets().cachedCount(), 2u);  // Home, cached by its load only, and GamePlay
  engine::Application::RaiseLowMemory();
  EXPECT_EQ(world->assets().cachedCount(), 1u);
  EXPECT_EQ(world->assets().LoadTemplate("scenes/GamePlay.json"), held);
}

TEST_F(ApplicationStartTest, TheLogGoesOffUnlessAskedToStayOn) {
  engine::Log::SetEnabled(true);
  Launch("Home", true);
  EXPECT_TRUE(engine::Log::Enabled());
  Launch("Home");
  EXPECT_FALSE(engine::Log::Enabled());
}

}  // namespace
}  // namespace lasso::test

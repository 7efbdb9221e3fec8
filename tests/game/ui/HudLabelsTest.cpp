// The HUD labels: the coin balance (on showing and on the bus's coin event), the current-level label
// and its type read from data, and the canvas scaler's choice of width or height by screen shape.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/core/MsgBus.h"
#include "game/ui/CanvasScalerUI.h"
#include "game/ui/CoinText.h"
#include "game/ui/LevelLabel.h"
#include "engine/log/Log.h"
#include "platform/CurlRemoteConfigService.h"
#include "game/remoteconfig/TamberRemoteConfig.h"
#include "tests/engine/store/TempDir.h"

namespace {

// Fixture for label components that reach their data through globals, the bus at MsgBus::_ and the
// numbers in engine::Prefs. Components are built either by hand with AddComponent or from JSON
// through a template, and the tests then read the text or the match value they leave behind.
class HudLabelsTest : public ::testing::Test {
 protected:
  // Table tests also call this by hand for each case. It renews the world and the bus but not the
  // store, so a stored number carries over until a case sets it again.
  void SetUp() override {
    RegisterGameComponents();
    // Without the reset, make_unique would construct the new world before the assignment destroyed
    // the old one.
    world.reset();  // one World at a time (a table case sets up afresh)
    world = std::make_unique<engine::World>();
    world->CreateGameObject("MsgBus")->AddComponent<MsgBus>();
  }
  // An object built from one component's data, with a Text beside it as its label; first frame run.
  engine::GameObject* Build(const nlohmann::json& component) {
    nlohmann::json object = {{"name", "Label"},
                             {"components", {{{"type", "Text"}, {"text", "authored"}}, component}}};
    auto t = engine::Template::FromJson(object, "label", &world->assets());
    engine::GameObject* o = world->Instantiate(*t);
    world->Frame();
    return o;
  }
  std::string TextOf(engine::GameObject* o) { return o->GetComponent<engine::Text>()->text; }

  // Destruction runs in reverse order of declaration: the world goes first, while the prefs and
  // the store behind them still exist.
  engine::MemoryStore store;
  engine::ScopedPrefs prefs{store};
  std::unique_ptr<engine::World> world;
};

TEST_F(HudLabelsTest, TheCoinLabelShowsTheStoredBalanceWhenShownAndOnTheCoinEvent) {
  // Eight nines would also expose a detour through float, which rounds this number to 100000000.
  engine::Prefs::SetInt("coin", 99999999);
  engine::GameObject* o = world->CreateGameObject("Coins");
  // Kept inactive until txt is assigned, so the label has its Text when activation makes it show
  // the balance.
  o->SetActive(false);
  auto* label = o->AddComponent<CoinText>();
  label->txt = o->AddComponent<engine::Text>();
  o->SetActive(true);
  // Checked before any frame has run, so the text has to come from the activation itself.
  EXPECT_EQ(label->txt->text, "99999999") << "no group separators";
  world->Frame();

  engine::Prefs::SetInt("coin", 250);
  world->Frame();
  EXPECT_EQ(label->txt->text, "99999999") << "only on the event";
  MsgBus::_->UpdateCoinText();
  EXPECT_EQ(label->txt->text, "250");

  engine::Prefs::SetInt("coin", 7);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(label->txt->text, "7");
}

TEST_F(HudLabelsTest, ACoinLabelShownInTheFrameTheCoinsChangeHearsTheRefresh) {
  engine::GameObject* o = world->CreateGameObject("Coins");
  o->SetActive(false);
  auto* label = o->AddComponent<CoinText>();
  label->txt = o->AddComponent<engine::Text>();
  world->Frame();
  // The event below comes before the next frame, so the label must already be subscribed on
  // activation; subscribing at its start would miss the 300.
  o->SetActive(true);  // shown, not started yet
  engine::Prefs::SetInt("coin", 300);
  MsgBus::_->UpdateCoinText();
  EXPECT_EQ(label->txt->text, "300");
  world->Frame();
  engine::Prefs::SetInt("coin", 400);
  MsgBus::_->UpdateCoinText();
  EXPECT_EQ(label->txt->text, "400") << "subscribed once, still hearing it";
  // A second subscription would write the same "400", so only the listener count can reveal it.
  EXPECT_EQ(MsgBus::_->OnUpdateCoinText.count(), 1);
}

TEST_F(HudLabelsTest, OnlyACurrentLevelLabelFollowsTheLevelEvent) {
  // The type is accepted as a word or a number: "current" and 0 follow the event, "last" and 1
  // keep the authored text. A missing type behaves as "current".
  struct Case {
    nlohmann::json labelType;  // null: left to the default
    const char* after;
  } cases[] = {
      {nullptr, "Level 1"}, {"current", "Level 1"}, {0, "Level 1"}, {"last", "authored"}, {1, "authored"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labelType.dump());
    SetUp();
    // The stored level counts from zero, so 0 reads "Level 1" on the label.
    engine::Prefs::SetInt("Level", 0);
    nlohmann::json data = {{"type", "LevelLabel"}, {"lvLabel", "#label"}};
    if (!c.labelType.is_null()) data["labelType"] = c.labelType;
    // Written out here instead of using Build because "#label" needs an object with that id to
    // point at.
    nlohmann::json object = {
        {"id", "label"}, {"name", "Label"}, {"components", {{{"type", "Text"}, {"text", "authored"}}, data}}};
    engine::GameObject* o =
        world->Instantiate(*engine::Template::FromJson(object, "label", &world->assets()));
    world->Frame();
    EXPECT_EQ(TextOf(o), "authored") << "the authored text stays until the event";
    MsgBus::_->UpdateCurrentLevelLabel();
    EXPECT_EQ(TextOf(o), c.after);
  }
}

TEST_F(HudLabelsTest, ALevelLabelWithoutItsTextIgnoresTheEventAndABadTypeIsRefused) {
  engine::GameObject* o = Build({{"type", "LevelLabel"}});
  // Would read "Level 42" if the label fell back to the Text beside it.
  engine::Prefs::SetInt("Level", 41);
  MsgBus::_->UpdateCurrentLevelLabel();
  EXPECT_EQ(TextOf(o), "authored");

  nlohmann::json bad = {{"name", "Label"},
                        {"components", {{{"type", "LevelLabel"}, {"labelType", "first"}}}}};
  // The refusal is expected from FromJson itself, before anything is instantiated.
  try {
    engine::Template::FromJson(bad, "label.json", &world->assets());
    FAIL() << "a bad label type loads";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("labelType"), std::string::npos) << e.what();
  }
}

// Decided when the canvas is made, and again when the screen changes shape (a window resized by
// its player): each case starts on one screen and is then resized to another.
TEST_F(HudLabelsTest, TheCanvasMatchesHeightOnScreensWiderThanTheDesign) {
  // A match of 0 follows the width and 1 the height. The design is 1080 / 1920 = 0.5625 wide: 768
  // x 1024 gives 0.75, wider, so 1; 1080 x 2400 gives 0.45, so 0; 540 x 960 equals the design and
  // stays at 0. With AutoScale off the authored 0.5 remains.
  struct Case {
    engine::Vec2 screen;  // pixels
    bool autoScale;
    float match;
    engine::Vec2 resized;  // pixels, the window's later size
    float resizedMatch;
  } cases[] = {
      {{2400, 1080}, true, 1, {1080, 2400}, 0},     {{1920, 1080}, true, 1, {1080, 1920}, 0},
      {{900, 900}, true, 1, {540, 960}, 0},         {{768, 1024}, true, 1, {720, 1280}, 0},
      {{1080, 1920}, true, 0, {900, 900}, 1},       {{540, 960}, true, 0, {900, 900}, 1},
      {{1080, 2400}, true, 0, {1920, 1080}, 1},     {{540, 960}, true, 0, {720, 1280}, 0},
      {{2400, 1080}, false, 0.5f, {1080, 2400}, 0.5f},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y) + " then " +
                 std::to_string(c.resized.x) + " x " + std::to_string(c.resized.y) + (c.autoScale ? "" : ", off"));
    SetUp();
    auto screen = std::make_unique<engine::NullBackend>(c.screen);
    // The render system takes ownership below; this plain pointer is kept to resize the screen
    // later.
    engine::NullBackend* backend = screen.get();
    // Must precede Instantiate, since the first match is checked before any frame runs.
    engine::RenderSystem::Of(*world).SetBackend(std::move(screen));
    nlohmann::json canvas = {
        {"name", "Canvas"},
        {"components",
         {{{"type", "RectTransform"}, {"referenceResolution", {1080, 1920}}, {"matchWidthOrHeight", 0.5}},
          {{"type", "CanvasScalerUI"}, {"AutoScale", c.autoScale}}}}};
    engine::GameObject* o =
        world->Instantiate(*engine::Template::FromJson(canvas, "canvas", &world->assets()));
    auto* rect = o->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->matchWidthOrHeight, c.match);
    world->Frame();
    EXPECT_FLOAT_EQ(rect->matchWidthOrHeight, c.match) << "a frame at the same size changed it";

    backend->SetSize(c.resized);
    world->Frame();
    EXPECT_FLOAT_EQ(rect->matchWidthOrHeight, c.resizedMatch);
    // A picture taken at another size is laid out for that size, and the screen for its own after.
    if (c.autoScale) {
      engine::test::TempDir dir;
      // Taken at the first screen's size, whose match usually differs from the current one; the
      // value must be back without another frame.
      engine::RenderSystem::Of(*world).Screenshot(dir.File("shot.png"), c.screen);
      EXPECT_FLOAT_EQ(rect->matchWidthOrHeight, c.resizedMatch);
    }
  }
}

// The diagnostic readout shows the defaults until a fetch is activated; FetchNow asks for one.
TEST_F(HudLabelsTest, TheDiagnosticActionsShowRemoteSettingsAndFetchThemNow) {
  // The remote settings are static and outlive the fixture, so they are cleared before and after
  // the test.
  TamberRemoteConfig::ResetForTests();
  engine::test::TempDir dir;
  engine::test::TempDir::Write(dir.File("remote_config.json"), R"({"cappingtimeinter": "45", "isturnonads": true})");
  engine::RemoteConfigSettings settings;
  settings.url = "file:remote_config.json";
  settings.dataFolder = dir.Path();
  settings.cacheFile = dir.File("cache.json");
  TamberRemoteConfig::UseService(std::make_shared<engine::CurlRemoteConfigService>(settings));

  engine::GameObject* o = world->CreateGameObject("Canvas");
  auto* scaler = o->AddComponent<CanvasScalerUI>();
  scaler->txt = world->CreateGameObject("Txt")->AddComponent<engine::Text>();
  scaler->txt2 = world->CreateGameObject("Txt2")->AddComponent<engine::Text>();
  scaler->SetText();
  EXPECT_EQ(scaler->txt->text, "xxx");
  EXPECT_EQ(scaler->txt2->text, "False");

  // Must exist before FetchNow to catch the line it logs.
  engine::LogCapture log;
  scaler->FetchNow();
  // The fetch finishes on a worker; reading sooner could still show the defaults.
  TamberRemoteConfig::WaitForWorkers();
  EXPECT_TRUE(log.Contains("Fetching data Now..."));
  scaler->SetText();
  EXPECT_EQ(scaler->txt->text, "45");
  EXPECT_EQ(scaler->txt2->text, "True");
  TamberRemoteConfig::ResetForTests();
}

}  // namespace

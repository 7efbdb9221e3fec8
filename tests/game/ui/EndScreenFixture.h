// The real GamePlay scene with its UI_InGame dressed for the end screens before its first frame:
// notices, buttons, frame, bar, reward label and coin counter on the scene's canvas, a coin template
// drawn over the UI, a coin label, a recording free-skin panel and an ads client the test answers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/IAdsClient.h"
#include "game/app/SoundController.h"
#include "game/core/GameController.h"
#include "game/core/GameSceneFixture.h"
#include "game/core/MsgBus.h"
#include "game/shop/RewardUnlockPanel.h"
#include "game/ui/CoinText.h"
#include "game/ui/UI_InGame.h"

namespace lasso::test {

using Vantor::Scripts::Business::Context::AdsClient::AdsClients;
using Vantor::Scripts::Business::Context::AdsClient::IAdsClient;
using Vantor::Scripts::Business::Context::AdsClient::ShowResult;

// The free-skin panel's calls, with their game times.
class FakeRewardPanel : public RewardUnlockPanel {
 public:
  int locked = 3;
  std::vector<std::pair<std::string, double>> calls;

  int GetLockedSkinCount() override { return locked; }
  void Show(bool isShow) override { Note(isShow ? "Show(true)" : "Show(false)"); }
  bool HandOutSkin() override {
    Note("HandOutSkin");
    return true;
  }
  void PresentSkin() override { Note("PresentSkin"); }

 private:
  void Note(std::string call) { calls.emplace_back(std::move(call), world().clock().timeAsDouble()); }
};

// A rewarded video that ends when the test says so.
class FakeAdsClient : public IAdsClient {
 public:
  std::vector<std::string> placements;
  std::function<void(ShowResult)> pending;

  void Answer(ShowResult result) {
    auto callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(result);
  }

  bool IsRewardedVideoReady() const override { return true; }
  bool IsInterstitialLoaded() const override { return false; }
  void OnApplicationPause(bool) override {}
  bool IsRewardedVideoPlacementCapped(const std::string&) const override { return false; }
  bool IsInterstitialPlacementCapped(const std::string&) const override { return false; }
  void ShowRewardedVideo(const std::string& placement, std::function<void(ShowResult)> onRewarded) override {
    placements.push_back(placement);
    pending = std::move(onRewarded);
  }
  bool LoadInterstitial() override { return false; }
  void ShowInterstitial(const std::string&) override {}
  void ToggleMRec(bool) override {}
  void ToggleBanner(bool) override {}
};

inline constexpr const char* kCoinTemplate = R"({"name": "Coin", "components": [
  {"type": "ShapeRenderer", "sortingOrder": 200,
   "shapes": [{"type": "circle", "radius": 0.3, "color": "#f5c542"}]}]})";

// The win screen's animated frame on the authored frame skeleton.
inline constexpr const char* kWinFrame = R"({"id": "frame", "name": "WinFrame", "layer": "UI", "components": [
  {"type": "RectTransform"},
  {"type": "SkeletonGraphic", "skeletonData": "skeletons/winframe.json", "animationName": "idle"},
  {"type": "BaseGraphicSpine", "skeletonGraphic": "#frame", "idleAnim": "idle", "runAnim": "run"}]})";

// The end screen's character, on the same skeleton: its win and lose states loop its two animations.
inline constexpr const char* kEndCharacter =
    R"({"id": "figure", "name": "EndCharacter", "layer": "UI", "components": [
  {"type": "RectTransform"},
  {"type": "SkeletonGraphic", "skeletonData": "skeletons/winframe.json", "animationName": "idle"},
  {"type": "BaseGraphicSpine", "skeletonGraphic": "#figure", "winAnim": "run", "loseAnim": "idle"}]})";

// What a player sees and has once an end sequence is over: what is shown, what can be pressed, the
// labels, the stored counts, the coins in flight, the free-skin panel's calls and the sounds heard.
struct EndScreenState {
  bool endScreen, winNoti, loseNoti, winButtons, x3, next, nextInteractable, skip, replay, bar, frameImage;
  bool tapArea, playing;
  float barValue, frameSpeed;
  std::string percent, reward, coinLabel;
  int coin, totalEarn, level, flyingCoins;
  AnimState character;
  std::vector<std::string> panelCalls, clips;

  bool operator==(const EndScreenState&) const = default;
  friend void PrintTo(const EndScreenState& s, std::ostream* out) {
    *out << "{end " << s.endScreen << ", win " << s.winNoti << ", lose " << s.loseNoti << ", winButtons "
         << s.winButtons << ", x3 " << s.x3 << ", next " << s.next << "/" << s.nextInteractable << ", skip "
         << s.skip << ", replay " << s.replay << ", bar " << s.bar << " " << s.barValue << " '" << s.percent
         << "', frame " << s.frameImage << " x" << s.frameSpeed << ", tap area " << s.tapArea << ", playing "
         << s.playing << ", reward '" << s.reward << "', label '" << s.coinLabel << "', coin " << s.coin
         << ", earned " << s.totalEarn << ", Level " << s.level << ", flying " << s.flyingCoins
         << ", character " << static_cast<int>(s.character) << ", panel";
    for (auto& c : s.panelCalls) *out << " " << c;
    *out << ", clips";
    for (auto& c : s.clips) *out << " " << c;
    *out << "}";
  }
};

class EndScreenFixture : public GameSceneFixture {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  static constexpr double kHalfFrame = kFrame / 2;
  static constexpr float kTol = 1e-3f;  // world units

  void SetUp() override {
    GameSceneFixture::SetUp();
    AdsClients::Use(&ads);
  }
  void TearDown() override { AdsClients::Use(nullptr); }

  // The scene loaded and dressed, its first frame run and an attempt started; `withFrameAnim` gives
  // the win screen its animated frame.
  void Boot(bool withFrameAnim = false, int storedLevel = 0) {
    world.reset();
    world = std::make_unique<engine::World>(engine::WorldOptions{LASSO_TEST_DATA, nullptr, 0});
    engine::Prefs::SetInt("Level", storedLevel);
    world->LoadScene("GamePlay");
    // The controller's start-up grant is out of the way: these tests count coins from nothing.
    engine::Prefs::SetInt("coin", 0);
    engine::Prefs::SetInt("TotalEarn", 0);
    Dress(withFrameAnim);
    world->Frame();
    GameController::_->StartGame();
    world->Frame();
    played().clear();
    log.Clear();
  }

  UI_InGame& ui() { return *UI_InGame::_; }
  double Now() const { return world->clock().timeAsDouble(); }
  // Runs frames up to the last one at or before `time` (game seconds).
  void RunUntil(double time) {
    while (Now() + kFrame <= time + 1e-9) world->Frame();
  }
  std::vector<engine::PlayedSound>& played() { return engine::AudioSystem::Of(*world).silent().played; }
  std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    for (auto& p : played()) out.push_back(p.clip);
    return out;
  }

  EndScreenState Seen() {
    UI_InGame& u = ui();
    std::vector<std::string> panelCalls;
    for (auto& call : reward->calls) panelCalls.push_back(call.first);
    std::vector<std::string> clips;  // the end screens' own; the level's countdown ticks on beside them
    for (auto& clip : PlayedClips())
      if (clip == "confetti" || clip == "win" || clip == "cry" || clip == "lose") clips.push_back(clip);
    engine::AnimationState* frame = frameAnim ? frameAnim->skeleton()->state() : nullptr;
    return {endGameObj->activeSelf(),
            winNoti->activeSelf(),
            loseNoti->activeSelf(),
            winButtons->activeSelf(),
            rewardAdsButton->activeSelf(),
            nextOnLoseButton->gameObject()->activeSelf(),
            nextOnLoseButton->interactable,
            skipLevelButton->gameObject()->activeSelf(),
            replayOnLoseButton->gameObject()->activeSelf(),
            u.progressSlider->gameObject()->activeSelf(),
            u.frameImage->enabled(),
            u.endSequenceTap && u.endSequenceTap->gameObject()->activeSelf(),
            u.EndSequencePlaying(),
            u.progressSlider->value(),
            frame ? frame->timeScale : 1,
            u.progressText->text,
            u.rewardText->text,
            coinLabel->txt->text,
            engine::Prefs::GetInt("coin"),
            engine::Prefs::GetInt("TotalEarn"),
            engine::Prefs::GetInt("Level"),
            ActiveCoins(),
            endCharacter->currentState(),
            panelCalls,
            clips};
  }

  int ActiveCoins() {
    int n = 0;
    for (auto& coin : ui().coinObjs) n += coin && coin->activeInHierarchy();
    return n;
  }
  // Where the reward label and the coin counter are in the world, through the main camera: on the
  // 540 × 960 headless screen (0.5 px per canvas unit) the label sits 100 px right of the centre and
  // 150 px below it, the counter at the middle of the top edge.
  engine::Vec2 RewardPoint() { return engine::Camera::main()->ScreenToWorldPoint({370, 330}); }
  engine::Vec2 CounterPoint() { return engine::Camera::main()->ScreenToWorldPoint({270, 960}); }

  FakeAdsClient ads;
  engine::LogCapture log;
  engine::Ref<FakeRewardPanel> reward;
  engine::Ref<CoinText> coinLabel;
  engine::Ref<engine::GameObject> endGameObj, winNoti, loseNoti, winButtons, rewardAdsButton;
  engine::Ref<engine::Button> skipLevelButton, nextOnLoseButton, replayOnLoseButton;
  engine::Ref<engine::Button> skipInGame, homeInGame, replayInGame;
  engine::Ref<BaseGraphicSpine> frameAnim, endCharacter;

 private:
  engine::GameObject* Canvas() {
    for (auto& root : world->roots())
      if (root->name == "Canvas") return root.get();
    ADD_FAILURE() << "the scene has no Canvas";
    return world->CreateGameObject("Canvas");
  }
  engine::GameObject* UIObject(const std::string& name, engine::GameObject* parent, bool active = true) {
    engine::GameObject* o = world->CreateGameObject(name, parent);
    o->layer = parent->layer;
    o->AddComponent<engine::RectTransform>();
    o->SetActive(active);
    return o;
  }
  engine::Button* ButtonObject(const std::string& name, engine::GameObject* parent) {
    return UIObject(name, parent)->AddComponent<engine::Button>();
  }

  void Dress(bool withFrameAnim) {
    UI_InGame& u = ui();
    // The camera looks away from the origin, so a UI element's world point is far from the position
    // of its own object (and from where the pool's coins wait).
    engine::Camera::main()->transform().SetPosition({30, 20});
    engine::GameObject* canvas = Canvas();
    engine::GameObject* end = UIObject("EndGame", canvas, false);
    u.endGameObj = endGameObj = end;
    u.winNoti = winNoti = UIObject("WinNoti", end, false);
    u.loseNoti = loseNoti = UIObject("LoseNoti", end, false);
    u.skipLevelButton = skipLevelButton = ButtonObject("SkipLevel", end);
    u.nextOnLoseButton = nextOnLoseButton = ButtonObject("Next", end);
    u.replayOnLoseButton = replayOnLoseButton = ButtonObject("ReplayOnLose", end);
    u.frameImage = UIObject("Frame", end)->AddComponent<engine::UIImage>();
    u.winButtons = winButtons = UIObject("WinButtons", end);
    u.rewardAdsButton = rewardAdsButton = UIObject("X3", end);
    engine::GameObject* bar = UIObject("Progress", end);
    u.progressSlider = bar->AddComponent<engine::Slider>();
    u.progressText = UIObject("Percent", bar)->AddComponent<engine::Text>();
    u.progressText->text = "";
    engine::GameObject* rewardLabel = UIObject("Reward", end);
    rewardLabel->GetComponent<engine::RectTransform>()->anchoredPosition = {200, -300};  // canvas units
    u.rewardText = rewardLabel->AddComponent<engine::Text>();
    engine::GameObject* counter = UIObject("CoinCounter", canvas);
    auto* counterRect = counter->GetComponent<engine::RectTransform>();
    counterRect->anchorMin = counterRect->anchorMax = counterRect->pivot = {0.5f, 1};
    u.coinObjDestionation = counter;
    coinLabel = counter->AddComponent<CoinText>();
    coinLabel->txt = counter->AddComponent<engine::Text>();
    coinLabel->UpdateCoinText();
    u.skipLvInGameButtonMain = skipInGame = ButtonObject("SkipInGame", canvas);
    u.homeInGameButton = homeInGame = ButtonObject("HomeInGame", canvas);
    u.replayInGameButton = replayInGame = ButtonObject("ReplayInGame", canvas);
    u.reward = reward = world->CreateGameObject("RewardPanel")->AddComponent<FakeRewardPanel>();
    engine::GameObject* figure = world->Instantiate(
        *engine::Template::FromJson(nlohmann::json::parse(kEndCharacter), "end character", &world->assets()),
        end);
    u.endGameAnim = endCharacter = figure->GetComponent<BaseGraphicSpine>();
    u.winFrameAnim.reset();  // the scene's own frame goes unless this test asks for one
    if (withFrameAnim) {
      engine::GameObject* frame = world->Instantiate(
          *engine::Template::FromJson(nlohmann::json::parse(kWinFrame), "win frame", &world->assets()), end);
      u.winFrameAnim = frameAnim = frame->GetComponent<BaseGraphicSpine>();
    }
    u.confettiClip = {"confetti"};
    u.cryClip = {"cry"};
    u.winClip = {"win"};
    u.loseClip = {"lose"};
    u.coinObj = {engine::Template::FromJson(nlohmann::json::parse(kCoinTemplate), "coin", &world->assets()),
                 ""};

    engine::GameObject* sound = world->CreateGameObject("Sound");
    SoundController* controller =
        SoundController::_ ? SoundController::_.get() : sound->AddComponent<SoundController>();
    controller->soundSource = sound->AddComponent<engine::AudioSource>();
  }
};

}  // namespace lasso::test

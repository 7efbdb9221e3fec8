// The in-game screen controller: the end-of-attempt notice, then the win screen (reward coins flying
// to the counter, the free-skin bar, the x3 video offer, the win buttons) or the lose screen (skip,
// then replay), the pool of flying coins the shop shares, and the settings, exit and shop panel actions.
// Each end sequence is a timeline of steps; a tap while one plays runs its remaining steps at once.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateAsset.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/ads/IAdsClient.h"
#include "game/characters/BaseGraphicSpine.h"
#include "game/core/LoseReason.h"
#include "game/core/GameController.h"
#include "game/shop/RewardUnlockPanel.h"
#include "game/shop/Shop.h"
#include "game/shop/TabView.h"


//   { "type": "UI_InGame", "endGameObj": "#end", "coinObj": "#coinTemplate", "rewardText": "#reward",
//     "coinObjDestionation": "#coinCounter", "progressSlider": "#bar", "winClip": "win", … }
// References marked optional below skip their own step when missing. The others are expected in the
// scene; a missing one skips its step as well rather than stopping the sequence.
class UI_InGame : public engine::Component {
 public:
  using ShowResult = Vantor::Scripts::Business::Context::AdsClient::ShowResult;

  static constexpr int kPoolSize = 50;
  static constexpr int kCoinsPerFlight = 5;
  static constexpr float kWinScatter = 4;     // world units either way on x and y, win screen
  static constexpr float kFlyingScatter = 3;  // world units either way on x and y, CoinFlying

  static engine::Ref<UI_InGame> _;

  engine::Ref<engine::GameObject> endGameObj;  // root of the end screen
  engine::Ref<engine::GameObject> winNoti;
  engine::Ref<engine::GameObject> loseNoti;
  engine::TemplateAsset coinObj;                           // a world object (drawn over the UI)
  engine::Ref<engine::Button> skipLevelButton;     // optional
  engine::Ref<engine::Button> nextOnLoseButton;    // optional
  engine::Ref<engine::Button> replayOnLoseButton;  // optional
  engine::SpriteRef loseFrame;
  engine::Ref<engine::UIImage> frameImage;                // optional
  engine::Ref<BaseGraphicSpine> winFrameAnim;             // optional: the win screen's animated frame
  engine::Ref<engine::GameObject> winButtons;             // optional
  engine::Ref<engine::GameObject> rewardAdsButton;        // optional
  engine::Ref<engine::GameObject> coinObjDestionation;    // the coin counter, where coins land
  engine::Ref<engine::Slider> progressSlider;             // towards the next free skin, 0..1
  engine::Ref<engine::Text> progressText;                 // "{0}%"
  engine::Ref<engine::Text> rewardText;                   // the reward; reward coins start here
  engine::Ref<RewardUnlockPanel> reward;                  // optional: the free-skin panel
  engine::Ref<engine::Button> skipLvInGameButtonMain;     // optional
  engine::Ref<engine::Button> homeInGameButton;           // optional
  engine::Ref<engine::Button> replayInGameButton;         // optional
  engine::Ref<BaseGraphicSpine> endGameAnim;              // optional: the end screen's character
  engine::AudioClip confettiClip;                         // with the win notice
  engine::AudioClip cryClip;                              // with the lose notice
  engine::AudioClip winClip;                              // when the win screen opens
  engine::AudioClip loseClip;                             // when the lose screen opens
  std::vector<engine::Ref<engine::GameObject>> coinObjs;  // the pool, filled before the first frame
  engine::Ref<engine::Text> loseReasonText;  // optional: under the lose notice, why the attempt was lost
  // Optional: a clear control over the whole screen, shown while an end sequence plays; a tap on it
  // completes the sequence, and is taken there, so it presses nothing below.
  engine::Ref<engine::Button> endSequenceTap;

  engine::Ref<engine::GameObject> panelExit;  // optional
  engine::Ref<engine::GameObject> settingPanel;
  engine::Ref<engine::GameObject> mainSetting;  // optional: the settings body that pops in
  engine::Ref<engine::CanvasGroup> settingCg;
  engine::Ref<engine::GameObject> homePanel;  // optional: the home screen, for the shop
  engine::Ref<Shop> shopController;   // the shop panel
  engine::Ref<TabView> shopTabView;   // its tab bar, back on the first tab at every opening or closing

  // The end of an attempt: locks the in-game buttons every time; only the first call of an attempt
  // records the result (1 win, 2 loss) and plays its sequence.
  void ShowEndGameNoti(bool isWin);
  engine::Routine ShowWinRoutine();
  // A player who does not want to wait: the end sequence playing now runs every step it has left, in
  // order and with its effects (the level counted, coins paid and counted, the bar filled, the free-skin
  // panel opened, the buttons shown), and its tweens jump to their ends. Nothing once it has ended.
  void CompleteEndSequence();
  bool EndSequencePlaying() const { return _nextStep < _timeline.size(); }
  void X3RewardAds();
  void Toggle(bool isInteractable);
  int LastState() const { return _lastState; }
  void ResetLastState() { _lastState = 0; }
  int state() const { return _state; }

  // The first coin of the pool that is not active in the scene; null when all are in flight.
  engine::GameObject* GetPooledCoin() const;
  // Five coins fly from near `src` to `dst` over `duration` s; the coin label refreshes on arrival.
  void CoinFlying(const engine::Transform& src, const engine::Transform& dst, float duration);

  void ShowSetting(bool isShow);
  void ShowExitPanel(bool isShow);
  // Opens the shop over the hidden home screen on its first tab, or closes it and refreshes the coin
  // labels with what shopping left.
  void ShowShop(bool isShow);

  // "{0}%" of a bar value (0..1), rounded to the nearest percent, halves to the even one.
  static std::string PercentText(float value);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // One step of an end sequence: it runs `wait` seconds of game time after the step before it.
  struct EndStep {
    float wait;
    void (UI_InGame::*run)();
  };
  static std::span<const EndStep> WinTimeline(bool withFrameAnim);
  static std::span<const EndStep> LoseTimeline(bool withReplayButton);
  engine::Routine PlayTimeline(std::span<const EndStep> steps);
  void RunNextStep();
  void EndTimeline();

  // The win sequence's steps, at 0 s, 3 s, 3.5 s (with the animated frame), 4.5 s, 6 s and 8 s.
  void AdvanceLevel();
  void OpenWinScreen();
  void FrameAnimFullSpeed();
  void FlyWinCoins();
  void CountWinCoins();
  void ShowWinButtons();
  // The lose sequence's steps, at 3 s and 6 s.
  void OpenLoseScreen();
  void ShowReplayOnLose();

  void OnGameStart();
  void OnGameReplay();
  void HideEndScreen();
  void FillCoinPool();
  void OnX3Result(ShowResult result);
  // `kCoinsPerFlight` coins from `from` ± `scatter` to `dst`'s point now, hidden on arrival.
  // Returns their flights.
  std::vector<engine::Tween> LaunchCoins(engine::Vec2 from, float scatter, const engine::Transform& dst,
                                         float duration);
  // Shows the bar and starts the step the win took, or hides it when no locked skin was left.
  void StartProgress(const WinRecord& won);
  void ShowProgressBar(bool show);
  engine::Routine ShowLoseRoutine();
  engine::Routine ActiveNextButtonRoutine(float delay);
  engine::Routine UpdateCoinRoutine(float duration);

  int _state = 0;      // end shown in this attempt: 0 none, 1 win, 2 lose
  int _lastState = 0;  // the same, kept across a replay
  LoseReason _loseReason = LoseReason::None;  // of the loss being shown, as the bus had it at the end

  std::span<const EndStep> _timeline;          // the end sequence of this attempt; empty before one
  size_t _nextStep = 0;                        // its first step not run yet
  engine::RoutineHandle _timelineRoutine;      // waits between its steps
  std::vector<engine::Tween> _timelineTweens;  // started by its steps: a completed sequence ends them
  WinRecord _won;                              // what the win being shown stored
};

// The end screens' timelines (win: 0 s store the level, its coins and free skin, 3 s screen, 4.5 s
// coins fly, 6 s label and skin panel, 8 s buttons; 0.5 s earlier without the animated frame; lose:
// 3 s screen, 6 s replay) as tables of steps, so a tap can run what is left of one at once; the x3
// video reward, the coin pool and the settings, exit and shop panels.
#include "game/ui/UI_InGame.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/VideoWatched.h"
#include "game/app/SoundController.h"
#include "game/core/GameController.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/ui/UI_stack.h"

engine::Ref<UI_InGame> UI_InGame::_;

namespace {

using Vantor::Scripts::Business::Context::AdsClient::AdsClients;

// Scene objects are optional here: an unset one is skipped and the timeline goes on without it.
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
  if (object) object->SetActive(show);
}

template <class C>
void ShowObjectOf(const engine::Ref<C>& component, bool show) {
  // Switches the whole object that carries the component, not just the component.
  if (component) component->gameObject()->SetActive(show);
}

// Once, on the scene's shared effects source (an unset clip plays nothing).
void PlaySound(const engine::AudioClip& clip) {
  if (clip && SoundController::_) SoundController::_->PlaySound(clip);
}

// The label, the win payment and the video reward all read this one value, so the amounts shown
// and paid agree; 100 stands in without a GameController.
int WinCoinReward() { return GameController::_ ? GameController::_->WinCoinReward : 100; }

// "+{coins} <sprite=0>": the coins a win paid, with the coin icon.
std::string RewardCaption(int coins) { return "+" + std::to_string(coins) + " <sprite=0>"; }

}  // namespace

void UI_InGame::Awake() {
  if (!_) _ = this;
}

void UI_InGame::Start() {
  MsgBus::_->OnGameStart.Subscribe(this, &UI_InGame::OnGameStart);
  MsgBus::_->OnGameReplay.Subscribe(this, &UI_InGame::OnGameReplay);
  if (endSequenceTap) endSequenceTap->clicked.Subscribe(this, &UI_InGame::CompleteEndSequence);
  FillCoinPool();
}

void UI_InGame::FillCoinPool() {
  if (!coinObj) return;  // without a coin, flights have nothing to show (and skip every coin)
  for (int i = 0; i < kPoolSize; ++i) {
    engine::GameObject* coin = world().Instantiate(*coinObj);
    if (!coin) return;  // a coin that removes itself as it wakes: the pool stays as far as it got
    coin->transform.SetPosition({0, 0});
    coin->transform.SetRotation(0);
    // Inactive means free: GetPooledCoin hands out only coins in this state.
    coin->SetActive(false);
    coinObjs.emplace_back(coin);
  }
}

void UI_InGame::ShowEndGameNoti(bool isWin) {
  Toggle(false);
  if (_state != 0) return;
  _state = _lastState = isWin ? 1 : 2;
  _loseReason = isWin || !MsgBus::_ ? LoseReason::None : MsgBus::_->loseReason();
  // A replay stops the sequence before; one left over from an attempt started otherwise ends here,
  // so two never share the timeline.
  _timelineRoutine.Stop();
  if (isWin) {
    PlaySound(confettiClip);
    _timelineRoutine = StartCoroutine(ShowWinRoutine());
  } else {
    PlaySound(cryClip);
    _timelineRoutine = StartCoroutine(ShowLoseRoutine());
  }
}

engine::Routine UI_InGame::ShowWinRoutine() {
  return PlayTimeline(WinTimeline(static_cast<bool>(winFrameAnim)));
}

engine::Routine UI_InGame::ShowLoseRoutine() {
  return PlayTimeline(LoseTimeline(static_cast<bool>(replayOnLoseButton)));
}

// The waits are those of a player who watches the whole sequence: the animated frame runs at half
// speed for its first half second, and the coins wait for it.
std::span<const UI_InGame::EndStep> UI_InGame::WinTimeline(bool withFrameAnim) {
  static constexpr EndStep withFrame[] = {
      {0, &UI_InGame::AdvanceLevel},          {3, &UI_InGame::OpenWinScreen},
      {0.5f, &UI_InGame::FrameAnimFullSpeed}, {1, &UI_InGame::FlyWinCoins},
      {1.5f, &UI_InGame::CountWinCoins},      {2, &UI_InGame::ShowWinButtons}};
  static constexpr EndStep plain[] = {{0, &UI_InGame::AdvanceLevel},
                                      {3, &UI_InGame::OpenWinScreen},
                                      {1, &UI_InGame::FlyWinCoins},
                                      {1.5f, &UI_InGame::CountWinCoins},
                                      {2, &UI_InGame::ShowWinButtons}};
  if (withFrameAnim) return withFrame;
  return plain;
}

std::span<const UI_InGame::EndStep> UI_InGame::LoseTimeline(bool withReplayButton) {
  static constexpr EndStep withReplay[] = {{3, &UI_InGame::OpenLoseScreen},
                                           {3, &UI_InGame::ShowReplayOnLose}};
  static constexpr EndStep screenOnly[] = {{3, &UI_InGame::OpenLoseScreen}};
  if (withReplayButton) return withReplay;
  return screenOnly;
}

engine::Routine UI_InGame::PlayTimeline(std::span<const EndStep> steps) {
  _timeline = steps;
  _nextStep = 0;
  _timelineTweens.clear();
  ShowObjectOf(endSequenceTap, true);
  while (EndSequencePlaying()) {
    if (const float wait = _timeline[_nextStep].wait; wait > 0) co_await engine::WaitForSeconds{wait};
    if (EndSequencePlaying()) RunNextStep();
  }
  EndTimeline();
}

void UI_InGame::RunNextStep() {
  const EndStep& step = _timeline[_nextStep++];
  (this->*step.run)();
}

void UI_InGame::EndTimeline() {
  ShowObjectOf(endSequenceTap, false);
  _timelineTweens.clear();
}

void UI_InGame::CompleteEndSequence() {
  if (!EndSequencePlaying()) return;
  // Stopped first, so its own wait can never run a step a second time.
  _timelineRoutine.Stop();
  while (EndSequencePlaying()) {
    RunNextStep();
    // What a step set moving has arrived before the next step runs, as it would have for a player
    // who waited: the bar is full before the coins fly, the coins have landed before they are counted.
    std::vector<engine::Tween> moving = std::move(_timelineTweens);
    _timelineTweens.clear();
    for (engine::Tween& tween : moving) tween.Complete();
  }
  EndTimeline();
}

void UI_InGame::AdvanceLevel() {
  // The whole win is stored before anything shows: a next-level action loads the following level,
  // and a player who leaves the screen early has lost nothing. What follows only animates it.
  _won = GameController::StoreWin(reward.get());
}

void UI_InGame::OpenWinScreen() {
  PlaySound(winClip);
  Show(endGameObj, true);
  Show(winButtons, false);
  Show(rewardAdsButton, false);
  // The lose screen hides the next button; every win screen brings it back, ready to press.
  ShowObjectOf(nextOnLoseButton, true);
  if (nextOnLoseButton) nextOnLoseButton->interactable = true;
  if (rewardText) rewardText->text = RewardCaption(_won.coins);
  if (frameImage) frameImage->SetEnabled(false);
  if (endGameAnim) endGameAnim->SetState(AnimState::Win, true);
  StartProgress(_won);
  Show(winNoti, true);
  Show(loseNoti, false);
  if (winFrameAnim) {
    winFrameAnim->SetStateAndWait(AnimState::Run);
    winFrameAnim->ScaleSpeed(0.5f);
  }
}

void UI_InGame::FrameAnimFullSpeed() {
  if (winFrameAnim) winFrameAnim->ScaleSpeed(1);
}

void UI_InGame::FlyWinCoins() {
  Show(rewardAdsButton, true);
  if (rewardText && coinObjDestionation) {
    std::vector<engine::Tween> flights =
        LaunchCoins(engine::RectTransform::WorldPointOf(rewardText->transform()), kWinScatter,
                    coinObjDestionation->transform, 1.5f);
    _timelineTweens.insert(_timelineTweens.end(), flights.begin(), flights.end());
  }
}

void UI_InGame::CountWinCoins() {
  MsgBus::_->UpdateCoinText();
  if (_won.skinHandedOut && reward) {
    reward->Show(true);
    reward->PresentSkin();
  }
}

void UI_InGame::ShowWinButtons() { Show(winButtons, true); }

void UI_InGame::StartProgress(const WinRecord& won) {
  if (won.progress == 0) {
    ShowProgressBar(false);
    return;
  }
  ShowProgressBar(true);
  const int rewardCount = won.rewardCount;
  const int p = won.progress - 1;
  const int prog = won.progress;
  if (!progressSlider) return;
  engine::Ref<engine::Slider> bar = progressSlider;
  engine::Ref<engine::Text> label = progressText;
  bar->SetValue(static_cast<float>(p) / rewardCount);
  _timelineTweens.push_back(engine::DOTween::To([bar] { return bar ? bar->value() : 0.0f; },
                                                [bar, label](float v) {
                                                  if (bar) bar->SetValue(v);
                                                  if (label) label->text = PercentText(v);
                                                },
                                                static_cast<float>(prog) / rewardCount, 2)
                                .SetLink(bar.get()));
}

void UI_InGame::ShowProgressBar(bool show) { ShowObjectOf(progressSlider, show); }

std::string UI_InGame::PercentText(float value) {
  // In the default rounding mode halves go to the even neighbour: 0.125 reads "12%" and 0.375
  // reads "38%".
  return std::to_string(static_cast<long long>(std::nearbyint(value * 100.0))) + "%";
}

void UI_InGame::OpenLoseScreen() {
  PlaySound(loseClip);
  Show(endGameObj, true);
  ShowProgressBar(false);
  if (frameImage) {
    frameImage->SetEnabled(true);
    frameImage->sprite = loseFrame;
  }
  Show(winNoti, false);
  Show(loseNoti, true);
  if (loseReasonText) {
    // The player learns what to do differently; a loss without a known cause shows the notice alone.
    loseReasonText->text = LoseReasonText(_loseReason);
    loseReasonText->gameObject()->SetActive(_loseReason != LoseReason::None);
  }
  if (endGameAnim) endGameAnim->SetState(AnimState::Lose, true);
  ShowObjectOf(skipLevelButton, true);
  ShowObjectOf(nextOnLoseButton, false);
  ShowObjectOf(replayOnLoseButton, false);
}

void UI_InGame::ShowReplayOnLose() { ShowObjectOf(replayOnLoseButton, true); }

void UI_InGame::X3RewardAds() {
  engine::Ref<UI_InGame> self = this;  // the answer may come after this screen is gone
  AdsClients::Current().ShowRewardedVideo("X3RewardWin", [self](ShowResult result) {
    if (self) self->OnX3Result(result);
  });
}

void UI_InGame::OnX3Result(ShowResult result) {
  if (!VideoWatched(result)) return;
  // Twice more: with the reward the win screen paid, three times in all.
  const int more = GameController::SaturatingAdd(WinCoinReward(), WinCoinReward());
  if (GameController::_) GameController::_->MoreCoin(more);
  // The label says what the level paid in all, not what it paid before the video.
  if (rewardText) rewardText->text = RewardCaption(GameController::SaturatingAdd(_won.coins, more));
  if (rewardText && coinObjDestionation)
    CoinFlying(rewardText->transform(), coinObjDestionation->transform, 1);
  else
    StartCoroutine(UpdateCoinRoutine(1));  // no flight to show, but the label still catches up
  if (nextOnLoseButton) nextOnLoseButton->interactable = false;
  Show(rewardAdsButton, false);
  StartCoroutine(ActiveNextButtonRoutine(1));
}

engine::Routine UI_InGame::ActiveNextButtonRoutine(float delay) {
  co_await engine::WaitForSeconds{delay};
  if (nextOnLoseButton) nextOnLoseButton->interactable = true;
}

// Touches only the label; the coins must already have been added when this starts.
engine::Routine UI_InGame::UpdateCoinRoutine(float duration) {
  co_await engine::WaitForSeconds{duration};
  MsgBus::_->UpdateCoinText();
}

// Returns the first free coin, passing over any that were destroyed, or null when all are in
// flight. The coin stays free until the caller activates it.
engine::GameObject* UI_InGame::GetPooledCoin() const {
  for (const auto& coin : coinObjs)
    if (coin && !coin->activeInHierarchy()) return coin.get();
  return nullptr;
}

std::vector<engine::Tween> UI_InGame::LaunchCoins(engine::Vec2 from, float scatter,
                                                  const engine::Transform& dst, float duration) {
  std::vector<engine::Tween> flights;
  engine::Random& random = world().random();
  const engine::Vec2 to = engine::RectTransform::WorldPointOf(dst);
  for (int i = 0; i < kCoinsPerFlight; ++i) {
    engine::GameObject* coin = GetPooledCoin();
    if (!coin) continue;  // all in flight: this one is left out
    const float a = random.Range(-scatter, scatter);
    const float b = random.Range(-scatter, scatter);
    coin->transform.SetPosition(from + engine::Vec2{a, b});
    coin->SetActive(true);
    engine::Ref<engine::GameObject> landed = coin;
    flights.push_back(engine::DOMove(coin->transform, to, duration).OnComplete([landed] {
      if (landed) landed->SetActive(false);
    }));
  }
  return flights;
}

// One duration serves both the flight and the label's refresh, so the number changes on landing.
// Paying the coins is left to the caller.
void UI_InGame::CoinFlying(const engine::Transform& src, const engine::Transform& dst, float duration) {
  LaunchCoins(engine::RectTransform::WorldPointOf(src), kFlyingScatter, dst, duration);
  StartCoroutine(UpdateCoinRoutine(duration));
}

// Locks or frees the replay, home and skip buttons together, so none of them can interrupt an end
// screen that is on its way.
void UI_InGame::Toggle(bool isInteractable) {
  if (replayInGameButton) replayInGameButton->interactable = isInteractable;
  if (homeInGameButton) homeInGameButton->interactable = isInteractable;
  if (skipLvInGameButtonMain) skipLvInGameButtonMain->interactable = isInteractable;
}

void UI_InGame::ShowSetting(bool isShow) {
  Show(settingPanel, isShow);
  // Opening adds one tab and closing pops one. Pop is not told which panel is meant, so each
  // closing call has to answer an opening one.
  if (UI_stack::_) {
    if (isShow)
      UI_stack::_->AppendTab(settingPanel.get(), "Setting", nullptr);
    else
      UI_stack::_->Pop();
  }
  if (!mainSetting) return;
  // The body pops in on opening and on closing alike; the panel takes input once it has.
  engine::Ref<engine::CanvasGroup> group = settingCg;
  // Input stays off for the half second of the tween, so the panel cannot be pressed while it is
  // still growing.
  if (group) group->interactable = false;
  mainSetting->transform.localScale = {0, 0};
  engine::DOScale(mainSetting->transform, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([group] {
    if (group) group->interactable = true;
  });
}

// Keeps the same pairing with the panel stack as ShowSetting: one tab added on opening, one popped
// on closing.
void UI_InGame::ShowExitPanel(bool isShow) {
  Show(panelExit, isShow);
  if (!UI_stack::_) return;
  if (isShow)
    UI_stack::_->AppendTab(panelExit.get(), "Exit", nullptr);
  else
    UI_stack::_->Pop();
}

void UI_InGame::ShowShop(bool isShow) {
  Show(homePanel, !isShow);
  if (shopController) {
    shopController->ShowShop(isShow, homePanel.get());
    shopController->ResetOnShowShop();
  }
  if (shopTabView) shopTabView->SelectTab(0);
  // The balance may have changed in the shop, so the label is refreshed on the way out.
  if (!isShow) MsgBus::_->UpdateCoinText();
}

void UI_InGame::HideEndScreen() {
  Show(endGameObj, false);
  // Made pressable again for the next loss, as the lose routine shows this button without touching
  // that flag.
  if (skipLevelButton) skipLevelButton->interactable = true;
}

void UI_InGame::OnGameStart() {
  _state = 0;
  // Cleared here but not in OnGameReplay, so after a replay `_lastState` still tells how the
  // previous attempt ended.
  _lastState = 0;
  Toggle(true);
  HideEndScreen();
}

void UI_InGame::OnGameReplay() {
  _state = 0;
  Toggle(true);
  StopAllCoroutines();  // the end screens' timelines; tweens already running finish on their own
  _timeline = {};
  _nextStep = 0;
  EndTimeline();
  HideEndScreen();
}

void UI_InGame::Register(engine::ComponentRegistry& registry) {
  registry.Add<UI_InGame>("UI_InGame")
      .Field("endGameObj", &UI_InGame::endGameObj)
      .Field("winNoti", &UI_InGame::winNoti)
      .Field("loseNoti", &UI_InGame::loseNoti)
      .Field("coinObj", &UI_InGame::coinObj)
      .Field("skipLevelButton", &UI_InGame::skipLevelButton)
      .Field("nextOnLoseButton", &UI_InGame::nextOnLoseButton)
      .Field("replayOnLoseButton", &UI_InGame::replayOnLoseButton)
      .Field("loseFrame", &UI_InGame::loseFrame)
      .Field("frameImage", &UI_InGame::frameImage)
      .Field("winFrameAnim", &UI_InGame::winFrameAnim)
      .Field("winButtons", &UI_InGame::winButtons)
      .Field("rewardAdsButton", &UI_InGame::rewardAdsButton)
      .Field("coinObjDestionation", &UI_InGame::coinObjDestionation)
      .Field("progressSlider", &UI_InGame::progressSlider)
      .Field("progressText", &UI_InGame::progressText)
      .Field("rewardText", &UI_InGame::rewardText)
      .Field("reward", &UI_InGame::reward)
      .Field("skipLvInGameButtonMain", &UI_InGame::skipLvInGameButtonMain)
      .Field("homeInGameButton", &UI_InGame::homeInGameButton)
      .Field("replayInGameButton", &UI_InGame::replayInGameButton)
      .Field("endGameAnim", &UI_InGame::endGameAnim)
      .Field("confettiClip", &UI_InGame::confettiClip)
      .Field("cryClip", &UI_InGame::cryClip)
      .Field("winClip", &UI_InGame::winClip)
      .Field("loseClip", &UI_InGame::loseClip)
      .Field("panelExit", &UI_InGame::panelExit)
      .Field("settingPanel", &UI_InGame::settingPanel)
      .Field("mainSetting", &UI_InGame::mainSetting)
      .Field("settingCg", &UI_InGame::settingCg)
      .Field("homePanel", &UI_InGame::homePanel)
      .Field("shopController", &UI_InGame::shopController)
      .Field("shopTabView", &UI_InGame::shopTabView)
      .Field("loseReasonText", &UI_InGame::loseReasonText)
      .Field("endSequenceTap", &UI_InGame::endSequenceTap)
      .Action("ShowEndGameNoti", &UI_InGame::ShowEndGameNoti)
      .Action("X3RewardAds", &UI_InGame::X3RewardAds)
      .Action("CompleteEndSequence", &UI_InGame::CompleteEndSequence)
      .Action("Toggle", &UI_InGame::Toggle)
      .Action("ResetLastState", &UI_InGame::ResetLastState)
      .Action("ShowSetting", &UI_InGame::ShowSetting)
      .Action("ShowExitPanel", &UI_InGame::ShowExitPanel)
      .Action("ShowShop", &UI_InGame::ShowShop);
}

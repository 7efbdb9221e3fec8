// The end screens' timelines (win: 0 s store the level, its coins and free skin, 3 s screen, 4.5 s
// coins fly, 6 s label and skin panel, 8 s buttons; 0.5 s earlier without the animated frame; lose:
// 3 s screen, 6 s replay),
// the x3 video reward, the coin pool and the settings, exit and shop panels.
#include "game/ui/UI_InGame.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/app/SoundController.h"
#include "game/core/GameController.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/ui/UI_stack.h"
#include "game/ui/VideoToast.h"

engine::Ref<UI_InGame> UI_InGame::_;

namespace {

using Vantor::Scripts::Business::Context::AdsClient::AdsClients;

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
  if (object) object->SetActive(show);
}

template <class C>
void ShowObjectOf(const engine::Ref<C>& component, bool show) {
  if (component) component->gameObject()->SetActive(show);
}

// Once, on the scene's shared effects source (an unset clip plays nothing).
void PlaySound(const engine::AudioClip& clip) {
  if (clip && SoundController::_) SoundController::_->PlaySound(clip);
}

int WinCoinReward() { return GameController::_ ? GameController::_->WinCoinReward : 100; }

}  // namespace

void UI_InGame::Awake() {
  if (!_) _ = this;
}

void UI_InGame::Start() {
  MsgBus::_->OnGameStart.Subscribe(this, &UI_InGame::OnGameStart);
  MsgBus::_->OnGameReplay.Subscribe(this, &UI_InGame::OnGameReplay);
  FillCoinPool();
}

void UI_InGame::FillCoinPool() {
  if (!coinObj) return;  // without a coin, flights have nothing to show (and skip every coin)
  for (int i = 0; i < kPoolSize; ++i) {
    engine::GameObject* coin = world().Instantiate(*coinObj);
    if (!coin) return;  // a coin that removes itself as it wakes: the pool stays as far as it got
    coin->transform.SetPosition({0, 0});
    coin->transform.SetRotation(0);
    coin->SetActive(false);
    coinObjs.emplace_back(coin);
  }
}

void UI_InGame::ShowEndGameNoti(bool isWin) {
  Toggle(false);
  if (_state != 0) return;
  _state = _lastState = isWin ? 1 : 2;
  _loseReason = isWin || !MsgBus::_ ? LoseReason::None : MsgBus::_->loseReason();
  if (isWin) {
    PlaySound(confettiClip);
    StartCoroutine(ShowWinRoutine());
  } else {
    PlaySound(cryClip);
    StartCoroutine(ShowLoseRoutine());
  }
}

engine::Routine UI_InGame::ShowWinRoutine() {
  // The whole win is stored before anything shows: a next-level action loads the following level,
  // and a player who leaves the screen early has lost nothing. What follows only animates it.
  const WinRecord won = GameController::StoreWin(reward.get());
  co_await engine::WaitForSeconds{3};

  PlaySound(winClip);
  Show(endGameObj, true);
  Show(winButtons, false);
  Show(rewardAdsButton, false);
  // The lose screen hides the next button; every win screen brings it back, ready to press.
  ShowObjectOf(nextOnLoseButton, true);
  if (nextOnLoseButton) nextOnLoseButton->interactable = true;
  if (rewardText) rewardText->text = "+" + std::to_string(won.coins) + " <sprite=0>";
  if (frameImage) frameImage->SetEnabled(false);
  if (endGameAnim) endGameAnim->SetState(AnimState::Win, true);
  StartProgress(won);
  Show(winNoti, true);
  Show(loseNoti, false);
  if (winFrameAnim) {
    winFrameAnim->SetStateAndWait(AnimState::Run);
    winFrameAnim->ScaleSpeed(0.5f);
    co_await engine::WaitForSeconds{0.5f};
    if (winFrameAnim) winFrameAnim->ScaleSpeed(1);
    co_await engine::WaitForSeconds{1};
  } else {
    co_await engine::WaitForSeconds{1};
  }

  Show(rewardAdsButton, true);
  if (rewardText && coinObjDestionation)
    LaunchCoins(engine::RectTransform::WorldPointOf(rewardText->transform()), kWinScatter,
                coinObjDestionation->transform, 1.5f);
  co_await engine::WaitForSeconds{1.5f};

  MsgBus::_->UpdateCoinText();
  if (won.skinHandedOut && reward) {
    reward->Show(true);
    reward->PresentSkin();
  }
  co_await engine::WaitForSeconds{2};

  Show(winButtons, true);
}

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
  engine::DOTween::To([bar] { return bar ? bar->value() : 0.0f; },
                      [bar, label](float v) {
                        if (bar) bar->SetValue(v);
                        if (label) label->text = PercentText(v);
                      },
                      static_cast<float>(prog) / rewardCount, 2)
      .SetLink(bar.get());
}

void UI_InGame::ShowProgressBar(bool show) { ShowObjectOf(progressSlider, show); }

std::string UI_InGame::PercentText(float value) {
  return std::to_string(static_cast<long long>(std::nearbyint(value * 100.0))) + "%";
}

engine::Routine UI_InGame::ShowLoseRoutine() {
  co_await engine::WaitForSeconds{3};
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
  if (!replayOnLoseButton) co_return;
  ShowObjectOf(replayOnLoseButton, false);
  co_await engine::WaitForSeconds{3};
  ShowObjectOf(replayOnLoseButton, true);
}

void UI_InGame::X3RewardAds() {
  engine::Ref<UI_InGame> self = this;  // the answer may come after this screen is gone
  AdsClients::Current().ShowRewardedVideo("X3RewardWin", [self](ShowResult result) {
    if (self) self->OnX3Result(result);
  });
}

void UI_InGame::OnX3Result(ShowResult result) {
  if (result == ShowResult::Skipped) {
    engine::Log::Info("Ads skipped");
    return;
  }
  if (result != ShowResult::Finished) {
    engine::Log::Info("Ads failed");
    VideoToast::ShowNoVideo();
    return;
  }
  // Twice more: with the reward the win screen paid, three times in all.
  if (GameController::_)
    GameController::_->MoreCoin(GameController::SaturatingAdd(WinCoinReward(), WinCoinReward()));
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

engine::Routine UI_InGame::UpdateCoinRoutine(float duration) {
  co_await engine::WaitForSeconds{duration};
  MsgBus::_->UpdateCoinText();
}

engine::GameObject* UI_InGame::GetPooledCoin() const {
  for (const auto& coin : coinObjs)
    if (coin && !coin->activeInHierarchy()) return coin.get();
  return nullptr;
}

void UI_InGame::LaunchCoins(engine::Vec2 from, float scatter, const engine::Transform& dst, float duration) {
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
    engine::DOMove(coin->transform, to, duration).OnComplete([landed] {
      if (landed) landed->SetActive(false);
    });
  }
}

void UI_InGame::CoinFlying(const engine::Transform& src, const engine::Transform& dst, float duration) {
  LaunchCoins(engine::RectTransform::WorldPointOf(src), kFlyingScatter, dst, duration);
  StartCoroutine(UpdateCoinRoutine(duration));
}

void UI_InGame::Toggle(bool isInteractable) {
  if (replayInGameButton) replayInGameButton->interactable = isInteractable;
  if (homeInGameButton) homeInGameButton->interactable = isInteractable;
  if (skipLvInGameButtonMain) skipLvInGameButtonMain->interactable = isInteractable;
}

void UI_InGame::ShowSetting(bool isShow) {
  Show(settingPanel, isShow);
  if (UI_stack::_) {
    if (isShow)
      UI_stack::_->AppendTab(settingPanel.get(), "Setting", nullptr);
    else
      UI_stack::_->Pop();
  }
  if (!mainSetting) return;
  // The body pops in on opening and on closing alike; the panel takes input once it has.
  engine::Ref<engine::CanvasGroup> group = settingCg;
  if (group) group->interactable = false;
  mainSetting->transform.localScale = {0, 0};
  engine::DOScale(mainSetting->transform, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([group] {
    if (group) group->interactable = true;
  });
}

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
  if (!isShow) MsgBus::_->UpdateCoinText();
}

void UI_InGame::HideEndScreen() {
  Show(endGameObj, false);
  if (skipLevelButton) skipLevelButton->interactable = true;
}

void UI_InGame::OnGameStart() {
  _state = 0;
  _lastState = 0;
  Toggle(true);
  HideEndScreen();
}

void UI_InGame::OnGameReplay() {
  _state = 0;
  Toggle(true);
  StopAllCoroutines();  // the end screens' timelines; tweens already running finish on their own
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
      .Action("ShowEndGameNoti", &UI_InGame::ShowEndGameNoti)
      .Action("X3RewardAds", &UI_InGame::X3RewardAds)
      .Action("Toggle", &UI_InGame::Toggle)
      .Action("ResetLastState", &UI_InGame::ResetLastState)
      .Action("ShowSetting", &UI_InGame::ShowSetting)
      .Action("ShowExitPanel", &UI_InGame::ShowExitPanel)
      .Action("ShowShop", &UI_InGame::ShowShop);
}

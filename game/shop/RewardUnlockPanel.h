// The free-skin panel of the win screen: counts the skins still locked (which decides whether the
// win screen shows its progress bar), hands out one locked skin when the bar is full (unlocked at
// once, for sale in the shop), and owns and applies it when the player watches one rewarded video.
// It works on the item widgets the Shop built, so the shop must be in the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/ads/IAdsClient.h"
#include "game/characters/BaseGraphicSpine.h"
#include "game/shop/ShopItemController.h"

//   { "type": "RewardUnlockPanel", "skinImage": "#skin", "panelTitle": "#title", "getButton": "#get",
//     "closeButton": "#close", "confettiParticle": "#confetti", "rewardUnlockClip": "happy",
//     "getSkinClip": "win", "actionWhenClose": [ … ], "skinShow": "#figure", "closeText": "#closeCaption",
//     "card": "#card", "continueSprite": "sheet.json#button_green" }
// The three operations the win screen calls are virtual so its tests can stand in for the panel.
class RewardUnlockPanel : public engine::Component {
 public:
  using ShowResult = Vantor::Scripts::Business::Context::AdsClient::ShowResult;

  static constexpr float kCloseDelay = 3;  // game seconds before the close button shows

  engine::Ref<engine::CanvasGroup> cg;  // the panel's own group, taken at start
  engine::Ref<engine::UIImage> skinImage;
  std::vector<engine::Ref<ShopItemController>> skinPool;  // locked widgets of the last count
  std::string skinBuyKey;                                 // owned key of the handed-out item
  std::string skinUnlockKey;                              // unlocked key of the handed-out item
  engine::Ref<ShopItemController> _unlockedItem;
  engine::Ref<engine::Text> panelTitle;                  // optional
  engine::Ref<engine::Button> getButton;                 // optional: starts the video
  engine::Ref<engine::Button> closeButton;               // optional: shows 3 s after the panel opens
  engine::Ref<engine::ParticleSystem> confettiParticle;  // optional
  engine::AudioClip rewardUnlockClip;                    // optional: on hand-out
  engine::AudioClip getSkinClip;                         // optional: on success
  std::vector<engine::BoundAction> actionWhenClose;      // run when the panel hides
  // Optional: a figure in the card that wears a handed-out character skin, in place of skinImage
  // (a rope's picture still shows in skinImage).
  engine::Ref<BaseGraphicSpine> skinShow;
  // Optional: the close button's caption, "LATER" while the skin waits for its video, then "CONTINUE".
  engine::Ref<engine::Text> closeText;
  // Optional: the card the buttons stand in, both anchored to its bottom edge. Once the skin is owned
  // GET IT is gone and the card loses that row at its foot, so CONTINUE stands where GET IT stood.
  engine::Ref<engine::RectTransform> card;
  // Optional: the close button's picture while it reads CONTINUE, the one way on: an enabled
  // button's colour, not the quiet grey of LATER.
  engine::SpriteRef continueSprite;

  // Every character and rope widget visited once (character 0, rope 0, character 1, rope 1, …, then
  // the rest of the longer list); the locked ones become the pool. Returns the pool's size.
  virtual int GetLockedSkinCount();
  // Hands out the pool's first item: unlocked now, owned after the video. HandOutSkin, then PresentSkin.
  void GetRandomSkin();
  // The stored half of a hand-out: remembers the pool's first item and stores it unlocked; false
  // when there was none.
  virtual bool HandOutSkin();
  // The shown half: the handed-out item on the figure or its picture, title, buttons, confetti and sound.
  virtual void PresentSkin();
  // The rewarded video that makes the handed-out item owned and applied.
  void GetSkin();
  virtual void Show(bool isShow);

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;

 private:
  void OnSkinVideo(ShowResult result);
  // The catalogue's skin name of a character row; null for a row the shop's catalogue lacks.
  static const std::string* SkinIdOf(const ShopItemController& item);
  // A character skin on the figure (skinId set and a figure in the card), else the picture.
  void ShowSkin(const std::string* skinId);
  engine::Routine CloseButtonDelay();
  void StartCloseButtonDelay();
  void PlayOnce(const engine::AudioClip& clip);
  // The card and its close button as the skin's state asks: waiting for its video, or owned.
  void LayOut(bool owned);

  engine::RoutineHandle _closeDelay;
  bool _laidOutOwned = false;
  engine::Vec2 _cardSize, _cardAt;  // the card as the scene laid it out, canvas units
  engine::SpriteRef _closeSprite;   // the close button's own picture (LATER's)
};

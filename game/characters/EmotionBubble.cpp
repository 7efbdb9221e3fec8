// EmotionBubble: the emoji shown at an attempt's end and hidden at its start.
#include "game/characters/EmotionBubble.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/app/SoundController.h"
#include "game/core/MsgBus.h"

void EmotionBubble::Start() {
  // Replaces whatever the data put in bubbleImg with the image on this same object, so a reference
  // authored there does not survive the start.
  bubbleImg = gameObject()->GetComponent<engine::UIImage>();
  // Without a bus the bubble still answers its two actions, but no start or replay hides it.
  if (!MsgBus::_) return;
  MsgBus::_->OnGameStart.Subscribe(this, &EmotionBubble::DisableBubble);
  MsgBus::_->OnGameReplay.Subscribe(this, &EmotionBubble::DisableBubble);
}

void EmotionBubble::ShowBubble(bool isWin) {
  // A missing clip or sound controller only silences the bubble; the visuals below do not depend
  // on it.
  if (winClip && loseClip && SoundController::_ && SoundController::_->soundSource)
    SoundController::_->soundSource->PlayOneShot(isWin ? winClip : loseClip);
  engine::Log::Info("<color=red>Show BUBBLE</color>");
  if (bubbleImg) bubbleImg->SetEnabled(true);
  if (emojiText) emojiText->SetEnabled(true);
  const std::vector<int>& list = isWin ? winEmojiIdList : loseEmojiIdList;
  // The pick below needs at least one element, so this return has to come before it.
  if (list.empty()) {
    // Nothing to show: clear the label rather than leave the last attempt's emoji up.
    if (emojiText) emojiText->text.clear();
    return;
  }
  // Relies on Range leaving out its upper bound: for the list {3, 4} the index is 0 or 1, k is 3
  // or 4, and the label becomes "<sprite=3>" or "<sprite=4>".
  int k = list[world().random().Range(0, static_cast<int>(list.size()))];
  if (emojiText) emojiText->text = "<sprite=" + std::to_string(k) + ">";
}

void EmotionBubble::DisableBubble() {
  if (bubbleImg) bubbleImg->SetEnabled(false);
  if (emojiText) emojiText->SetEnabled(false);
}

void EmotionBubble::Register(engine::ComponentRegistry& registry) {
  registry.Add<EmotionBubble>("EmotionBubble")
      .Field("bubbleImg", &EmotionBubble::bubbleImg)
      .Field("emojiText", &EmotionBubble::emojiText)
      .Field("winEmojiIdList", &EmotionBubble::winEmojiIdList)
      .Field("loseEmojiIdList", &EmotionBubble::loseEmojiIdList)
      .Field("winClip", &EmotionBubble::winClip)
      .Field("loseClip", &EmotionBubble::loseClip)
      .Action("ShowBubble", &EmotionBubble::ShowBubble)
      .Action("DisableBubble", &EmotionBubble::DisableBubble);
}

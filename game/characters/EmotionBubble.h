// The bubble over the level's character: at the end of an attempt it shows one random happy or sad
// emoji (an inline sprite of its label) with a matching sound; a start or replay hides it again.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

//   { "type": "EmotionBubble", "emojiText": "#emoji", "winEmojiIdList": [0, 1, 2],
//     "loseEmojiIdList": [3, 4], "winClip": "happy", "loseClip": "sad" }
class EmotionBubble : public engine::Component {
 public:
  engine::Ref<engine::UIImage> bubbleImg;  // taken from the bubble's own object at start
  engine::Ref<engine::Text> emojiText;     // shows the emoji as <sprite=N>
  std::vector<int> winEmojiIdList;         // sprite indexes to choose from on a win
  std::vector<int> loseEmojiIdList;        // … on a loss
  engine::AudioClip winClip;               // sound only when both clips are set
  engine::AudioClip loseClip;

  // Sound, then the bubble with a random emoji of the list for `isWin`. An empty list shows the
  // bubble with no emoji.
  void ShowBubble(bool isWin);
  // Hides the two visuals; the bubble's object stays active.
  void DisableBubble();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
};

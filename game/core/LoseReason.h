// Why an attempt was lost, as the rule that ended it knows it, and the words the lose screen shows
// for it. A win, or an end nobody gave a reason for, is None and shows no words.
#pragma once

#include <string>

enum class LoseReason {
  None = 0,
  TimeUp = 1,       // the draw countdown ran out
  TrashHitGem = 2,  // trash (or a hammer's head) touched a target
  EmptyRope = 3,    // no target was touched in time after the rope was built
  TrashInLoop = 4,  // the final check found trash inside the rope
  GemGotAway = 5,   // the final check found a target outside the rope
};

// "Time's up!", "Trash in the loop!", …; empty for None.
std::string LoseReasonText(LoseReason reason);

/*
 * Maps each loss reason to its fixed sentence for the player; None, or a value outside the enum,
 * falls past the switch to an empty string.
 */
#include "game/core/LoseReason.h"

std::string LoseReasonText(LoseReason reason) {
  switch (reason) {
    case LoseReason::TimeUp: return "Time's up!";
    case LoseReason::TrashHitGem: return "Trash hit a gem!";
    case LoseReason::EmptyRope: return "The loop caught nothing!";
    case LoseReason::TrashInLoop: return "Trash in the loop!";
    case LoseReason::GemGotAway: return "A gem got away!";
    case LoseReason::None: break;
  }
  return "";
}

// How a looping tween starts its next loop: Restart jumps back to the start, Yoyo plays the loop
// backwards (every second loop runs from the end to the start).
#pragma once

namespace engine {

enum class LoopType { Restart, Yoyo };

}  // namespace engine

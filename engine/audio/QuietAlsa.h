// ALSA writes its complaints straight to stderr: on a machine without a sound card, eight lines of
// "ALSA lib conf.c:…" while SDL looks for a device, before the one line that says the game plays
// silently. While a QuietAlsa lives, libasound's error handler drops them; SDL's own error text
// still says what failed. The handler is process-wide: one opener at a time. Without ALSA at build
// time (another platform) it does nothing.
#pragma once

namespace engine {

class QuietAlsa {
 public:
  QuietAlsa();
  ~QuietAlsa();  // back to libasound's own handler, for what goes wrong while playing
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;
};

}  // namespace engine

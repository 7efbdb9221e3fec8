// The application as the platform sees it: a request to quit, honoured by the program's main loop.
#pragma once

#include <atomic>

namespace engine {

class Application {
 public:
  // Device settings the window back end honours: frames per second asked for (-1: as fast as the
  // display allows), vertical sync interval (0 off, 1 every refresh), and whether the screen may sleep.
  static inline int targetFrameRate = -1;
  static inline int vSyncCount = 1;
  static inline bool neverSleep = false;

  static void Quit() { QuitFlag() = true; }
  static bool quitRequested() { return QuitFlag(); }
  static void ResetQuit() { QuitFlag() = false; }

 private:
  static std::atomic<bool>& QuitFlag() {
    static std::atomic<bool> flag{false};
    return flag;
  }
};

}  // namespace engine

// The application as the platform sees it: a request to quit, honoured by the program's main loop.
#pragma once

#include <atomic>

namespace engine {

class Application {
 public:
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

// The application as the platform sees it: a request to quit, honoured by the program's main loop;
// the device settings the window back end applies; the platform's low-memory warning; the pause
// notification (the window lost focus, was minimised or hidden, and came back; the input system also
// holds the game clock paused meanwhile); links into the game's own screens (a house ad's "shop").
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>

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

  // The platform warns that memory runs low (SDL_APP_LOWMEMORY, delivered in the frame's input
  // step). Listeners run on the main thread in the order added; the id removes one again.
  using LowMemoryListener = std::function<void()>;
  static int AddLowMemoryListener(LowMemoryListener listener) {
    int id = ++NextId();
    LowMemoryListeners()[id] = std::move(listener);
    return id;
  }
  static void RemoveLowMemoryListener(int id) { LowMemoryListeners().erase(id); }
  static void RaiseLowMemory() {
    auto listeners = LowMemoryListeners();  // a listener may remove itself
    for (auto& [id, listener] : listeners) listener();
  }

  // Main thread only. A listener hears true when the game goes to the background, false when it
  // comes back; the id removes it.
  static int AddPauseListener(std::function<void(bool isPause)> listener) {
    int id = ++NextListenerId();
    PauseListeners()[id] = std::move(listener);
    return id;
  }
  static void RemovePauseListener(int id) { PauseListeners().erase(id); }
  // Tells every listener, in the order they were added (the input system calls it on a change).
  static void NotifyPause(bool isPause) {
    auto listeners = PauseListeners();
    for (auto& [id, listener] : listeners)
      if (PauseListeners().count(id)) listener(isPause);
  }

  // Main thread only. A link the game itself follows, such as "shop": the handler says whether it
  // can follow `link` now (the screen it leads to can be opened from where the player is) and, when
  // asked to, follows it. The id removes it.
  struct LinkHandler {
    std::function<bool(const std::string& link)> canOpen;
    std::function<void(const std::string& link)> open;
  };
  static int AddLinkHandler(LinkHandler handler) {
    int id = ++NextListenerId();
    LinkHandlers()[id] = std::move(handler);
    return id;
  }
  static void RemoveLinkHandler(int id) { LinkHandlers().erase(id); }
  static bool CanOpenLink(const std::string& link) {
    for (auto& [id, handler] : LinkHandlers())
      if (handler.canOpen(link)) return true;
    return false;
  }
  // Follows the link with the first handler that can; false when none could.
  static bool OpenLink(const std::string& link) {
    auto handlers = LinkHandlers();  // following it may add or remove one
    for (auto& [id, handler] : handlers)
      if (handler.canOpen(link)) {
        handler.open(link);
        return true;
      }
    return false;
  }

 private:
  static std::map<int, LinkHandler>& LinkHandlers() {
    static auto* handlers = new std::map<int, LinkHandler>();  // never destroyed, as the listeners
    return *handlers;
  }
  static std::map<int, std::function<void(bool)>>& PauseListeners() {
    // Never destroyed: services made in static storage remove their listener when they go at exit.
    static auto* listeners = new std::map<int, std::function<void(bool)>>();
    return *listeners;
  }
  static int& NextListenerId() {
    static int id = 0;
    return id;
  }
  static std::atomic<bool>& QuitFlag() {
    static std::atomic<bool> flag{false};
    return flag;
  }
  static std::map<int, LowMemoryListener>& LowMemoryListeners() {
    static std::map<int, LowMemoryListener> listeners;
    return listeners;
  }
  static int& NextId() {
    static int id = 0;
    return id;
  }
};

}  // namespace engine

// A shown ad of the local networks: a full-screen overlay in the game window, above every canvas,
// that takes every tap (nothing below reacts while it is up). It shows a house creative, counts
// down on the real clock and offers a close button: at once for interstitial-style ads, which end by
// themselves when their count reaches 0, and once the countdown is over for rewarded ones, which
// then wait for the player. Closing after the countdown counts as watched. The creative's call to
// action closes the ad too, whenever the close button would (so it never costs a reward), and
// then follows the creative's link into the game (Application::OpenLink) where the game can.
// While it is up game time stands still (the ad holds the World's clock paused) and it takes the
// keys: the back key closes it where its close button shows and does nothing else; the game hears
// no key. A scripted answer plays the ad by itself: Finish waits for the countdown and closes, Skip
// closes on the first frame.
// Objects a journey can click or look at: AdOverlay, AdCloseButton, AdCountdown, AdInstallButton
// and its AdInstallCaption.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "platform/AdCreative.h"
#include "engine/util/Hold.h"

namespace engine {

class Button;
class Text;
class UIImage;
class GameObject;
class RectTransform;

enum class AdScript { None, Finish, Skip, Fail };

struct AdOverlayOptions {
  bool rewarded = false;  // the close button waits for the countdown
  double countdown = 5;   // real seconds
  AdScript script = AdScript::None;
  std::function<void()> onClicked;             // the creative's button was pressed (before it closes)
  std::function<void(bool watched)> onClosed;  // after the overlay has gone
};

class AdOverlay : public Component {
 public:
  static constexpr int kSortingOrder = 30000;  // above every canvas and world renderer of the game

  // Builds the overlay in `world` (its own canvas at the top). Never null.
  static AdOverlay* Present(World& world, const AdCreative& creative, const AdLook& look,
                            AdOverlayOptions options);

  bool watched() const { return _elapsed >= _options.countdown; }
  bool canClose() const { return !_options.rewarded || watched(); }
  double elapsed() const { return _elapsed; }
  AdScript script() const { return _options.script; }
  // What the close button does: ends the ad (refused while it cannot be closed yet).
  void Close();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build(const AdCreative& creative, const AdLook& look);
  void End();    // takes the overlay down and reports it
  void LetGo();  // of the game's clock and keys
  void Refresh();
  void OnCloseClicked();
  void OnInstallClicked();

  AdOverlayOptions _options;
  double _elapsed = 0;  // real seconds on screen
  bool _closed = false;
  int _frames = 0;  // shown for
  RectTransform* _canvas = nullptr;
  Text* _countdown = nullptr;
  UIImage* _progress = nullptr;
  GameObject* _close = nullptr;
  Button* _install = nullptr;
  std::string _link;  // followed after the call to action closes the ad; empty: none
  Hold _pause;        // the game's clock, while on screen
  Hold _keys;         // the game's keys, while on screen
};

}  // namespace engine

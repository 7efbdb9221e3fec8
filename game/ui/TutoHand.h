// One tutorial hand: it slides from its start point to its end point while a line grows behind it,
// like a finger drawing the rope. A lone hand repeats (draw, return, pause); a hand of a
// several-hand tutorial draws once, hides, and draws again each time it is re-activated. While the
// player's finger is down on the play area the hand and its line step aside, so they never run over
// the player's own stroke; `delay` seconds after the finger lifts the hand starts its stroke over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Sequence.h"

//   { "type": "TutoHand", "startPoint": "#from", "endPoint": "#to", "line": "#stroke", "hand": "#hand",
//     "IsMultiple": false }
class TutoHand : public engine::Component {
 public:
  engine::Ref<engine::GameObject> startPoint;
  engine::Ref<engine::GameObject> endPoint;
  engine::Ref<engine::LineRenderer> line;  // two points: the start point and the hand
  engine::Ref<engine::GameObject> hand;
  float duration = 2;        // s, the stroke of a repeating hand
  float mDuration = 1;       // s, the stroke of a hand of a several-hand tutorial
  float backDuration = 0.5;  // s, a repeating hand's way back
  float delay = 0.5;         // s, a repeating hand's pause at the start before the next stroke
  bool IsMultiple = false;

  const engine::Sequence& sequence() const { return _sequence; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void BuildTimeline();
  void StepAside();
  void ComeBack();

  engine::Sequence _sequence;  // kept after it completes, to be played again
  bool _pressOnUI = false;     // the finger went down on a UI element and has not lifted since
  bool _aside = false;         // paused and hidden for the player's stroke
  bool _playAgain = false;     // the hand was still drawing when it stepped aside
  float _sinceLift = 0;        // s of game time since the finger lifted, while aside
};

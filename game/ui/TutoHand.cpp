// The tutorial hand's timeline: stroke (line end follows the hand), then for a lone hand the way
// back with the line collapsed and a pause, repeated forever; a several-hand hand hides at the end.
// The hand steps aside while the player draws.
#include "game/ui/TutoHand.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/EventSystem.h"

namespace {

engine::Vec2 PositionOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->transform.position() : engine::Vec2{};
}

}  // namespace

void TutoHand::Start() { BuildTimeline(); }

void TutoHand::OnEnable() {
  if (!_sequence.valid() || !IsMultiple) return;  // the first activation comes before the timeline
  _sequence.Restart(true);
  if (hand) hand->SetActive(true);
  _playAgain = true;  // re-activated under the player's finger: it draws once the finger lifts
}

void TutoHand::Update() {
  auto& input = engine::InputSystem::Of(world());
  // A tap on a button is not a stroke: the hand goes on showing the gesture.
  if (input.GetMouseButtonDown(0))
    _pressOnUI = !engine::EventSystem::RaycastAll(world(), input.mousePosition()).empty();
  if (input.GetMouseButton(0) && !_pressOnUI) {
    StepAside();
    return;
  }
  if (!_aside) return;
  // The pause also lets a finished stroke build its rope (which ends the tutorial) before the hand
  // could show again.
  _sinceLift += world().clock().deltaTime();
  if (_sinceLift >= delay) ComeBack();
}

void TutoHand::StepAside() {
  if (!_aside) _playAgain = _sequence.IsPlaying();  // a several-hand hand that is done stays done
  _aside = true;
  _sinceLift = 0;
  // Every frame, so that a re-activation in the middle of the stroke cannot bring the hand back.
  _sequence.Pause();
  if (hand) hand->SetActive(false);
  if (line) line->SetEnabled(false);
}

void TutoHand::ComeBack() {
  _aside = false;
  if (line) line->SetEnabled(true);
  if (!_playAgain) return;
  _sequence.Restart(true);  // from the start point, the line collapsed by the first update
  if (hand) hand->SetActive(true);
}

void TutoHand::BuildTimeline() {
  _sequence = engine::DOTween::Sequence();
  const engine::Vec2 start = PositionOf(startPoint);
  if (hand) hand->transform.SetPosition(start);
  engine::Ref<engine::LineRenderer> stroke = line;
  if (stroke) {
    if (stroke->positionCount() < 2) stroke->SetPositionCount(2);
    stroke->SetPosition(0, start);
    stroke->SetPosition(1, start);
  }
  engine::Ref<engine::GameObject> handRef = hand;
  auto handAt = [handRef] { return PositionOf(handRef); };

  _sequence.Append(engine::DOTween::To(
      handAt,
      [handRef, stroke](engine::Vec2 p) {
        if (handRef) handRef->transform.SetPosition(p);
        if (stroke) stroke->SetPosition(1, p);
      },
      PositionOf(endPoint), IsMultiple ? mDuration : duration));
  if (IsMultiple) {
    _sequence.OnComplete([handRef] {
      if (handRef) handRef->SetActive(false);
    });
  } else {
    _sequence.Append(engine::DOTween::To(
        handAt,
        [handRef, stroke, start](engine::Vec2 p) {
          if (handRef) handRef->transform.SetPosition(p);
          if (stroke) stroke->SetPosition(1, start);
        },
        start, backDuration));
    _sequence.AppendInterval(delay);
    _sequence.SetLoops(-1, engine::LoopType::Restart);
  }
  _sequence.SetAutoKill(false).SetLink(gameObject());
  _sequence.Play();
}

void TutoHand::Register(engine::ComponentRegistry& registry) {
  registry.Add<TutoHand>("TutoHand")
      .Field("startPoint", &TutoHand::startPoint)
      .Field("endPoint", &TutoHand::endPoint)
      .Field("line", &TutoHand::line)
      .Field("hand", &TutoHand::hand)
      .Field("duration", &TutoHand::duration)
      .Field("mDuration", &TutoHand::mDuration)
      .Field("backDuration", &TutoHand::backDuration)
      .Field("delay", &TutoHand::delay)
      .Field("IsMultiple", &TutoHand::IsMultiple);
}

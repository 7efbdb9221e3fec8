// The tutorial hand's timeline: stroke (line end follows the hand), then for a lone hand the way
// back with the line collapsed and a pause, repeated forever; a several-hand hand hides at the end.
#include "game/ui/TutoHand.h"

#include "engine/tween/DOTween.h"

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

// The rope body: nodes that trail the stroke, the loop closed back to the anchor, and the per-frame
// step with its tightening tick.
//
// Tightening: every 0.2 s each joint's rest offset (its connected anchor, the node's place in the
// previous body's frame) moves 0.01 per axis toward a small floor, and every inner node gets an
// impulse toward its two neighbours. The joints of Box2D cannot move their anchors, so changing
// the connected anchor rebuilds the joint from its stored definition (cheap next to a step).
//
// A rest offset may jump a long way in one tick (a negative axis goes straight to the floor, a
// closing node is pulled onto its neighbour's centre), and a hinge is rigid: left alone, the rope
// would snap shut in a step, through a gem before its colliders are even on, or press a held gem
// through the rope or over a thin wall. So each joint pulls at most kMaxJointPull per build: the
// rope closes over a few ticks instead and the contacts hold what it wraps.
#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/time/GameClock.h"
#include "game/app/SoundController.h"
#include "game/core/MsgBus.h"
#include "game/rope/DragRope.h"

using engine::Vec2;

namespace {
constexpr float kTickSeconds = 0.2f;    // game seconds between tightening ticks
constexpr float kShrinkPerTick = 0.01f; // world units per axis
constexpr float kMaxImpulse = 3;        // longest neighbour impulse
constexpr float kLimit = 45;            // degrees either way between neighbours
constexpr float kMaxJointPull = 0.03f;  // world units a joint may pull its node per tick

Vec2 ClampLength(Vec2 v, float max) {
  float l = v.Length();
  return l > max ? v * (max / l) : v;
}
}  // namespace

float DragRope::AnchorFloor(int chainLength) {
  if (chainLength <= 100) return 0.02f;
  if (chainLength <= 300) return 0.01f;
  return 0;
}

engine::GameObject* DragRope::MakeNode(const char* name, Vec2 position, float rotation) {
  engine::GameObject* node = world().CreateGameObject(name, currentLine.get());
  node->layer = std::max(0, engine::Layers::NameToLayer("Rope"));
  node->tag = "Rope";
  node->transform.SetPosition(position);
  node->transform.SetRotation(rotation);

  auto* collider = node->AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(ropeWidth * 0.5f);
  collider->SetSharedMaterial(mat);
  collider->SetEnabled(false);  // switched on 0.1 s after the loop closes

  auto* body = node->AddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetSharedMaterial(mat);
  body->SetMass(pointMass);
  body->SetCollisionDetectionMode(rigType);
  body->SetDrag(0.5f);
  body->SetAngularDrag(10);
  body->SetInterpolation(engine::RigidbodyInterpolation2D::None);  // drawn by the line, not its transform

  auto* joint = node->AddComponent<engine::HingeJoint2D>();
  joint->SetConnectedBody(listRig.back().get());  // configures the connected anchor: a relaxed start
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetLimits({-kLimit, kLimit});
  joint->SetUseLimits(true);
  joint->SetMaxAnchorPull(kMaxJointPull);

  points.emplace_back(joint, body);
  listTransform.emplace_back(node);
  listRig.emplace_back(body);
  _colliders.emplace_back(collider);
  return node;
}

void DragRope::GrowChain() {
  int c = static_cast<int>(listTransform.size());
  if (listPoint.empty() || c < 1 || c >= maxPointCount) return;
  Vec2 n = listTransform.back()->transform.position();
  Vec2 l = listPoint.back();
  float dist = (l - n).Length();
  int k = static_cast<int>(std::floor(dist / jointDistance));
  if (k < 2) return;
  Vec2 w = dist <= 0.00001f ? Vec2{} : (l - n) / dist;
  for (int i = 1; i <= k - 1; ++i) MakeNode("point", n + w * (jointDistance * i), 0);
}

void DragRope::CloseLoop() {
  Vec2 l = listPoint.back();
  Vec2 s = start->transform().position();
  listPoint.push_back(s);
  float dist = (s - l).Length();
  int n = static_cast<int>(std::floor(dist / jointDistance));
  Vec2 w = dist <= 0.00001f ? Vec2{} : (s - l) / dist;
  float along = std::atan2(w.y, w.x) * 57.2957795f;  // the node's right axis points back home
  int closing = 0;
  for (int i = 1; i <= n; ++i, ++closing) {
    engine::GameObject* node = MakeNode("point-end", l + w * (jointDistance * i), along);
    // Pulled onto the previous body's origin rather than held at the creation distance.
    node->GetComponent<engine::HingeJoint2D>()->SetConnectedAnchor({0, 0});
  }

  auto* endJoint = start->gameObject()->AddComponent<engine::HingeJoint2D>();
  endJoint->SetConnectedBody(listRig.back().get());
  endJoint->SetAutoConfigureConnectedAnchor(false);
  endJoint->SetConnectedAnchor({0, 0});
  endJoint->SetLimits({-kLimit, kLimit});
  endJoint->SetUseLimits(true);
  endJoint->SetMaxAnchorPull(kMaxJointPull);
  if (closing > 0) points.emplace_back(endJoint, listRig.back().get());
  listTransform.emplace_back(start->gameObject());
  listRig.push_back(start);
  _endJointConnectToStartPoint = endJoint;

  if (edgeCollider) edgeCollider->SetPoints(listPoint);
  _enableRopeColliderRoutine = StartCoroutine(EnableRopeColliders());
  if (edgeCollider) edgeCollider->SetEnabled(true);
  if (isEnd) return;  // decided while drawing: the rope is built, the attempt is not decided again
  MsgBus::_->DrawUp();
  if (charactorAnim) charactorAnim->SetState(AnimState::Run, true);
  if (drawupSFX && SoundController::_ && SoundController::_->soundSource)
    SoundController::_->soundSource->PlayOneShot(drawupSFX);
}

engine::Routine DragRope::EnableRopeColliders() {
  co_await engine::WaitForSeconds{0.1f};
  for (auto& collider : _colliders)
    if (collider) collider->SetEnabled(true);
}

void DragRope::RopeStep() {
  const int count = static_cast<int>(listTransform.size());
  if (currentLineRenderer) currentLineRenderer->SetPositionCount(count);
  listPoint.clear();
  listPoint.reserve(count);
  for (int i = 0; i < count; ++i) {
    Vec2 p = listTransform[i] ? listTransform[i]->transform.position() : Vec2{};
    // The line is drawn where its bodies are drawn, between steps; the outline keeps their poses.
    const engine::Rigidbody2D* body = static_cast<size_t>(i) < listRig.size() ? listRig[i].get() : nullptr;
    if (currentLineRenderer) currentLineRenderer->SetPosition(i, body ? body->InterpolatedPosition() : p);
    listPoint.push_back(p);
  }
  // The edge outline is left where the loop closed: it is a trigger nothing listens to, and moving its
  // ~300 edges every frame re-synced each one in the broad phase (a tenth of a headless attempt).
  // What reads the rope's outline reads listPoint.
}

void DragRope::TightenWhenDue(float now) {
  if (now > _time) {
    _time = now + kTickSeconds;
    Tighten();
  }
}

void DragRope::Tighten() {
  const float d = AnchorFloor(static_cast<int>(listTransform.size()));
  auto shrink = [d](float x) { return x < d ? d : std::min(x, 10.0f); };
  for (auto& p : points) {
    if (!p.joint) continue;
    Vec2 a = p.joint->connectedAnchor();
    p.joint->SetConnectedAnchor({shrink(a.x - kShrinkPerTick), shrink(a.y - kShrinkPerTick)});
  }
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    engine::Rigidbody2D* body = points[i].body.get();
    if (!body || !points[i - 1].body || !points[i + 1].body) continue;
    Vec2 c = body->position();
    Vec2 f1 = ClampLength((points[i - 1].body->position() - c) * jointForce, kMaxImpulse);
    Vec2 f2 = ClampLength((points[i + 1].body->position() - c) * jointForce, kMaxImpulse);
    body->AddForce(f1, engine::ForceMode2D::Impulse);
    body->AddForce(f2, engine::ForceMode2D::Impulse);
  }
}

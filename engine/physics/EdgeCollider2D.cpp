#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<std::pair<b2Vec2, b2Vec2>> EdgeCollider2D::Segments(const ShapeFrame& frame) const {
  std::vector<std::pair<b2Vec2, b2Vec2>> out;
  out.reserve(_points.size());
  bool any = false;
  Vec2 last;
  for (Vec2 p : _points) {
    Vec2 q = frame.Map(p + offset());
    if (!IsFinite(q)) continue;
    if (!PhysicsLimits::Problem(q, PhysicsLimits::kCoordinate).empty()) {
      // Said once, not once per frame of an outline rewritten every frame.
      Warn("EdgeCollider2D on '" + gameObject()->name + "': points farther than " +
           std::to_string(static_cast<long>(PhysicsLimits::kMaxCoordinate)) +
           " world units from its body are left out");
      continue;
    }
    // Box2D aborts on coincident chain points; separate edges of no length misbehave the same way.
    if (any && Vec2::Distance(q, last) < ConvexDecomposition::kMinSpacing) continue;
    if (any) out.emplace_back(ToB2(last), ToB2(q));
    last = q;
    any = true;
  }
  return out;
}

void EdgeCollider2D::MakeShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) {
  for (auto& [a, b] : Segments(frame)) {
    auto edge = std::make_unique<b2EdgeShape>();
    edge->SetTwoSided(a, b);
    out.push_back(std::move(edge));
  }
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  _points = std::move(points);
  PhysicsWorld* p = physics();
  if (!p || !isActiveAndEnabled()) return;  // used when the fixtures are made
  if (fixtures().empty()) {
    Rebuild();
    return;
  }
  if (!p->CanEdit("change an edge collider")) return;
  PhysicsWorld::EditScope scope(*p);
  auto segments = Segments(CurrentFrame());
  if (segments.empty()) {
    Rebuild();  // makes no fixture: fewer than 2 usable points
    return;
  }
  // Existing segments move in place: their contacts live on, so nothing touching sees an exit.
  bool moved = false;
  size_t keep = std::min(segments.size(), fixtures().size());
  for (size_t i = 0; i < keep; ++i) {
    auto* edge = static_cast<b2EdgeShape*>(fixtures()[i]->GetShape());
    if (edge->m_vertex1 == segments[i].first && edge->m_vertex2 == segments[i].second) continue;
    edge->SetTwoSided(segments[i].first, segments[i].second);
    moved = true;
  }
  bool recounted = fixtures().size() != segments.size();
  while (fixtures().size() > segments.size()) RemoveLastFixture();
  for (size_t i = keep; i < segments.size(); ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(segments[i].first, segments[i].second);
    AddFixture(edge);
  }
  if (recounted) UpdateMass();  // Box2D resets a body's mass whenever its fixtures change
  if (moved) {
    // Re-sync the broad phase (same pose) and wake what touches, so its contacts are re-evaluated.
    b2Body* body = fixtureBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  }
}

void EdgeCollider2D::Register(ComponentRegistry& registry) {
  auto type = registry.Add<EdgeCollider2D>("EdgeCollider2D");
  AddColliderFields(type);
  type.Field("points", &EdgeCollider2D::_points, PhysicsLimits::kCoordinate);
}

}  // namespace engine

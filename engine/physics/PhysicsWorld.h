// The World's 2D physics: owns the Box2D world, steps it in the frame loop's fixed step and
// delivers the contact messages of each step. Components never run inside Box2D's step, so they
// may create and destroy physics objects in any message.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Vec2.h"
#include "engine/core/World.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;
class Component;
class HingeJoint2D;
class Rigidbody2D;

// Each FixedStep(0.02): transforms moved by game code are copied to their bodies, Box2D steps
// (8 velocity, 3 position iterations), moving bodies write their poses back to their transforms,
// then the step's enter/exit messages go out, then trigger-stay for every touching trigger pair.
// Exits caused by disabling or destroying a collider go out as soon as that operation returns,
// while both colliders still exist.
//
// Drawing between steps: frames rarely fall on steps (a 60 Hz display over 50 Hz steps), so for
// the time of Render only, every interpolated moving body's transform shows its pose blended
// between the last two steps (Rigidbody2D::InterpolatedPosition); its children follow. The real
// poses are put back right after, so game code, win rules and queries never see a drawn pose.
class PhysicsWorld : public WorldSystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  // An unbounded ray is cut at this length (world units): Box2D misses with an infinite one.
  static constexpr float kMaxRayDistance = 100000.0f;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // The World's physics, made on first use.
  static PhysicsWorld& Of(World& world);

  void SampleInput() override { RestoreDrawnPoses(); }  // in case a render failed half way
  void FixedStep(float dt) override;
  void FixedStepsDone(float fraction) override { _fraction = fraction; }
  void BeforeRender() override;
  void AfterRender() override { RestoreDrawnPoses(); }

  // How far this frame lies past the last step, 0..1 of a step (the fixed-step accumulator ÷ step).
  float interpolationFraction() const { return _fraction; }

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);  // refused, with a logged error, beyond what Box2D can take

  // Layer collision matrix (symmetric; every pair collides by default).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  uint16_t CollisionMask(int layer) const;  // the layers `layer` collides with, as bits

  // Queries see triggers when set (the default).
  bool queriesHitTriggers = true;

  // The closest collider on `layerMask` along the ray. A collider containing the origin (edges
  // never contain points) is hit at distance 0 first. `distance` <= 0 or NaN: nothing is hit. A zero
  // `direction` only tests the origin. Triggers count unless queriesHitTriggers is off.
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
  // A collider on `layerMask` containing `point` (the first made, when several do); edges never do.
  Collider2D* OverlapPoint(Vec2 point, int layerMask);

  // Copies transforms moved since the last step to their bodies (queries do this first as well).
  void SyncTransforms();

  World& world() const { return _world; }
  b2World& box2d() { return *_b2; }
  int stepCount() const { return _steps; }
  size_t touchingPairCount() const { return _contacts.touchingPairCount(); }

 private:
  friend class Collider2D;
  friend class EdgeCollider2D;
  friend class HingeJoint2D;
  friend class Rigidbody2D;
  class Goodbyes;

  // Holds back the delivery of exit messages until the outermost physics edit is complete.
  class EditScope {
   public:
    explicit EditScope(PhysicsWorld& p) : _p(p) { ++_p._editDepth; }
    ~EditScope();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

   private:
    PhysicsWorld& _p;
  };

  // Refuses (with a log line) what Box2D forbids while it steps.
  bool CanEdit(const char* what) const;

  uint32_t NewId() { return ++_lastId; }
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  Collider2D* FindCollider(uint32_t id) const;
  void AddJoint(HingeJoint2D* j);
  void RemoveJoint(HingeJoint2D* j);
  HingeJoint2D* FindJoint(uint32_t id) const;
  void SetLive(Collider2D* c, bool live);
  void SetLive(Rigidbody2D* rb, bool live);
  template <class T>
  static void SetSlot(std::vector<T*>& list, T* item, bool live);
  void SetPending(HingeJoint2D* j, bool pending);
  void RetryPendingJoints();
  void JointLost(b2Joint* joint);
  void FixtureLost(b2Fixture* fixture);
  bool Accepts(const Collider2D& c, const b2Fixture& f, int layerMask) const;
  Collider2D* OverlapPointNow(Vec2 point, int layerMask);
  b2Body* ground() const { return _ground; }

  void RestoreDrawnPoses();
  void DeliverEvents();
  void DeliverStays();
  // Sends one message to side a (toA) or b of `e`: to every active component of that collider's
  // object (and of its rigid body's object when that is another one), while both colliders exist.
  void Send(const ContactEvent& e, bool toA, bool stay);

  World& _world;
  std::unique_ptr<b2World> _b2;
  std::unique_ptr<Goodbyes> _goodbyes;
  ContactTracker _contacts;
  b2Body* _ground = nullptr;  // what a hinge without connected body holds on to
  uint16_t _masks[Layers::kCount];
  uint32_t _lastId = 0;
  std::unordered_map<uint32_t, Collider2D*> _colliders;  // by id, from Awake to destruction
  std::unordered_map<uint32_t, HingeJoint2D*> _joints;
  std::vector<Collider2D*> _liveColliders;    // with fixtures
  std::vector<Rigidbody2D*> _liveBodies;      // with a Box2D body
  std::vector<HingeJoint2D*> _pendingJoints;  // enabled, waiting for their bodies
  // Transforms showing a drawn pose during Render, with the local pose to put back, parents first.
  struct DrawnPose {
    Ref<Rigidbody2D> body;
    Vec2 localPosition;
    float localRotation;
  };
  std::vector<DrawnPose> _drawn;
  float _fraction = 0;
  int _editDepth = 0;
  bool _delivering = false;
  bool _stepping = false;
  int _steps = 0;
};

}  // namespace engine

// The heart of the game: turns the player's one stroke into a rope. While drawing, the pointer is
// sampled into `listPoint` (spacing, ink and object-crossing rules) and a chain of jointed nodes
// trails it from the anchor `start`; the frame after the finger lifts, the chain is closed back to
// `start`, goes live and tightens every 0.2 s. It also reacts to the attempt's start, end, replay
// and the way home. Capture lives in DragRope.cpp, the rope body in DragRopeBuilder.cpp, the
// reactions in DragRopeReset.cpp.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/CollisionDetectionMode2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/FixedTicks.h"
#include "engine/ui/Slider.h"
#include "game/characters/BaseAnimSpine.h"
#include "game/characters/EmotionBubble.h"
#include "game/rope/RopePoint.h"

class DragRope : public engine::Component {
 public:
  static engine::Ref<DragRope> _;

  // Scene references.
  engine::Ref<engine::GameObject> currentLine;             // parent of every rope node
  engine::Ref<engine::LineRenderer> currentLineRenderer;   // the stroke, later the rope
  engine::Ref<engine::EdgeCollider2D> edgeCollider;        // the loop's outline as it closed (a trigger)
  engine::Ref<engine::Rigidbody2D> start;                  // the anchor the rope starts and ends at
  engine::LayerMask objectsLayerMask;                      // level objects a stroke may not touch
  engine::Ref<engine::LineRenderer> errorLine;             // optional: last point → finger when refused
  engine::Ref<engine::Slider> inkSlider;                   // optional: ink left, 0..1
  engine::Ref<engine::GameObject> wrongAreaWarning;        // optional: hidden when the finger lifts
  engine::Ref<EmotionBubble> endBubble;                    // optional: win or lose emoji at the end
  engine::Ref<BaseAnimSpine> charactorAnim;                // optional: the player character
  engine::AudioClip drawupSFX;                             // optional: played when the rope goes live

  // Tuning.
  int maxPointCount = 300;     // chain length beyond which no new nodes start (the ink)
  float ropeWidth = 0.16f;     // world units; also the node collider's diameter
  float jointDistance = 0.25f; // world units between points and between nodes
  engine::PhysicsMaterial2D mat;
  engine::CollisionDetectionMode2D rigType = engine::CollisionDetectionMode2D::Discrete;
  float pointMass = 0.5f;
  float jointForce = 5;

  // State.
  std::vector<engine::Vec2> listPoint;  // the stroke while drawing; the rope's outline once live
  bool isDraw = false;
  std::vector<engine::Ref<engine::GameObject>> listTransform;  // start, nodes…, (start)
  std::vector<engine::Ref<engine::Rigidbody2D>> listRig;       // their bodies, same order
  std::vector<RopePoint> points;                               // every joint made, in creation order
  bool isEnd = false;

  // True when a UI element on the "UI" layer lies under the pointer.
  bool IsPointerOverUIElement() const;

  void ResetGamePlay();
  void HandleEnd(bool isWin, float delay);
  void DestroyRope();

  static void Register(engine::ComponentRegistry& registry);

  // Read by tests and tools.
  const std::vector<engine::Ref<engine::CircleCollider2D>>& colliders() const { return _colliders; }
  engine::HingeJoint2D* endJoint() const { return _endJointConnectToStartPoint.get(); }
  // Shrink of every rest offset axis per tick ends at this value, by chain length (world units).
  static float AnchorFloor(int chainLength);
  // One tightening tick: rest offsets shrink, inner nodes are pushed toward their neighbours. The
  // per-frame step runs it every 0.2 s of game time.
  void Tighten();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Capture.
  engine::Vec2 PointerWorld() const;
  // One tick of the capture: the finger's edges since the last tick, whether it is down, where.
  void CaptureTick(bool down, bool up, bool held, engine::Vec2 pointer);
  void StrokeStart(engine::Vec2 p0);
  void DrawStep(engine::Vec2 p);
  void HandOver();
  void SetErrorLine(engine::Vec2 from, engine::Vec2 to);
  void ClearErrorLine();
  bool SegmentBlocked(engine::Vec2 last, engine::Vec2 p) const;
  // Rope body.
  engine::GameObject* MakeNode(const char* name, engine::Vec2 position, float rotation);
  void GrowChain();
  void CloseLoop();
  void RopeStep();
  void TightenWhenDue(float now);  // game seconds: one tightening tick every 0.2 s
  engine::Routine EnableRopeColliders();
  // Reactions.
  void OnReplay();
  void OnBackToHome();

  std::vector<engine::Ref<engine::CircleCollider2D>> _colliders;
  engine::Ref<engine::HingeJoint2D> _endJointConnectToStartPoint;
  engine::RoutineHandle _enableRopeColliderRoutine;
  float _time = 0;  // game time after which the next tightening tick may run
  engine::FixedTicks _ticks{60};  // when the finger is sampled and the tightening timer read
  engine::Vec2 _lastPointer;      // world units, at the last frame
  bool _heldLastFrame = false;
  double _lastFrameTime = 0;                          // game seconds
  bool _downSinceTick = false, _upSinceTick = false;  // edges not yet taken by a tick
  bool _pressOnUI = false;  // the pointer went down over a UI element and has not lifted since
};

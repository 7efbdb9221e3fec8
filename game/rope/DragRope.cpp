// Stroke capture: the per-frame dispatch, the stroke start, the drawing step and the hand-over.
#include "game/rope/DragRope.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/core/MsgBus.h"

using engine::Vec2;

engine::Ref<DragRope> DragRope::_;

void DragRope::Awake() {
  engine::Application::neverSleep = true;
  engine::Application::targetFrameRate = 60;
  engine::Application::vSyncCount = 1;
  if (!_) _ = this;
}

void DragRope::Start() {
  isDraw = false;
  listPoint.clear();
  listTransform.clear();
  listRig.clear();
  points.clear();
  _colliders.clear();
  if (currentLineRenderer) {
    currentLineRenderer->SetPositionCount(0);
    currentLineRenderer->startWidth = 0.12f;
    currentLineRenderer->useWorldSpace = false;
  }
  if (edgeCollider) {
    edgeCollider->SetEnabled(false);
    // The outline runs through every node's centre: letting the two touch would only cost contacts.
    int rope = engine::Layers::NameToLayer("Rope");
    if (rope >= 0 && edgeCollider->gameObject()->layer != rope)
      engine::Physics2D::IgnoreLayerCollision(edgeCollider->gameObject()->layer, rope);
  }
  MsgBus::_->OnGameStart.Subscribe(this, &DragRope::ResetGamePlay);
  MsgBus::_->OnGameEnd.Subscribe(this, &DragRope::HandleEnd);
  MsgBus::_->OnGameReplay.Subscribe(this, &DragRope::OnReplay);
  MsgBus::_->OnBackToHome.Subscribe(this, &DragRope::OnBackToHome);
}

bool DragRope::IsPointerOverUIElement() const {
  Vec2 screen = engine::InputSystem::Of(world()).mousePosition();
  const int ui = engine::Layers::NameToLayer("UI");
  for (const auto& hit : engine::EventSystem::RaycastAll(world(), screen))
    if (hit.gameObject && hit.gameObject->layer == ui) return true;
  return false;
}

Vec2 DragRope::PointerWorld() const {
  Vec2 screen = engine::InputSystem::Of(world()).mousePosition();
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

void DragRope::Update() {
  auto& input = engine::InputSystem::Of(world());
  // A press that lands on a button belongs to the button for as long as it is held: a tap on the
  // HUD must not also draw a rope from the anchor to it.
  if (input.GetMouseButtonDown(0)) _pressOnUI = IsPointerOverUIElement();
  const double now = world().clock().timeAsDouble();
  const bool down = input.GetMouseButtonDown(0);
  // The finger is sampled, and the tightening timer read, on 60 ticks a second of game time (at
  // 60 fps one a frame): the stroke's points (which set the countdown to lose) and the rope's ticks
  // come out the same at any frame rate. A press starts the count.
  const std::vector<double>& ticks = down && isDraw ? _ticks.Restart(now) : _ticks.Advance(now);
  const Vec2 pointer = PointerWorld();
  const bool held = input.GetMouseButton(0);
  if (!isDraw) {
    _downSinceTick = _upSinceTick = false;
    RopeStep();
    for (double t : ticks) TightenWhenDue(static_cast<float>(t));
  } else {
    // Edges wait for the next tick; a press and a lift between two ticks are taken in turn.
    _downSinceTick = _downSinceTick || down;
    _upSinceTick = _upSinceTick || input.GetMouseButtonUp(0);
    for (size_t i = 0; i < ticks.size() && isDraw; ++i) {
      // A tick that falls before the frame's own time finds the finger on the straight way between
      // its places at the last frame and at this one.
      Vec2 at = pointer;
      if (ticks[i] != now && held && _heldLastFrame && now > _lastFrameTime) {
        const double share = (ticks[i] - _lastFrameTime) / (now - _lastFrameTime);
        at = _lastPointer + (pointer - _lastPointer) * static_cast<float>(share);
      }
      const bool tickDown = std::exchange(_downSinceTick, false);
      const bool tickUp = !tickDown && std::exchange(_upSinceTick, false);
      CaptureTick(tickDown, tickUp, held, at);
    }
  }
  _lastPointer = pointer;
  _heldLastFrame = held;
  _lastFrameTime = now;
}

void DragRope::CaptureTick(bool down, bool up, bool held, Vec2 pointer) {
  if (down) {
    if (_pressOnUI) return;
    StrokeStart(pointer);
  } else if (up) {
    if (wrongAreaWarning && wrongAreaWarning->activeSelf()) wrongAreaWarning->SetActive(false);
  } else if (!held) {
    if (listTransform.size() >= 3) HandOver();
    else ClearErrorLine();
  } else if (_pressOnUI) {
    return;
  } else if (!listTransform.empty()) {
    DrawStep(pointer);
  } else {
    StrokeStart(pointer);
  }
}

void DragRope::StrokeStart(Vec2 p0) {
  // A stroke may not begin on a level object.
  if (engine::Physics2D::Raycast(p0, Vec2{0, 0}, 10, objectsLayerMask)) return;
  listPoint.clear();
  listTransform = {engine::Ref<engine::GameObject>(start->gameObject())};
  listRig = {start};
  engine::Log::Info("<color=blue>Draw DOWN</color>");
}

bool DragRope::SegmentBlocked(Vec2 last, Vec2 p) const {
  // Two rays along the segment, one at each edge of the rope (less a small margin), so a stroke
  // cannot squeeze the rope's body through an object. The finger end is pulled back by h.
  Vec2 v = last - p;
  float o = v.Length();
  Vec2 u = o <= 0.00001f ? Vec2{} : v / o;
  float theta = std::atan2(-v.y, v.x);
  Vec2 n{std::sin(theta), std::cos(theta)};
  float h = ropeWidth * 0.5f - 0.02f;
  float length = o - h;
  if (length <= 0) return false;  // the finger is within h of the last point: nothing to sweep
  return engine::Physics2D::Raycast(p + n * h - u * h, v, length, objectsLayerMask) ||
         engine::Physics2D::Raycast(p - n * h - u * h, v, length, objectsLayerMask);
}

void DragRope::SetErrorLine(Vec2 from, Vec2 to) {
  if (!errorLine) return;
  if (errorLine->positionCount() < 2) errorLine->SetPositionCount(2);
  errorLine->SetPosition(0, from);
  errorLine->SetPosition(1, to);
}

void DragRope::ClearErrorLine() { SetErrorLine({0, 0}, {0, 0}); }

void DragRope::DrawStep(Vec2 p) {
  engine::Log::Info("<color=green>Draw</color>");
  bool blocked = false;
  if (!listPoint.empty()) {
    Vec2 last = listPoint.back();
    blocked = SegmentBlocked(last, p);
    if (blocked) SetErrorLine(last, p);
    else ClearErrorLine();
  }
  if (blocked || std::find(listPoint.begin(), listPoint.end(), p) != listPoint.end()) return;
  if (inkSlider)
    inkSlider->SetValue(static_cast<float>(maxPointCount - static_cast<int>(listTransform.size())) / maxPointCount);
  if (static_cast<int>(listTransform.size()) < maxPointCount) {
    auto append = [&](Vec2 point) {
      listPoint.push_back(point);
      if (currentLineRenderer) {
        currentLineRenderer->SetPositionCount(static_cast<int>(listPoint.size()));
        currentLineRenderer->SetPosition(currentLineRenderer->positionCount() - 1, point);
      }
    };
    if (listPoint.empty()) {
      append(p);
    } else {
      Vec2 last = listPoint.back();
      float d = (p - last).Length();
      if (d < jointDistance) {
        append(p);
      } else {
        // Fast moves are filled in at exact spacing toward the finger; the remainder waits.
        Vec2 w = (p - last) / d;
        int steps = static_cast<int>(std::floor(d / jointDistance));
        for (int i = 1; i <= steps; ++i) append(last + w * (jointDistance * i));
      }
    }
  } else {
    SetErrorLine(listPoint.empty() ? p : listPoint.back(), p);
  }
  GrowChain();
}

void DragRope::HandOver() {
  isDraw = false;
  ClearErrorLine();
  engine::Log::Info("<color=red>Draw Up update</color>");
  if (listPoint.empty()) return;
  CloseLoop();
}

void DragRope::Register(engine::ComponentRegistry& registry) {
  registry.Add<DragRope>("DragRope")
      .Field("currentLine", &DragRope::currentLine)
      .Field("currentLineRenderer", &DragRope::currentLineRenderer)
      .Field("edgeCollider", &DragRope::edgeCollider)
      .Field("start", &DragRope::start)
      .Field("objectsLayerMask", &DragRope::objectsLayerMask)
      .Field("errorLine", &DragRope::errorLine)
      .Field("inkSlider", &DragRope::inkSlider)
      .Field("wrongAreaWarning", &DragRope::wrongAreaWarning)
      .Field("maxPointCount", &DragRope::maxPointCount)
      .Field("ropeWidth", &DragRope::ropeWidth)
      .Field("jointDistance", &DragRope::jointDistance)
      .Field("mat", &DragRope::mat)
      .Field("rigType", &DragRope::rigType)
      .Field("pointMass", &DragRope::pointMass)
      .Field("jointForce", &DragRope::jointForce)
      .Field("endBubble", &DragRope::endBubble)
      .Field("charactorAnim", &DragRope::charactorAnim)
      .Field("drawupSFX", &DragRope::drawupSFX);
}

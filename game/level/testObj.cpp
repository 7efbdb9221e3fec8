#include "game/level/testObj.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"

void testObj::Start() {
  _blink = gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
  rb = gameObject()->GetComponent<engine::Rigidbody2D>();
  engine::ShapeRenderer* own = gameObject()->GetComponent<engine::ShapeRenderer>();
  _spriteRen = own ? own : gameObject()->GetComponentInChildren<engine::ShapeRenderer>(true);
}

void testObj::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const std::string& tag = collision.tag();
  if (tag == "Trash") {
    State = ObjState::TrashTouch;
    _killRoutine = StartCoroutine(FadeOut());
  } else if (!_isTouchRope && tag == "Rope") {
    _isTouchRope = true;
    StartCoroutine(DragRelease());
    if (State == ObjState::Init) State = ObjState::RopeTouch;
  } else if (tag == "Obj") {
    State = ObjState::Wrap;
  }
}

engine::Routine testObj::DragRelease() {
  co_await engine::WaitForSeconds{0.5f};
  // The level holds a target in place with drag until the rope has it; then the rope may pull it.
  if (rb) {
    rb->SetDrag(0);
    rb->SetAngularDrag(0);
  }
}

engine::Routine testObj::FadeOut() {
  // A gem that is going away stops sparkling at once, before its picture starts to fade.
  if (_blink) _blink->gameObject()->SetActive(false);
  if (!_spriteRen) co_return;
  engine::Color color = _spriteRen->color;
  for (int i = 0; i < 10; ++i) {
    color.a -= 0.1f;  // not clamped: ten steps from 1 end a hair below zero
    if (_spriteRen) _spriteRen->color = color;
    co_await engine::WaitForSeconds{0.2f};
  }
  if (_spriteRen) _spriteRen->gameObject()->SetActive(false);
}

void testObj::Register(engine::ComponentRegistry& registry) {
  registry.Add<testObj>("testObj");
}

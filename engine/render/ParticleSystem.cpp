// ParticleSystem: cycles and bursts, the per-step motion of every particle, and its shapes as
// triangles.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Checks the value as a double, before narrowing: 1e39 is refused here instead of turning into an
// infinite float.
float Finite(const nlohmann::json& v) {
  if (!v.is_number()) throw FieldError("expected a number, got " + JsonKind(v));
  double x = v.get<double>();
  if (!std::isfinite(x) || std::fabs(x) > 3.0e38) throw FieldError("number is out of range");
  return static_cast<float>(x);
}

// Radius 0.5 makes the circle one unit across, so a particle's size is its diameter. Built on
// first use and shared by all systems.
const Shape& DefaultShape() {
  static const Shape circle = [] {
    Shape s;
    s.type = ShapeType::Circle;
    s.radius = 0.5f;
    return s;
  }();
  return circle;
}

}  // namespace

// A single number 2 becomes the range 2 to 2, and [3, 6] is taken as it stands; [6, 3] is refused,
// so a parsed range has min <= max.
FieldMaker<ParticleSystem::Range> FieldTraits<ParticleSystem::Range>::Parse(const nlohmann::json& j,
                                                                            LoadContext&) {
  ParticleSystem::Range r;
  if (j.is_number()) {
    r.min = r.max = Finite(j);
  } else if (j.is_array() && j.size() == 2) {
    r.min = Finite(j[0]);
    r.max = Finite(j[1]);
    if (r.min > r.max) throw FieldError("expected [min, max] with min <= max");
  } else {
    throw FieldError("expected a number or [min, max], got " + JsonKind(j));
  }
  return Constant(r);
}

// Names match exactly, including case. A value that is not a string equals neither name and ends
// in the error.
FieldMaker<ParticleSystem::EmitterShape> FieldTraits<ParticleSystem::EmitterShape>::Parse(
    const nlohmann::json& j, LoadContext&) {
  if (j == "Point") return Constant(ParticleSystem::EmitterShape::Point);
  if (j == "Box") return Constant(ParticleSystem::EmitterShape::Box);
  throw FieldError("expected \"Point\" or \"Box\", got " +
                   (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKind(j)));
}

// Raises flags and leaves seeding and the burst to the next Simulate, so two calls before one step
// still give a single burst.
void ParticleSystem::Play() {
  _playing = true;
  _starting = true;
  _emitting = false;
}

// Also cancels a Play that no step has picked up yet. isPlaying turns false at once, even with
// particles still alive.
void ParticleSystem::Stop() { _playing = _starting = _emitting = false; }

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

// Unlike Stop alone, disabling also removes the living particles, so enabling again starts from an
// empty system.
void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  Stop();
  Clear();
}

void ParticleSystem::Update() {
  const GameClock& clock = world().clock();
  Simulate(unscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

void ParticleSystem::Simulate(float deltaTime) {
  // A negative step counts as zero, so ages do not run backwards.
  float dt = std::max(0.0f, deltaTime);
  // Motion first, so a burst of this step starts at its emitter.
  float slow = drag > 0 ? std::exp(-drag * dt) : 1;
  // Velocity changes before position and drag also slows the gravity just added. With velocity 3,
  // gravity -6, no drag and a step of 0.1, velocity becomes 2.4 and the particle moves 0.24.
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * slow;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  // The dead go before any burst, so their places count as free room under maxParticles.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_starting) {
    _starting = false;
    _emitting = true;
    // The step that starts a cycle adds none of its own time to it.
    _time = 0;
    // A fixed seed repeats the same show; otherwise the World's seeded source decides.
    _random.Seed(seed != 0 ? static_cast<uint32_t>(seed)
                           : static_cast<uint32_t>(world().random().Range(0, INT_MAX)));
    Burst();
  } else if (_emitting) {
    _time += dt;
    if (looping) {
      if (duration <= 0) {
        Burst();  // no cycle to wait for: once per step
      } else {
        // One long step can cover several cycles, and the remainder carries over: with duration 2
        // and _time at 6.2, three bursts leave and 0.2 stays.
        while (_time >= duration) {
          _time -= duration;
          Burst();
        }
      }
    } else if (_time >= duration) {
      // A one-shot had its burst at the start; its duration just decides how long it counts as
      // emitting.
      _emitting = false;
    }
  }
  // A one-shot of 2 seconds whose longest life is 3 stops playing at about 3 seconds; with lives
  // of 1 second it stops at about 2.
  if (_playing && !_starting && !_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Burst() {
  // With maxParticles 120, 100 alive and a burst of 60, 20 are emitted. Negative settings count as
  // zero.
  int room = std::max(0, maxParticles - particleCount());
  int n = std::min(std::max(0, burstCount), room);
  for (int i = 0; i < n; ++i) _particles.push_back(Emit());
}

ParticleSystem::Particle ParticleSystem::Emit() {
  // The draws come in one fixed order, so a seed gives the same particles every time.
  const Transform& t = transform();
  Particle p;
  // The small minimum keeps BuildMesh from dividing by zero when it works out age / lifetime.
  p.lifetime = std::max(1e-4f, startLifetime.Pick(_random));
  float speed = startSpeed.Pick(_random);
  p.size = std::max(0.0f, startSize.Pick(_random));
  p.rotation = startRotation.Pick(_random);
  p.angularVelocity = angularVelocity.Pick(_random);
  p.color = colors.empty() ? Color::White() : colors[_random.Range(0, static_cast<int>(colors.size()))];
  // BuildMesh uses this index later, so shapes must not be shortened while particles are alive.
  p.shape = shapes.empty() ? 0 : _random.Range(0, static_cast<int>(shapes.size()));
  Vec2 local;
  // Braces evaluate left to right, so x is drawn before y. Point makes no draws here, so switching
  // the emitter shape changes what a seed gives.
  if (emitterShape == EmitterShape::Box)
    local = {_random.Range(-0.5f, 0.5f) * shapeSize.x, _random.Range(-0.5f, 0.5f) * shapeSize.y};
  float cone = std::clamp(coneAngle, 0.0f, 180.0f);
  // Direction (0, 1) is 90 degrees, so a cone of 35 gives headings from 55 to 125. A zero
  // direction counts as pointing along +x.
  float angle = std::atan2(direction.y, direction.x) + _random.Range(-cone, cone) * kDegrees;
  Vec2 origin = t.TransformPoint(local);
  // Transforming two points and taking their difference turns the heading with the object;
  // normalising keeps the object's scale out of the speed.
  Vec2 heading = (t.TransformPoint(local + Vec2{std::cos(angle), std::sin(angle)}) - origin).Normalized();
  p.position = origin;
  p.velocity = heading * speed;
  return p;
}

void ParticleSystem::BuildMesh(Mesh& out, float pixelsPerUnit) const {
  for (const Particle& p : _particles) {
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color c = p.color * color;
    // With fadeOut 0.3, a particle at 0.85 of its life has 0.15 / 0.3, half its alpha. Values
    // above 1 act as 1, fading from birth.
    if (fadeOut > 0 && life > 1 - fadeOut) c.a *= (1 - life) / std::min(fadeOut, 1.0f);
    // With endSize 0.2, halfway through life the factor is 1 - 0.8 × 0.5 = 0.6.
    float size = p.size * (1 + (endSize - 1) * life);
    if (c.a <= 0 || !(size > 0)) continue;
    const Shape& shape = shapes.empty() ? DefaultShape() : shapes[p.shape];
    // Size is folded into the sine and cosine, so the mapping below scales and turns a shape point
    // in one go.
    float r = p.rotation * kDegrees, cs = std::cos(r) * size, sn = std::sin(r) * size;
    Vec2 at = p.position;
    ShapeMesh::Append(
        shape, c, size, size * pixelsPerUnit,
        [&](Vec2 q) {
          return Vec2{at.x + cs * q.x - sn * q.y, at.y + sn * q.x + cs * q.y};
        },
        out);
  }
}

// All particles go out as one untextured mesh, in world units that the context maps to the screen.
void ParticleSystem::Draw(RenderContext& context) const {
  _mesh.Clear();
  BuildMesh(_mesh, context.pixelsPerUnit());
  if (!_mesh.indices.empty()) context.Submit(_mesh, nullptr);
}

// The names are the keys scene data uses, so renaming one breaks existing scenes. Range and
// EmitterShape fields go through the parsers above.
void ParticleSystem::Register(ComponentRegistry& registry) {
  registry.Add<ParticleSystem>("ParticleSystem")
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("angularVelocity", &ParticleSystem::angularVelocity)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("drag", &ParticleSystem::drag)
      .Field("emitterShape", &ParticleSystem::emitterShape)
      .Field("shapeSize", &ParticleSystem::shapeSize)
      .Field("direction", &ParticleSystem::direction)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("colors", &ParticleSystem::colors)
      .Field("shapes", &ParticleSystem::shapes)
      .Field("fadeOut", &ParticleSystem::fadeOut)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("unscaledTime", &ParticleSystem::unscaledTime)
      .Field("seed", &ParticleSystem::seed)
      .Field("color", &ParticleSystem::color)
      .Action("Play", &ParticleSystem::Play)
      .Action("Stop", &ParticleSystem::Stop)
      .Action("Clear", &ParticleSystem::Clear);
}

}  // namespace engine

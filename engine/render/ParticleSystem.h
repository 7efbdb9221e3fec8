// Bursts of short-lived vector shapes (confetti, sparkles): particles leave an emitter point or box
// in a cone, fall with gravity, spin, slow with drag and fade out; they live in world space, so a
// moving emitter leaves its particles behind. Simulated on game time, or real time while paused.
#pragma once

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"
#include "engine/util/Random.h"

namespace engine {

// In scene data (every field optional):
//   { "type": "ParticleSystem", "sortingOrder": 250, "maxParticles": 120, "burstCount": 60,
//     "duration": 2, "looping": false, "playOnAwake": true, "startLifetime": [1.2, 2],
//     "startSpeed": [3, 6], "startSize": [0.12, 0.2], "startRotation": [0, 360],
//     "angularVelocity": [-360, 360], "gravity": [0, -6], "drag": 1.5, "emitterShape": "Box",
//     "shapeSize": [2, 0.2], "direction": [0, 1], "coneAngle": 35,
//     "colors": ["#ff5a5f", "#ffd23f"], "shapes": [ { "type": "roundedRect", "size": [1, 0.6] } ],
//     "fadeOut": 0.3, "endSize": 1, "unscaledTime": false, "seed": 0, "color": "#ffffff" }
// Ranges are written [min, max] or as one number; each particle picks uniformly in between.
class ParticleSystem : public Renderer {
 public:
  struct Range {
    float min = 0, max = 0;
    float Pick(Random& random) const { return random.Range(min, max); }
    bool operator==(const Range&) const = default;
  };
  enum class EmitterShape {
    Point,  // from the object's position
    Box,    // from anywhere in a box of shapeSize centred on it, turned with it
  };
  struct Particle {
    Vec2 position;                // world units
    Vec2 velocity;                // world units per second
    float rotation = 0;           // degrees
    float angularVelocity = 0;    // degrees per second
    float size = 1;               // world units per shape unit at birth
    float age = 0, lifetime = 1;  // seconds
    Color color;
    int shape = 0;  // index into shapes
  };

  int maxParticles = 100;       // alive at once; a burst beyond it emits only what fits
  int burstCount = 30;          // particles per burst; one burst at the start of each cycle
  float duration = 1;           // seconds per cycle
  bool looping = false;         // burst again every `duration` seconds until stopped
  bool playOnAwake = true;      // plays whenever the component is enabled
  Range startLifetime{1, 1};    // seconds
  Range startSpeed{1, 2};       // world units per second
  Range startSize{0.1f, 0.1f};  // world units per shape unit
  Range startRotation{0, 0};    // degrees
  Range angularVelocity{0, 0};  // degrees per second
  Vec2 gravity{0, 0};           // world units/s², added to every particle's velocity
  float drag = 0;               // 1/s: a particle's speed falls by e^(−drag × t)
  EmitterShape emitterShape = EmitterShape::Point;
  Vec2 shapeSize{1, 1};       // Box: world units at unit scale
  Vec2 direction{0, 1};       // centre of the emission cone, in the object's space
  float coneAngle = 0;        // degrees either side of `direction` (180: all round)
  std::vector<Color> colors;  // one picked at random per particle; none: white
  std::vector<Shape> shapes;  // one picked at random per particle, drawn at `size` per unit; none: a circle
  float fadeOut = 1;          // share of each life, at its end, over which it fades to clear (0: never)
  float endSize = 1;          // size factor reached at the end of each life (0.2: shrinks to a fifth)
  bool unscaledTime = false;  // run on real time (goes on while the game clock is paused)
  int seed = 0;  // non-zero: every Play repeats the same particles; 0: from the World's random source
  Color color = Color::White();  // multiplies every particle's colour

  // Starts from the beginning: the first burst leaves with the next simulation step. Particles
  // still alive stay.
  void Play();
  // Stops emitting; particles alive live out their lives.
  void Stop();
  // Removes every particle alive (emission goes on if playing).
  void Clear();
  // From Play until Stop, or until a one-shot's cycle has ended and its last particle has died.
  bool isPlaying() const { return _playing; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }

  // Advances the system by `deltaTime` seconds (what Update does with the frame's time).
  void Simulate(float deltaTime);

  // The particles' triangles in world units (what Draw submits).
  void BuildMesh(Mesh& out, float pixelsPerUnit) const;
  void Draw(RenderContext& context) const override;

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Burst();
  Particle Emit();

  Random _random;
  std::vector<Particle> _particles;
  bool _playing = false;
  bool _starting = false;  // Play asked; the cycle begins with the next step
  bool _emitting = false;
  float _time = 0;     // seconds into the current cycle
  mutable Mesh _mesh;  // reused from frame to frame
};

template <>
struct FieldTraits<ParticleSystem::Range> {
  static FieldMaker<ParticleSystem::Range> Parse(const nlohmann::json& j, LoadContext&);
};
template <>
struct FieldTraits<ParticleSystem::EmitterShape> {
  static FieldMaker<ParticleSystem::EmitterShape> Parse(const nlohmann::json& j, LoadContext&);
};

}  // namespace engine

// The World runs frames over the live scene. Frame order, which game code relies on:
//   1. sample input (systems);  2. fixed physics steps of 0.02 s game time, as accumulated;
//   3. Start of new components, then Update of every active component in creation order;
//   4. resume routines whose wait is over, then late systems (tweens);
//   5. end-of-frame routines, then deferred destruction; a scene switched in at this boundary
//      runs its Start here, so it is never drawn unstarted;  6. render (systems).
// The World owns the root objects; one World is live at a time (World::Current()).
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <typeindex>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/GameClock.h"
#include "engine/util/Random.h"

namespace engine {

// An engine subsystem hooked into the frame (input, physics, tweens, rendering).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void SampleInput() {}
  virtual void FixedStep(float dt) { (void)dt; }  // game seconds
  // After the frame's fixed steps: how far the frame lies past the last one, 0..1 of a step.
  virtual void FixedStepsDone(float fraction) { (void)fraction; }
  virtual void LateUpdate() {}                    // after routines resume
  virtual void BeforeRender() {}                  // around Render: the drawn poses of moving bodies
  virtual void Render() {}
  virtual void AfterRender() {}
};

// A scene load spread over frames (LoadSceneAsync): the scene's data is read at the first frame
// boundary after the request, and the scene is switched in at a later boundary once activation is
// allowed (the next one at the earliest). Held back, it waits at progress 0.9 with its data read.
class SceneLoad {
 public:
  explicit SceneLoad(std::string name) : _name(std::move(name)) {}

  bool allowSceneActivation = true;  // false: stop at 0.9 until set again

  const std::string& sceneName() const { return _name; }
  float progress() const { return _progress; }  // 0 asked for, 0.9 read and waiting, 1 switched in
  bool isDone() const { return _done; }         // switched in, or failed
  const std::string& error() const { return _error; }  // why the data could not be read; empty if it could

 private:
  friend class World;
  std::string _name;
  std::shared_ptr<const Template> _scene;  // read, not yet switched in
  float _progress = 0;
  bool _done = false;
  std::string _error;
};

struct WorldOptions {
  std::filesystem::path dataDir = ".";
  std::unique_ptr<ClockSource> clock;  // default: a manual clock of 1/60 s
  uint32_t seed = 0;
};

class World {
 public:
  World();
  explicit World(WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();

  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
  // Copies a template under `parent` (nullptr: scene root) at the template's own pose; returns the
  // first root. Awake runs for the copy once all its fields and references are set. Null when that
  // root destroyed itself in its own Awake (a second single instance removing itself), as AddComponent.
  GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
  // Deferred to the end of the frame; outside a frame (tests, tools) it happens at once, unless a
  // copy is being instantiated. Destroying twice is harmless.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  // Loads data/scenes/<name>.json, replacing every root object that is not kept across loads.
  // Throws DataError on bad data, leaving the current scene as it is.
  void LoadScene(const std::string& name);
  // Begins loading data/scenes/<name>.json over the coming frames (see SceneLoad). Loads asked for
  // while one is under way follow it in order. A data error ends the load (error(), counted
  // in loadFailures()) and leaves the current scene as it is.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // The same for the scene at that position of the build list (data/build.json, "scenes");
  // DataError when the list has no such entry.
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
  const std::string& sceneName() const { return _sceneName; }
  // Scene loads whose data could not be read, and the first one's reason.
  int loadFailures() const { return _loadFailures; }
  const std::string& firstLoadFailure() const { return _firstLoadFailure; }

  // Called with the scene's name after every scene load, once the new scene's objects are awake
  // and before their Start; in the order added. Listeners live as long as the World.
  using SceneLoadedListener = std::function<void(const std::string& sceneName)>;
  void AddSceneLoadedListener(SceneLoadedListener listener) { _sceneLoaded.push_back(std::move(listener)); }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : _components)
      if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying() && (includeInactive || c->isActiveAndEnabled()))
        return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

  // Runs one frame; the delta comes from the clock source.
  void Frame();
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  bool inFrame() const { return _inFrame; }
  // Hooks that failed so far (each logged), and the first one's line: a program can refuse to go on
  // with a scene that was only half set up.
  int hookFailures() const { return _hookFailures; }
  const std::string& firstHookFailure() const { return _firstHookFailure; }

  GameClock& clock() { return _clock; }
  RoutineScheduler& routines() { return *_routines; }
  Assets& assets() { return *_assets; }
  Random& random() { return _random; }
  ClockSource& clockSource() { return *_clockSource; }
  void AddSystem(WorldSystem* system);  // not owned
  void RemoveSystem(WorldSystem* system);
  // The World's own instance of an engine subsystem (physics, input, rendering), made on first use
  // with T(World&) and hooked into the frame; it lives until the World ends, after every object.
  template <class T>
  T& System() {
    auto it = _ownedSystems.find(typeid(T));
    if (it != _ownedSystems.end()) return static_cast<T&>(*it->second);
    auto system = std::make_unique<T>(*this);
    T& ref = *system;
    _ownedSystems.emplace(typeid(T), std::move(system));
    AddSystem(&ref);
    return ref;
  }
  template <class T>
  T* FindSystem() {
    auto it = _ownedSystems.find(typeid(T));
    return it == _ownedSystems.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  friend class Component;
  friend class GameObject;
  void Register(Component* c);
  // Puts a component that may have become active and enabled on the lists of the phases it has work
  // in (nothing when it is not active and enabled). Called after every change that can make it so.
  void Reconsider(Component* c);
  void Unlist(Component* c);
  void RunDestroyQueue();
  // Start of every active, enabled component not started yet that was created before order `before`.
  void StartNew(uint64_t before);
  void SwitchScene(const std::string& name, const Template& scene);
  void AdvanceSceneLoads();
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  void DestroyHooks(GameObject& object);
  void BuildObject(const ObjectDef& def, GameObject* parent, BuildContext& ids,
                   std::vector<std::pair<const ObjectDef*, GameObject*>>& built);

  std::unique_ptr<ClockSource> _clockSource;
  GameClock _clock;
  std::unique_ptr<RoutineScheduler> _routines;
  std::shared_ptr<Assets> _assets;  // shared with the next World on the same data folder
  Random _random;
  std::vector<std::unique_ptr<GameObject>> _roots;
  std::vector<Component*> _components;  // creation order
  // What each phase of the frame walks, keyed by creation number: components not started yet, and
  // started ones whose type has FixedUpdate / Update work. A walk drops those it finds inactive,
  // disabled, destroyed or without work; Reconsider brings them back. So a scene full of hidden
  // screens costs nothing a frame.
  using PhaseList = std::map<uint64_t, Component*>;
  PhaseList _toStart, _toFixedUpdate, _toUpdate;
  uint64_t _nextOrder = 0;  // creation number of the next component
  std::vector<Object*> _destroyQueue;
  std::vector<WorldSystem*> _systems;
  std::map<std::type_index, std::unique_ptr<WorldSystem>> _ownedSystems;  // torn down after the objects
  std::string _sceneName;
  std::string _pendingScene;
  std::deque<std::shared_ptr<SceneLoad>> _sceneLoads;  // the front one is under way
  std::vector<SceneLoadedListener> _sceneLoaded;
  int _loadFailures = 0;
  std::string _firstLoadFailure;
  double _fixedAccumulator = 0;  // game seconds not yet stepped
  bool _inFrame = false;
  int _deferDepth = 0;  // > 0 while instantiating: Destroy waits for the copy to be complete
  int _hookFailures = 0;
  std::string _firstHookFailure;
  friend void ReportHookFailure(World&, const char*, Component*, const std::exception&);
};

// Reports a hook's failure in the log (the frame loop's own boundary) and counts it in `world`.
void ReportHookFailure(World& world, const char* what, Component* c, const std::exception& e);

// Runs a component hook, reporting a failure in the log instead of ending the frame (the
// frame loop's own boundary: callers of game operations still see their failures).
template <class Fn>
void CallGuarded(World& world, const char* what, Component* c, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportHookFailure(world, what, c, e);
  }
}

}  // namespace engine

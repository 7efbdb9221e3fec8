#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/log/Log.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/time/RunStats.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = GameClock::kMaxFixedStepsPerFrame;

void Collect(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (auto& c : o.children()) Collect(*c, out);
}

// Calls `visit` on the entries of `list` made before `limit`, in creation order; an entry goes when
// `visit` returns false. Hooks may add entries meanwhile: those ahead of the walk are visited in
// this walk, those behind it wait for the next one, as in a walk over every component.
template <class Fn>
void Walk(std::map<uint64_t, Component*>& list, uint64_t limit, Fn&& visit) {
  for (auto it = list.begin(); it != list.end() && it->first < limit;) {
    if (visit(it->second)) ++it;
    else it = list.erase(it);
  }
}
}  // namespace

void ReportHookFailure(World& world, const char* what, Component* c, const std::exception& e) {
  std::string name = c && c->gameObject() ? c->gameObject()->name : "?";
  std::string line = std::string(what) + " of '" + name + "' failed: " + e.what();
  Log::Error(line);
  if (world._hookFailures++ == 0) world._firstHookFailure = line;
}

World::World() : World(WorldOptions{}) {}

World::World(WorldOptions options)
    : _clockSource(options.clock ? std::move(options.clock) : std::make_unique<ManualClock>()),
      _routines(std::make_unique<RoutineScheduler>(_clock)),
      _assets(Assets::For(options.dataDir)),
      _random(options.seed) {
  assert(!gCurrent && "only one World may be live at a time");
  gCurrent = this;
}

World::~World() {
  // Tear down as a scene unload would: every object gets its hooks, then nothing is left behind.
  // What the hooks destroy only queues, and roots they create join the walk, so it never loses its place.
  ++_deferDepth;
  for (size_t i = 0; i < _roots.size(); ++i) DestroyHooks(*_roots[i]);
  _destroyQueue.clear();
  _routines->StopAll();
  _toStart.clear(), _toFixedUpdate.clear(), _toUpdate.clear();
  _components.clear();
  _roots.clear();  // objects go before the systems their components are registered with
  _systems.clear();
  _ownedSystems.clear();
  _routines.reset();
  gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }

void World::Register(Component* c) {
  c->_order = _nextOrder++;
  _components.push_back(c);
  Reconsider(c);
}

void World::Reconsider(Component* c) {
  if (c->IsDestroying() || !c->isActiveAndEnabled()) return;
  if (!c->_started) {
    _toStart.emplace(c->_order, c);
    return;
  }
  if (!c->_noFixedUpdate) _toFixedUpdate.emplace(c->_order, c);
  if (!c->_noUpdate) _toUpdate.emplace(c->_order, c);
}

void World::Unlist(Component* c) {
  _toStart.erase(c->_order);
  _toFixedUpdate.erase(c->_order);
  _toUpdate.erase(c->_order);
}

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  if (parent) {
    raw->_parent = parent;
    GameObject::ActivationChanged();
    parent->_children.push_back(std::move(obj));
  } else {
    _roots.push_back(std::move(obj));
  }
  return raw;
}

void World::BuildObject(const ObjectDef& def, GameObject* parent, BuildContext& ids,
                        std::vector<std::pair<const ObjectDef*, GameObject*>>& built) {
  GameObject* o = CreateGameObject(def.name, parent);
  o->tag = def.tag;
  o->layer = def.layer;
  o->_activeSelf = def.active;
  GameObject::ActivationChanged();
  o->transform.localPosition = def.position;
  o->transform.localRotation = def.rotation;
  o->transform.localScale = def.scale;
  if (!def.id.empty()) ids.ids[def.id] = o;
  for (auto& c : def.components) {
    auto comp = c.type->create();
    comp->_gameObject = o;
    comp->_enabled = c.enabled;
    Register(comp.get());
    o->_components.push_back(std::move(comp));
  }
  built.emplace_back(&def, o);
  for (auto& child : def.children) BuildObject(child, o, ids, built);
}

GameObject* World::Instantiate(const Template& source, GameObject* parent) {
  ++_deferDepth;  // an Awake that destroys must not pull objects out from under this loop
  BuildContext ids;
  std::vector<std::pair<const ObjectDef*, GameObject*>> built;
  for (auto& root : source.roots()) BuildObject(root, parent, ids, built);
  // Fields and references first, so every Awake sees a fully wired copy.
  for (auto& [def, obj] : built)
    for (size_t i = 0; i < def->components.size(); ++i)
      for (auto& set : def->components[i].setters) set(*obj->_components[i], ids);
  for (auto& [def, obj] : built) {
    if (!obj->activeInHierarchy()) continue;
    for (size_t i = 0; i < obj->_components.size(); ++i) {
      Component* c = obj->_components[i].get();
      if (!c->_awoken && !c->IsDestroying()) {
        c->_awoken = true;
        CallGuarded(*this, "Awake", c, [c] { c->Awake(); });
      }
      if (c->_enabled && !c->_onEnabled && !c->IsDestroying()) {
        c->_onEnabled = true;
        CallGuarded(*this, "OnEnable", c, [c] { c->OnEnable(); });
      }
    }
  }
  --_deferDepth;
  GameObject* first = built.empty() ? nullptr : built.front().second;
  // A copy that removed its own root while waking (a second single instance) hands back nothing:
  // outside a frame the root is freed just below, inside one it is gone by the frame's end.
  if (first && first->IsDestroying()) first = nullptr;
  if (!_inFrame && _deferDepth == 0) RunDestroyQueue();
  return first;
}

void World::Destroy(GameObject* object) {
  if (!object || object->IsDestroying()) return;
  std::vector<GameObject*> all;
  Collect(*object, all);
  for (GameObject* o : all) {
    o->_life->destroying = true;
    for (auto& c : o->_components) c->_life->destroying = true;
  }
  _destroyQueue.push_back(object);
  if (!_inFrame && _deferDepth == 0) RunDestroyQueue();
}

void World::Destroy(Component* component) {
  if (!component || component->IsDestroying()) return;
  component->_life->destroying = true;
  _destroyQueue.push_back(component);
  if (!_inFrame && _deferDepth == 0) RunDestroyQueue();
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->parent()) object = object->parent();  // only whole roots survive a load
  object->_persistent = true;
}

void World::DestroyHooks(GameObject& object) {
  std::vector<GameObject*> all;
  Collect(object, all);
  for (GameObject* o : all) {
    o->_life->destroying = true;
    for (auto& c : o->_components) {
      Component* comp = c.get();
      comp->_life->destroying = true;
      _routines->StopAllOf(comp);
      if (comp->_onEnabled) {
        comp->_onEnabled = false;
        CallGuarded(*this, "OnDisable", comp, [comp] { comp->OnDisable(); });
      }
      if (comp->_awoken) CallGuarded(*this, "OnDestroy", comp, [comp] { comp->OnDestroy(); });
    }
  }
}

void World::DestroyNow(GameObject* object) {
  DestroyHooks(*object);
  std::vector<GameObject*> all;
  Collect(*object, all);
  std::unordered_set<Component*> dead;
  for (GameObject* o : all)
    for (auto& c : o->_components) {
      dead.insert(c.get());
      Unlist(c.get());
    }
  std::erase_if(_components, [&](Component* c) { return dead.count(c) > 0; });
  auto& siblings = object->_parent ? object->_parent->_children : _roots;
  std::erase_if(siblings, [&](const std::unique_ptr<GameObject>& p) { return p.get() == object; });
}

void World::DestroyNow(Component* component) {
  GameObject* owner = component->_gameObject;
  _routines->StopAllOf(component);
  if (component->_onEnabled) {
    component->_onEnabled = false;
    CallGuarded(*this, "OnDisable", component, [component] { component->OnDisable(); });
  }
  if (component->_awoken) CallGuarded(*this, "OnDestroy", component, [component] { component->OnDestroy(); });
  Unlist(component);
  std::erase(_components, component);
  std::erase_if(owner->_components, [&](const std::unique_ptr<Component>& p) { return p.get() == component; });
}

void World::RunDestroyQueue() {
  // OnDestroy may destroy more; keep going until the queue stays empty. Meanwhile a Destroy only
  // queues, also outside a frame: run at once, it would delete objects whose hooks are still running.
  ++_deferDepth;
  while (!_destroyQueue.empty()) {
    auto queue = std::move(_destroyQueue);
    _destroyQueue.clear();
    // An object already removed with its parent must not be touched again: remove outer ones first
    // and skip entries that no longer exist.
    for (Object* o : queue) {
      bool stillThere = false;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        std::vector<GameObject*> live;
        for (auto& r : _roots) Collect(*r, live);
        stillThere = std::find(live.begin(), live.end(), go) != live.end();
        if (stillThere) DestroyNow(go);
      } else if (auto* c = static_cast<Component*>(o)) {
        stillThere = std::find(_components.begin(), _components.end(), c) != _components.end();
        if (stillThere) DestroyNow(c);
      }
    }
  }
  --_deferDepth;
}

void World::LoadScene(const std::string& name) {
  auto scene = _assets->LoadTemplate("scenes/" + name + ".json");  // bad data throws before anything changes
  if (_inFrame) {
    _pendingScene = name;
    return;
  }
  SwitchScene(name, *scene);
}

void World::SwitchScene(const std::string& name, const Template& scene) {
  std::vector<GameObject*> doomed;
  for (auto& r : _roots)
    if (!r->_persistent) doomed.push_back(r.get());
  for (GameObject* o : doomed) Destroy(o);
  RunDestroyQueue();
  _sceneName = name;
  Instantiate(scene);
  RunStats::Mark("scene " + name);
  for (size_t i = 0; i < _sceneLoaded.size(); ++i) {
    SceneLoadedListener listener = _sceneLoaded[i];  // a listener may add another
    try {
      listener(name);
    } catch (const std::exception& e) {
      Log::Error("a scene-loaded listener failed after '" + name + "': " + e.what());
    }
  }
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>(name);
  _sceneLoads.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(int buildIndex) {
  nlohmann::json list = _assets->ReadJson("build.json");
  auto scenes = list.find("scenes");
  if (scenes == list.end() || !scenes->is_array())
    throw DataError("build.json: needs a list \"scenes\" of scene names");
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes->size()) || !(*scenes)[buildIndex].is_string())
    throw DataError("build.json: no scene name at position " + std::to_string(buildIndex));
  return LoadSceneAsync((*scenes)[buildIndex].get<std::string>());
}

void World::AdvanceSceneLoads() {
  // One step a boundary for the load under way: read its data, then, at a later boundary, switch it
  // in once allowed. The frame between shows the old scene at 0.9, as a loading screen expects to.
  while (!_sceneLoads.empty()) {
    SceneLoad& load = *_sceneLoads.front();
    if (!load._scene && !load._done) {
      try {
        load._scene = _assets->LoadTemplate("scenes/" + load._name + ".json");
        load._progress = 0.9f;
        return;
      } catch (const std::exception& e) {
        load._error = e.what();
        load._done = true;
        Log::Info(std::string("scene '") + load._name + "' could not be loaded: " + e.what());
        if (_loadFailures++ == 0) _firstLoadFailure = e.what();
        _sceneLoads.pop_front();
        continue;
      }
    }
    if (!load.allowSceneActivation) return;
    auto scene = std::move(load._scene);
    auto keep = _sceneLoads.front();
    _sceneLoads.pop_front();
    SwitchScene(load._name, *scene);
    load._progress = 1;
    load._done = true;
    return;  // one switch a boundary: the next load starts reading at the next one
  }
}

void World::StartNew(uint64_t before) {
  Walk(_toStart, before, [this](Component* c) {
    if (c->_started || !c->isActiveAndEnabled() || c->IsDestroying()) return false;
    c->_started = true;
    CallGuarded(*this, "Start", c, [c] { c->Start(); });
    Reconsider(c);  // onto the Update and FixedUpdate lists
    return false;
  });
}

void World::AddSystem(WorldSystem* system) { _systems.push_back(system); }
void World::RemoveSystem(WorldSystem* system) { std::erase(_systems, system); }

void World::Frame() {
  assert(!_inFrame && "World::Frame is not re-entrant");
  FrameTimer timer;  // --stats
  _inFrame = true;
  _clock.Advance(_clockSource->NextDelta());

  // 1. input
  for (WorldSystem* s : std::vector(_systems)) s->SampleInput();

  // 2. fixed steps
  _fixedAccumulator += _clock.deltaTime();
  const float step = _clock.fixedDeltaTime();
  int steps = 0;
  while (_fixedAccumulator >= step - 1e-7 && steps < kMaxFixedStepsPerFrame) {
    _fixedAccumulator -= step;
    ++steps;
    Walk(_toFixedUpdate, _nextOrder, [this](Component* c) {
      if (c->_noFixedUpdate || !c->_started || !c->isActiveAndEnabled() || c->IsDestroying()) return false;
      CallGuarded(*this, "FixedUpdate", c, [c] { c->FixedUpdate(); });
      return !c->_noFixedUpdate;
    });
    for (WorldSystem* s : std::vector(_systems)) s->FixedStep(step);
  }
  if (steps == kMaxFixedStepsPerFrame) _fixedAccumulator = std::min<double>(_fixedAccumulator, step);
  const float fraction = static_cast<float>(std::clamp(_fixedAccumulator / step, 0.0, 1.0));
  for (WorldSystem* s : std::vector(_systems)) s->FixedStepsDone(fraction);

  // 3. Start, then Update, over the components that existed when the step began.
  const uint64_t existing = _nextOrder;
  StartNew(existing);
  Walk(_toUpdate, existing, [this](Component* c) {
    if (c->_noUpdate || !c->_started || !c->isActiveAndEnabled() || c->IsDestroying()) return false;
    CallGuarded(*this, "Update", c, [c] { c->Update(); });
    return !c->_noUpdate;
  });
  MainThreadDispatcher::Drain();

  // 4. routines, then late systems
  _routines->ResumeTimed();
  for (WorldSystem* s : std::vector(_systems)) s->LateUpdate();

  // 5. end of frame
  _routines->ResumeEndOfFrame();
  RunDestroyQueue();
  _inFrame = false;
  const uint64_t beforeSwitch = _nextOrder;
  if (!_pendingScene.empty()) {
    std::string next = std::exchange(_pendingScene, "");
    LoadScene(next);
  } else {
    AdvanceSceneLoads();
  }
  if (_nextOrder != beforeSwitch) {
    // A scene switched in here starts before it is drawn: its first picture shows what its Start
    // sets (labels, counters), not the placeholders of its data. Its Update waits for the next frame.
    _inFrame = true;
    StartNew(_nextOrder);
    RunDestroyQueue();
    _inFrame = false;
  }

  // 6. render
  for (WorldSystem* s : std::vector(_systems)) s->BeforeRender();
  for (WorldSystem* s : std::vector(_systems)) s->Render();
  for (WorldSystem* s : std::vector(_systems)) s->AfterRender();
}

}  // namespace engine

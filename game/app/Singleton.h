// The single persistent instance of a component type: found among the loaded objects or made on
// demand, kept across scene loads. A second copy (one placed in a scene that loads again) removes
// its whole object when it is created, so the first instance always wins.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

// T's qualified name with dots between its qualifiers ("AdsClient.Admob.AdmobAppOpenService"): the
// name persistent objects are given, so a listing of the scene says what each service is.
template <class T>
std::string QualifiedTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  const std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  // Built anew rather than replaced in place: g++ 12 warns (-Wrestrict) on the in-place form.
  std::string dotted;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "::") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

template <class T>
class Singleton : public engine::Component {
 public:
  // The live instance; made on a new persistent object of the current world when there is none.
  static T* Instance() {
    if (T* live = _instance.get(); live && !live->IsDestroying()) return live;
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error(QualifiedTypeName<T>() + "::Instance needs a running world");
    // Only an active copy counts: an inactive one has not woken, and would be handed out without
    // being kept across loads. When it wakes later it finds this instance and removes itself.
    if (T* found = world->FindObjectOfType<T>()) {
      _instance = found;
      return found;
    }
    engine::GameObject* holder = world->CreateGameObject(QualifiedTypeName<T>());
    holder->AddComponent<T>();  // its creation hook stores it and keeps it across loads
    return _instance.get();
  }
  static bool Exists() { return _instance.alive(); }

  virtual void Init() {}

 protected:
  // The creation hook: the first instance stays, any later one removes its object.
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!_instance.alive()) {
      _instance = self;
      world().DontDestroyOnLoad(gameObject());
      OnAwake();
    } else if (_instance.get() != self) {
      world().Destroy(gameObject());
    }
  }
  virtual void OnAwake() {}

  static inline engine::Ref<T> _instance;
};

// What runs once per launch before the first scene: the scene-loaded listener, the persistent
// services (analytics start-up, app-open ads, the attribution SDK), the low-memory listener, and the
// log switched off. The program calls OnStartBeforeSceneLoad on its live World before it loads the
// first scene; tools that go straight to the game scene do not.
//
// The services live on objects kept across scene loads, named after their type
// ("AdsClient.Admob.AdmobAppOpenService"), so a listing of the scene says what each one is.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/app/IService.h"
#include "game/app/Singleton.h"
#include "game/app/SingletonClass.h"

class ApplicationStart {
 public:
  ApplicationStart() = delete;

  // The start-up sequence. keepLog: leave the engine log on (--log); otherwise it is off from here
  // for the rest of the run. Loads data/app_config.json when nobody has yet (DataError if broken).
  static void OnStartBeforeSceneLoad(bool keepLog = false);

  // Whether start-up makes the app-open ads service for these configured app-open ids: for 2 or more.
  static bool WantsAppOpenService(const std::vector<std::string>& admobOpenAppIds) {
    return admobOpenAppIds.size() >= 2;
  }

  // A persistent component service: a new object named after T's qualified type name (unnamed when
  // that is empty), kept across scene loads, holding a new T, whose creation hook runs at once.
  template <class T>
  static T* RegisterMonoService() {
    engine::World& world = LiveWorld();
    engine::GameObject* holder = world.CreateGameObject(QualifiedTypeName<T>());
    world.DontDestroyOnLoad(holder);
    return holder->AddComponent<T>();
  }
  // A copy of the template at data path `path`, as its root's T (null when the root has none).
  template <class T>
  static T* RegisterTemplateService(const std::string& path) {
    engine::World& world = LiveWorld();
    engine::GameObject* copy = world.Instantiate(*world.assets().LoadTemplate(path));
    return copy ? copy->GetComponent<T>() : nullptr;
  }
  // The single plain instance of T, initialised.
  template <class T>
  static T& RegisterService() {
    static_assert(std::is_base_of_v<IService, T>, "a plain service implements IService");
    T& service = SingletonClass<T>::Instance();
    service.Init();
    return service;
  }

 private:
  static void RegisterSceneEvent();
  static void RegisterServices();
  static void RegisterAppFlyer();
  static void OnLowMemory();
  static void OnSceneLoaded(const std::string& sceneName);
  static engine::World& LiveWorld();

  static inline int _lowMemoryListener = 0;  // its id with engine::Application, 0 before start-up
};

// A test component that writes every lifecycle hook it receives, as "<object>.<Hook>", to the live
// ProbeJournal, and runs optional per-hook actions, so tests can check which hooks ran and in what order.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::test {

class Probe : public Component {
 public:
  using Action = std::function<void(Probe&)>;
  Action onAwake, onEnable, onStart, onUpdate, onFixedUpdate, onDisable, onDestroy;

  // Writes a line to the live journal (routines and systems of a test use it too).
  static void Note(std::string line) {
    if (journal) journal->push_back(std::move(line));
  }
  static std::vector<std::string>* journal;

 protected:
  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void Start() override { Hook("Start", onStart); }
  void Update() override { Hook("Update", onUpdate); }
  void FixedUpdate() override { Hook("FixedUpdate", onFixedUpdate); }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }

 private:
  void Hook(const char* hook, const Action& action) {
    Note(gameObject()->name + "." + hook);
    if (action) action(*this);
  }
};

inline std::vector<std::string>* Probe::journal = nullptr;

// Collects what probes write while it is alive; only one is live at a time.
class ProbeJournal {
 public:
  ProbeJournal() { Probe::journal = &lines; }
  ~ProbeJournal() { Probe::journal = nullptr; }
  ProbeJournal(const ProbeJournal&) = delete;
  ProbeJournal& operator=(const ProbeJournal&) = delete;

  int Count(std::string_view line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // The lines containing `part`, in order.
  std::vector<std::string> With(std::string_view part) const {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }
  // The lines not containing `part`, in order.
  std::vector<std::string> Except(std::string_view part) const {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.find(part) == std::string::npos) out.push_back(l);
    return out;
  }
  void Clear() { lines.clear(); }

  std::vector<std::string> lines;
};

// Adds a probe whose actions are set before its Awake runs.
inline Probe* AddProbe(GameObject* object, const std::function<void(Probe&)>& setUp = {}) {
  auto probe = std::make_unique<Probe>();
  if (setUp) setUp(*probe);
  return static_cast<Probe*>(object->AddComponent(std::move(probe)));
}

}  // namespace engine::test

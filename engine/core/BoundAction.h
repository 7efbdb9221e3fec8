// An operation bound in scene data: { "target": "#id", "call": "OperationName", "arg": … }.
// The target object's components must register the operation; both are checked at load time.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {

class BoundAction {
 public:
  BoundAction() = default;
  BoundAction(Ref<Component> target, const ComponentType::Action* action, nlohmann::json arg, std::string call)
      : _target(target), _action(action), _arg(std::move(arg)), _call(std::move(call)) {}

  // Calls the operation; does nothing when unbound or when the target is gone.
  void Invoke() const;
  bool bound() const { return _action != nullptr; }
  const std::string& call() const { return _call; }

 private:
  Ref<Component> _target;
  const ComponentType::Action* _action = nullptr;
  nlohmann::json _arg;
  std::string _call;
};

template <>
struct FieldTraits<BoundAction> {
  static FieldMaker<BoundAction> Parse(const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine

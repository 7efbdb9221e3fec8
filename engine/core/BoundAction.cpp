/*
 * Turns a call written in scene data into a BoundAction in two stages. Parse checks the target,
 * operation and argument against the object definitions, then returns a maker. Each run of the
 * maker looks up the built object by id and ties the action to its component, which Invoke reaches
 * later through a Ref.
 */
#include "engine/core/BoundAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace engine {

void BoundAction::Invoke() const {
  if (Component* c = _target.get(); c && _action) _action->invoke(*c, _arg);
}

FieldMaker<BoundAction> FieldTraits<BoundAction>::Parse(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected { \"target\": \"#id\", \"call\": … }, got " + JsonKind(j));
  for (auto& [key, value] : j.items())
    if (key != "target" && key != "call" && key != "arg") throw FieldError("unknown key '" + key + "'");
  if (!j.contains("target") || !j["target"].is_string()) throw FieldError("needs \"target\": \"#id\"");
  if (!j.contains("call") || !j["call"].is_string()) throw FieldError("needs \"call\": \"OperationName\"");
  std::string id, call = j["call"].get<std::string>();
  const ObjectDef& def = ResolveIdRef(j["target"].get<std::string>(), ctx, &id);
  const ComponentType* owner = nullptr;
  const ComponentType::Action* action = nullptr;
  // The first component in definition order whose type knows the operation decides both owner and
  // action.
  for (auto& c : def.components) {
    if ((action = c.type->FindAction(call))) {
      owner = c.type;
      break;
    }
  }
  if (!action) throw FieldError("object '" + id + "' has no component with the operation '" + call + "'");
  // Checked before it is copied: copying nests as deep as the data does, and a list nested a few
  // hundred thousand deep would run the copy out of stack.
  static const nlohmann::json kNoArg;
  // A missing argument is checked as JSON null, so the operation itself decides whether it can do
  // without one.
  const nlohmann::json& given = j.contains("arg") ? j["arg"] : kNoArg;
  try {
    action->checkArg(given);
  } catch (const FieldError& e) {
    throw FieldError("argument of '" + call + "': " + e.what());
  }
  // The maker outlives this call, so it captures copies. The owner and action pointers are not
  // copied deeply, so the component types must outlive every maker and binding.
  return [id, owner, action, arg = given, call](const BuildContext& b) {
    GameObject* o = BuiltObject(b, id);
    Component* target = nullptr;
    if (o)
      for (auto& c : o->components())
        if (owner->Is(*c)) target = c.get();
    return BoundAction(Ref<Component>(target), action, arg, call);
  };
}

}  // namespace engine

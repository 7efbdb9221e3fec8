/*
 * Looks up component types by name or C++ type, and holds the helpers that field parsers share for
 * error texts and object references. ResolveIdRef works on definitions at load time and throws
 * when an id is unknown, while BuiltObject works on built objects and returns null.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Template.h"

namespace engine {

const ComponentType::Field* ComponentType::FindField(std::string_view fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const ComponentType::Action* ComponentType::FindAction(std::string_view actionName) const {
  auto it = actions.find(std::string(actionName));
  return it == actions.end() ? nullptr : &it->second;
}

ComponentRegistry& ComponentRegistry::Global() {
  // Built on the first call, so code running during static initialisation can already use it.
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = _types.find(name);
  return it == _types.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  // Two steps: the type index gives a name, and the name gives the entry in _types, so both
  // lookups return the same object.
  return it == _byType.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, type] : _types) out.push_back(name);
  return out;
}

std::string JsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string: {
      std::string s = j.get<std::string>();
      // Keeps error messages short: 40 bytes pass whole, while 41 are cut to 37 plus three dots,
      // 40 again.
      if (s.size() > 40) s = s.substr(0, 37) + "...";
      return "the string \"" + s + "\"";
    }
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "the number " + j.dump();
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unreadable value";
  }
}

const ObjectDef& ResolveIdRef(const std::string& text, const LoadContext& ctx, std::string* id) {
  // A lone "#" is refused as well, as it names nothing. "#door" gives the id "door", which is
  // written out before the lookup and so is set even when that throws.
  if (text.size() < 2 || text[0] != '#') throw FieldError("expected a reference \"#id\", got \"" + text + "\"");
  *id = text.substr(1);
  auto it = ctx.ids.find(*id);
  if (it == ctx.ids.end()) throw FieldError("no object with id '" + *id + "' in this file");
  return *it->second;
}

// Creates a fresh instance of each component in definition order. They are attached to no object,
// so calls that go through gameObject() must be avoided on them.
std::vector<std::unique_ptr<Component>> ProbeComponents(const ObjectDef& def) {
  std::vector<std::unique_ptr<Component>> out;
  for (auto& c : def.components) out.push_back(c.type->create());
  return out;
}

GameObject* BuiltObject(const BuildContext& b, const std::string& id) {
  auto it = b.ids.find(id);
  return it == b.ids.end() ? nullptr : it->second;
}

}  // namespace engine

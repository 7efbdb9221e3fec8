// Component types known to scene data: each registers once with its type name, a factory, the
// fields that data may set and the operations that data may bind (buttons and other controls).
//
//   registry.Add<LevelLoader>("LevelLoader")
//       .Field("data", &LevelLoader::data)
//       .Action("SetupLevel", &LevelLoader::SetupLevel);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/SceneContext.h"

namespace engine {

using FieldSetter = std::function<void(Component&, const BuildContext&)>;

struct ComponentType {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;

  struct Field {
    std::string name;
    // Checks the data once, at load time, and returns what sets it on a live component.
    std::function<FieldSetter(const nlohmann::json&, LoadContext&)> parse;
  };
  std::vector<Field> fields;

  struct Action {
    std::function<void(const nlohmann::json& arg)> checkArg;  // throws FieldError
    std::function<void(Component&, const nlohmann::json& arg)> invoke;
  };
  std::map<std::string, Action> actions;

  const Field* FindField(std::string_view fieldName) const;
  const Action* FindAction(std::string_view actionName) const;
  bool Is(const Component& c) const { return std::type_index(typeid(c)) == type; }
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : _type(type) {}

  template <class F, class Base>
  ComponentTypeBuilder& Field(std::string name, F Base::*member) {
    static_assert(std::is_base_of_v<Base, T>);
    _type.fields.push_back({std::move(name), [member](const nlohmann::json& j, LoadContext& ctx) -> FieldSetter {
                              auto make = FieldTraits<F>::Parse(j, ctx);
                              return [member, make](Component& c, const BuildContext& b) {
                                static_cast<T&>(c).*member = make(b);
                              };
                            }});
    return *this;
  }

  // A field whose value must also pass `check` when the data loads: check(value) throws FieldError
  // with the reason. For plain values: references are not resolved at that point.
  template <class F, class Base, class Check>
  ComponentTypeBuilder& Field(std::string name, F Base::*member, Check check) {
    static_assert(std::is_base_of_v<Base, T>);
    _type.fields.push_back(
        {std::move(name), [member, check](const nlohmann::json& j, LoadContext& ctx) -> FieldSetter {
           auto make = FieldTraits<F>::Parse(j, ctx);
           check(make(BuildContext{}));
           return
               [member, make](Component& c, const BuildContext& b) { static_cast<T&>(c).*member = make(b); };
         }});
    return *this;
  }

  template <class Base>
  ComponentTypeBuilder& Action(std::string name, void (Base::*method)()) {
    static_assert(std::is_base_of_v<Base, T>);
    _type.actions[std::move(name)] = {
        [](const nlohmann::json& arg) {
          if (!arg.is_null()) throw FieldError("this operation takes no argument");
        },
        [method](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*method)(); }};
    return *this;
  }

  template <class Base, class A>
  ComponentTypeBuilder& Action(std::string name, void (Base::*method)(A)) {
    static_assert(std::is_base_of_v<Base, T>);
    using Arg = std::decay_t<A>;
    _type.actions[std::move(name)] = {
        [](const nlohmann::json& arg) { FieldTraits<Arg>::Parse(arg, *EmptyContext()); },
        [method](Component& c, const nlohmann::json& arg) {
          (static_cast<T&>(c).*method)(FieldTraits<Arg>::Parse(arg, *EmptyContext())(BuildContext{}));
        }};
    return *this;
  }

 private:
  static LoadContext* EmptyContext() {
    static LoadContext ctx;
    return &ctx;
  }
  ComponentType& _type;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  // Registering a name again changes nothing: loaded data keeps pointing at the first entry, so
  // registration functions may run any number of times.
  template <class T>
  ComponentTypeBuilder<T> Add(std::string name) {
    if (auto it = _types.find(name); it != _types.end()) {
      _scratch = ComponentType{};
      return ComponentTypeBuilder<T>(_scratch);
    }
    auto& t = _types[name];
    t = ComponentType{};
    t.name = name;
    t.type = typeid(T);
    t.create = [] { return std::make_unique<T>(); };
    _byType[t.type] = name;
    return ComponentTypeBuilder<T>(t);
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, ComponentType, std::less<>> _types;
  std::map<std::type_index, std::string> _byType;
  ComponentType _scratch;  // what a repeated registration fills in, and throws away
};

}  // namespace engine

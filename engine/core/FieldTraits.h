// How a value of scene data becomes a component field. Parse checks the JSON once, at load time,
// throwing FieldError with the reason, and returns a maker that produces the value for each live
// instantiation (references are resolved then). Specialise FieldTraits for new field types.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneContext.h"
#include "engine/core/Vec2.h"

namespace engine {

template <class T>
using FieldMaker = std::function<T(const BuildContext&)>;

template <class T, class Enable = void>
struct FieldTraits;  // no traits for this field type: specialise it

std::string JsonKind(const nlohmann::json& j);  // "a string", "an object", … for messages

template <class T>
FieldMaker<T> Constant(T value) {
  return [value = std::move(value)](const BuildContext&) { return value; };
}

template <>
struct FieldTraits<bool> {
  static FieldMaker<bool> Parse(const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + JsonKind(j));
    return Constant(j.get<bool>());
  }
};

template <>
struct FieldTraits<int> {
  static FieldMaker<int> Parse(const nlohmann::json& j, LoadContext&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer, got " + JsonKind(j));
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      throw FieldError("integer " + std::to_string(v) + " is out of the 32-bit range");
    return Constant(static_cast<int>(v));
  }
};

template <>
struct FieldTraits<float> {
  // A number that fits a float: larger ones would turn into infinity.
  static float Value(const nlohmann::json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + JsonKind(j));
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
      throw FieldError("number is out of range");
    return static_cast<float>(v);
  }
  static FieldMaker<float> Parse(const nlohmann::json& j, LoadContext&) { return Constant(Value(j)); }
};

template <>
struct FieldTraits<std::string> {
  static FieldMaker<std::string> Parse(const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + JsonKind(j));
    return Constant(j.get<std::string>());
  }
};

template <>
struct FieldTraits<Vec2> {
  static Vec2 Value(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      throw FieldError("expected [x, y], got " + JsonKind(j));
    return {FieldTraits<float>::Value(j[0]), FieldTraits<float>::Value(j[1])};
  }
  static FieldMaker<Vec2> Parse(const nlohmann::json& j, LoadContext&) { return Constant(Value(j)); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static FieldMaker<std::vector<T>> Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, got " + JsonKind(j));
    std::vector<FieldMaker<T>> makers;
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        makers.push_back(FieldTraits<T>::Parse(j[i], ctx));
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    return [makers](const BuildContext& b) {
      std::vector<T> out;
      out.reserve(makers.size());
      for (auto& m : makers) out.push_back(m(b));
      return out;
    };
  }
};

// Fresh, unwired instances of the components an object's data lists: enough to ask what they are.
std::vector<std::unique_ptr<Component>> ProbeComponents(const ObjectDef& def);
GameObject* BuiltObject(const BuildContext& b, const std::string& id);

// "#id" → the object; null → an empty reference (references are optional unless a component checks).
template <class T>
struct FieldTraits<Ref<T>> {
  static FieldMaker<Ref<T>> Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return Constant(Ref<T>());
    if (!j.is_string()) throw FieldError("expected a reference \"#id\", got " + JsonKind(j));
    std::string id;
    const ObjectDef& def = ResolveIdRef(j.get<std::string>(), ctx, &id);
    if constexpr (std::is_same_v<T, GameObject>) {
      (void)def;
      return [id](const BuildContext& b) { return Ref<GameObject>(BuiltObject(b, id)); };
    } else {
      static_assert(std::is_base_of_v<Component, T>, "references name game objects or components");
      bool found = false;
      for (auto& probe : ProbeComponents(def)) found = found || dynamic_cast<T*>(probe.get()) != nullptr;
      if (!found) throw FieldError("object '" + id + "' has no component of the referenced type");
      return [id](const BuildContext& b) {
        GameObject* o = BuiltObject(b, id);
        return Ref<T>(o ? o->GetComponent<T>() : nullptr);
      };
    }
  }
};

}  // namespace engine

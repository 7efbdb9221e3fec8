/*
 * Turns the JSON of a scene or template into a tree of object definitions, checking it on the way.
 * The work takes two passes: ParseObject walks the objects, records their ids and queues their
 * components, then ParseFields parses the queued component fields, which may refer to any of those
 * ids. The id map and the queue hold plain pointers into the tree and the JSON, so each list gets
 * its final size before addresses into it are taken. A FieldError from a parser is rethrown as a
 * DataError that adds the file, object and field.
 */
#include "engine/core/Template.h"

#include <set>

#include "engine/core/DataError.h"
#include "engine/core/Layers.h"

namespace engine {
namespace {

using nlohmann::json;

// A key outside this set is an error, so a misspelt field is reported instead of being silently
// ignored.
const std::set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position",
                                           "rotation", "scale", "components", "children"};

// A component whose type is known but whose fields are still unread. Both pointers are borrowed
// and must stay valid until ParseFields is done.
struct Pending {
  ComponentDef* def;
  const json* data;
  std::string objectPath;
  int depth;  // of its object, for templates written inline in its fields
};

// A path too long to read whole keeps its first and last names: enough to find the branch.
std::string Abbreviated(const std::string& path) {
  std::vector<size_t> slashes;
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i] == '/') slashes.push_back(i);
  if (slashes.size() < 8) return path;
  // Keeps the first three and last three names: a/b/c/d/e/f/g/h/i has eight slashes and becomes
  // a/b/c/.../g/h/i. With seven or fewer the path is returned whole.
  return path.substr(0, slashes[2]) + "/..." + path.substr(slashes[slashes.size() - 3]);
}

class Parser {
 public:
  Parser(const std::string& file, Assets* assets) { _ctx.file = file, _ctx.assets = assets; }

  [[noreturn]] void Fail(const std::string& objectPath, const std::string& what) {
    throw DataError(_ctx.file + ": object '" + objectPath + "': " + what);
  }

  // On entry `_path` names the parent of `j`; `j`'s name is added while it is read and taken off
  // again when it returns: one string for the whole walk, so a deep file copies no path per level.
  void ParseObject(const json& j, ObjectDef& out, int depth) {
    const size_t parentLength = _path.size();
    auto here = [&](const std::string& name) { return parentLength ? _path + "/" + name : name; };
    if (!j.is_object()) Fail(here("?"), "expected an object, got " + JsonKind(j));
    // The name is read before anything else because the messages below identify the object by its
    // path.
    if (j.contains("name")) {
      if (!j["name"].is_string())
        Fail(here("?"), "field 'name': expected a string, got " + JsonKind(j["name"]));
      out.name = j["name"].get<std::string>();
    }
    if (parentLength) _path += '/';
    _path += out.name;
    const std::string& path = _path;  // back to this object's own path whenever a child returns
    // Checked before the children are visited, which also bounds the recursion. The depth includes
    // that of the enclosing object for an inline template: starting from 3, its roots are at 4.
    if (depth > Template::kMaxDepth)
      Fail(Abbreviated(path), "nested " + std::to_string(depth) + " objects deep; at most " +
                                  std::to_string(Template::kMaxDepth) + " are allowed");
    for (auto& [key, value] : j.items())
      if (!kObjectKeys.count(key)) Fail(path, "unknown field '" + key + "'");
    // The contains test is needed, since operator[] on a const json requires the key to exist.
    auto field = [&](const char* key) -> const json* { return j.contains(key) ? &j[key] : nullptr; };
    try {
      if (auto* v = field("id")) {
        if (!v->is_string() || v->get<std::string>().empty()) throw FieldError("expected a non-empty string");
        out.id = v->get<std::string>();
        if (_ctx.ids.count(out.id)) throw FieldError("id '" + out.id + "' is used twice in this file");
        // Later references resolve to this address, so `out` must not move once it is registered.
        _ctx.ids[out.id] = &out;
      }
    } catch (const FieldError& e) {
      Fail(path, std::string("field 'id': ") + e.what());
    }
    auto check = [&](const char* key, auto&& fn) {
      if (auto* v = field(key)) {
        try {
          fn(*v);
        } catch (const FieldError& e) {
          Fail(path, std::string("field '") + key + "': " + e.what());
        }
      }
    };
    check("tag", [&](const json& v) {
      if (!v.is_string()) throw FieldError("expected a string, got " + JsonKind(v));
      out.tag = v.get<std::string>();
    });
    check("layer", [&](const json& v) {
      if (v.is_string()) {
        out.layer = Layers::NameToLayer(v.get<std::string>());
        if (out.layer < 0) throw FieldError("unknown layer \"" + v.get<std::string>() + "\"");
      } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < Layers::kCount) {
        out.layer = v.get<int>();
      } else {
        throw FieldError("expected a layer name or 0..15, got " + JsonKind(v));
      }
    });
    check("active", [&](const json& v) {
      if (!v.is_boolean()) throw FieldError("expected true or false, got " + JsonKind(v));
      out.active = v.get<bool>();
    });
    check("position", [&](const json& v) { out.position = FieldTraits<Vec2>::Value(v); });
    check("rotation", [&](const json& v) {
      if (!v.is_number()) throw FieldError("expected degrees, got " + JsonKind(v));
      out.rotation = FieldTraits<float>::Value(v);
    });
    check("scale", [&](const json& v) {
      // A single number scales both axes: 2 gives {2, 2}.
      if (v.is_number())
        out.scale = {FieldTraits<float>::Value(v), FieldTraits<float>::Value(v)};
      else
        out.scale = FieldTraits<Vec2>::Value(v);
    });
    if (auto* list = field("components")) {
      if (!list->is_array()) Fail(path, "field 'components': expected a list, got " + JsonKind(*list));
      out.components.reserve(list->size());
      for (auto& c : *list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          Fail(path, "every component needs a \"type\" string");
        const std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Global().Find(typeName);
        if (!type) Fail(path, "unknown component type '" + typeName + "'");
        out.components.push_back({type, {}});
      }
      // Addresses are taken in a second loop, when the list is complete and no push_back can move
      // its elements.
      for (size_t i = 0; i < list->size(); ++i)
        _pending.push_back({&out.components[i], &(*list)[i], path, depth});
    }
    if (auto* list = field("children")) {
      if (!list->is_array()) Fail(path, "field 'children': expected a list, got " + JsonKind(*list));
      // Sized in one go before recursing: growing the list child by child could move definitions
      // that the id map and the queue already point to.
      out.children.resize(list->size());
      for (size_t i = 0; i < list->size(); ++i) ParseObject((*list)[i], out.children[i], depth + 1);
    }
    _path.resize(parentLength);
  }

  // Fields go second, once every id of the file is known.
  void ParseFields() {
    for (auto& p : _pending) {
      const ComponentType& type = *p.def->type;
      for (auto& [key, value] : p.data->items()) {
        if (key == "type") continue;
        // A component type that registers its own "enabled" field receives the value through that
        // field; otherwise it sets the flag kept on the definition.
        if (key == "enabled" && !type.FindField(key)) {
          if (!value.is_boolean()) Fail(p.objectPath, "component '" + type.name + "', field 'enabled': expected true or false");
          p.def->enabled = value.get<bool>();
          continue;
        }
        const ComponentType::Field* f = type.FindField(key);
        std::string where = "component '" + type.name + "', field '" + key + "'";
        if (!f) Fail(p.objectPath, where + ": unknown field");
        // Set for each entry, because the queue mixes components of objects at different depths.
        _ctx.depth = p.depth;
        try {
          // Nothing is assigned to a component yet: the value is checked now and the setter kept
          // for each later build. Setters follow the order of items(), which is alphabetical by
          // key for nlohmann::json, not the order in the file.
          p.def->setters.push_back(f->parse(value, _ctx));
        } catch (const FieldError& e) {
          Fail(p.objectPath, where + ": " + e.what());
        } catch (const DataError& e) {  // a referenced asset was bad: its own message names it
          Fail(p.objectPath, where + ": " + e.what());
        }
      }
    }
  }

 private:
  LoadContext _ctx;
  std::vector<Pending> _pending;
  std::string _path;  // names from the root down to the object being read, '/' between them
};

}  // namespace

// Each call has its own Parser, so ids need to be unique, and can be referred to, only within the
// JSON passed here. On an error the partly filled template is dropped and the exception reaches
// the caller.
std::shared_ptr<const Template> Template::FromJson(const json& j, const std::string& file, Assets* assets,
                                                   int depth) {
  auto t = std::make_shared<Template>();
  t->_file = file;
  Parser parser(file, assets);
  // An "objects" key marks a scene with any number of roots, even none. Anything else is read as a
  // single root object, and ParseObject rejects it if it is not a JSON object.
  if (j.is_object() && j.contains("objects")) {
    for (auto& [key, value] : j.items())
      if (key != "objects" && key != "name") throw DataError(file + ": unknown scene field '" + key + "'");
    const json& list = j["objects"];
    if (!list.is_array()) throw DataError(file + ": field 'objects': expected a list, got " + JsonKind(list));
    t->_roots.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) parser.ParseObject(list[i], t->_roots[i], depth + 1);
  } else {
    t->_roots.resize(1);
    parser.ParseObject(j, t->_roots[0], depth + 1);
  }
  // Runs after the last root, so a field in the first root can refer to an object in the last.
  parser.ParseFields();
  return t;
}

}  // namespace engine

// What field parsers see: while a template is checked (LoadContext) and while its live objects are
// wired up (BuildContext). "#id" references name objects of the same scene or template.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

namespace engine {

class Assets;
class GameObject;
struct ObjectDef;

// The reason a field's value is wrong; the template loader adds file, object and field.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LoadContext {
  std::string file;                              // data-relative path, for messages
  std::map<std::string, const ObjectDef*> ids;   // every "id" of the file
  Assets* assets = nullptr;
  int depth = 0;  // how deep the object of the field being read sits (inline templates go on from it)
};

struct BuildContext {
  std::map<std::string, GameObject*> ids;  // the live objects of one instantiation
};

// "#name" → "name"; throws FieldError for anything else or an id the file does not define.
const ObjectDef& ResolveIdRef(const std::string& text, const LoadContext& ctx, std::string* id);

}  // namespace engine

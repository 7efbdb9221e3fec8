// Scene fields naming a template: a data file loaded through the asset cache, an inline object, or
// an object of the same file picked by its id and read again from that file as a template of its own.
#include "engine/core/TemplateAsset.h"

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"

namespace engine {
namespace {

// The object with `id` anywhere in a scene ({"objects": […]}) or template (one object) file.
const nlohmann::json* FindObject(const nlohmann::json& j, const std::string& id) {
  if (j.is_array()) {
    for (auto& item : j)
      if (auto* found = FindObject(item, id)) return found;
    return nullptr;
  }
  if (!j.is_object()) return nullptr;
  if (auto it = j.find("id"); it != j.end() && *it == id) return &j;
  for (const char* list : {"objects", "children"})
    if (auto it = j.find(list); it != j.end())
      if (auto* found = FindObject(*it, id)) return found;
  return nullptr;
}

}  // namespace

FieldMaker<TemplateAsset> FieldTraits<TemplateAsset>::Parse(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) return Constant(TemplateAsset{});
  if (!j.is_string() && !j.is_object())
    throw FieldError("expected a template file path, \"#id\" or an inline object, got " + JsonKind(j));
  try {
    if (j.is_object()) {
      // Nested inline templates keep one mark: the path inside the message says how deep it is.
      const std::string inlineMark = " (inline template)";
      const std::string file = ctx.file.ends_with(inlineMark) ? ctx.file : ctx.file + inlineMark;
      return Constant(TemplateAsset{Template::FromJson(j, file, ctx.assets, ctx.depth), ""});
    }
    const std::string text = j.get<std::string>();
    if (!ctx.assets) throw FieldError("templates cannot be loaded here");
    if (!text.starts_with("#")) return Constant(TemplateAsset{ctx.assets->LoadTemplate(text), text});
    std::string id;
    ResolveIdRef(text, ctx, &id);  // the same checks and message as any other reference
    // The object's own data, read again from its file: references inside it must stay inside it.
    const nlohmann::json file = ctx.assets->ReadJson(ctx.file);
    const nlohmann::json* object = FindObject(file, id);
    if (!object) throw FieldError("object '" + id + "' is not in " + ctx.file);
    const std::string where = ctx.file + "#" + id;
    return Constant(TemplateAsset{Template::FromJson(*object, where, ctx.assets, ctx.depth), where});
  } catch (const DataError& e) {
    throw FieldError(e.what());
  }
}

}  // namespace engine

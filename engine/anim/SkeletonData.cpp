// Loading and checking skeleton files: every error names the part of the file at fault
// ("slot 'hand': attachment 'fist': …") so a broken character is fixed without guesswork.
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"

namespace engine {
namespace {

using nlohmann::json;

// Runs `fn`, prefixing any FieldError with `where` so messages read outermost first.
template <class Fn>
auto Within(const std::string& where, Fn&& fn) {
  // Each nested call adds one prefix as the error passes outwards, giving for example "slot
  // 'hand': attachment 'fist': shape 0: …". Exceptions of unrelated types pass through without a
  // prefix.
  try {
    return fn();
  } catch (const FieldError& e) {
    throw FieldError(where + ": " + e.what());
  }
}

// Lambdas name the structured bindings they use in their captures: clang before 16 cannot capture them.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed) {
  // A misspelt optional field would otherwise just be skipped and its default used, so an unlisted
  // key is an error. Callers check that j is an object first.
  for (auto& [key, v] : j.items()) {
    (void)v;
    if (std::find_if(allowed.begin(), allowed.end(), [&key = key](const char* a) { return key == a; }) ==
        allowed.end())
      throw FieldError("unknown field '" + key + "'");
  }
}

float Number(const json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + JsonKind(j));
  double v = j.get<double>();
  if (!std::isfinite(v)) throw FieldError("number is out of range");
  return static_cast<float>(v);
}

std::string Text(const json& j) {
  if (!j.is_string()) throw FieldError("expected a string, got " + JsonKind(j));
  return j.get<std::string>();
}

std::string Seconds(float t) {
  // Stream formatting drops trailing zeros, so a message reads "0.5" where std::to_string would
  // give "0.500000".
  std::ostringstream out;
  out << t;
  return out.str();
}

const json& Required(const json& j, const char* key) {
  // The check must come first: operator[] on a const json does not insert a missing key, and
  // reading one is undefined. The result refers into j and lives only as long as j does.
  if (!j.contains(key)) throw FieldError(std::string("missing \"") + key + "\"");
  return j[key];
}

std::optional<std::string> OptionalName(const json& j) {
  // Null means "show nothing" and is a valid value. A missing field is a different case, which
  // callers sort out with contains() before they get here.
  if (j.is_null()) return std::nullopt;
  return Text(j);
}

BoneData ParseBone(const json& j, const SkeletonData& data) {
  if (!j.is_object()) throw FieldError("expected a bone object, got " + JsonKind(j));
  CheckKeys(j, {"name", "parent", "position", "rotation", "scale"});
  BoneData b;
  const json& name = Required(j, "name");
  b.name = Within("name", [&] { return Text(name); });
  // `data` holds only the bones parsed so far, and this one is added after returning. Duplicates
  // must be refused because FindBone returns the first match, so a second bone of the same name
  // could never be referred to.
  if (data.FindBone(b.name) >= 0) throw FieldError("a bone of this name is already listed");
  // A null parent is treated like a missing one: b.parent keeps its default. A bone naming itself
  // fails the lookup below, as it is not in the list yet, so cycles cannot arise.
  if (j.contains("parent") && !j["parent"].is_null()) {
    std::string parent = Within("parent", [&] { return Text(j["parent"]); });
    b.parent = data.FindBone(parent);
    // Parents first: world transforms are then one pass in list order.
    if (b.parent < 0) throw FieldError("parent '" + parent + "' is not a bone listed before it");
  }
  if (j.contains("position")) b.position = Within("position", [&] { return FieldTraits<Vec2>::Value(j["position"]); });
  if (j.contains("rotation")) b.rotation = Within("rotation", [&] { return Number(j["rotation"]); });
  if (j.contains("scale")) b.scale = Within("scale", [&] { return FieldTraits<Vec2>::Value(j["scale"]); });
  return b;
}

SlotData ParseSlot(const json& j, const SkeletonData& data) {
  if (!j.is_object()) throw FieldError("expected a slot object, got " + JsonKind(j));
  CheckKeys(j, {"name", "bone", "order", "attachments", "attachment", "color"});
  SlotData s;
  const json& nameValue = Required(j, "name");
  s.name = Within("name", [&] { return Text(nameValue); });
  if (data.FindSlot(s.name) >= 0) throw FieldError("a slot of this name is already listed");
  const json& boneName = Required(j, "bone");
  std::string bone = Within("bone", [&] { return Text(boneName); });
  // The name is resolved to an index once, here. This needs the complete bone list, which is why
  // FromJsonObject parses the bones before the slots.
  s.bone = data.FindBone(bone);
  if (s.bone < 0) throw FieldError("bone '" + bone + "' is not in the skeleton");
  if (j.contains("order")) {
    // Only whole-number JSON values pass; 2.0 is stored as a floating-point value and is refused.
    if (!j["order"].is_number_integer()) throw FieldError("order: expected an integer, got " + JsonKind(j["order"]));
    s.order = j["order"].get<int>();
  }
  // The shape lists are read before the "attachment" field, since the setup attachment is checked
  // against them. An empty shape list is accepted and makes an attachment that draws no shapes.
  if (j.contains("attachments")) {
    const json& list = j["attachments"];
    if (!list.is_object()) throw FieldError("attachments: expected an object of named shape lists");
    for (auto& [name, shapes] : list.items()) {
      Within("attachment '" + name + "'", [&, &name = name, &shapes = shapes] {
        if (!shapes.is_array()) throw FieldError("expected a list of shapes, got " + JsonKind(shapes));
        std::vector<Shape> out;
        for (size_t i = 0; i < shapes.size(); ++i)
          out.push_back(Within("shape " + std::to_string(i), [&] { return FieldTraits<Shape>::Value(shapes[i]); }));
        s.attachments[name] = std::move(out);
        return 0;
      });
    }
  }
  if (j.contains("attachment")) {
    s.attachment = Within("attachment", [&] { return OptionalName(j["attachment"]); });
    // Only a name has to be found; null passes and starts the slot hidden.
    if (s.attachment && !s.attachments.count(*s.attachment))
      throw FieldError("attachment '" + *s.attachment + "' is not one of the slot's attachments");
  }
  if (j.contains("color")) s.color = Within("color", [&] { return FieldTraits<Color>::Value(j["color"]); });
  return s;
}

void CheckAttachment(const SlotData& slot, const std::optional<std::string>& name) {
  // Used for both skins and attachment keys, so that a name loaded from either can be found later
  // by Skeleton::Attachment. No name passes, as it refers to no shapes.
  if (name && !slot.attachments.count(*name))
    throw FieldError("attachment '" + *name + "' is not an attachment of slot '" + slot.name + "'");
}

SkinData ParseSkin(const std::string& name, const json& j, const SkeletonData& data) {
  if (!j.is_object()) throw FieldError("expected an object of slots, got " + JsonKind(j));
  SkinData skin;
  skin.name = name;
  for (auto& [slotName, v] : j.items()) {
    Within("slot '" + slotName + "'", [&, &slotName = slotName, &v = v] {
      // Skin entries are stored by slot index, the key Skeleton::SetSlotsToSetupPose looks them up
      // with. The slots must therefore be complete before any skin is parsed.
      int slot = data.FindSlot(slotName);
      if (slot < 0) throw FieldError("not a slot of the skeleton");
      if (!v.is_object()) throw FieldError("expected { \"attachment\": …, \"color\": … }, got " + JsonKind(v));
      CheckKeys(v, {"attachment", "color"});
      // Attachment and colour stay unset unless given, so a skin may change just one of them: {
      // "color": … } alone recolours the slot and keeps its own attachment.
      SkinSlot s;
      if (v.contains("attachment")) {
        s.attachment = Within("attachment", [&] { return OptionalName(v["attachment"]); });
        CheckAttachment(data.slots[slot], s.attachment);
      }
      if (v.contains("color")) s.color = Within("color", [&] { return FieldTraits<Color>::Value(v["color"]); });
      skin.slots[slot] = s;
      return 0;
    });
  }
  return skin;
}

// Keys as [{ "time": t, "value": v }, …] with times from 0, strictly increasing.
template <class V, class ParseValue>
std::vector<typename Timeline<V>::Key> ParseKeys(const json& j, ParseValue parseValue) {
  if (!j.is_array()) throw FieldError("expected a list of keys, got " + JsonKind(j));
  std::vector<typename Timeline<V>::Key> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    Within("key " + std::to_string(i), [&] {
      const json& k = j[i];
      if (!k.is_object()) throw FieldError("expected { \"time\": …, \"value\": … }, got " + JsonKind(k));
      CheckKeys(k, {"time", "value"});
      const json& timeValue = Required(k, "time");
      float time = Within("time", [&] { return Number(timeValue); });
      if (time < 0) throw FieldError("time must not be negative");
      // Timeline::Sample divides by the gap between neighbouring keys, so equal times would divide
      // by zero. Times 0, 0.5, 0.5 fail with "key 2: times must increase from key to key".
      if (!keys.empty() && time <= keys.back().time) throw FieldError("times must increase from key to key");
      const json& raw = Required(k, "value");
      V value = Within("value", [&] { return parseValue(raw); });
      keys.push_back({time, std::move(value)});
      return 0;
    });
  }
  // Sample reads the first and last key without checking. Leaving the timeline out altogether is
  // fine: it stays empty and AnimationState::Apply skips it.
  if (keys.empty()) throw FieldError("a timeline needs at least one key");
  return keys;
}

Animation ParseAnimation(const std::string& name, const json& j, const SkeletonData& data) {
  if (!j.is_object()) throw FieldError("expected an animation object, got " + JsonKind(j));
  CheckKeys(j, {"duration", "bones", "slots", "events"});
  Animation a;
  a.name = name;
  float lastTime = 0;
  // Collects the latest time of any key or event while parsing; it becomes the default duration
  // and the lower limit for a given one.
  auto seen = [&](float t) { lastTime = std::max(lastTime, t); };
  if (j.contains("bones")) {
    if (!j["bones"].is_object()) throw FieldError("bones: expected an object of bone timelines");
    for (auto& [boneName, v] : j["bones"].items()) {
      Within("bone '" + boneName + "'", [&, &boneName = boneName, &v = v] {
        BoneTimelines t;
        // Stored as an index because Apply uses it directly on the skeleton's bones without a
        // range check; a negative one must not get past this point.
        t.bone = data.FindBone(boneName);
        if (t.bone < 0) throw FieldError("not a bone of the skeleton");
        if (!v.is_object()) throw FieldError("expected an object of timelines, got " + JsonKind(v));
        CheckKeys(v, {"rotate", "translate", "scale"});
        auto vec = [](const json& x) { return FieldTraits<Vec2>::Value(x); };
        if (v.contains("rotate")) t.rotate.keys = Within("rotate", [&] { return ParseKeys<float>(v["rotate"], Number); });
        if (v.contains("translate"))
          t.translate.keys = Within("translate", [&] { return ParseKeys<Vec2>(v["translate"], vec); });
        if (v.contains("scale")) t.scale.keys = Within("scale", [&] { return ParseKeys<Vec2>(v["scale"], vec); });
        // Each timeline counts on its own, as they may end at different times: rotate ending at
        // 0.5 and scale at 0.8 make lastTime at least 0.8.
        for (auto& k : t.rotate.keys) seen(k.time);
        for (auto& k : t.translate.keys) seen(k.time);
        for (auto& k : t.scale.keys) seen(k.time);
        a.bones.push_back(std::move(t));
        return 0;
      });
    }
  }
  if (j.contains("slots")) {
    if (!j["slots"].is_object()) throw FieldError("slots: expected an object of slot timelines");
    for (auto& [slotName, v] : j["slots"].items()) {
      Within("slot '" + slotName + "'", [&, &slotName = slotName, &v = v] {
        SlotTimelines t;
        t.slot = data.FindSlot(slotName);
        if (t.slot < 0) throw FieldError("not a slot of the skeleton");
        if (!v.is_object()) throw FieldError("expected an object of timelines, got " + JsonKind(v));
        CheckKeys(v, {"color", "attachment"});
        if (v.contains("color"))
          t.color.keys = Within("color", [&] {
            return ParseKeys<Color>(v["color"], [](const json& x) { return FieldTraits<Color>::Value(x); });
          });
        if (v.contains("attachment")) {
          const SlotData& slot = data.slots[t.slot];
          // Parsed through the timeline key type to share the time checks of ParseKeys, then
          // copied into AttachmentKey. Names cannot be interpolated, so no Timeline is kept for
          // them and Sample is never used. A null value is a key that hides the slot.
          auto keys = Within("attachment", [&] {
            return ParseKeys<std::optional<std::string>>(v["attachment"], [&](const json& x) {
              auto n = OptionalName(x);
              CheckAttachment(slot, n);
              return n;
            });
          });
          for (auto& k : keys) t.attachment.push_back({k.time, k.value});
        }
        for (auto& k : t.color.keys) seen(k.time);
        for (auto& k : t.attachment) seen(k.time);
        a.slots.push_back(std::move(t));
        return 0;
      });
    }
  }
  if (j.contains("events")) {
    const json& list = j["events"];
    if (!list.is_array()) throw FieldError("events: expected a list of { \"name\": …, \"time\": … }");
    for (size_t i = 0; i < list.size(); ++i) {
      Within("event " + std::to_string(i), [&] {
        const json& e = list[i];
        if (!e.is_object()) throw FieldError("expected { \"name\": …, \"time\": … }, got " + JsonKind(e));
        CheckKeys(e, {"name", "time"});
        AnimationEvent ev;
        const json& name = Required(e, "name");
        ev.name = Within("name", [&] { return Text(name); });
        if (ev.name.empty()) throw FieldError("name: an event needs a name");
        const json& time = Required(e, "time");
        ev.time = Within("time", [&] { return Number(time); });
        // Playback starts at 0, so an event before that would never be crossed.
        if (ev.time < 0) throw FieldError("time must not be negative");
        seen(ev.time);
        a.events.push_back(std::move(ev));
        return 0;
      });
    }
    // Unlike keys, events may be listed in any order and may share a time. AnimationState stops
    // scanning at the first event past the end of its interval, so an unsorted list would lose
    // events. The stable sort fires events of equal time in the order listed.
    std::stable_sort(a.events.begin(), a.events.end(),
                     [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
  }
  // With no keys or events this is 0, which AnimationState treats as a pose without length that
  // completes on its first update.
  a.duration = lastTime;
  if (j.contains("duration")) {
    float d = Within("duration", [&] { return Number(j["duration"]); });
    // A longer duration holds the last values until the end: with the last key at 0.8, a duration
    // of 1 adds 0.2 s of hold. A shorter one, say 0.6, would cut off keys and events, so it is
    // refused. Negative durations fail here too, as lastTime is at least 0.
    if (d < lastTime)
      throw FieldError("duration " + Seconds(d) + " s ends before the last key or event at " + Seconds(lastTime) +
                       " s");
    a.duration = d;
  }
  return a;
}

}  // namespace

int SkeletonData::FindBone(const std::string& name) const {
  // A linear search by exact name, used while loading and by Skeleton::FindBone. The index stays
  // right while the list grows, whereas a pointer could be left dangling when the vector
  // reallocates.
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(const std::string& name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

const SkinData* SkeletonData::FindSkin(const std::string& name) const {
  // The pointer refers into the skins vector, and Skeleton keeps it as its current skin, so the
  // list must not change once the data is in use.
  for (auto& s : skins)
    if (s.name == name) return &s;
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(const std::string& name) const {
  // As with skins, the result points into the vector: a TrackEntry is built from this animation
  // and reads it while playing.
  for (auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

SkeletonData SkeletonData::FromJsonObject(const json& j) {
  if (!j.is_object()) throw FieldError("expected a skeleton object, got " + JsonKind(j));
  CheckKeys(j, {"bones", "slots", "skins", "animations"});
  // Filled in dependency order: slots look up bones, skins look up slots and their attachments,
  // and animations look up both bones and slots. Each parser receives the partly filled data, so
  // moving a section up would make its lookups fail.
  SkeletonData data;
  const json& bones = Required(j, "bones");
  if (!bones.is_array() || bones.empty()) throw FieldError("bones: expected a list of at least one bone");
  for (size_t i = 0; i < bones.size(); ++i) {
    std::string where = "bone " + std::to_string(i);
    // Errors quote the name when it can be read and fall back to the index, as in "bone 2: missing
    // "name"". The types are tested here because this runs before ParseBone has checked anything.
    if (bones[i].is_object() && bones[i].contains("name") && bones[i]["name"].is_string())
      where = "bone '" + bones[i]["name"].get<std::string>() + "'";
    data.bones.push_back(Within(where, [&] { return ParseBone(bones[i], data); }));
  }
  if (j.contains("slots")) {
    const json& slots = j["slots"];
    if (!slots.is_array()) throw FieldError("slots: expected a list");
    for (size_t i = 0; i < slots.size(); ++i) {
      std::string where = "slot " + std::to_string(i);
      if (slots[i].is_object() && slots[i].contains("name") && slots[i]["name"].is_string())
        where = "slot '" + slots[i]["name"].get<std::string>() + "'";
      data.slots.push_back(Within(where, [&] { return ParseSlot(slots[i], data); }));
    }
  }
  if (j.contains("skins")) {
    if (!j["skins"].is_object()) throw FieldError("skins: expected an object of named skins");
    // A parsed JSON object holds each key once, so skins and animations need no duplicate check,
    // unlike the bone and slot lists.
    for (auto& [name, v] : j["skins"].items())
      data.skins.push_back(
          Within("skin '" + name + "'", [&, &name = name, &v = v] { return ParseSkin(name, v, data); }));
  }
  if (j.contains("animations")) {
    if (!j["animations"].is_object()) throw FieldError("animations: expected an object of named animations");
    for (auto& [name, v] : j["animations"].items())
      data.animations.push_back(Within("animation '" + name + "'",
                                       [&, &name = name, &v = v] { return ParseAnimation(name, v, data); }));
  }
  return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const json& j, const std::string& file, Assets&) {
  try {
    // The data is const from here on, so many skeletons and animation states can share one copy
    // and keep pointers into it.
    return std::make_shared<const SkeletonData>(FromJsonObject(j));
  } catch (const FieldError& e) {
    // The file name goes on last and so reads first in the message, ahead of the prefixes added by
    // Within.
    throw DataError(file + ": " + e.what());
  }
}

}  // namespace engine

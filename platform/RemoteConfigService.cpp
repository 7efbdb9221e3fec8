// What every remote-configuration service shares: the boolean reading of a value, the log lines'
// times, and how an answer and a default become texts.
#include "platform/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <nlohmann/json.hpp>

namespace engine {

using Clock = std::chrono::system_clock;

std::optional<bool> ConfigValue::BooleanValue() const {
  std::string lower;
  // The cast matters: tolower is undefined for negative values, which a plain char can hold in
  // non-ASCII text. Nothing is trimmed, so "On" is true but " on" has no reading.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* t : {"1", "true", "t", "yes", "y", "on"})
    if (lower == t) return true;
  for (const char* f : {"0", "false", "f", "no", "n", "off", ""})
    if (lower == f) return false;
  return std::nullopt;
}

std::string FormatConfigTime(ConfigInfo::TimePoint time) {
  std::time_t seconds = Clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

bool RemoteConfigValues::Activate() {
  // An epoch fetchedTime means nothing was fetched, so the active values stay. The same values
  // fetched again at a later time still count as a change.
  bool changed = fetchedTime != TimePoint{} && (active != fetched || activeTime != fetchedTime);
  if (changed) {
    // Copied, not moved: a second call then finds both sides equal and returns false.
    active = fetched;
    activeTime = fetchedTime;
  }
  return changed;
}

void RemoteConfigValues::SetDefaults(const std::map<std::string, ConfigDefault>& values) {
  // Built aside and then swapped in whole: defaults missing from the new set are dropped, not
  // merged.
  Values texts;
  for (const auto& [key, value] : values) texts[key] = ConfigDefaultText(value);
  defaults = std::move(texts);
}

ConfigValue RemoteConfigValues::Get(std::string_view key) const {
  std::string k(key);
  // Presence decides, not content: an active empty text still hides the default.
  if (auto it = active.find(k); it != active.end()) return {it->second, ValueSource::Remote};
  if (auto it = defaults.find(k); it != defaults.end()) return {it->second, ValueSource::Default};
  return {};
}

std::vector<std::string> RemoteConfigValues::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : active) keys.push_back(key);
  for (const auto& [key, value] : defaults)
    if (!active.contains(key)) keys.push_back(key);
  // Two sorted runs joined aren't sorted: active b, d and defaults a, b give b, d, a before this.
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::map<std::string, std::string> ParseConfigValues(const std::string& body) {
  // With exceptions off, bad JSON comes back as a discarded value. One null, array or object among
  // the values rejects the whole answer.
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded()) throw RemoteConfigError("the answer is not JSON");
  if (!doc.is_object()) throw RemoteConfigError("the answer is not a JSON object of values");
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) values[key] = value.get<std::string>();
    else if (value.is_boolean()) values[key] = value.get<bool>() ? "true" : "false";
    else if (value.is_number()) values[key] = value.dump();
    else throw RemoteConfigError("the value of \"" + key + "\" is not a text, number or boolean");
  }
  return values;
}

std::string ConfigDefaultText(const ConfigDefault& value) {
  struct {
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    // Written by the same library as fetched numbers, so both read alike: 0.1 gives "0.1", where
    // to_string would give "0.100000".
    std::string operator()(double v) const { return nlohmann::json(v).dump(); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
  } text;
  return std::visit(text, value);
}

}  // namespace engine

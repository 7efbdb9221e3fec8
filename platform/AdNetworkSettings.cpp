/*
 * Keeps the network's settings and overlays new values on them from two sources: a JSON section
 * and a comma-separated option text. Both go through the same range checks, so a value is held to
 * the same limits wherever it comes from. Entries not mentioned keep what they had, which makes
 * the order of calls matter: the later overlay wins.
 */
#include "platform/AdNetworkSettings.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

constexpr double kMaxSeconds = 600;  // an answer later than this is a typo, not a slow network

double CheckFill(const std::string& what, double v) {
  if (!std::isfinite(v) || v < 0 || v > 1) throw std::invalid_argument(what + " must be between 0 and 1");
  return v;
}

// Both ends are allowed. The limits are cut to whole numbers for the message, so `min` should be a
// whole number too.
double CheckSeconds(const std::string& what, double v, double min) {
  if (!std::isfinite(v) || v < min || v > kMaxSeconds)
    throw std::invalid_argument(what + " must be seconds from " + std::to_string(static_cast<int>(min)) +
                                " to " + std::to_string(static_cast<int>(kMaxSeconds)));
  return v;
}

double Number(const nlohmann::json& j, const std::string& what) {
  if (!j.is_number()) throw std::invalid_argument(what + " must be a number");
  return j.get<double>();
}

}  // namespace

// An entry for the unit wins even when it is 0; `fill` serves only units that have none.
double AdNetworkSettings::FillFor(const std::string& unit) const {
  auto it = unitFill.find(unit);
  return it == unitFill.end() ? fill : it->second;
}

double AdNetworkSettings::RevenueFor(const std::string& format) const {
  auto it = revenue.find(format);
  return it == revenue.end() ? 0.0 : it->second;
}

// Both overlays work on a copy and keep it only when every entry is good: a bad one changes nothing.
void AdNetworkSettings::Apply(const nlohmann::json& section) {
  if (!section.is_object()) throw std::invalid_argument("\"network\" must be an object");
  AdNetworkSettings next = *this;
  next.ApplyEntries(section);
  *this = std::move(next);
}

// Writes straight into this object and may throw halfway, so it is meant to run on Apply's copy.
// Keys it does not know are passed over silently.
void AdNetworkSettings::ApplyEntries(const nlohmann::json& section) {
  if (auto it = section.find("fill"); it != section.end())
    fill = CheckFill("\"fill\"", Number(*it, "\"fill\""));
  if (auto it = section.find("latency"); it != section.end())
    latency = CheckSeconds("\"latency\"", Number(*it, "\"latency\""), 0);
  if (auto it = section.find("countdown"); it != section.end())
    countdown = CheckSeconds("\"countdown\"", Number(*it, "\"countdown\""), 1);
  if (auto it = section.find("unitFill"); it != section.end()) {
    if (!it->is_object()) throw std::invalid_argument("\"unitFill\" must map unit ids to fills");
    // Merges by unit: units already in the map but not named here keep their fill.
    for (auto& [unit, v] : it->items()) {
      unitFill[unit] = CheckFill("\"unitFill\" of " + unit, Number(v, "\"unitFill\" of " + unit));
    }
  }
  if (auto it = section.find("revenue"); it != section.end()) {
    if (!it->is_object()) throw std::invalid_argument("\"revenue\" must map format names to dollars");
    for (auto& [format, v] : it->items()) {
      double r = Number(v, "\"revenue\" of " + format);
      if (!std::isfinite(r) || r < 0 || r > 1000)
        throw std::invalid_argument("\"revenue\" of " + format + " must be 0 to 1000 dollars");
      revenue[format] = r;
    }
  }
}

void AdNetworkSettings::ApplyOptions(const std::string& options) {
  AdNetworkSettings next = *this;
  next.ApplyOptionList(options);
  *this = std::move(next);
}

void AdNetworkSettings::ApplyOptionList(const std::string& options) {
  size_t pos = 0;
  // With `<=`, an empty text or a trailing comma still yields one last empty part, which is then
  // refused as not name=number.
  while (pos <= options.size()) {
    size_t end = options.find(',', pos);
    std::string part = options.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    size_t eq = part.find('=');
    double v = 0;
    const char* first = part.data() + (eq == std::string::npos ? 0 : eq + 1);
    // The number must fill the rest of the part: "fill=0.8x" stops at the x and is refused.
    // "fill=nan" does parse, and the range check then turns it down.
    auto [p, ec] = std::from_chars(first, part.data() + part.size(), v);
    if (eq == std::string::npos || ec != std::errc() || p != part.data() + part.size() || first == p)
      throw std::invalid_argument("--ads: '" + part + "' is not name=number (fill, latency, countdown)");
    std::string name = part.substr(0, eq);
    if (name == "fill")
      fill = CheckFill("--ads fill", v);
    else if (name == "latency")
      latency = CheckSeconds("--ads latency", v, 0);
    else if (name == "countdown")
      countdown = CheckSeconds("--ads countdown", v, 1);
    else
      throw std::invalid_argument("--ads: unknown setting '" + name + "' (fill, latency, countdown)");
    // For "fill=0.8,latency=1.5" the first comma is at 8, so the next part starts at 9; no further
    // comma is found and the loop ends after it.
    if (end == std::string::npos) break;
    pos = end + 1;
  }
}

}  // namespace engine

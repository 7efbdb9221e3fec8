// How a local ad network behaves: the share of loads that find an ad, how long each answer takes,
// how long an ad runs and what an impression pays. Read from the deployment configuration's
// "ads" → "network" section and, for trying by hand, `--ads fill=0.8,latency=1.5`.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct AdNetworkSettings {
  double fill = 1.0;       // 0..1: chance that a load finds an ad
  double latency = 1.5;    // seconds of the network clock before an answer (start, load, show events)
  double countdown = 5.0;  // seconds an ad runs before it counts as watched
  std::map<std::string, double> unitFill;  // per unit id, in place of `fill` (the app-open waterfall)
  std::map<std::string, double> revenue;   // US dollars an impression pays, per format name ("REWARDED")

  double FillFor(const std::string& unit) const;
  double RevenueFor(const std::string& format) const;

  // Overlays the entries that `section` holds; throws std::invalid_argument naming the bad entry.
  void Apply(const nlohmann::json& section);
  // "fill=0.8,latency=1.5,countdown=5": overlays the named values; throws std::invalid_argument
  // naming the part that is not name=number or out of range.
  void ApplyOptions(const std::string& options);

 private:
  void ApplyEntries(const nlohmann::json& section);
  void ApplyOptionList(const std::string& options);
};

}  // namespace engine

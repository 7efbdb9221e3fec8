// What every remote-configuration service shares: the boolean reading of a value and the log lines' times.
#include "platform/RemoteConfigService.h"

#include <cctype>
#include <ctime>

namespace engine {

using Clock = std::chrono::system_clock;

std::optional<bool> ConfigValue::BooleanValue() const {
  std::string lower;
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

}  // namespace engine

// Text forms of stored values, shared by every store so listings read the same.
#pragma once

#include <charconv>
#include <string>

namespace engine {

// Shortest text that reads back as the same float ("0.1", "3", "1e+30").
inline std::string FloatText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

}  // namespace engine

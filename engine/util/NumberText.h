// The shortest text that reads back as the same number ("0.1", "1.5", "3", "1e+30"), for log lines,
// listings and analytics text.
#pragma once

#include <charconv>
#include <string>
#include <type_traits>

namespace engine {

template <class T>
  requires std::is_floating_point_v<T>
std::string ShortestText(T value) {
  char buf[64];  // longer than any float or double in shortest form
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

}  // namespace engine

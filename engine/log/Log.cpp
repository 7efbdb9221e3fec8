/*
 * Renders rich-text lines to stderr and hands their untouched text to the live captures. Info,
 * Warning and Error all go through Write, which feeds the registered sinks first, then drops Info
 * lines while the log is off, and prints the rest. Walk splits a line into text and known tags for
 * both renderers, the plain one and the ANSI one. Captures join and leave the sink list under the
 * mutex that Write holds while feeding them, so a capture cannot be destroyed while a line is
 * being added to it. Locks are taken in one order: the sink list's, then the capture's own.
 */
#include "engine/log/Log.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

std::atomic<bool> gEnabled{false};
std::mutex gSinksMutex;
// The pointers are not owned; each capture adds itself on construction and removes itself on
// destruction.
std::vector<LogCapture*> gSinks;

struct AnsiColour {
  std::string_view name;
  std::string_view code;
};
constexpr AnsiColour kColours[] = {
    {"red", "\033[31m"},    {"green", "\033[32m"},  {"yellow", "\033[33m"}, {"blue", "\033[34m"},
    {"magenta", "\033[35m"}, {"cyan", "\033[36m"},  {"white", "\033[37m"},  {"orange", "\033[38;5;208m"},
    {"grey", "\033[90m"},   {"gray", "\033[90m"},   {"black", "\033[30m"},
};

// An unknown colour gives an empty string, which leaves the text in whatever colour is current.
std::string ColourCode(std::string_view value) {
  for (const auto& c : kColours)
    if (c.name == value) return std::string(c.code);
  // "#RRGGBB" becomes a 24-bit colour escape.
  if (value.size() == 7 && value[0] == '#') {
    unsigned rgb = 0;
    // sscanf needs a terminated string, which a string_view does not promise, hence the copy.
    // "#FF8000" yields the components 255, 128 and 0.
    if (std::sscanf(std::string(value.substr(1)).c_str(), "%6x", &rgb) == 1) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "\033[38;2;%u;%u;%um", (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
      return buf;
    }
  }
  return "";
}

// Walks the tags of a rich-text line; onText gets plain runs, onTag each tag's inside ("color=red", "/b").
template <class Text, class Tag>
void Walk(std::string_view s, Text onText, Tag onTag) {
  // `i` is the start of the text not yet handed out. A '<' with no '>' after it is ordinary text
  // to the end of the line.
  size_t i = 0;
  while (i < s.size()) {
    size_t open = s.find('<', i);
    if (open == std::string_view::npos) {
      onText(s.substr(i));
      return;
    }
    size_t close = s.find('>', open);
    if (close == std::string_view::npos) {
      onText(s.substr(i));
      return;
    }
    std::string_view inside = s.substr(open + 1, close - open - 1);
    std::string_view name = inside.substr(inside[0] == '/' ? 1 : 0);
    // Opening and closing forms reduce to one name: "color=red" and "/color" both become "color".
    name = name.substr(0, name.find('='));
    bool known = name == "color" || name == "b" || name == "i" || name == "size" || name == "sprite";
    if (!known) {
      // An unknown tag is kept as text along with what precedes it: "a <x> b" arrives as "a <x>"
      // and then " b".
      onText(s.substr(i, close + 1 - i));
      i = close + 1;
      continue;
    }
    onText(s.substr(i, open - i));
    onTag(inside);
    i = close + 1;
  }
}

}  // namespace

void Log::Info(std::string_view richText) { Write(LogLevel::Info, richText); }
void Log::Warning(std::string_view richText) { Write(LogLevel::Warning, richText); }
void Log::Error(std::string_view richText) { Write(LogLevel::Error, richText); }

void Log::SetEnabled(bool enabled) { gEnabled = enabled; }
bool Log::Enabled() { return gEnabled; }

std::string Log::PlainText(std::string_view richText) {
  std::string out;
  Walk(richText, [&](std::string_view t) { out += t; }, [](std::string_view) {});
  return out;
}

std::string Log::AnsiText(std::string_view richText) {
  std::string out;
  std::vector<std::string> stack;  // colours still open, so a closing tag restores the outer one
  Walk(
      richText, [&](std::string_view t) { out += t; },
      [&](std::string_view tag) {
        if (tag.starts_with("color=")) {
          // An unknown colour is pushed too, as an empty string, so that its closing tag pops its
          // own entry and not the outer colour.
          stack.push_back(ColourCode(tag.substr(6)));
          out += stack.back();
        } else if (tag == "/color") {
          if (!stack.empty()) stack.pop_back();
          // Code 39 restores the terminal's default colour, and the enclosing colour is then
          // applied again. In "<color=red>a<color=blue>b</color>c" the c is red.
          out += "\033[39m";
          if (!stack.empty()) out += stack.back();
        } else if (tag == "b") {
          out += "\033[1m";
        } else if (tag == "/b") {
          out += "\033[22m";
        }
      });
  return out;
}

void Log::Write(LogLevel level, std::string_view richText) {
  {
    // The lock covers only the hand-over, not the printing. The mutex is not recursive, so a sink
    // must not log from Add.
    std::lock_guard lock(gSinksMutex);
    for (LogCapture* sink : gSinks) sink->Add(richText);
  }
  if (level == LogLevel::Info && !gEnabled) return;
  static const bool tty = isatty(STDERR_FILENO);
  // The final reset closes tags the line left open, so they cannot colour later output.
  std::string text = tty ? AnsiText(richText) + "\033[0m" : PlainText(richText);
  const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}

LogCapture::LogCapture() {
  std::lock_guard lock(gSinksMutex);
  gSinks.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(gSinksMutex);
  gSinks.erase(std::remove(gSinks.begin(), gSinks.end(), this), gSinks.end());
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(_mutex);
  return _lines;
}

bool LogCapture::Contains(std::string_view richText) const { return Count(richText) > 0; }

int LogCapture::Count(std::string_view richText) const {
  std::lock_guard lock(_mutex);
  // Whole lines are compared, tags included; a part of a line does not match.
  return static_cast<int>(std::count(_lines.begin(), _lines.end(), richText));
}

void LogCapture::Clear() {
  std::lock_guard lock(_mutex);
  _lines.clear();
}

void LogCapture::Add(std::string_view line) {
  std::lock_guard lock(_mutex);
  _lines.emplace_back(line);
}

}  // namespace engine

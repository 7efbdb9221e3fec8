// The engine log: rich-text lines ("<color=yellow>Draw UP</color>") written by game and engine.
// Info lines obey one global on/off switch; warnings and errors about bad outside input always reach
// stderr. Every line, shown or not, reaches the active LogCapture sinks, so tests can assert on it.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  // A diagnostic line of the game; printed only while the log is enabled.
  static void Info(std::string_view richText);
  // Problems with data, the store or the command line; printed whatever the switch says.
  static void Warning(std::string_view richText);
  static void Error(std::string_view richText);

  static void SetEnabled(bool enabled);
  static bool Enabled();

  // Strips <color=…>, <b>, <i>, <size=…> and their closing tags, leaving the readable text.
  static std::string PlainText(std::string_view richText);
  // The same text with colour tags turned into ANSI escapes, for a terminal.
  static std::string AnsiText(std::string_view richText);

 private:
  static void Write(LogLevel level, std::string_view richText);
};

// Collects every line written while it is alive (nested captures each see every line).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;  // rich text exactly as written, in order
  bool Contains(std::string_view richText) const;  // an exact line
  int Count(std::string_view richText) const;      // how many lines equal it
  void Clear();

 private:
  friend class Log;
  void Add(std::string_view line);
  mutable std::mutex _mutex;
  std::vector<std::string> _lines;
};

}  // namespace engine

/*
 * Checks how rich-text tags in log messages become plain text or terminal escape codes, and which
 * messages the on/off switch lets through to stderr. The conversions are run from a table; the
 * switch is tested by pointing the process's stderr at a temporary file around each log call,
 * while one capture records the same messages. The switch is static state, so it is set before
 * each step and left off at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "engine/log/Log.h"

namespace {

using engine::Log;

TEST(Log, RichTextReadsAsPlainTextAndAsTerminalColours) {
  struct Case {
    const char* rich;
    const char* plain;
    const char* ansi;
  } cases[] = {
      {"<color=yellow>Draw UP</color>", "Draw UP", "\033[33mDraw UP\033[39m"},
      {"<color=#00FFA3>Mock log: x</color>", "Mock log: x", "\033[38;2;0;255;163mMock log: x\033[39m"},
      {"<b>bold</b> and <i>it</i>", "bold and it", "\033[1mbold\033[22m and it"},
      {"a <tag> that is not ours", "a <tag> that is not ours", "a <tag> that is not ours"},
      {"<color=red>outer <color=blue>inner</color> back</color>", "outer inner back",
       "\033[31mouter \033[34minner\033[39m\033[31m back\033[39m"},
      {"unclosed <color=red", "unclosed <color=red", "unclosed <color=red"},
  };
  // Hex colours become decimal, #00FFA3 giving 0;255;163. Closing an inner colour resets and then
  // opens the outer one again, hence 39 followed by 31. Italic tags vanish in both forms, while
  // unknown or unfinished tags stay as text.
  for (auto& c : cases) {
    EXPECT_EQ(Log::PlainText(c.rich), c.plain) << c.rich;
    EXPECT_EQ(Log::AnsiText(c.rich), c.ansi) << c.rich;
  }
}

// Runs `write` with stderr sent to a file and returns what reached it.
template <class Fn>
std::string Stderr(Fn write) {
  std::fflush(stderr);
  // Keeps the real stderr reachable under another descriptor, so that it can be put back below.
  int saved = dup(STDERR_FILENO);
  FILE* tmp = std::tmpfile();
  dup2(fileno(tmp), STDERR_FILENO);
  write();
  // Must run before stderr is put back, or text still buffered would miss the file.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  // Both descriptors share one file offset, which stands at the end after the writes.
  std::rewind(tmp);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, tmp)) out += buf;
  std::fclose(tmp);
  return out;
}

TEST(Log, TheSwitchSilencesInfoButNotProblemsAndCapturesSeeEverything) {
  engine::LogCapture capture;
  Log::SetEnabled(false);
  std::string off = Stderr([] {
    Log::Info("<color=yellow>Draw UP</color>");
    Log::Warning("store moved aside");
  });
  EXPECT_EQ(off, "warning: store moved aside\n");
  Log::SetEnabled(true);
  std::string on = Stderr([] { Log::Info("<color=yellow>Draw UP</color>"); });
  Log::SetEnabled(false);
  EXPECT_EQ(on, "Draw UP\n") << "stderr is not a terminal here: tags are stripped";
  // Captures hold the raw text, with its tags and without the "warning: " prefix, including the
  // line the switch kept off stderr.
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"<color=yellow>Draw UP</color>", "store moved aside",
                                                       "<color=yellow>Draw UP</color>"}));
  EXPECT_EQ(capture.Count("<color=yellow>Draw UP</color>"), 2);
}

}  // namespace

// The data folder's watcher reports a file once it is written and closed, moved in or removed, in
// folders made after it started too, each once, relative to its root; asked again, nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/TempDataDir.h"
#include "engine/util/FileWatcher.h"

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::string>;

// The kernel has queued a change by the time the write returns; a few polls stand for the frames a
// game would poll in, and none of them waits.
Files PollUntilSome(engine::FileWatcher& watcher) {
  for (int frame = 0; frame < 10; ++frame)
    if (Files seen = watcher.Changed(); !seen.empty()) return seen;
  return {};
}

TEST(FileWatcher, ReportsWrittenMovedAndRemovedFilesOnceEach) {
  engine::test::TempDataDir dir;
  dir.Write("levels/level01.json", "{}");
  dir.Write("scenes/Main.json", "{}");
  engine::FileWatcher watcher(dir.path());
  EXPECT_TRUE(watcher.Changed().empty()) << "what was there before it started is not a change";

  struct Case {
    const char* what;
    std::function<void()> change;
    Files expected;
  };
  const Case cases[] = {
      {"a file written twice",
       [&] { dir.Write("levels/level01.json", "{ }"), dir.Write("levels/level01.json", "{}"); },
       {"levels/level01.json"}},
      {"two files in two folders",
       [&] { dir.Write("scenes/Main.json", "[]"), dir.Write("levels/level01.json", "[]"); },
       {"levels/level01.json", "scenes/Main.json"}},
      {"a file written beside and moved over another, as editors save",
       [&] {
         dir.Write("levels/.level01.json.tmp", "{}");
         fs::rename(dir.path() / "levels/.level01.json.tmp", dir.path() / "levels/level01.json");
       },
       {"levels/.level01.json.tmp", "levels/level01.json"}},
      {"a file removed", [&] { fs::remove(dir.path() / "scenes/Main.json"); }, {"scenes/Main.json"}},
      {"a file in a folder made since",
       [&] { dir.Write("sprites/new/sheet.json", "{}"); },
       {"sprites/new/sheet.json"}},
      {"a file at the root", [&] { dir.Write("build.json", "{}"); }, {"build.json"}},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(PollUntilSome(watcher), c.expected) << c.what;
    EXPECT_TRUE(watcher.Changed().empty()) << c.what << ": reported again";
  }
}

TEST(FileWatcher, AFolderThatIsNotThereIsRefusedByName) {
  try {
    engine::FileWatcher watcher("/tmp/lasso-no-such-folder-for-the-watcher");
    FAIL() << "watched a folder that is not there";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/tmp/lasso-no-such-folder-for-the-watcher"), std::string::npos)
        << e.what();
  }
}

}  // namespace

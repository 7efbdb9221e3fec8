// The lasso program as a player or tester runs it: headless launches, the progress listing, reset,
// and what a wrong flag gets.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;  // stdout and stderr together
};

Outcome Lasso(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + std::string(LASSO_BINARY) + " " + args + " 2>&1";
  Outcome r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lasso-cli-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string DataDir() const { return " --data-dir " + dir.string(); }
  // The value column of `key` in the listing, or "" when absent.
  static std::string Value(const std::string& listing, const std::string& key) {
    std::string start = key + "\t";
    for (size_t pos = 0; pos < listing.size();) {
      size_t end = listing.find('\n', pos);
      std::string line = listing.substr(pos, end - pos);
      if (line.starts_with(start)) return line.substr(line.rfind('\t') + 1);
      if (end == std::string::npos) break;
      pos = end + 1;
    }
    return "";
  }
  fs::path dir;
};

TEST_F(CommandLine, AHeadlessLaunchStoresTheStartUpGrantAndASecondOneDoublesIt) {
  Outcome first = Lasso("--headless --frames 120" + DataDir());
  ASSERT_EQ(first.status, 0) << first.out;
  Outcome list = Lasso("prefs list" + DataDir());
  ASSERT_EQ(list.status, 0) << list.out;
  EXPECT_NE(list.out.find("Level\tint\t0\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("LastLevel\tint\t-1\n"), std::string::npos);
  EXPECT_EQ(Value(list.out, "coin"), "99999999");
  EXPECT_EQ(Value(list.out, "TotalEarn"), "99999999");
  int flags = 0;
  for (int i = 0; i < 50; ++i)
    for (std::string key : {"unlocked-", "bought-", "unlocked-toilet", "bought-toilet"})
      flags += Value(list.out, key + std::to_string(i)) == "1";
  EXPECT_EQ(flags, 200);

  ASSERT_EQ(Lasso("--headless --frames 120" + DataDir()).status, 0);
  EXPECT_EQ(Value(Lasso("prefs list" + DataDir()).out, "coin"), "199999998");
}

TEST_F(CommandLine, ResetErasesProgress) {
  ASSERT_EQ(Lasso("--headless --frames 2" + DataDir()).status, 0);
  ASSERT_EQ(Lasso("prefs reset" + DataDir()).status, 0);
  Outcome list = Lasso("prefs list" + DataDir());
  EXPECT_EQ(Value(list.out, "coin"), "0");
  EXPECT_EQ(Value(list.out, "LastLevel"), "");
}

TEST_F(CommandLine, WrongWordsGetOneLineAndStatusTwo) {
  for (std::string args : {"--bogus", "--frames", "--headless --frames -3", "--frames ten --headless", "prefs",
                           "prefs drop", "fly"}) {
    Outcome r = Lasso(args + DataDir());
    EXPECT_EQ(r.status, 2) << args << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
    EXPECT_TRUE(r.out.starts_with("lasso: ")) << r.out;
  }
}

TEST_F(CommandLine, HelpAndVersionAnswerWithStatusZero) {
  Outcome help = Lasso("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  Outcome version = Lasso("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("lasso ")) << version.out;
}

TEST_F(CommandLine, BrokenSceneDataIsReportedNotCrashedOn) {
  fs::path data = dir / "data";
  fs::create_directories(data / "scenes");
  FILE* f = std::fopen((data / "scenes/GamePlay.json").c_str(), "w");
  std::fputs(R"({"objects": [{"name": "Loader", "components": [{"type": "LevelLoader", "CoutdownTime": "soon"}]}]})", f);
  std::fclose(f);
  Outcome r = Lasso("--headless" + DataDir(), "LASSO_DATA=" + data.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("scenes/GamePlay.json: object 'Loader': component 'LevelLoader', field 'CoutdownTime'"),
            std::string::npos)
      << r.out;
}

}  // namespace

// The analytics and attribution services of this machine: one parseable JSON line per call in the
// player's data folder, appended across runs, safe from several threads, and never a crash on a bad file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/log/Log.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "engine/services/MainThreadDispatcher.h"
#include "tests/engine/store/TempDir.h"

using engine::AnalyticsParameter;
using engine::LocalAnalyticsSink;
using nlohmann::json;

namespace {

// Gives back one parsed value per line of the file. A torn, interleaved or blank line makes
// json::parse throw, so a test that gets its vector back already knows that each line is complete
// JSON. The newline after the last line adds no extra element.
std::vector<json> ReadLines(const std::string& file) {
  std::istringstream in(engine::test::TempDir::Read(file));
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));  // throws if broken
  return lines;
}

// Uses the wall clock cut to whole milliseconds, so its result compares directly with the "t"
// field of a line.
int64_t NowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Adds 1 per matching line, so a line that holds the text twice still counts once.
int CountLinesContaining(const engine::LogCapture& capture, std::string_view text) {
  int n = 0;
  for (const std::string& line : capture.Lines()) n += line.find(text) != std::string::npos;
  return n;
}

TEST(LocalAnalyticsSinkTest, EveryCallBecomesOneJsonLineOfItsKind) {
  engine::test::TempDir dir;
  std::string file = dir.File("player/analytics.jsonl");  // the folder does not exist yet
  // Taken before the sink exists, which makes it a lower bound for the time of every line.
  int64_t before = NowMillis();
  {
    LocalAnalyticsSink sink(file);
    engine::LocalAttribution attribution(sink);
    sink.LogEvent("level_win", {AnalyticsParameter("level", 3), AnalyticsParameter("time", 2.5),
                                AnalyticsParameter("who", "Captain")});
    sink.LogEvent("tutorial_begin");
    // Too large for 32 bits (a signed int ends at 2147483647), so a parameter narrowed on the way
    // to the file would show up in the comparison below.
    sink.LogEvent("level_start", "level", int64_t{9000000000});
    sink.LogEvent("shop", "item", "rope_2");
    sink.SetUserProperty("total_earn", "120");
    attribution.SendEvent("rewarded_video_show", {{"", ""}});
  }
  std::vector<json> lines = ReadLines(file);
  // Four events, one user property and one attribution event. This has to be an ASSERT, because
  // the checks below index up to lines[5].
  ASSERT_EQ(lines.size(), 6u);
  for (const json& line : lines) {
    EXPECT_GE(line["t"].get<int64_t>(), before);
    EXPECT_LE(line["t"].get<int64_t>(), NowMillis());
  }
  EXPECT_EQ(lines[0]["kind"], "event");
  EXPECT_EQ(lines[0]["name"], "level_win");
  EXPECT_EQ(lines[0]["params"], json::parse(R"({"level":3,"time":2.5,"who":"Captain"})"));
  // The JSON library compares numbers by value, so 3 == 3.0 holds and the comparison above would
  // accept a level written as a float. Only the type check tells them apart.
  EXPECT_TRUE(lines[0]["params"]["level"].is_number_integer());
  // An event without parameters still carries an empty object. A missing "params" would read as
  // null here and fail.
  EXPECT_EQ(lines[1]["params"], json::object());
  EXPECT_EQ(lines[2]["params"]["level"].get<int64_t>(), 9000000000);
  EXPECT_EQ(lines[3]["params"], json::parse(R"({"item":"rope_2"})"));
  EXPECT_EQ(lines[4]["kind"], "user_property");
  EXPECT_EQ(lines[4]["name"], "total_earn");
  EXPECT_EQ(lines[4]["value"], "120");
  EXPECT_EQ(lines[5]["kind"], "attribution");
  EXPECT_EQ(lines[5]["name"], "rewarded_video_show");
  EXPECT_EQ(lines[5]["params"], json::parse(R"({"":""})"));
}

TEST(LocalAnalyticsSinkTest, ALaterRunAppendsToTheFile) {
  engine::test::TempDir dir;
  std::string file = dir.File("analytics.jsonl");
  // Each temporary sink is destroyed at the end of its statement, so the second one opens a file
  // that the first has already let go of, as a later run would.
  LocalAnalyticsSink(file).LogEvent("first_run");
  LocalAnalyticsSink(file).LogEvent("second_run");
  std::vector<json> lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "first_run");
  EXPECT_EQ(lines[1]["name"], "second_run");
}

TEST(LocalAnalyticsSinkTest, BrokenUtf8IsReplacedNotThrown) {
  engine::test::TempDir dir;
  std::string file = dir.File("analytics.jsonl");
  LocalAnalyticsSink sink(file);
  // The bytes 0xff and 0xfe never occur in valid UTF-8. The JSON library by default throws on them
  // both when writing and when parsing, so the line reads back only if they were replaced.
  sink.LogEvent("ad", "network", std::string_view("Uni\xff\xfety"));
  // The sink is still alive here, so the line must be in the file by the time LogEvent returns,
  // not only after destruction.
  std::vector<json> lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "ad");
}

TEST(LocalAnalyticsSinkTest, LinesFromManyThreadsStayWhole) {
  engine::test::TempDir dir;
  std::string file = dir.File("analytics.jsonl");
  constexpr int kThreads = 4, kPerThread = 250;
  {
    LocalAnalyticsSink sink(file);
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing t while the threads
    // run; the sink is shared by reference.
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < kPerThread; ++i)
          sink.LogEvent("ad_impression", {AnalyticsParameter("thread", t), AnalyticsParameter("i", i)});
      });
    // The threads use the sink, so they must end before it does, and destroying a std::thread that
    // was not joined ends the program.
    for (auto& thread : threads) thread.join();
  }
  std::vector<json> lines = ReadLines(file);
  // Parsing has shown that the lines are whole; the count of 4 * 250 = 1000 shows that none was
  // lost.
  EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kPerThread));
}

// A file that cannot be opened (a folder in its place) or written (a full disk) is reported once.
TEST(LocalAnalyticsSinkTest, AnUnwritableFileIsReportedOnceAndCallsGoOn) {
  engine::test::TempDir dir;
  // The two entries fail at different points: a folder cannot be opened as a file, while Linux's
  // /dev/full opens normally and refuses the writes.
  const std::string files[] = {dir.Path(), "/dev/full"};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // Made before the sink, so a report from its constructor is counted too, and made anew for
    // each file, so the count starts from zero.
    engine::LogCapture capture;
    LocalAnalyticsSink sink(file);
    for (int i = 0; i < 3; ++i) {
      sink.LogEvent("level_start", "level", int64_t{i});
      sink.SetUserProperty("total_earn", "1");
    }
    EXPECT_EQ(CountLinesContaining(capture, "analytics file " + file), 1);
  }
}

// The check fails when told to, and whenever the data folder would lose what is written to it.
TEST(LocalAnalyticsSinkTest, DependencyCheckFailsWhenConfiguredOrTheDataFolderTakesNoFile) {
  namespace fs = std::filesystem;
  {
    engine::test::TempDir dir;
    EXPECT_EQ(LocalAnalyticsSink(dir.File("a.jsonl")).CheckDependencies(), engine::DependencyStatus::Available);
    EXPECT_NE(LocalAnalyticsSink(dir.File("b.jsonl"), true).CheckDependencies(),
              engine::DependencyStatus::Available);
    // The two entries are a.jsonl and b.jsonl, which exist although nothing was logged; a leftover
    // probe file would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2)
        << "the check leaves no file of its own behind";
  }
  {
    engine::test::TempDir dir;
    engine::LogCapture quiet;
    LocalAnalyticsSink inPlaceOfAFolder(dir.Path());  // a folder where the file should be
    EXPECT_NE(inPlaceOfAFolder.CheckDependencies(), engine::DependencyStatus::Available);
  }
  {
    engine::test::TempDir dir;
    LocalAnalyticsSink sink(dir.File("player/analytics.jsonl"));
    // The sink was built while the folder was there, so the check must look at the disk when
    // called and not rely on what construction found.
    fs::remove_all(dir.File("player"));  // the data folder went away after start
    EXPECT_NE(sink.CheckDependencies(), engine::DependencyStatus::Available);
  }
}

// The messaging token: made once per install, kept beside the file, handed over on the frame loop.
TEST(LocalAnalyticsSinkTest, TheMessagingTokenIsKeptForTheInstallAndReachesSubscribersOnTheFrameLoop) {
  engine::test::TempDir dir;
  // The dispatcher's queue is static, and work left in it by an earlier test would change the
  // count that Drain returns below.
  engine::MainThreadDispatcher::Clear();
  std::string first;
  {
    LocalAnalyticsSink sink(dir.File("analytics.jsonl"));
    sink.SubscribeTokenReceived([&](const std::string& token) { first = token; });
    EXPECT_TRUE(first.empty()) << "not inside the subscription";
    EXPECT_EQ(engine::MainThreadDispatcher::Drain(), 1u);
  }
  // The length needs its own check, since the search for characters other than hex digits also
  // finds nothing in an empty string.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
  LocalAnalyticsSink relaunched(dir.File("analytics.jsonl"));
  EXPECT_EQ(relaunched.MessagingToken(), first) << "the same install keeps its token";
  engine::test::TempDir other;
  EXPECT_NE(LocalAnalyticsSink(other.File("analytics.jsonl")).MessagingToken(), first);

  engine::LocalAttribution attribution(relaunched);
  attribution.UpdateServerUninstallToken(first);
  std::vector<json> lines = ReadLines(dir.File("analytics.jsonl"));
  // Only the attribution call wrote a line; making the token, subscribing and reading it back add
  // nothing to the file.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["kind"], "attribution");
  EXPECT_EQ(lines[0]["name"], "uninstall_token");
  EXPECT_EQ(lines[0]["params"]["token"], first);
}

// The accessors fall back to a service that drops everything, so nothing ever reaches a dead service.
TEST(AnalyticsServiceTest, AccessorsFallBackToADoNothingService) {
  engine::test::TempDir dir;
  std::string file = dir.File("analytics.jsonl");
  {
    LocalAnalyticsSink sink(file);
    engine::LocalAttribution attribution(sink);
    // The two scopes are declared after the services they install, so they are destroyed first and
    // the accessors never point at a destroyed service.
    engine::ScopedAnalyticsService analytics(sink);
    engine::ScopedAttributionService attributionScope(attribution);
    engine::AnalyticsService::Current().LogEvent("installed");
    engine::AttributionService::Current().SendEvent("installed", {});
  }
  engine::AnalyticsService::Current().LogEvent("after_scope");
  engine::AttributionService::Current().SendEvent("after_scope", {});
  std::vector<json> lines = ReadLines(file);
  // Two lines, not four: the calls made after the scope ended did not reach the file.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["kind"], "event");
  EXPECT_EQ(lines[1]["kind"], "attribution");
}

}  // namespace

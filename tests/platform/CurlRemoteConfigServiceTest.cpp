// The libcurl remote-configuration service against a local HTTP server and a data folder of its own:
// what a fetch accepts and refuses, activation, the cache lifetime within a run and across instances,
// throttling, the URL rules, and shutting down in the middle of a slow answer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>

#include "engine/core/DataError.h"
#include "engine/log/Log.h"
#include "platform/CurlRemoteConfigService.h"
#include "tests/platform/LocalConfigServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// Gives each test a service on temporary folders, a local server and a clock that moves only when
// the test changes nowMs, so hours of cache lifetime pass in an instant. A new launch is played by
// destroying one service and constructing another with the same settings: what carries over is the
// cache file. A fetch returns a future whose failure Failure() turns into text, and fetched values
// can be read only after ActivateAsync. The request counts tell an answer from the source apart
// from one out of the cache.
class CurlRemoteConfigServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests that run at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("lasso_remote_" + std::string(info->name()) + "_" +
                                        std::to_string(::getpid()));
    // Clears what an earlier run that ended before TearDown may have left under the same name; an
    // old cache would change the results.
    fs::remove_all(root);
    // The cache lies outside the data folder, so the rule that file URLs stay inside that folder
    // can be tested against the player's files.
    fs::create_directories(root / "data");
    fs::create_directories(root / "player");
  }
  void TearDown() override { fs::remove_all(root); }

  // Settings for `url` with the fake clock and a small size limit. The timeout only ends a hang: a
  // loaded machine may take long over a local answer, and only the case of the answer that never
  // comes waits a timeout out (its own, short one).
  engine::RemoteConfigSettings Settings(const std::string& url) {
    engine::RemoteConfigSettings s;
    s.url = url;
    s.dataFolder = root / "data";
    s.cacheFile = root / "player" / "remote_config_cache.json";
    s.timeout = 60s;
    s.maxBytes = 1024;
    // Three requests to the server within an hour are allowed and a fourth is refused. Tests that
    // fetch more often have to move the clock or remove the cache.
    s.throttleFetches = 3;
    s.throttleWindow = 1h;
    s.allowLoopbackHttp = true;
    // The service reads the fixture's clock through `this`, so it must not outlive the fixture;
    // the tests keep their services as locals. nowMs is atomic because the service may ask for the
    // time on a thread of its own.
    s.now = [this] { return Clock::time_point(std::chrono::milliseconds(nowMs.load())); };
    return s;
  }
  void WriteData(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a service reads it.
    std::ofstream(root / "data" / name, std::ios::binary | std::ios::trunc) << text;
  }
  // The fetch's failure message, or "" when it succeeded.
  static std::string Failure(const std::shared_future<void>& fetch) {
    // Only the service's own error becomes text. Any other exception passes through and fails the
    // test, so it cannot be mistaken for a refusal.
    try {
      fetch.get();
      return "";
    } catch (const engine::RemoteConfigError& e) {
      return e.what();
    }
  }

  fs::path root;
  std::atomic<int64_t> nowMs{1'800'000'000'000};  // an afternoon in 2027
  // The fixture is built anew for each test, and the server with it, so the request counts start
  // from zero.
  lasso::test::LocalConfigServer server;
};

TEST_F(CurlRemoteConfigServiceTest, AGoodAnswerIsFetchedAsTextAndReadOnlyOnceActivated) {
  engine::CurlRemoteConfigService service(Settings(server.Url("/good")));
  EXPECT_EQ(service.Info().lastFetchStatus, engine::LastFetchStatus::Pending) << "nothing fetched yet";
  ASSERT_EQ(Failure(service.FetchAsync(0s)), "");
  engine::ConfigInfo info = service.Info();
  EXPECT_EQ(info.lastFetchStatus, engine::LastFetchStatus::Success);
  // The time comes from the fake clock, which has not moved, so it can be compared exactly.
  EXPECT_EQ(info.fetchTime, Clock::time_point(std::chrono::milliseconds(nowMs.load())));
  // The answer has arrived but is held apart: until activation, reads must behave as if nothing
  // had been fetched.
  EXPECT_EQ(service.GetValue("cappingtimeinter").source, engine::ValueSource::Static) << "not activated yet";
  EXPECT_TRUE(service.Keys().empty());

  EXPECT_TRUE(service.ActivateAsync().get());
  EXPECT_FALSE(service.ActivateAsync().get()) << "nothing new to activate";
  // The keys come back sorted, so the list can be compared as it stands.
  EXPECT_EQ(service.Keys(), (std::vector<std::string>{"cappingtimeinter", "isturnonads", "level_cap", "ratio"}));
  engine::ConfigValue capping = service.GetValue("cappingtimeinter");
  EXPECT_EQ(capping.text, "45");
  EXPECT_EQ(capping.source, engine::ValueSource::Remote);
  EXPECT_EQ(service.GetValue("isturnonads").text, "false") << "a JSON boolean reads as its text";
  EXPECT_EQ(service.GetValue("level_cap").text, "7");
  EXPECT_EQ(service.GetValue("ratio").text, "0.5");
}

TEST_F(CurlRemoteConfigServiceTest, ABadAnswerFailsTheFetchAndKeepsTheActivatedValues) {
  // Each answer fails at a different stage: no answer in time, an error status, text that does not
  // parse, JSON with a value of the wrong kind, too many bytes, and a path the server does not
  // have.
  struct Case {
    const char* path;
    const char* why;  // part of the failure message
  } cases[] = {
      {"/slow", "no complete answer within 300 ms"},
      {"/error", "HTTP status 500"},
      {"/malformed", "not JSON"},
      {"/nested", "\"ads\" is not a text, number or boolean"},
      {"/big", "larger than 1024 bytes"},
      {"/missing", "HTTP status 404"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The cache also remembers request times. The clock stands still here, so without this the
    // requests of earlier cases would add up to the limit of three and a later case would be
    // throttled instead of failing for its own reason.
    fs::remove(root / "player" / "remote_config_cache.json");
    engine::RemoteConfigSettings settings = Settings(server.Url("/good"));
    {
      // Scoped so that this service is gone before the next one reads the cache it leaves behind.
      engine::CurlRemoteConfigService first(settings);
      ASSERT_EQ(Failure(first.FetchAsync(0s)), "");
      ASSERT_TRUE(first.ActivateAsync().get());
    }
    settings.url = server.Url(c.path);
    if (std::string_view(c.path) == "/slow") settings.timeout = 300ms;  // answers only once the server stops
    engine::CurlRemoteConfigService service(settings);
    // A lifetime of 0 passes over the good values in the cache, so the bad answer is really asked
    // for.
    std::string failure = Failure(service.FetchAsync(0s));
    EXPECT_NE(failure.find(c.why), std::string::npos) << failure;
    engine::ConfigInfo info = service.Info();
    EXPECT_EQ(info.lastFetchStatus, engine::LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, engine::FetchFailureReason::Error);
    EXPECT_FALSE(service.ActivateAsync().get()) << "a failed fetch has nothing to activate";
    EXPECT_EQ(service.GetValue("cappingtimeinter").text, "45") << "the values activated before stay";
  }
}

TEST_F(CurlRemoteConfigServiceTest, CachedValuesAnswerWithinTheirLifetimeAlsoForTheNextLaunch) {
  engine::RemoteConfigSettings settings = Settings(server.Url("/good"));
  {
    engine::CurlRemoteConfigService service(settings);
    ASSERT_EQ(Failure(service.FetchAsync(6h)), "");
    ASSERT_EQ(Failure(service.FetchAsync(6h)), "");
    EXPECT_EQ(server.Requests("/good"), 1) << "the second fetch is answered from the cache";
    ASSERT_TRUE(service.ActivateAsync().get());
  }
  const auto fetchedAt = Clock::time_point(std::chrono::milliseconds(nowMs.load()));
  // The first relaunch comes 5 h after the fetch, inside the 6 h lifetime.
  nowMs += std::chrono::milliseconds(5h).count();
  {
    engine::CurlRemoteConfigService relaunched(settings);
    EXPECT_EQ(relaunched.GetValue("cappingtimeinter").text, "45") << "activated values outlive the launch";
    ASSERT_EQ(Failure(relaunched.FetchAsync(6h)), "");
    EXPECT_EQ(server.Requests("/good"), 1) << "5 h old values are younger than 6 h";
    EXPECT_EQ(relaunched.Info().fetchTime, fetchedAt) << "the cache answers with its own fetch time";
  }
  // 5 h and then 1 h 1 s make the values 6 h 1 s old, just past the lifetime.
  nowMs += std::chrono::milliseconds(1h + 1s).count();
  // The new body leaves out the other keys, so a key that is gone afterwards shows that activation
  // replaces the whole set and does not merge into it.
  server.SetGoodBody(R"({"cappingtimeinter": "60"})");
  engine::CurlRemoteConfigService later(settings);
  ASSERT_EQ(Failure(later.FetchAsync(6h)), "");
  EXPECT_EQ(server.Requests("/good"), 2) << "past 6 h the source is asked again";
  ASSERT_TRUE(later.ActivateAsync().get());
  EXPECT_EQ(later.GetValue("cappingtimeinter").text, "60");
  EXPECT_EQ(later.GetValue("isturnonads").source, engine::ValueSource::Static) << "activation replaces the set";
  ASSERT_EQ(Failure(later.FetchAsync(0s)), "");
  EXPECT_EQ(server.Requests("/good"), 3) << "a lifetime of 0 always asks";
}

TEST_F(CurlRemoteConfigServiceTest, FetchesPastTheLimitAreThrottledUntilTheOldestLeavesTheWindow) {
  engine::RemoteConfigSettings settings = Settings(server.Url("/good"));
  const auto start = Clock::time_point(std::chrono::milliseconds(nowMs.load()));
  {
    engine::CurlRemoteConfigService service(settings);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(Failure(service.FetchAsync(0s)), "") << "fetch " << i;
      // The requests go out at 0, 1 and 2 minutes and the clock stands at 3 when the fourth is
      // refused. The refusal lasts until the first one is an hour old, which is start + 1h and not
      // an hour from now.
      nowMs += 60'000;
    }
    EXPECT_NE(Failure(service.FetchAsync(0s)).find("throttled until"), std::string::npos);
    engine::ConfigInfo info = service.Info();
    EXPECT_EQ(info.lastFetchStatus, engine::LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, engine::FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, start + 1h);
    EXPECT_EQ(Failure(service.FetchAsync(6h)), "") << "the cache still answers while throttled";
  }
  // Neither the refused fetch nor the one answered from the cache reached the server.
  EXPECT_EQ(server.Requests("/good"), 3);

  engine::CurlRemoteConfigService relaunched(settings);
  EXPECT_NE(Failure(relaunched.FetchAsync(0s)).find("throttled"), std::string::npos)
      << "the window is remembered across launches";
  // Exactly one hour after the first request: a request that old no longer counts, so the boundary
  // itself is already free.
  nowMs = std::chrono::duration_cast<std::chrono::milliseconds>((start + 1h).time_since_epoch()).count();
  EXPECT_EQ(Failure(relaunched.FetchAsync(0s)), "") << "the first request left the window";
  // The window now holds the requests at 1, 2 and 60 minutes, three again, so the next one is
  // refused.
  EXPECT_NE(Failure(relaunched.FetchAsync(0s)).find("throttled"), std::string::npos);
  EXPECT_EQ(server.Requests("/good"), 4);
}

TEST_F(CurlRemoteConfigServiceTest, AFileInTheDataFolderIsReadAgainWhenItChangesAndNeverThrottled) {
  WriteData("remote_config.json", R"({"isturnonads": true})");
  engine::RemoteConfigSettings settings = Settings("file:remote_config.json");
  {
    engine::CurlRemoteConfigService service(settings);
    // Five fetches exceed the limit of three with the clock standing still; reading a file does
    // not count towards it.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Failure(service.FetchAsync(0s)), "") << "fetch " << i;
    ASSERT_TRUE(service.ActivateAsync().get());
    EXPECT_EQ(service.GetValue("isturnonads").text, "true");
    EXPECT_EQ(service.SourceRequests(), 5);
  }
  WriteData("remote_config.json", R"({"isturnonads": false, "cappingtimeinter": "20"})");
  engine::CurlRemoteConfigService relaunched(settings);
  // The cached values are well within the 6 h here, so only the edit can be what makes the service
  // read the file again.
  ASSERT_EQ(Failure(relaunched.FetchAsync(6h)), "");
  EXPECT_EQ(relaunched.SourceRequests(), 1) << "an edited file is not taken from the cache";
  ASSERT_TRUE(relaunched.ActivateAsync().get());
  EXPECT_EQ(relaunched.GetValue("isturnonads").text, "false");
  ASSERT_EQ(Failure(relaunched.FetchAsync(6h)), "");
  EXPECT_EQ(relaunched.SourceRequests(), 1) << "an unchanged file is";

  fs::remove(root / "data" / "remote_config.json");
  // The lifetime of 0 forces a read; the cached values are not used to hide that the file is gone.
  EXPECT_NE(Failure(relaunched.FetchAsync(0s)), "") << "a missing file fails the fetch";
}

TEST_F(CurlRemoteConfigServiceTest, OnlyFilesInsideTheDataFolderAndHttpsAreAccepted) {
  fs::create_directories(root / "outside");
  // The path file:link/secret.json looks as if it stays inside the data folder but leads out
  // through this link, so a check of the path's text alone would let it pass.
  fs::create_symlink(root / "outside", root / "data" / "link");
  // The local server's address is accepted only with the loopback allowance, and that allowance
  // does not open plain http to other hosts. The files named need not exist: it is the URL that is
  // judged, not what it leads to.
  struct Case {
    std::string url;
    bool allowLoopbackHttp;
    bool accepted;
  } cases[] = {
      {"file:remote_config.json", false, true},
      {"file:sub/../remote_config.json", false, true},
      {"file://" + (root / "data" / "remote_config.json").string(), false, true},
      {"https://config.example.com/lasso.json", false, true},
      {"HTTPS://config.example.com/lasso.json", false, true},
      {server.Url("/good"), true, true},
      {"file:../player/progress.db", false, false},
      {"file:/etc/passwd", false, false},
      {"file:///etc/passwd", false, false},
      {"file://host/etc/passwd", false, false},
      {"file:link/secret.json", false, false},
      {"file:", false, false},
      {server.Url("/good"), false, false},
      {"http://config.example.com/lasso.json", true, false},
      {"ftp://config.example.com/lasso.json", false, false},
      {"remote_config.json", false, false},
      {"https://", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    engine::RemoteConfigSettings settings = Settings(c.url);
    settings.allowLoopbackHttp = c.allowLoopbackHttp;
    if (c.accepted) {
      // Constructing the service is the whole check. No fetch is asked for, so the example hosts
      // are not contacted.
      EXPECT_NO_THROW(engine::CurlRemoteConfigService{settings});
    } else {
      EXPECT_THROW(engine::CurlRemoteConfigService{settings}, engine::DataError);
    }
  }
}

TEST_F(CurlRemoteConfigServiceTest, ShuttingDownCancelsASlowAnswerAndEveryLaterRequest) {
  engine::RemoteConfigSettings settings = Settings(server.Url("/slow"));
  engine::CurlRemoteConfigService service(settings);
  std::shared_future<void> slow = service.FetchAsync(0s);
  // Asked for while the first is still unanswered, so it waits behind it. The shutdown has to
  // cancel both the request under way and the one that has not started.
  std::shared_future<void> queued = service.FetchAsync(0s);
  while (server.Requests("/slow") == 0) std::this_thread::sleep_for(1ms);
  std::thread closer([&] { service.Shutdown(); });  // as a quitting program would, from its own thread
  // After the join Shutdown has returned, so each future below must already hold its outcome or
  // get it at once, and get() cannot wait for the slow answer.
  closer.join();
  EXPECT_THROW(slow.get(), engine::RemoteConfigCanceled);
  EXPECT_THROW(queued.get(), engine::RemoteConfigCanceled);
  EXPECT_THROW(service.ActivateAsync().get(), engine::RemoteConfigCanceled);
  // The waiting request was cancelled before it reached the server.
  EXPECT_EQ(server.Requests("/slow"), 1);
}

TEST_F(CurlRemoteConfigServiceTest, AnUnreadableCacheIsReportedAndStartedAfresh) {
  // The JSON breaks off before its closing brace, as after an interrupted write.
  std::ofstream(root / "player" / "remote_config_cache.json") << "{\"fetched\": 3";
  // Must exist before the service, because the cache is read, and the message logged, during
  // construction.
  engine::LogCapture log;
  engine::CurlRemoteConfigService service(Settings(server.Url("/good")));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("started afresh"), std::string::npos) << log.Lines()[0];
  ASSERT_EQ(Failure(service.FetchAsync(6h)), "");
  // With the damaged cache dropped there is nothing to answer from, so even a lifetime of 6 h
  // leads to a request.
  EXPECT_EQ(server.Requests("/good"), 1);
  ASSERT_TRUE(service.ActivateAsync().get());
  engine::CurlRemoteConfigService relaunched(Settings(server.Url("/good")));
  EXPECT_EQ(relaunched.GetValue("cappingtimeinter").text, "45") << "the cache was written anew";
}

// A FIFO where the data file or the cache belongs: opening one to read waits for a writer that never
// comes, and the program then never quits (Shutdown waits for the worker) or never starts.
TEST_F(CurlRemoteConfigServiceTest, AFifoAsTheDataFileOrTheCacheIsRefusedWithoutWaitingOnIt) {
  struct Case {
    const char* name;
    fs::path fifo;
    const char* why;  // part of the refusal
  } cases[] = {
      {"data file", root / "data" / "remote_config.json", "is not a regular file"},
      {"cache", root / "player" / "remote_config_cache.json", "is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders are made anew, since mkfifo fails when the name is already taken.
    fs::remove_all(root / "data"), fs::remove_all(root / "player");
    fs::create_directories(root / "data"), fs::create_directories(root / "player");
    // When the cache is the FIFO, the data file has to be a good one, so that nothing else can be
    // refused. When the data file is the FIFO, writing here would put a regular file in its place.
    if (c.fifo.parent_path() != root / "data") WriteData("remote_config.json", R"({"isturnonads": true})");
    ASSERT_EQ(mkfifo(c.fifo.c_str(), 0600), 0);
    engine::LogCapture log;
    // Made and fetched on a thread of its own, so a service stuck on the FIFO fails the case instead
    // of hanging the test; a writer opened on the FIFO then lets it go.
    auto run = std::async(std::launch::async, [&] {
      engine::CurlRemoteConfigService service(Settings("file:remote_config.json"));
      return Failure(service.FetchAsync(0s));
    });
    // The limit only ends a hang; a service that refuses the FIFO is done long before it.
    if (run.wait_for(30s) != std::future_status::ready) {
      ADD_FAILURE() << "the service waits on the FIFO";
      // Opening for writing lets a reader that waits on the FIFO go on, and the close then gives
      // it the end of the file. O_NONBLOCK makes the open fail when nobody is reading, where it
      // would otherwise block this thread as well.
      int fd = open(c.fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
    std::string failure = run.get();
    // The refusal turns up in different places: a bad data file fails the fetch, while a bad cache
    // is only logged and the fetch goes on. Joining both texts lets one check cover the two cases.
    std::string said = failure;
    for (const std::string& line : log.Lines()) said += "\n" + line;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
  }
}

// A cache written by hand or by a damaged disk: every time in it is checked before it becomes a clock
// time, and one out of range costs the cache, never the game.
TEST_F(CurlRemoteConfigServiceTest, ACacheTimeOutOfRangeStartsTheCacheAfresh) {
  const fs::path cacheFile = root / "player" / "remote_config_cache.json";
  // The values fail in different ways: too late for a nanosecond clock, far beyond any integer,
  // not whole, negative, and 2^64 - 1, which would turn into -1 if it were forced into a signed
  // number. The first list pairs a good time with a bad one, so a single bad entry is enough to
  // drop the cache.
  struct Case {
    const char* entry;
    nlohmann::json value;
  } cases[] = {
      {"fetchTime", 32503680000000},  // the year 3000: past the nanosecond clock's end
      {"fetchTime", 1e300},
      {"fetchTime", 1.5},
      {"fetchTime", -1},
      {"fetchTime", 18446744073709551615u},
      {"activeTime", 1e300},
      {"networkFetches", nlohmann::json::array({1800000000000, 1e30})},
      {"networkFetches", nlohmann::json::array({-9223372036854775807 - 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.value.dump());
    fs::remove(cacheFile);
    engine::RemoteConfigSettings settings = Settings(server.Url("/good"));
    {
      // Writes a complete cache with activated values, so the one entry changed below is the only
      // thing wrong with it.
      engine::CurlRemoteConfigService first(settings);
      ASSERT_EQ(Failure(first.FetchAsync(0s)), "");
      ASSERT_TRUE(first.ActivateAsync().get());
    }
    nlohmann::json cache = nlohmann::json::parse(std::ifstream(cacheFile));
    cache[c.entry] = c.value;
    // The temporary stream is closed at the end of the statement, so the service below reads the
    // finished file.
    std::ofstream(cacheFile, std::ios::trunc) << cache.dump();
    engine::LogCapture log;
    engine::CurlRemoteConfigService service(settings);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("started afresh"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(service.GetValue("cappingtimeinter").source, engine::ValueSource::Static)
        << "nothing of a damaged cache is used";
  }
}

// Request times in the future cannot have happened; kept, they would hold every fetch back until
// then. Within an hour of the clock they still count: clocks are corrected while the game runs.
TEST_F(CurlRemoteConfigServiceTest, RequestTimesMoreThanAnHourAheadOfTheClockAreDropped) {
  const fs::path cacheFile = root / "player" / "remote_config_cache.json";
  const int64_t now = nowMs.load();
  // The limit lies an hour ahead of the clock: 3601 s is one second past it and the time is
  // dropped, 1800 s is inside it and the time still counts.
  struct Case {
    const char* when;
    int64_t ms;
    bool throttles;
  } cases[] = {
      {"tomorrow", now + 24 * 3600'000, false},
      {"2200-01-01", 7258118400000, false},
      {"an hour and a second ahead", now + 3601'000, false},
      {"half an hour ahead", now + 1800'000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    fs::remove(cacheFile);
    engine::RemoteConfigSettings settings = Settings(server.Url("/good"));
    {
      engine::CurlRemoteConfigService first(settings);
      ASSERT_EQ(Failure(first.FetchAsync(0s)), "");
    }
    nlohmann::json cache = nlohmann::json::parse(std::ifstream(cacheFile));
    // This replaces the request that was just recorded, so the window holds either exactly three
    // times and refuses the fetch, or none and lets it through.
    cache["networkFetches"] = nlohmann::json::array({c.ms, c.ms, c.ms});  // as many as the window allows
    std::ofstream(cacheFile, std::ios::trunc) << cache.dump();
    engine::CurlRemoteConfigService service(settings);
    // The lifetime of 0 keeps the cached values from answering, which would hide whether the fetch
    // was held back.
    std::string failure = Failure(service.FetchAsync(0s));
    if (c.throttles) {
      EXPECT_NE(failure.find("throttled"), std::string::npos) << failure;
    } else {
      EXPECT_EQ(failure, "");
    }
  }
}

TEST_F(CurlRemoteConfigServiceTest, DefaultsAnswerUntilARemoteValueIsActivated) {
  engine::CurlRemoteConfigService service(Settings(server.Url("/good")));
  // One default shares its key with a remote value and the other does not, so the test sees both a
  // default giving way and one that stays.
  service.SetDefaultsAsync({{"cappingtimeinter", std::string("xxx")}, {"only_local", int64_t{3}}}).get();
  EXPECT_EQ(service.GetValue("cappingtimeinter").source, engine::ValueSource::Default);
  EXPECT_EQ(service.GetValue("only_local").text, "3");
  ASSERT_EQ(Failure(service.FetchAsync(0s)), "");
  ASSERT_TRUE(service.ActivateAsync().get());
  EXPECT_EQ(service.GetValue("cappingtimeinter").text, "45");
  // The list joins defaults and remote values: only_local is still there after activation, and the
  // key found in both appears once.
  EXPECT_EQ(service.Keys(),
            (std::vector<std::string>{"cappingtimeinter", "isturnonads", "level_cap", "only_local", "ratio"}));
}

// An https server whose certificate no authority signed: curl's checks are on, so nothing is fetched.
TEST_F(CurlRemoteConfigServiceTest, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
  const fs::path cert = root / "cert.pem", key = root / "key.pem";
  // The certificate is made out to localhost, the name the URL uses, so its missing authority is
  // what curl has to object to and not a wrong host name.
  const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                           "-subj /CN=localhost -addext subjectAltName=DNS:localhost -keyout " +
                           key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
  // Without the command there is no certificate to serve, so the test is skipped rather than
  // failed.
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate with";
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  std::atomic<int> served{0};
  tls.Get("/good", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content(R"({"isturnonads": false})", "application/json");
  });
  // Bound before the thread starts, because the URL below needs the port. The ASSERT also has to
  // come first: leaving the test with a running thread that was not joined would end the whole
  // program.
  int port = tls.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { tls.listen_after_bind(); });

  engine::RemoteConfigSettings settings = Settings("https://localhost:" + std::to_string(port) + "/good");
  // Turned off to show that https to a local host does not depend on the allowance for plain http.
  settings.allowLoopbackHttp = false;
  engine::CurlRemoteConfigService service(settings);
  std::string failure = Failure(service.FetchAsync(0s));
  // The server is stopped and its thread joined before the results are checked, so nothing still
  // runs when `served` is read.
  tls.stop();
  serving.join();
  EXPECT_NE(failure.find("certificate"), std::string::npos) << failure;
  // The handler did not run, so the connection was given up before any request was answered.
  EXPECT_EQ(served, 0);
  EXPECT_EQ(service.Info().lastFetchFailureReason, engine::FetchFailureReason::Error);
}

// Upper and lower case read alike and an empty text is false. Blanks are not trimmed, so " true"
// has no reading, and neither has a number other than 0 and 1: an empty optional says the text is
// no boolean, which is different from false.
TEST(ConfigValueTest, TheBooleanReadingFollowsTheServiceWords) {
  struct Case {
    const char* text;
    std::optional<bool> reading;
  } cases[] = {
      {"1", true},      {"true", true},    {"TRUE", true},  {"t", true},       {"yes", true}, {"Yes", true},
      {"y", true},      {"on", true},      {"0", false},    {"false", false},  {"FALSE", false},
      {"f", false},     {"no", false},     {"n", false},    {"off", false},    {"", false},
      {"2", std::nullopt}, {"maybe", std::nullopt}, {" true", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The extra parentheses are needed because the commas inside the braces would otherwise split
    // the macro's arguments.
    EXPECT_EQ((engine::ConfigValue{c.text, engine::ValueSource::Remote}.BooleanValue()), c.reading);
  }
}

}  // namespace

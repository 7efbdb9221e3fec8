// The game's remote settings: defaults until the run's first fetch is activated, the number and flag
// rules as tables, the key set as of the last reload, the log lines of every fetch outcome, the JSON
// and local-dictionary getters, and readers on many threads while activations run.
#include "game/remoteconfig/TamberRemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/CurlRemoteConfigService.h"
#include "engine/services/MainThreadDispatcher.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test works on process-wide state, as the settings and the dispatcher are reached through
// static calls. The fixture resets both before and after a test, so no key set, installed service
// or queued callback carries over into the next one.
class TamberRemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TamberRemoteConfig::ResetForTests();
    engine::MainThreadDispatcher::Clear();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep test processes that run side by side out of each
    // other's folders. The removal that follows clears what an aborted run with the same id may
    // have left.
    root = fs::temp_directory_path() / ("lasso_tamber_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    TamberRemoteConfig::ResetForTests();
    engine::MainThreadDispatcher::Clear();
    fs::remove_all(root);
  }

  // The stream is a temporary that closes at the end of the statement, so the whole text is in the
  // file before a following fetch reads it. Earlier content is replaced, not merged.
  void WriteConfig(const nlohmann::json& values) {
    std::ofstream(root / "remote_config.json", std::ios::trunc) << values.dump();
  }
  // A service over root/remote_config.json with its cache beside it, installed.
  std::shared_ptr<engine::CurlRemoteConfigService> Install() {
    engine::RemoteConfigSettings s;
    s.url = "file:remote_config.json";
    s.dataFolder = root;
    // Since the cache lies in the test's own folder, a second Install in the same test starts from
    // what the first one activated, while other tests start without a cache.
    s.cacheFile = root / "cache.json";
    auto service = std::make_shared<engine::CurlRemoteConfigService>(s);
    TamberRemoteConfig::UseService(service);
    return service;
  }
  // The start-up fetch, through its completion step, activation and key reload.
  static void FetchAndWait() {
    TamberRemoteConfig::FetchData().get();
    TamberRemoteConfig::WaitForWorkers();
  }

  fs::path root;
  // Built anew with the fixture for each test. Tests that compare the whole list without a Clear
  // rely on set-up and Install logging nothing.
  engine::LogCapture log;
};

TEST_F(TamberRemoteConfigTest, ReadsGiveTheirDefaultsUntilThisRunsFirstFetchIsActivated) {
  WriteConfig({{"cappingtimeinter", "30"}, {"isturnonads", "false"}});
  {
    auto earlier = Install();
    FetchAndWait();
    ASSERT_EQ(TamberRemoteConfig::GetStringConfig("cappingtimeinter", "xxx"), "30");
  }
  TamberRemoteConfig::ResetForTests();  // the next launch: the service still holds the activated values
  auto service = Install();
  // Shows that the value is already there in the service, so the defaults read below come from the
  // game's own wait for a fetch and not from an empty service.
  ASSERT_EQ(service->GetValue("cappingtimeinter").text, "30");
  EXPECT_EQ(TamberRemoteConfig::GetStringConfig("cappingtimeinter", "xxx"), "xxx");
  // The default is the opposite of the stored "false", so a value that got through too early would
  // be noticed.
  EXPECT_TRUE(TamberRemoteConfig::GetBoolConfig("isturnonads", true));
  FetchAndWait();
  EXPECT_EQ(TamberRemoteConfig::GetStringConfig("cappingtimeinter", "xxx"), "30");
  EXPECT_FALSE(TamberRemoteConfig::GetBoolConfig("isturnonads", true));
}

TEST_F(TamberRemoteConfigTest, AnEditedLocalFileChangesTheReadAtTheNextLaunch) {
  WriteConfig({{"isturnonads", true}});
  {
    auto first = Install();
    FetchAndWait();
    EXPECT_TRUE(TamberRemoteConfig::GetBoolConfig("isturnonads", false));
  }
  WriteConfig({{"isturnonads", false}, {"pad", "so the file's size changes too"}});
  TamberRemoteConfig::ResetForTests();
  Install();
  FetchAndWait();
  // The default and the value of the first launch are both true, so false can only come from the
  // edited file.
  EXPECT_FALSE(TamberRemoteConfig::GetBoolConfig("isturnonads", true)) << "within the 6 h of the cache";
}

TEST_F(TamberRemoteConfigTest, TheStartFetchLogsItsWayToLoadedValues) {
  WriteConfig({{"isturnonads", true}});
  Install();
  FetchAndWait();
  std::vector<std::string> lines = log.Lines();
  // A fatal check, because the lines are indexed next and a shorter list would be read past its
  // end.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Fetching data...");
  EXPECT_EQ(lines[1], "Fetch completed successfully!");
  // The fetch time is the real clock's, so only the text around it is compared; "20" is the start
  // of the year.
  EXPECT_TRUE(lines[2].starts_with("Remote data loaded and ready (last fetch time 20")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with(" UTC).")) << lines[2];
  EXPECT_EQ(TamberRemoteConfig::KnownKeyCount(), 1u);
}

TEST_F(TamberRemoteConfigTest, NumbersAndFlagsReadByTheirRulesOrGiveTheDefault) {
  // No accepted row has the value 5, so a 5 means the text was refused. 2147483647 is the largest
  // int and is read, while one more gives the default. The smallest int is written as -2147483647
  // - 1 because the literal 2147483648 does not fit an int.
  struct IntCase {
    const char* text;
    int expected;  // default 5
  } ints[] = {{"30", 30},       {" 30 ", 30},  {"+30", 30}, {"-30", -30},        {"\t7\n", 7},
              {"abc", 5},       {"", 5},       {"7.5", 5},  {"2147483647", 2147483647},
              {"2147483648", 5}, {"-2147483648", -2147483647 - 1}, {"1e3", 5}, {"3 0", 5}, {"--3", 5}, {"+", 5}};
  // Exponents are read here, though the int rule refuses "1e3". A decimal comma, hex, inf and nan
  // give the default, as does 1e39, which is above the float maximum of about 3.4e38.
  struct FloatCase {
    const char* text;
    float expected;  // default -1
  } floats[] = {{"7.5", 7.5f}, {" 0.25 ", 0.25f}, {"-2", -2.0f}, {"1e3", 1000.0f}, {".5", 0.5f}, {"7,5", -1.0f},
                {"abc", -1.0f}, {"", -1.0f},      {"inf", -1.0f}, {"nan", -1.0f}, {"1e39", -1.0f}, {"0x10", -1.0f}};
  // Recognised words are paired with the opposite default, so the result must come from the text.
  // "maybe" appears with both defaults to show that an unknown word returns whichever was given.
  // An empty text is false here, unlike the number rules, where it gives the default.
  struct BoolCase {
    const char* text;
    bool expected;  // default as given
    bool defaultValue;
  } bools[] = {{"FALSE", false, true}, {"0", false, true},  {"off", false, true}, {"", false, true},
               {"Yes", true, false},   {"on", true, false}, {"1", true, false},   {"maybe", true, true},
               {"maybe", false, false}};
  nlohmann::json values = nlohmann::json::object();
  // The row index is part of the key, so one file and one fetch serve all three tables, and the
  // loops below rebuild the same keys.
  for (size_t i = 0; i < std::size(ints); ++i) values["int" + std::to_string(i)] = ints[i].text;
  for (size_t i = 0; i < std::size(floats); ++i) values["float" + std::to_string(i)] = floats[i].text;
  for (size_t i = 0; i < std::size(bools); ++i) values["bool" + std::to_string(i)] = bools[i].text;
  WriteConfig(values);
  Install();
  FetchAndWait();
  for (size_t i = 0; i < std::size(ints); ++i) {
    SCOPED_TRACE(std::string("int '") + ints[i].text + "'");
    EXPECT_EQ(TamberRemoteConfig::GetIntConfig("int" + std::to_string(i), 5), ints[i].expected);
  }
  for (size_t i = 0; i < std::size(floats); ++i) {
    SCOPED_TRACE(std::string("float '") + floats[i].text + "'");
    EXPECT_FLOAT_EQ(TamberRemoteConfig::GetFloatConfig("float" + std::to_string(i), -1.0f), floats[i].expected);
  }
  for (size_t i = 0; i < std::size(bools); ++i) {
    SCOPED_TRACE(std::string("bool '") + bools[i].text + "'");
    EXPECT_EQ(TamberRemoteConfig::GetBoolConfig("bool" + std::to_string(i), bools[i].defaultValue),
              bools[i].expected);
  }
  // int1 is the second row, which GetIntConfig has just read as 30; trimming belongs to the number
  // rule and not to the stored text.
  EXPECT_EQ(TamberRemoteConfig::GetStringConfig("int1", "d"), " 30 ") << "text is given unchanged";
}

TEST_F(TamberRemoteConfigTest, AKeyAddedAfterTheReloadReadsAsItsDefaultUntilTheNextReload) {
  WriteConfig({{"a", "1"}});
  auto service = Install();
  FetchAndWait();
  WriteConfig({{"a", "1"}, {"b", "2"}});
  // Going straight to the service skips the game's completion step, and with it the key reload, so
  // service and key set now differ by "b".
  service->FetchAsync(0s).get();
  ASSERT_TRUE(service->ActivateAsync().get());
  ASSERT_EQ(service->GetValue("b").text, "2") << "the service knows it";
  EXPECT_EQ(TamberRemoteConfig::GetStringConfig("b", "default"), "default");
  // The reload alone makes "b" readable, with no further fetch, since the service already holds
  // it.
  TamberRemoteConfig::ReloadFirebaseKeys();
  EXPECT_EQ(TamberRemoteConfig::GetStringConfig("b", "default"), "2");
}

TEST_F(TamberRemoteConfigTest, AFailedFetchNowKeepsTheValuesOfTheEarlierActivation) {
  WriteConfig({{"cappingtimeinter", "30"}});
  Install();
  FetchAndWait();
  // With its source gone the next fetch must fail, even though the cache file is still there.
  fs::remove(root / "remote_config.json");
  log.Clear();
  TamberRemoteConfig::FetchDataNow();
  TamberRemoteConfig::WaitForWorkers();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Fetching data Now...", "Fetch encountered an error.",
                                                   "Fetch failed for unknown reason"}));
  EXPECT_EQ(TamberRemoteConfig::GetStringConfig("cappingtimeinter", "xxx"), "30");
}

// A service whose fetch ends as told and whose fetch information says what it is told.
class ScriptedService : public engine::IRemoteConfigService {
 public:
  enum class Ending { Completed, Failed, Canceled };
  Ending ending = Ending::Completed;
  // Handed out unchanged by Info, independent of the ending, so a test can make the two disagree.
  engine::ConfigInfo info;

  // Only this overload follows the scripted ending; the one without a duration completes
  // regardless. The failing rows of the table therefore depend on the game fetching with a
  // duration.
  std::shared_future<void> FetchAsync(std::chrono::seconds) override { return Ended(ending); }
  std::shared_future<void> FetchAsync() override { return Ended(Ending::Completed); }
  std::shared_future<bool> ActivateAsync() override {
    std::promise<bool> p;
    p.set_value(true);
    return p.get_future().share();
  }
  std::shared_future<void> SetDefaultsAsync(std::map<std::string, engine::ConfigDefault>) override {
    return Ended(Ending::Completed);
  }
  engine::ConfigValue GetValue(std::string_view) const override { return {"v", engine::ValueSource::Remote}; }
  // One fixed key makes the known key count tell whether a reload took place: 1 after it, 0
  // without it.
  std::vector<std::string> Keys() const override { return {"k"}; }
  engine::ConfigInfo Info() const override { return info; }
  void Shutdown() override {}

 private:
  // Exactly one branch runs, so the promise is fulfilled once and the future is ready on return.
  // The result outlives the local promise because the shared state is kept by the future.
  static std::shared_future<void> Ended(Ending e) {
    std::promise<void> p;
    if (e == Ending::Completed) p.set_value();
    if (e == Ending::Failed) p.set_exception(std::make_exception_ptr(engine::RemoteConfigError("no")));
    if (e == Ending::Canceled) p.set_exception(std::make_exception_ptr(engine::RemoteConfigCanceled("shut")));
    return p.get_future().share();
  }
};

TEST_F(TamberRemoteConfigTest, TheCompletionStepLogsTheOutcomeAndActsOnTheFetchInformation) {
  using Ending = ScriptedService::Ending;
  using Status = engine::LastFetchStatus;
  using Reason = engine::FetchFailureReason;
  // 1,800,000,000 seconds after the Unix epoch is 2027-01-15 08:00:00 UTC. A fixed instant lets
  // the table hold complete log lines.
  const auto end = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
  // The ending decides the first line after the start line, and the fetch information decides the
  // second. Cancellation stops after its single line, and a failure with reason Invalid adds no
  // second one. Keys are loaded only when the fetch completed and the status is Success.
  struct Case {
    const char* name;
    Ending ending;
    Status status;
    Reason reason;
    std::vector<std::string> lines;  // after "Fetching data..."
    size_t keys;
  } cases[] = {
      {"success", Ending::Completed, Status::Success, Reason::Invalid,
       {"Fetch completed successfully!", "Remote data loaded and ready (last fetch time 2027-01-15 08:00:00 UTC)."}, 1},
      {"error", Ending::Failed, Status::Failure, Reason::Error,
       {"Fetch encountered an error.", "Fetch failed for unknown reason"}, 0},
      {"throttled", Ending::Failed, Status::Failure, Reason::Throttled,
       {"Fetch encountered an error.", "Fetch throttled until 2027-01-15 08:00:00 UTC"}, 0},
      {"invalid", Ending::Failed, Status::Failure, Reason::Invalid, {"Fetch encountered an error."}, 0},
      {"pending", Ending::Completed, Status::Pending, Reason::Invalid,
       {"Fetch completed successfully!", "Latest Fetch call still pending."}, 0},
      {"canceled", Ending::Canceled, Status::Failure, Reason::Invalid, {"Fetch canceled."}, 0},
      // The information says success but this fetch failed: activated, yet the keys are not reloaded.
      {"failed but success", Ending::Failed, Status::Success, Reason::Invalid,
       {"Fetch encountered an error.", "Remote data loaded and ready (last fetch time 2027-01-15 08:00:00 UTC)."}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, the key loaded by the success row would still be counted in the rows that
    // expect 0.
    TamberRemoteConfig::ResetForTests();
    auto service = std::make_shared<ScriptedService>();
    service->ending = c.ending;
    service->info.lastFetchStatus = c.status;
    service->info.lastFetchFailureReason = c.reason;
    service->info.throttledEndTime = end;
    service->info.fetchTime = end;
    TamberRemoteConfig::UseService(service);
    log.Clear();
    // A failure kept in the returned future would be rethrown by get, so this shows that the
    // completion step has absorbed it.
    EXPECT_NO_THROW(TamberRemoteConfig::FetchData().get()) << "the task completes whatever the outcome";
    TamberRemoteConfig::WaitForWorkers();
    std::vector<std::string> expected{"Fetching data..."};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(TamberRemoteConfig::KnownKeyCount(), c.keys);
  }
}

TEST_F(TamberRemoteConfigTest, WithoutAServiceEveryFetchFailsAndReadsKeepTheirDefaults) {
  // No service has been installed since the reset in SetUp. The outcome is logged like a failed
  // fetch with reason Error, and get still returns normally.
  TamberRemoteConfig::FetchData().get();
  TamberRemoteConfig::WaitForWorkers();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Fetching data...", "Fetch encountered an error.",
                                                   "Fetch failed for unknown reason"}));
  EXPECT_EQ(TamberRemoteConfig::GetIntConfig("cappingtimeinter", 9), 9);
}

struct Capping {
  int seconds = 0;
  std::string placement;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the
// namespace of Capping. A missing field or a wrong type throws, which is how the "bad" text fails
// at "seconds" before "placement" is looked up.
void from_json(const nlohmann::json& j, Capping& c) {
  j.at("seconds").get_to(c.seconds);
  j.at("placement").get_to(c.placement);
}

TEST_F(TamberRemoteConfigTest, JsonReadsFillTheResultOrLogWhyNot) {
  // The values are strings that themselves contain JSON, so the file is parsed once for the fetch
  // and each text again by the getter.
  WriteConfig({{"good", R"({"seconds": 30, "placement": "inter"})"}, {"bad", R"({"seconds": "thirty"})"}, {"empty", ""}});
  Install();
  FetchAndWait();
  log.Clear();
  std::optional<Capping> result;
  ASSERT_TRUE(TamberRemoteConfig::GetJsonConfig("good", result));
  EXPECT_EQ(result->seconds, 30);
  EXPECT_EQ(result->placement, "inter");
  EXPECT_FALSE(TamberRemoteConfig::GetJsonConfig("empty", result));
  // The result still held the good value before this call, so a miss clears it and does not leave
  // the old one standing.
  EXPECT_FALSE(result.has_value());
  EXPECT_FALSE(TamberRemoteConfig::GetJsonConfig("unknown", result));
  EXPECT_TRUE(log.Lines().empty()) << "an unknown key or an empty text is no error";
  EXPECT_FALSE(TamberRemoteConfig::GetJsonConfig("bad", result));
  EXPECT_FALSE(result.has_value());
  ASSERT_EQ(log.Lines().size(), 1u);
  // The type name is spelled as the compiler prints it, so moving or renaming Capping changes this
  // text. The exception's own wording comes from the JSON library and is not compared.
  EXPECT_TRUE(log.Lines()[0].starts_with("GetJsonConfig (anonymous namespace)::Capping , key bad, exception: ")) << log.Lines()[0];
}

TEST_F(TamberRemoteConfigTest, TheLocalDictionaryGivesDefaultsUntilAValueIsStored) {
  std::optional<Capping> capping;
  EXPECT_EQ(TamberRemoteConfig::PlayfabStringConfig("s", "d"), "d");
  EXPECT_EQ(TamberRemoteConfig::PlayfabIntConfig("i", 4), 4);
  EXPECT_FLOAT_EQ(TamberRemoteConfig::PlayfabFloatConfig("f", 1.5f), 1.5f);
  EXPECT_TRUE(TamberRemoteConfig::PlayfabBoolConfig("b", true));
  EXPECT_FALSE(TamberRemoteConfig::PlayfabJsonConfig("j", capping));
  EXPECT_FALSE(TamberRemoteConfig::GetTamberJsonConfig("j", capping));

  // Narrower than the remote flag rule: of these texts only the integer 1, with or without spaces
  // around it, gives true. Each pass overwrites the same key.
  struct Case {
    const char* text;
    bool expected;  // default false
  } flags[] = {{"1", true}, {" 1 ", true}, {"0", false}, {"2", false}, {"true", false}, {"", false}};
  for (const auto& c : flags) {
    SCOPED_TRACE(c.text);
    TamberRemoteConfig::SetPlayfabValue("b", c.text);
    EXPECT_EQ(TamberRemoteConfig::PlayfabBoolConfig("b", false), c.expected);
  }
  TamberRemoteConfig::SetPlayfabValue("b", "true");
  // With the default false above, "true" could not be told apart from a real false; the default
  // true settles that the text is not read at all.
  EXPECT_TRUE(TamberRemoteConfig::PlayfabBoolConfig("b", true)) << "the text true is no integer: the default";
  TamberRemoteConfig::SetPlayfabValue("i", "12");
  TamberRemoteConfig::SetPlayfabValue("f", "0.75");
  TamberRemoteConfig::SetPlayfabValue("j", R"({"seconds": 9, "placement": "p"})");
  EXPECT_EQ(TamberRemoteConfig::PlayfabIntConfig("i", 4), 12);
  EXPECT_FLOAT_EQ(TamberRemoteConfig::PlayfabFloatConfig("f", 1.5f), 0.75f);
  // This getter finds the text stored through SetPlayfabValue, so it reads the local dictionary
  // and needs no service or fetch.
  ASSERT_TRUE(TamberRemoteConfig::GetTamberJsonConfig("j", capping));
  EXPECT_EQ(capping->seconds, 9);
  EXPECT_EQ(TamberRemoteConfig::GetStringConfig("i", "remote"), "remote") << "the two sources stay apart";
}

TEST_F(TamberRemoteConfigTest, TheDefaultsTableGoesToTheServiceAndInitRunsOnce) {
  auto service = Install();
  TamberRemoteConfig::InitRemoteConfigDefaultData();
  TamberRemoteConfig::WaitForWorkers();
  // Read from the service itself, because no fetch has been activated and the game's getters would
  // still return the caller's default. Numbers and flags come back as text, 1 as "1" and false as
  // "false".
  EXPECT_EQ(service->GetValue("config_test_string").text, "default local string");
  EXPECT_EQ(service->GetValue("config_test_int").text, "1");
  EXPECT_EQ(service->GetValue("config_test_bool").text, "false");
  // The exact count relies on SetUp having emptied the queue; nothing in this test runs the queued
  // callback.
  EXPECT_EQ(engine::MainThreadDispatcher::Pending(), 1u) << "the do-nothing continuation on the main thread";

  TamberRemoteConfig::RemoteConfigFirebaseInit();
  TamberRemoteConfig::RemoteConfigFirebaseInit();
  EXPECT_TRUE(TamberRemoteConfig::InitSuccess);
  // Two calls but one line: the second call does not configure again.
  EXPECT_EQ(log.Count("RemoteConfig configured and ready!"), 1);
}

// Readers on many threads while the set of keys is reloaded again and again between a set of 30
// keys and one of 70: every read of the set sees one of them whole (or the empty set of the start).
TEST_F(TamberRemoteConfigTest, ReadersOnManyThreadsSeeTheOldKeySetOrTheNewOneNeverHalf) {
  // The sets share no key and differ in size, so a mixture of them would give a count other than
  // 30 or 70.
  nlohmann::json small = nlohmann::json::object(), large = nlohmann::json::object();
  for (int i = 0; i < 30; ++i) small["s" + std::to_string(i)] = "small";
  for (int i = 0; i < 70; ++i) large["l" + std::to_string(i)] = "large";
  WriteConfig(small);
  Install();
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 6; ++t) {
    // The index is captured by value because the loop variable changes and ends while the threads
    // still run.
    readers.emplace_back([&, t] {
      while (!done) {
        size_t count = TamberRemoteConfig::KnownKeyCount();
        if (count != 0 && count != 30 && count != 70) ++torn;
        // Odd threads ask for s1, s3 and s5, even ones for l0, l2 and l4, so each key exists in
        // just one of the two sets and comes and goes with the rounds.
        std::string value = TamberRemoteConfig::GetStringConfig((t % 2 ? "s" : "l") + std::to_string(t), "none");
        // An empty text is accepted because values and key set are replaced in separate steps, so
        // a key may still be known when the service no longer has it.
        if (value != "small" && value != "large" && value != "none" && !value.empty()) ++torn;
        ++reads;
      }
    });
  }
  for (int round = 0; round < 40; ++round) {
    // Even rounds write the large set and odd ones the small, so each round changes the keys,
    // including round 0, which follows the small file written at the start.
    WriteConfig(round % 2 ? small : large);
    TamberRemoteConfig::FetchDataNow();
    // The count below is exact only once the workers have finished the reload.
    TamberRemoteConfig::WaitForWorkers();
    ASSERT_EQ(TamberRemoteConfig::KnownKeyCount(), round % 2 ? 30u : 70u) << "round " << round;
  }
  // Must come before the joins, since the readers loop until they see it.
  done = true;
  for (auto& r : readers) r.join();
  EXPECT_EQ(torn, 0);
  // Guards against passing with no read made at all, when the torn count would be 0 as well.
  EXPECT_GT(reads, 0);
}

}  // namespace

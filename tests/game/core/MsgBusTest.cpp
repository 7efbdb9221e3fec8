/*
 * Checks the message bus on its own in a bare world, with a listener that writes down each call it
 * receives. An end is delivered only while the guard is open; it closes the guard, and a start or
 * a replay opens it again. The remaining tests cover the subscription list: adding during a raise,
 * duplicates, destroyed subscribers, and a second bus that must give way to the first.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/MsgBus.h"

namespace {

// Records what reaches it through the bus.
class Listener : public engine::Component {
 public:
  std::vector<std::string> heard;
  // to_string prints the bool as 1 or 0 and the float with six decimals, so a win without delay
  // reads "end 1 0.000000".
  void OnEnd(bool isWin, float delay) { heard.push_back("end " + std::to_string(isWin) + " " + std::to_string(delay)); }
  void OnStart() { heard.push_back("start"); }
  // Subscribes again on each call, so the handler list grows while the bus is still going through
  // it.
  void OnStartAddsAnother() {
    heard.push_back("first");
    MsgBus::_->OnGameStart.Subscribe(this, &Listener::OnLate);
  }
  void OnLate() { heard.push_back("late"); }
};

class MsgBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus = world.CreateGameObject("Bus")->AddComponent<MsgBus>();
    listener = world.CreateGameObject("Listener")->AddComponent<Listener>();
  }
  // The world owns the bus and the listener; the raw pointers below are valid only while their
  // objects live in it.
  engine::World world;
  MsgBus* bus = nullptr;
  Listener* listener = nullptr;
};

TEST_F(MsgBusTest, OnlyTheFirstEndBetweenTwoStartsIsDelivered) {
  bus->OnGameEnd.Subscribe(listener, &Listener::OnEnd);
  bus->GameEnd(true, 0);
  bus->GameEnd(false, 0);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"end 1 0.000000"});
  // The replay reopens the guard, so the next end arrives as the second entry.
  bus->GameReplay();
  bus->GameEnd(false, 0);
  EXPECT_EQ(listener->heard.back(), "end 0 0.000000");
  EXPECT_EQ(listener->heard.size(), 2u);
}

TEST_F(MsgBusTest, TheLoseReasonBelongsToTheEndThatGotThrough) {
  EXPECT_EQ(bus->loseReason(), LoseReason::None);
  // A reason is stored only with an end that passes the guard. A replay clears it, and a win
  // leaves None even when a reason is passed in.
  bus->GameEnd(false, 0, LoseReason::TrashHitGem);
  bus->GameEnd(false, 0, LoseReason::TimeUp);  // dropped by the guard, and so is its reason
  EXPECT_EQ(bus->loseReason(), LoseReason::TrashHitGem);
  bus->GameReplay();
  EXPECT_EQ(bus->loseReason(), LoseReason::None);
  bus->GameEnd(true, 0, LoseReason::GemGotAway);  // a win has no lose reason, whatever it is given
  EXPECT_EQ(bus->loseReason(), LoseReason::None);
  bus->GameStart();
  bus->GameEnd(false, 0);  // a rule that names no reason
  EXPECT_EQ(bus->loseReason(), LoseReason::None);
  EXPECT_EQ(LoseReasonText(LoseReason::TimeUp), "Time's up!");
  EXPECT_EQ(LoseReasonText(LoseReason::None), "");
}

TEST_F(MsgBusTest, EndWithoutHandlersStillClosesTheGuardAndStartsOpenIt) {
  bus->GameEnd(false, 0);  // nobody listening yet
  bus->OnGameEnd.Subscribe(listener, &Listener::OnEnd);
  bus->GameEnd(true, 0);
  EXPECT_TRUE(listener->heard.empty()) << "the guard closed by the first end must drop the second";
  bus->GameStart();  // no start handlers: still opens the guard
  bus->GameEnd(true, 0);
  EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(MsgBusTest, HandlersAddedDuringARaiseRunFromTheNextRaise) {
  // The first raise runs only "first", because OnLate joined during it. The second runs "first"
  // and then that one OnLate; the OnLate added during the second raise would wait for a third.
  bus->OnGameStart.Subscribe(listener, &Listener::OnStartAddsAnother);
  bus->GameStart();
  EXPECT_EQ(listener->heard, std::vector<std::string>{"first"});
  bus->GameStart();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(MsgBusTest, DoubleSubscriptionRunsTwiceAndOneUnsubscribeLeavesOne) {
  bus->OnGameStart.Subscribe(listener, &Listener::OnStart);
  bus->OnGameStart.Subscribe(listener, &Listener::OnStart);
  bus->OnGameStart.Unsubscribe(listener, &Listener::OnLate);  // never subscribed: nothing changes
  bus->GameStart();
  EXPECT_EQ(listener->heard.size(), 2u);
  // Takes away one of the two equal entries, so the next raise adds a single call and the total
  // goes from 2 to 3.
  bus->OnGameStart.Unsubscribe(listener, &Listener::OnStart);
  bus->GameStart();
  EXPECT_EQ(listener->heard.size(), 3u);
}

TEST_F(MsgBusTest, DestroyedSubscribersHearNothing) {
  bus->OnGameStart.Subscribe(listener, &Listener::OnStart);
  // The listener pointer must not be used after this line, so the test checks the bus's handler
  // count and not what was heard.
  world.Destroy(listener->gameObject());
  bus->GameStart();  // would crash or record into freed memory if the handler still ran
  EXPECT_EQ(bus->OnGameStart.count(), 0) << "and its entry is dropped, so replays do not pile them up";
}

TEST_F(MsgBusTest, ASecondBusRemovesItselfAndTheFirstKeepsItsSubscriptions) {
  bus->OnGameStart.Subscribe(listener, &Listener::OnStart);
  // The returned pointer is not kept, because the new bus and its object are gone by the next
  // line.
  world.CreateGameObject("Bus2")->AddComponent<MsgBus>();
  ASSERT_EQ(world.roots().size(), 2u) << "the duplicate's object is destroyed";
  EXPECT_EQ(world.roots()[1]->name, "Listener");
  EXPECT_EQ(MsgBus::_.get(), bus);
  // Raised through the shared handle and not the local pointer, to show that the handle still
  // leads to the bus holding the subscription.
  MsgBus::_->GameStart();
  EXPECT_EQ(listener->heard, std::vector<std::string>{"start"});
}

TEST_F(MsgBusTest, DrawUpWritesItsLogLine) {
  engine::LogCapture log;
  bus->DrawUp();
  // Comparing all captured lines means DrawUp must log this one line and nothing else.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"<color=yellow>Draw UP</color>"});
}

}  // namespace

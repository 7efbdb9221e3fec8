// Event<...>, the multicast list game systems talk through: duplicates run once per entry,
// Unsubscribe takes the last equal entry, changes during a raise count from the next raise, and
// handlers of destroyed (or being destroyed) subscribers are skipped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises Event<int> through components that write their object's name, the handler and the
// argument into one shared list, so a single comparison shows who ran, how often and in what
// order. The fixture creates the listeners, and its Raise empties the list before raising the
// event and returns what was heard. A second component changes subscriptions or destroys an object
// from inside a handler, which is how changes in the middle of a raise are produced. Some tests
// also check count() to see whether entries were really dropped.
class Listener : public Component {
 public:
  void OnScore(int points) { heard->push_back(gameObject()->name + ".OnScore " + std::to_string(points)); }
  void OnOther(int points) { heard->push_back(gameObject()->name + ".OnOther " + std::to_string(points)); }
  std::vector<std::string>* heard = nullptr;
};

// The listeners point at the fixture's heard list, so a component added without Make must have its
// pointer set before its handlers run.
class EventTest : public ::testing::Test {
 protected:
  Listener* Make(const std::string& name) {
    auto* l = world.CreateGameObject(name)->AddComponent<Listener>();
    l->heard = &heard;
    return l;
  }
  // Returns a copy, so a result stays valid when the next raise clears the list.
  std::vector<std::string> Raise(int points) {
    heard.clear();
    scored.Raise(points);
    return heard;
  }
  World world;
  Event<int> scored;
  std::vector<std::string> heard;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderWithTheArguments) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  // B is subscribed first although A was created first, so the order can only come from the
  // subscriptions.
  scored.Subscribe(b, &Listener::OnScore);
  scored.Subscribe(a, &Listener::OnScore);
  scored.Subscribe(a, &Listener::OnOther);
  EXPECT_THAT(Raise(7), ElementsAre("B.OnScore 7", "A.OnScore 7", "A.OnOther 7"));
}

TEST_F(EventTest, AHandlerSubscribedTwiceRunsTwiceAndOneUnsubscribeRemovesTheLastEntry) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  scored.Subscribe(a, &Listener::OnScore);
  scored.Subscribe(b, &Listener::OnScore);
  scored.Subscribe(a, &Listener::OnScore);
  EXPECT_THAT(Raise(1), ElementsAre("A.OnScore 1", "B.OnScore 1", "A.OnScore 1"));

  // The list goes from A, B, A to A, B. Removing the first match instead would leave B, A, and the
  // next check would fail.
  scored.Unsubscribe(a, &Listener::OnScore);
  EXPECT_THAT(Raise(2), ElementsAre("A.OnScore 2", "B.OnScore 2")) << "the first entry keeps its place";
  scored.Unsubscribe(a, &Listener::OnScore);
  EXPECT_THAT(Raise(3), ElementsAre("B.OnScore 3"));
  scored.Unsubscribe(a, &Listener::OnScore);  // none left: nothing happens
  EXPECT_EQ(scored.count(), 1);
}

TEST_F(EventTest, UnsubscribingAHandlerNeverSubscribedChangesNothing) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  scored.Subscribe(a, &Listener::OnScore);
  scored.Subscribe(b, &Listener::OnScore);
  // An entry matches when both the subscriber and the member function are equal; the two calls
  // here each get one of them wrong.
  scored.Unsubscribe(b, &Listener::OnOther);          // subscriber known, operation not
  scored.Unsubscribe(Make("C"), &Listener::OnScore);  // operation known, subscriber not
  EXPECT_EQ(scored.count(), 2);
  EXPECT_THAT(Raise(4), ElementsAre("A.OnScore 4", "B.OnScore 4"));
}

// Subscribes or unsubscribes another listener while the event is being raised.
class Meddler : public Component {
 public:
  void Subscribe(int) { event->Subscribe(other.get(), &Listener::OnScore); }
  void Unsubscribe(int) { event->Unsubscribe(other.get(), &Listener::OnScore); }
  void DestroyOther(int) {
    // The Ref reads as null once its target has been deleted, so a second raise after the deletion
    // does nothing here.
    if (other) gameObject()->world().Destroy(other->gameObject());
  }
  Event<int>* event = nullptr;
  Ref<Listener> other;
};

TEST_F(EventTest, ChangesMadeDuringARaiseTakeEffectFromTheNextRaise) {
  Listener* late = Make("Late");
  Listener* leaving = Make("Leaving");
  auto* meddler = world.CreateGameObject("Meddler")->AddComponent<Meddler>();
  meddler->event = &scored;
  scored.Subscribe(leaving, &Listener::OnScore);
  // Placed after Leaving, this handler appends Late at the end of the list while the raise is
  // still running.
  scored.Subscribe(meddler, &Meddler::Subscribe);

  meddler->other = late;
  EXPECT_THAT(Raise(1), ElementsAre("Leaving.OnScore 1")) << "subscribed during the raise: not yet";
  // The second raise runs the Late entry added by the first and adds another one, which again has
  // to wait. Late is therefore heard once but is now subscribed twice.
  EXPECT_THAT(Raise(2), ElementsAre("Leaving.OnScore 2", "Late.OnScore 2"));

  scored.Unsubscribe(meddler, &Meddler::Subscribe);
  // Two calls, because the two raises left two Late entries behind.
  scored.Unsubscribe(late, &Listener::OnScore);
  scored.Unsubscribe(late, &Listener::OnScore);
  // Subscribed ahead of Late, so the removal happens before Late's turn in the third raise.
  scored.Subscribe(meddler, &Meddler::Unsubscribe);
  scored.Subscribe(late, &Listener::OnScore);
  meddler->other = late;
  EXPECT_THAT(Raise(3), ElementsAre("Leaving.OnScore 3", "Late.OnScore 3"))
      << "unsubscribed during the raise: still runs";
  EXPECT_THAT(Raise(4), ElementsAre("Leaving.OnScore 4"));
}

TEST_F(EventTest, HandlersOfDestroyedSubscribersAreSkipped) {
  Listener* gone = Make("Gone");
  Listener* stays = Make("Stays");
  scored.Subscribe(gone, &Listener::OnScore);
  scored.Subscribe(stays, &Listener::OnScore);
  world.Destroy(gone->gameObject());  // outside a frame: deleted at once
  EXPECT_THAT(Raise(5), ElementsAre("Stays.OnScore 5"));
  // The count is read after a raise, by which time the entry of the deleted listener has been
  // removed.
  EXPECT_EQ(scored.count(), 1) << "the dead handler is dropped, not kept forever";
}

// Nothing is raised during the loop, so dead entries have to be cleared while subscribing. Up to
// two may remain afterwards, Stays and the last level, whose death no later Subscribe followed;
// the raise then leaves one.
TEST_F(EventTest, ALongRunOfShortLivedSubscribersKeepsTheListShort) {
  // A level's objects subscribe at every attempt and die with the level.
  Listener* stays = Make("Stays");
  scored.Subscribe(stays, &Listener::OnScore);
  for (int attempt = 0; attempt < 100; ++attempt) {
    Listener* level = Make("Level" + std::to_string(attempt));
    scored.Subscribe(level, &Listener::OnScore);
    world.Destroy(level->gameObject());
  }
  EXPECT_LE(scored.count(), 2);
  EXPECT_THAT(Raise(1), ElementsAre("Stays.OnScore 1"));
  EXPECT_EQ(scored.count(), 1);
}

TEST_F(EventTest, HandlersOfSubscribersBeingDestroyedAreSkippedWithinTheFrame) {
  Listener* target = Make("Target");
  Listener* bystander = Make("Bystander");
  auto* meddler = world.CreateGameObject("Meddler")->AddComponent<Meddler>();
  meddler->other = target;
  scored.Subscribe(meddler, &Meddler::DestroyOther);  // destroys Target before its turn
  scored.Subscribe(target, &Listener::OnScore);
  scored.Subscribe(bystander, &Listener::OnScore);

  // Raises the event from Update because destruction is deferred within a frame: Target still
  // exists when its turn comes. Outside a frame it would be deleted at once and the case would not
  // arise.
  struct RaiseInUpdate : Component {
    void Update() override {
      if (event) event->Raise(9);
      // Cleared after the first raise, so later frames do not raise it again.
      event = nullptr;
    }
    Event<int>* event = nullptr;
  };
  // The pointer is set before the frame runs, so its first Update already raises the event.
  world.CreateGameObject("Raiser")->AddComponent<RaiseInUpdate>()->event = &scored;
  heard.clear();
  world.Frame();
  EXPECT_THAT(heard, ElementsAre("Bystander.OnScore 9"))
      << "Target is still there until the end of the frame, but already being destroyed";
  // Target is deleted by now and the Ref to it is null, so DestroyOther runs again without effect.
  EXPECT_THAT(Raise(10), ElementsAre("Bystander.OnScore 10"));
}

}  // namespace
}  // namespace engine::test

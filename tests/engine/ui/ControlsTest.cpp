// Buttons and toggles under the pointer: canvas groups that hide elements from hit tests or turn
// controls off, press-and-release clicks on the topmost element only, and the held state's colour
// and shrink.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Hears a control's events (only scene objects subscribe).
struct Listener : Component {
  int clicks = 0;
  std::vector<bool> values;
  void Clicked() { ++clicks; }
  void Changed(bool on) { values.push_back(on); }
};

class ControlsTest : public UiFixture {
 protected:
  ControlsTest() {
    world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    panel = Element("Panel", canvas, {0, 0}, {800, 800});
    button = Element("Button", panel, {0, 0}, {400, 200})->gameObject()->AddComponent<Button>();
    listener = world.CreateGameObject("Listener")->AddComponent<Listener>();
    button->clicked.Subscribe(listener, &Listener::Clicked);
  }
  ScriptedInput& input() { return InputSystem::Of(world).Scripted(); }
  void Tap(Vec2 at) {
    input().Hold(at);
    input().Release();
    world.Frames(2);
  }

  const Vec2 centre{540, 960};
  RectTransform* panel;
  Button* button;
  Listener* listener;
};

TEST_F(ControlsTest, GroupThatStopsRaycastsHidesItsWholeSubtree) {
  RectTransform* popup = Element("Popup", canvas, {0, 0}, {300, 300});  // over the button
  Element("PopupLabel", popup, {0, 0}, {100, 100});
  auto* group = popup->gameObject()->AddComponent<CanvasGroup>();
  EXPECT_THAT(Hits(centre), ElementsAre("PopupLabel", "Popup", "Button", "Panel"));
  group->blocksRaycasts = false;
  EXPECT_THAT(Hits(centre), ElementsAre("Button", "Panel"));
  group->SetEnabled(false);  // a disabled group hands nothing down
  EXPECT_THAT(Hits(centre), ElementsAre("PopupLabel", "Popup", "Button", "Panel"));
  // A group on a plain object above the canvas covers the whole canvas.
  GameObject* holder = world.CreateGameObject("Holder");
  canvas->gameObject()->SetParent(holder);
  holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_THAT(Hits(centre), ElementsAre());
}

TEST_F(ControlsTest, ClickNeedsPressAndReleaseOverTheSameTopmostControl) {
  Tap(centre);
  EXPECT_EQ(listener->clicks, 1);
  input().Hold(centre);
  input().Hold({100, 100});  // dragged off before lifting
  input().Release();
  world.Frames(3);
  EXPECT_EQ(listener->clicks, 1);
  // A label inside the button presses the button.
  Element("Label", button->gameObject()->GetComponent<RectTransform>(), {0, 0}, {50, 50});
  Tap(centre);
  EXPECT_EQ(listener->clicks, 2);
  // A panel lying over the button takes the pointer: nothing clicks through it.
  Element("Blocker", canvas, {0, 0}, {1080, 1920});
  Tap(centre);
  EXPECT_EQ(listener->clicks, 2);
}

TEST_F(ControlsTest, ControlsTurnedOffByThemselvesOrByAGroupNeitherClickNorPress) {
  struct Case {
    bool buttonInteractable, groupInteractable, groupEnabled;
    bool clicks;
  };
  const Case cases[] = {
      {true, true, true, true},
      {false, true, true, false},
      {true, false, true, false},
      {true, false, false, true},  // a disabled group turns nothing off
  };
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    button->interactable = c.buttonInteractable;
    group->interactable = c.groupInteractable;
    group->SetEnabled(c.groupEnabled);
    listener->clicks = 0;
    input().Hold(centre);
    world.Frame();
    EXPECT_EQ(button->isPressed(), c.clicks);
    EXPECT_EQ(button->stateColor(), c.clicks ? button->pressedColor : button->disabledColor);
    input().Release();
    world.Frame();
    EXPECT_EQ(listener->clicks, c.clicks ? 1 : 0);
    EXPECT_EQ(button->Click(), c.clicks);  // code clicking it obeys the same rule
    EXPECT_EQ(button->stateColor(), c.clicks ? button->normalColor : button->disabledColor);
  }
}

TEST_F(ControlsTest, HeldControlShrinksAboutItsPivotUntilReleasedOrTurnedOff) {
  RectTransform* rect = button->gameObject()->GetComponent<RectTransform>();
  Rect normal = rect->canvasRect();
  input().Hold(centre, 2);
  world.Frames(2);
  EXPECT_TRUE(button->isPressed());
  EXPECT_TRUE(RectNear(rect->canvasRect(), {350, 865, 380, 190}));  // 0.95 about its centre
  input().Release();
  world.Frame();
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(rect->canvasRect(), normal);
  // Turned off while held: it lets go at once and the later lift clicks nothing.
  input().Hold(centre, 2);
  world.Frame();
  EXPECT_TRUE(button->isPressed());
  button->interactable = false;
  world.Frame();
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(rect->canvasRect(), normal);
  button->interactable = true;
  input().Release();
  world.Frame();
  EXPECT_EQ(listener->clicks, 1);  // only the first tap
  // Deactivated while held: no shrink left behind.
  input().Hold(centre);
  world.Frame();
  button->gameObject()->SetActive(false);
  EXPECT_EQ(rect->canvasRect(), normal);
}

TEST_F(ControlsTest, ToggleClicksLikeAButtonAndShowsItsCheckmark) {
  RectTransform* t = Element("Sound", canvas, {0, 600}, {200, 200});
  auto* check = Element("Check", t, {0, 0}, {80, 80})->gameObject()->AddComponent<UIImage>();
  auto* toggle = t->gameObject()->AddComponent<Toggle>();
  toggle->graphic = check;
  toggle->valueChanged.Subscribe(listener, &Listener::Changed);
  world.Frame();
  EXPECT_FALSE(check->enabled());
  Tap({540, 1560});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  t->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap({540, 1560});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_THAT(listener->values, ElementsAre(true));
}

}  // namespace
}  // namespace engine::test

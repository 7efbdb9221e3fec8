// A slider shows its value by its fill rect's right anchor and its handle's anchors, over any range.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIComponents.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

class SliderTest : public UiFixture {
 protected:
  SliderTest() {
    RectTransform* bar = Element("Bar", canvas, {0, 0}, {600, 40});
    fill = Element("Fill", bar);
    fill->anchorMin = {0.1f, 0};  // an inset start stays where it was authored
    fill->anchorMax = {1, 1};
    fill->sizeDelta = {0, 0};
    handle = Element("Handle", bar, {0, 0}, {40, 40});
    slider = bar->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
  }
  RectTransform* fill;
  RectTransform* handle;
  Slider* slider;
};

TEST_F(SliderTest, FillAndHandleFollowTheValueInItsRange) {
  struct Case {
    float minValue, maxValue, value;
    float shown;  // the value's fraction, as the rects show it
  };
  const Case cases[] = {
      {0, 1, 0.25f, 0.25f}, {0, 1, 1, 1},       {0, 1, 0, 0}, {0, 1, 2, 1},  // clamped to the range
      {0, 5, 2, 0.4f},      {10, 20, 15, 0.5f}, {3, 3, 3, 0},                // an empty range shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    slider->minValue = c.minValue;
    slider->maxValue = c.maxValue;
    slider->SetValue(c.value);
    EXPECT_NEAR(slider->normalizedValue(), c.shown, 1e-6);
    EXPECT_NEAR(fill->anchorMax.x, c.shown, 1e-6);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.1f);
    EXPECT_FLOAT_EQ(fill->anchorMax.y, 1);
    EXPECT_NEAR(handle->anchorMin.x, c.shown, 1e-6);
    EXPECT_NEAR(handle->anchorMax.x, c.shown, 1e-6);
  }
  slider->minValue = 0;
  slider->maxValue = 1;
  slider->SetValue(0.5f);
  EXPECT_NEAR(fill->canvasRect().width, 600 * 0.4f, 1e-3);  // from the 10 % inset to halfway
}

TEST_F(SliderTest, ValueWrittenByDataShowsOnceTheSliderStarts) {
  // Scene data sets the value field directly, out of range here; the first frame puts it right.
  RegisterUIComponents(ComponentRegistry::Global());
  auto t = Template::FromJson(nlohmann::json::parse(R"({"objects": [{"name": "Reward", "components": [
        {"type": "RectTransform"},
        {"type": "Slider", "maxValue": 4, "value": 9, "fillRect": "#fill"}],
        "children": [{"id": "fill", "name": "Fill", "components": [{"type": "RectTransform"}]}]}]})"),
                              "test.json", &world.assets());
  GameObject* o = world.Instantiate(*t, canvas->gameObject());
  auto* s = o->GetComponent<Slider>();
  world.Frame();
  EXPECT_FLOAT_EQ(s->value(), 4);
  EXPECT_FLOAT_EQ(o->FindChild("Fill")->GetComponent<RectTransform>()->anchorMax.x, 1);
}

}  // namespace
}  // namespace engine::test

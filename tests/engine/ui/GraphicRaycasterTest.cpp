// A canvas's own hit test: the elements of that canvas alone, in the event system's order, however
// the canvases stack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/GraphicRaycaster.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GraphicRaycasterTest : public UiFixture {
 protected:
  // The fixture's canvas with a panel and a button on it, and a second canvas on top of it with a
  // badge over the same spot: the screen's centre (540, 960).
  GraphicRaycasterTest() {
    RectTransform* panel = Element("Panel", canvas, {}, {400, 400});
    Element("Button", panel);
    top = Element("Top", nullptr);
    top->sortingOrder = 10;
    Element("Badge", top);
  }
  static std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> names;
    for (const RaycastResult& r : hits) names.push_back(r.gameObject->name);
    return names;
  }

  RectTransform* top;
  const Vec2 centre{540, 960};
};

TEST_F(GraphicRaycasterTest, EachCanvasReportsItsOwnElementsTopmostFirst) {
  ASSERT_THAT(Hits(centre), ElementsAre("Badge", "Button", "Panel"));
  auto* below = canvas->gameObject()->AddComponent<GraphicRaycaster>();
  auto* above = top->gameObject()->AddComponent<GraphicRaycaster>();
  EXPECT_THAT(Names(below->Raycast(centre)), ElementsAre("Button", "Panel"));
  EXPECT_THAT(Names(above->Raycast(centre)), ElementsAre("Badge"));
  EXPECT_THAT(Names(below->Raycast({540 + 150, 960})), ElementsAre("Panel"));  // beside the button
  EXPECT_THAT(below->Raycast({10, 10}), IsEmpty());
}

TEST_F(GraphicRaycasterTest, InsideACanvasItCastsThatCanvas) {
  auto* inner = canvas->gameObject()->FindChild("Panel")->AddComponent<GraphicRaycaster>();
  EXPECT_THAT(Names(inner->Raycast(centre)), ElementsAre("Button", "Panel"));
}

TEST_F(GraphicRaycasterTest, ADisabledRaycasterOrOneWithoutARectHitsNothing) {
  auto* off = canvas->gameObject()->AddComponent<GraphicRaycaster>();
  off->SetEnabled(false);
  EXPECT_THAT(off->Raycast(centre), IsEmpty());
  auto* loose = world.CreateGameObject("NoRect")->AddComponent<GraphicRaycaster>();
  EXPECT_THAT(loose->Raycast(centre), IsEmpty());
}

}  // namespace
}  // namespace engine::test

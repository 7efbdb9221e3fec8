// The game's authored sprite sheets: each loads, lists the pictures scenes and labels ask for (in the
// order `<sprite=N>` tags and emoji index lists count on), and keeps every shape inside its box.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::Shape;
using engine::Sprite;
using engine::SpriteSheet;

struct SheetCase {
  const char* file;
  std::vector<std::string> names;
  bool ordered;  // labels address these by index, so position i must hold names[i]
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.file; }

const std::vector<SheetCase> kSheets = {
    {"sprites/icons.json",
     {"coin", "video", "gem", "trash", "star", "heart", "lock", "check", "cross"},
     true},
    // happy faces 0-4, sad faces 5-9: the emotion bubble's win and lose index lists
    {"sprites/emojis.json",
     {"grin", "star_eyes", "laughing", "heart_eyes", "wink", "crying", "sad", "dizzy", "angry", "sweat"},
     true},
    {"sprites/ui.json",
     {"panel", "panelHeader", "button_green", "button_blue", "button_orange", "button_red",
      "button_grey", "round_button", "icon_home", "icon_replay", "icon_skip", "icon_settings",
      "icon_music", "icon_music_off", "icon_sound", "icon_sound_off", "icon_close", "icon_shop",
      "icon_play", "frame_win", "frame_lose", "progress_bg", "progress_fill", "bubble", "hand",
      "timer_ring", "timer_bg", "clock", "coin_counter_bg", "level_badge", "notice_win", "notice_lose"},
     false},
};

class SpriteSheetsTest : public ::testing::TestWithParam<SheetCase> {
 protected:
  engine::Assets assets{LASSO_TEST_DATA};
};

TEST_P(SpriteSheetsTest, ListsEveryNamedSprite) {
  const SheetCase& c = GetParam();
  auto sheet = assets.Load<SpriteSheet>(c.file);
  for (size_t i = 0; i < c.names.size(); ++i) {
    int found = sheet->Find(c.names[i]);
    EXPECT_GE(found, 0) << c.file << " has no '" << c.names[i] << "'";
    if (c.ordered) {
      EXPECT_EQ(found, static_cast<int>(i)) << c.file << ": '" << c.names[i] << "' moved";
    }
  }
}

// A sprite is scaled into its rect by its box, so a shape past the box would spill over neighbouring
// UI; an empty sprite would silently draw nothing.
TEST_P(SpriteSheetsTest, EverySpriteDrawsInsideItsBox) {
  auto sheet = assets.Load<SpriteSheet>(GetParam().file);
  const float slack = 1;  // sprite units
  for (const Sprite& s : sheet->sprites) {
    EXPECT_FALSE(s.shapes.empty()) << s.name;
    for (size_t k = 0; k < s.shapes.size(); ++k) {
      const Shape& shape = s.shapes[k];
      float grow = shape.fill ? 0 : shape.outlineWidth / 2;
      for (engine::Vec2 p : shape.Outline(4)) {
        ASSERT_LE(std::fabs(p.x) + grow, s.size.x / 2 + slack) << s.name << " shape " << k;
        ASSERT_LE(std::fabs(p.y) + grow, s.size.y / 2 + slack) << s.name << " shape " << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SpriteSheetsTest, ::testing::ValuesIn(kSheets),
                         [](const auto& info) {
                           std::string f = info.param.file;  // "sprites/icons.json" -> "icons"
                           return f.substr(f.find('/') + 1, f.find('.') - f.find('/') - 1);
                         });

// The tutorial places the hand so that its fingertip lands on the point to press.
TEST(SpriteSheetsHandTest, FingertipIsAtTheTopCentre) {
  engine::Assets assets{LASSO_TEST_DATA};
  auto sheet = assets.Load<SpriteSheet>("sprites/ui.json");
  const Sprite* hand = sheet->At(sheet->Find("hand"));
  ASSERT_NE(hand, nullptr);
  engine::Vec2 top{0, -1e9f};
  for (const Shape& shape : hand->shapes)
    for (engine::Vec2 p : shape.Outline(4))
      if (p.y > top.y) top = p;
  EXPECT_NEAR(top.y, hand->size.y / 2, 1.0f);
  EXPECT_NEAR(top.x, 0, 3.0f);
}

}  // namespace

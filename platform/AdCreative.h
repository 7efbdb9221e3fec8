// What an ad of our local networks shows: house creatives advertising the game's own skins and
// levels, drawn from the game's sprite sheets. In data (ads/creatives.json):
//   { "creatives": [ { "name": "skins", "title": "60 NEW LOOKS", "tagline": "…", "cta": "PLAY NOW",
//       "background": "#2d1b69", "card": "#ffffff22", "accent": "#ffd43b",
//       "pictures": [ { "sprite": "sprites/shop.json#char_ninja", "position": [-250, 0], "size": [300, 300] }
//       ] } ] }
// Positions and sizes are canvas units about the middle of the ad's stage (1080 wide). The call to
// action closes the ad; with a "link" (a screen of the game, such as "shop") it then opens that
// screen, and where the player is the game cannot open it, the button reads "ctaWithoutLink" instead.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Vec2.h"
#include "engine/render/Color.h"
#include "engine/ui/Sprite.h"

namespace engine {

struct AdPicture {
  SpriteRef sprite;
  Vec2 position;        // canvas units from the stage's centre
  Vec2 size{300, 300};  // canvas units
};

struct AdCreative {
  std::string name, title, tagline, cta;
  std::string link;                         // empty: the call to action only closes the ad
  std::string ctaWithoutLink = "PLAY NOW";  // the caption where the link cannot be followed
  Color background = Color::FromBytes(45, 27, 105);
  Color card = Color::FromBytes(255, 255, 255, 34);
  Color accent = Color::FromBytes(255, 212, 59);
  std::vector<AdPicture> pictures;
};

// The overlay's own pieces, the same for every creative; any left out is drawn as a plain rect.
//   "look": { "card": "sprites/ui.json#panel", "button": "…#button_green", "close": "…#round_button",
//             "closeIcon": "…#icon_close", "barBack": "…#progress_bg", "barFill": "…#progress_fill" }
struct AdLook {
  SpriteRef card, button, close, closeIcon, barBack, barFill;
};

struct AdCreatives {
  std::vector<AdCreative> creatives;  // shown in turn
  AdLook look;

  // Throws DataError naming the file, the creative and the entry at fault.
  static std::shared_ptr<const AdCreatives> FromJson(const nlohmann::json& j, const std::string& file,
                                                     Assets& assets);
};

}  // namespace engine

// Draws the UI's labels with SDL_ttf: every active Text on an object with a RectTransform, centred
// in its rect in white, rich-text tags stripped.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <string>

#include "engine/core/Vec2.h"
#include "engine/render/Rect.h"

struct _TTF_Font;

namespace engine {

class World;

// The font's height is 60 % of the rect's height, smaller when the line would not fit the rect's
// width. Label pictures are kept between frames and dropped once a frame no longer shows them.
class TextDrawer {
 public:
  TextDrawer(SDL_Renderer* renderer, std::string fontPath);
  ~TextDrawer();
  TextDrawer(const TextDrawer&) = delete;
  TextDrawer& operator=(const TextDrawer&) = delete;

  // Returns the number of labels drawn. Without the font (or SDL_ttf) nothing is drawn; the
  // first failure is logged once.
  int DrawLabels(World& world, Vec2 screenSize);
  // One line of plain text centred in `rect` (screen pixels, origin bottom left); false if nothing drew.
  bool DrawLine(const std::string& text, Rect rect, Vec2 screenSize);

 private:
  struct Label {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int lastFrame = 0;
  };
  _TTF_Font* Font(int pixelHeight);
  bool Ready();

  SDL_Renderer* _renderer;
  std::string _fontPath;
  bool _ttfStarted = false;
  bool _failed = false;
  int _frame = 0;
  std::map<int, _TTF_Font*> _fonts;      // by point size
  std::map<std::string, Label> _labels;  // by size and text
};

}  // namespace engine

// Label drawing with SDL_ttf: fonts by size, label pictures cached per frame.
#include "engine/render/TextDrawer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

TextDrawer::TextDrawer(SDL_Renderer* renderer, std::string fontPath)
    : _renderer(renderer), _fontPath(std::move(fontPath)) {}

TextDrawer::~TextDrawer() {
  for (auto& [key, label] : _labels) SDL_DestroyTexture(label.texture);
  for (auto& [size, font] : _fonts) TTF_CloseFont(font);
  if (_ttfStarted) TTF_Quit();
}

bool TextDrawer::Ready() {
  if (_failed) return false;
  if (!_ttfStarted) {
    if (TTF_Init() != 0) {
      _failed = true;
      Log::Warning(std::string("labels are not drawn: ") + TTF_GetError());
      return false;
    }
    _ttfStarted = true;
  }
  return true;
}

_TTF_Font* TextDrawer::Font(int pointSize) {
  if (auto it = _fonts.find(pointSize); it != _fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), pointSize);
  if (!font) {
    _failed = true;
    Log::Warning("labels are not drawn: cannot open the font " + _fontPath + " (" + TTF_GetError() + ")");
    return nullptr;
  }
  _fonts[pointSize] = font;
  return font;
}

bool TextDrawer::DrawLine(const std::string& text, Rect rect, Vec2 screen) {
  if (text.empty() || rect.width <= 0 || rect.height <= 0 || !Ready()) return false;
  int size = std::clamp(static_cast<int>(rect.height * 0.6f), 6, 160);
  TTF_Font* font = Font(size);
  if (!font) return false;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w > rect.width) {
    size = std::max(6, static_cast<int>(size * rect.width / static_cast<float>(w)));
    font = Font(size);
    if (!font) return false;
  }
  std::string key = std::to_string(size) + '|' + text;
  Label& label = _labels[key];
  if (!label.texture) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return false;
    label.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    label.width = surface->w;
    label.height = surface->h;
    SDL_FreeSurface(surface);
    if (!label.texture) return false;
  }
  label.lastFrame = _frame;
  Vec2 c = rect.center();
  SDL_FRect dst{c.x - label.width * 0.5f, screen.y - c.y - label.height * 0.5f,
                static_cast<float>(label.width), static_cast<float>(label.height)};
  SDL_RenderCopyF(_renderer, label.texture, nullptr, &dst);
  return true;
}

int TextDrawer::DrawLabels(World& world, Vec2 screen) {
  ++_frame;
  int drawn = 0;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeInHierarchy() || _failed) return;
    if (auto* text = o.GetComponent<Text>(); text && text->enabled() && !text->text.empty())
      if (auto* rect = o.GetComponent<RectTransform>())
        drawn += DrawLine(Log::PlainText(text->text), rect->screenRect(screen), screen) ? 1 : 0;
    for (auto& child : o.children()) walk(*child);
  };
  for (auto& root : world.roots()) walk(*root);
  std::erase_if(_labels, [&](auto& entry) {
    if (entry.second.lastFrame == _frame) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  return drawn;
}

}  // namespace engine

// Fonts by size, weight and outline; run pictures cached by what they show; quads by SDL_RenderCopy.
#include "engine/render/TextDrawer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Draws and measures text with SDL_ttf, keeping opened faces and rendered run pictures for reuse.
// Drawing goes from DrawRun to RunFor, which finds a cached texture or renders one with a face
// from FontFor, and then to DrawTexture, which hands the copy to the sink or to SDL. Measuring
// goes through MeasureFont, which borrows a drawing face of the right size or resizes a face kept
// for measuring. Both caches share two counters: BeginFrame advances _frame and releases entries
// by age, while _uses ranks them when a cache is full.
constexpr size_t kMaxFonts = 48;  // open font faces; label sizes rarely need more
}

TextDrawer::TextDrawer(SDL_Renderer* renderer, std::string fontPath)
    : _renderer(renderer), _fontPath(std::move(fontPath)), _boldPath(BoldFontPath(_fontPath)) {}

TextDrawer::~TextDrawer() {
  for (auto& [key, run] : _runs) SDL_DestroyTexture(run.texture);
  for (auto& [key, font] : _fonts) TTF_CloseFont(font.font);
  for (Measurer& m : _measure)
    if (m.font) TTF_CloseFont(m.font);
  if (_ttfStarted) TTF_Quit();  // SDL_ttf counts starts, so other drawers keep theirs
}

std::string TextDrawer::BoldFontPath(const std::string& regular) {
  std::filesystem::path p(regular);
  // Without an extension there is no place to insert the suffix; the empty result sends bold text
  // to the regular face.
  if (p.extension().empty()) return {};
  std::filesystem::path bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
  std::error_code error;
  return std::filesystem::is_regular_file(bold, error) ? bold.string() : std::string();
}

void TextDrawer::Fail(const std::string& why) {
  // Nothing here clears _failed, so after the first failure Start refuses every request and the
  // font is not tried again.
  if (!_failed) Log::Warning("labels are not drawn: " + why);
  _failed = true;
}

// Unlike Fail, this leaves drawing enabled: one run that cannot be rendered does not stop the
// others.
void TextDrawer::WarnOnce(const std::string& why) {
  if (!_warned) Log::Warning(why);
  _warned = true;
}

bool TextDrawer::Start() {
  if (_failed) return false;
  if (!_ttfStarted) {
    if (TTF_Init() != 0) {
      Fail(std::string("SDL_ttf does not start (") + TTF_GetError() + ")");
      return false;
    }
    _ttfStarted = true;
  }
  return true;
}

// The regular measuring face opens once; asking again changes nothing.
bool TextDrawer::Ready() { return Start() && (_measure[0].font || MeasureFont(16, false)); }

_TTF_Font* TextDrawer::OpenFace(int pixelSize, bool bold) {
  TTF_Font* font = nullptr;
  if (bold && !_boldPath.empty()) font = TTF_OpenFont(_boldPath.c_str(), pixelSize);
  if (!font) {
    font = TTF_OpenFont(_fontPath.c_str(), pixelSize);
    if (!font) {
      Fail("cannot open the font " + _fontPath + " (" + TTF_GetError() + ")");
      return nullptr;
    }
    // Reached only with the regular face, so a real bold file is not thickened a second time.
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  return font;
}

_TTF_Font* TextDrawer::MeasureFont(int pixelSize, bool bold) {
  if (!Start()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // Only a face without outline fits, since an outline changes the measured size. This lookup
  // leaves lastUse and lastFrame alone, so borrowing a face does not keep it open longer.
  if (auto it = _fonts.find(FontKey{pixelSize, bold, 0}); it != _fonts.end()) return it->second.font;
  Measurer& m = _measure[bold ? 1 : 0];
  if (!m.font) {
    m.font = OpenFace(pixelSize, bold);
    m.pixelSize = pixelSize;
  } else if (m.pixelSize != pixelSize && TTF_SetFontSize(m.font, pixelSize) == 0) {
    m.pixelSize = pixelSize;
  }
  if (m.pixelSize != pixelSize) return FontFor(pixelSize, bold, 0);  // the face would not change size
  return m.font;
}

_TTF_Font* TextDrawer::FontFor(int pixelSize, bool bold, int outline) {
  if (!Start()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The outline is part of the key because it is a setting on the face itself: plain and outlined
  // text of one size need separate faces.
  FontKey key{pixelSize, bold, outline};
  if (auto it = _fonts.find(key); it != _fonts.end()) {
    it->second.lastUse = ++_uses;
    it->second.lastFrame = _frame;
    return it->second.font;
  }
  TTF_Font* font = OpenFace(pixelSize, bold);
  if (!font) return nullptr;
  if (outline > 0) TTF_SetFontOutline(font, outline);
  // Eviction comes before the insertion, so the new face cannot be chosen: with 48 open, one
  // closes and the count returns to 48.
  if (_fonts.size() >= kMaxFonts) {
    auto oldest = std::min_element(_fonts.begin(), _fonts.end(),
                                   [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
    TTF_CloseFont(oldest->second.font);
    _fonts.erase(oldest);
  }
  _fonts[key] = {font, ++_uses, _frame};
  return font;
}

float TextDrawer::Width(std::string_view utf8, int pixelSize, bool bold) {
  TTF_Font* font = MeasureFont(pixelSize, bold);
  if (!font || utf8.empty()) return 0;
  // A string_view need not end in a zero byte, which SDL_ttf's C interface requires, hence the
  // copy.
  std::string text(utf8);
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0;
}

float TextDrawer::LineHeight(int pixelSize) {
  TTF_Font* font = MeasureFont(pixelSize, false);
  return font ? static_cast<float>(TTF_FontHeight(font)) : 0;
}

void TextDrawer::BeginFrame() {
  ++_frame;
  _runsDrawn = 0;
  std::erase_if(_fonts, [&](auto& entry) {
    // A face last used in frame 10 is kept through frame 130 and closed in frame 131. Entries hold
    // raw pointers, so the face must be closed before its entry goes.
    if (entry.second.lastFrame + kKeepFontFrames >= _frame) return false;
    TTF_CloseFont(entry.second.font);
    return true;
  });
  std::erase_if(_runs, [&](auto& entry) {
    if (entry.second.lastFrame + kKeepFrames >= _frame) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

const TextDrawer::Run* TextDrawer::RunFor(std::string_view utf8, int pixelSize, bool bold, Color color,
                                          int outline) {
  // Alpha is fixed at 255 and left out of the key; DrawRun applies it as a tint, so a fading label
  // reuses one picture.
  SDL_Color fg{Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), 255};
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  char head[48];
  std::snprintf(head, sizeof head, "%d|%d|%d|%02x%02x%02x|", pixelSize, bold ? 1 : 0, outline, fg.r, fg.g,
                fg.b);
  // The text comes last, after fields that cannot contain '|', so a '|' in a label cannot make two
  // keys collide. Regular 16 px text without outline in bytes 255, 255, 255 starts with
  // "16|0|0|ffffff|".
  std::string key = head + std::string(utf8);
  auto it = _runs.find(key);
  if (it == _runs.end()) {
    TTF_Font* font = FontFor(pixelSize, bold, outline);
    if (!font) return nullptr;
    std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), fg);
    if (!surface) {
      WarnOnce("a label's text could not be drawn: " + std::string(TTF_GetError()));
      return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    // The size must be read before the surface is freed, and the hash taken before the key is
    // moved into the map.
    Run run{texture, surface->w, surface->h, _frame, 0, std::hash<std::string>{}(key)};
    SDL_FreeSurface(surface);
    if (!texture) {
      WarnOnce("a label's picture could not be made: " + std::string(SDL_GetError()));
      return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (_runs.size() >= kMaxRuns) {
      // While copies are recorded (a sink), runs drawn in this frame stay: the frame's recorded
      // copies still use their textures. Drawn straight away, a texture is done with at once.
      auto oldest = _runs.end();
      for (auto r = _runs.begin(); r != _runs.end(); ++r)
        if ((!_sink || r->second.lastFrame != _frame) &&
            (oldest == _runs.end() || r->second.lastUse < oldest->second.lastUse))
          oldest = r;
      // When a sink is set and every run belongs to this frame, nothing is evicted and the cache
      // grows past kMaxRuns.
      if (oldest != _runs.end()) {
        SDL_DestroyTexture(oldest->second.texture);
        _runs.erase(oldest);
      }
    }
    it = _runs.emplace(std::move(key), run).first;
  }
  it->second.lastFrame = _frame;
  it->second.lastUse = ++_uses;
  // Map nodes do not move, so the pointer holds until this run is evicted, which the next RunFor
  // call may do.
  return &it->second;
}

float TextDrawer::ScreenHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return static_cast<float>(h);
}

void TextDrawer::DrawTexture(SDL_Texture* texture, Rect rect, Color tint, uint64_t id) {
  if (!_renderer || !texture) return;
  SDL_Color mod{Color::ToByte(tint.r), Color::ToByte(tint.g), Color::ToByte(tint.b), Color::ToByte(tint.a)};
  // Flips from a bottom-left to SDL's top-left origin: on an output 600 high, a rect with y 100
  // and height 20 lands at 480.
  SDL_FRect dst{rect.x, ScreenHeight() - (rect.y + rect.height), rect.width, rect.height};
  if (_sink) {
    _sink(texture, id ? id : reinterpret_cast<uintptr_t>(texture), dst, mod);
    return;
  }
  // Colour and alpha mods stay on the texture, so they are set before each copy; otherwise a
  // cached run would keep its previous tint.
  SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(texture, mod.a);
  SDL_RenderCopyF(_renderer, texture, nullptr, &dst);
}

bool TextDrawer::DrawRun(std::string_view utf8, int pixelSize, bool bold, Color color, Vec2 topLeft,
                         float alpha, Color outlineColor, int outlinePx) {
  if (!_renderer || utf8.empty() || !Ready()) return false;
  // Blank runs would show nothing, so they take no cache entry.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c == ' ' || c == '\t'; })) return false;
  float a = color.a * alpha;
  if (a <= 0) return false;
  // Whole pixels keep glyph edges sharp.
  float x = std::round(topLeft.x), y = std::round(topLeft.y);
  if (outlinePx > 0 && outlineColor.a > 0) {
    // The outlined picture is outlinePx larger on every side than the glyphs it goes around.
    if (const Run* o = RunFor(utf8, pixelSize, bold, outlineColor, outlinePx)) {
      // For text at (100, 200) with a 2 px outline and a 50 by 20 picture, the outline's is 54 by
      // 24: its box starts at (98, 178) and the text's at (100, 180), leaving 2 px all round.
      Rect box{x - outlinePx, y + outlinePx - o->height, static_cast<float>(o->width),
               static_cast<float>(o->height)};
      DrawTexture(o->texture, box, Color(1, 1, 1, outlineColor.a * a), o->id);
    }
  }
  // Requested only after the outline is drawn, since this call may evict the outline's run;
  // drawing second also puts the glyphs on top.
  const Run* run = RunFor(utf8, pixelSize, bold, color, 0);
  if (!run) return false;
  Rect box{x, y - run->height, static_cast<float>(run->width), static_cast<float>(run->height)};
  DrawTexture(run->texture, box, Color(1, 1, 1, a), run->id);
  ++_runsDrawn;
  return true;
}

}  // namespace engine

// The labels' font renderer on SDL_ttf, bound to one SDL renderer: measures text, keeps fonts by
// size and weight and the pictures of drawn runs between frames, and draws them as textured quads.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Vec2.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/ui/TextLayout.h"

struct _TTF_Font;

namespace engine {

// Measuring at a size no label is drawn at opens no face of its own: one face per weight is set to
// that size (a best fit tries several sizes to keep one, and opening a face reads the font file).
// Screen positions are pixels with the origin at the bottom left, as UI rects are. Without the
// font (or SDL_ttf) nothing is measured or drawn and nothing fails; the first failure is logged
// once. Measuring works without a renderer (headless), drawing does not.
class TextDrawer : public TextMeasure {
 public:
  // A run picture not drawn for this many frames is released.
  static constexpr int kKeepFrames = 3;
  // A font face not used for this many frames is closed (the sizes a best fit tried and left, a
  // screen no longer shown); each holds its tables and glyph cache, about 150 KiB.
  static constexpr int kKeepFontFrames = 120;
  // Run pictures kept at most, whatever the frames say (the least recently drawn go first), so a
  // renderer whose frames are never announced cannot grow without bound.
  static constexpr size_t kMaxRuns = 512;
  static constexpr int kMaxPixelSize = 512;  // larger requests are drawn at this size

  // Bold runs use the "-Bold" file next to `fontPath` (DejaVuSans.ttf → DejaVuSans-Bold.ttf) when
  // there is one, else the regular font drawn bold.
  TextDrawer(SDL_Renderer* renderer, std::string fontPath);
  ~TextDrawer() override;
  TextDrawer(const TextDrawer&) = delete;
  TextDrawer& operator=(const TextDrawer&) = delete;

  static std::string BoldFontPath(const std::string& regularPath);

  // Whether text can be measured: SDL_ttf started and the regular font opens.
  bool Ready();
  SDL_Renderer* renderer() const { return _renderer; }

  float Width(std::string_view utf8, int pixelSize, bool bold) override;
  float LineHeight(int pixelSize) override;

  // Call at the start of every frame that draws labels: releases the run pictures that the last
  // kKeepFrames frames did not draw.
  void BeginFrame();

  // One run with the top-left corner of its line box at `topLeft`, in `color` (its alpha times
  // `alpha`), over an outline `outlinePx` wide in `outlineColor` when that is not clear. False if
  // nothing was drawn.
  bool DrawRun(std::string_view utf8, int pixelSize, bool bold, Color color, Vec2 topLeft, float alpha = 1,
               Color outlineColor = Color::Clear(), int outlinePx = 0);
  // A texture stretched over `rect`, its colours multiplied by `tint`; `id` names what it shows
  // (0: the texture's address does).
  void DrawTexture(SDL_Texture* texture, Rect rect, Color tint, uint64_t id = 0);

  // Where texture copies go instead of straight to the renderer (the render system records them).
  using CopySink = std::function<void(SDL_Texture*, uint64_t id, const SDL_FRect& dst, SDL_Color mod)>;
  void SetCopySink(CopySink sink) { _sink = std::move(sink); }

  int runsDrawn() const { return _runsDrawn; }  // since the frame began
  size_t openFonts() const { return _fonts.size(); }
  size_t cachedRuns() const { return _runs.size(); }

 private:
  struct Run {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int lastFrame = 0;
    uint64_t lastUse = 0;
    uint64_t id = 0;  // what it shows: its key's hash
  };
  struct Font {
    _TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
    int lastFrame = 0;
  };
  using FontKey = std::tuple<int, bool, int>;  // pixel size, bold, outline px

  struct Measurer {
    _TTF_Font* font = nullptr;
    int pixelSize = 0;  // the size it is set to
  };

  bool Start();  // SDL_ttf, once
  _TTF_Font* OpenFace(int pixelSize, bool bold);
  _TTF_Font* FontFor(int pixelSize, bool bold, int outline);
  // The face of that size and weight when one is open for drawing, else the weight's measuring face.
  _TTF_Font* MeasureFont(int pixelSize, bool bold);
  const Run* RunFor(std::string_view utf8, int pixelSize, bool bold, Color color, int outline);
  void Fail(const std::string& why);
  void WarnOnce(const std::string& why);
  float ScreenHeight() const;

  SDL_Renderer* _renderer;
  std::string _fontPath, _boldPath;
  bool _ttfStarted = false;
  bool _failed = false;  // no font: nothing draws from now on
  bool _warned = false;  // a single run could not be drawn
  int _frame = 0;
  uint64_t _uses = 0;
  int _runsDrawn = 0;
  std::map<FontKey, Font> _fonts;
  Measurer _measure[2];  // regular, bold
  std::map<std::string, Run> _runs;  // by size, weight, outline, colour and text
  CopySink _sink;
};

}  // namespace engine

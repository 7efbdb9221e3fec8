// Draws one sprite of the game's sprite sheets into square PNG pictures with a transparent
// surround, through the game's own renderer: the desktop icons come from the game's art.
//   lasso_render_icon DATA_DIR SHEET#NAME SIZE:OUT.png [SIZE:OUT.png ...]
// e.g. lasso_render_icon data sprites/app.json#app_icon 48:icons/48.png 256:icons/256.png
// The sprite is drawn at four times the size and each 4 × 4 block averaged (weighted by its
// alpha), so the curved edges are smooth even at 16 pixels.
#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

namespace {

constexpr int kSupersample = 4;

engine::Image Shrink(const engine::Image& big, int factor) {
  engine::Image small(big.width / factor, big.height / factor);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const uint8_t* p = &big.rgba[((static_cast<size_t>(y) * factor + dy) * big.width + x * factor + dx) * 4];
          double a = p[3] / 255.0;
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
          sum[3] += a;
        }
      uint8_t* q = &small.rgba[(static_cast<size_t>(y) * small.width + x) * 4];
      for (int c = 0; c < 3; ++c) q[c] = sum[3] > 0 ? static_cast<uint8_t>(sum[c] / sum[3] + 0.5) : 0;
      q[3] = static_cast<uint8_t>(sum[3] / (factor * factor) * 255 + 0.5);
    }
  return small;
}

engine::Image Draw(const std::string& dataDir, const std::string& sheetFile, const std::string& name, int size) {
  engine::WorldOptions options;
  options.dataDir = dataDir;
  engine::World world(std::move(options));
  auto backend = std::make_unique<engine::OffscreenBackend>(size * kSupersample, size * kSupersample);
  engine::OffscreenBackend* picture = backend.get();
  auto& render = engine::RenderSystem::Of(world);
  render.SetBackend(std::move(backend));
  render.barColor = engine::Color(0, 0, 0, 0);  // no camera: the whole picture is this, then the sprite

  auto sheet = engine::SpriteSheet::FromJson(world.assets().ReadJson(sheetFile), sheetFile, world.assets());
  int index = sheet->Find(name);
  if (index < 0) throw std::runtime_error(sheetFile + " has no sprite named '" + name + "'");

  engine::GameObject* canvas = world.CreateGameObject("Canvas");
  canvas->layer = engine::Layers::NameToLayer("UI");
  canvas->AddComponent<engine::RectTransform>();
  engine::GameObject* icon = world.CreateGameObject("Icon", canvas);
  icon->layer = canvas->layer;
  auto* rect = icon->AddComponent<engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  auto* image = icon->AddComponent<engine::UIImage>();
  image->sprite = {sheet, index};
  image->preserveAspect = true;
  render.DrawFrame();
  return Shrink(picture->ReadPixels(), kSupersample);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s DATA_DIR SHEET#NAME SIZE:OUT.png [SIZE:OUT.png ...]\n", argv[0]);
    return 2;
  }
  std::string sprite = argv[2];
  size_t hash = sprite.find('#');
  if (hash == std::string::npos) {
    std::fprintf(stderr, "lasso_render_icon: '%s' is not SHEET#NAME\n", argv[2]);
    return 2;
  }
  try {
    for (int i = 3; i < argc; ++i) {
      std::string arg = argv[i];
      size_t colon = arg.find(':');
      int size = 0;
      auto [end, ec] = std::from_chars(arg.data(), arg.data() + (colon == std::string::npos ? 0 : colon), size);
      if (colon == std::string::npos || ec != std::errc() || end != arg.data() + colon || size < 8 || size > 1024) {
        std::fprintf(stderr, "lasso_render_icon: '%s' is not SIZE:OUT.png (SIZE 8 to 1024)\n", argv[i]);
        return 2;
      }
      engine::SavePng(arg.substr(colon + 1), Draw(argv[1], sprite.substr(0, hash), sprite.substr(hash + 1), size));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lasso_render_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}

/*
 * Turns key releases into steps through the picture lists and writes the screen to a numbered PNG.
 * Each index wraps at the ends of its list, and the length of `up` alone sets the cycle of the
 * pair, with `down` following by the same index. ThumbFile and SaveScreen are static and use no
 * state of the component, so other code can name and save pictures through them.
 */
#include "game/ui/CaptureLevelThumb.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

namespace {
// The lists are authored non-empty; an empty one steps nowhere instead of dividing by zero.
int Wrap(int value, size_t size) {
  // C++ gives a remainder the sign of the dividend, so the second modulo lifts a negative one: -1
  // of 5 gives -1, then 4.
  const int n = static_cast<int>(size);
  return n > 0 ? ((value % n) + n) % n : -1;
}
}  // namespace

void CaptureLevelThumb::Start() {
  // Steps on from the stored index, so the default -1 opens on picture 0.
  LoadNext();
  LoadNextBg();
}

void CaptureLevelThumb::Update() {
  auto& input = engine::InputSystem::Of(world());
  if (input.GetKeyUp(engine::Key::D)) LoadNext();
  else if (input.GetKeyUp(engine::Key::A)) LoadPrev();
  else if (input.GetKeyUp(engine::Key::R)) LoadNextBg();
  else if (input.GetKeyUp(engine::Key::Space)) Capture();
}

void CaptureLevelThumb::ShowPair() {
  if (count < 0) return;
  if (upImg) upImg->sprite = up[static_cast<size_t>(count)];
  // Where `down` is shorter than `up`, the lower image keeps its last picture.
  if (downImg && static_cast<size_t>(count) < down.size()) downImg->sprite = down[static_cast<size_t>(count)];
}

void CaptureLevelThumb::LoadNext() {
  count = Wrap(count + 1, up.size());
  ShowPair();
}

void CaptureLevelThumb::LoadPrev() {
  // Adding the size before taking one off wraps backwards: from 0 of 5, 0 + 5 - 1 = 4, the last
  // pair.
  count = Wrap(count + static_cast<int>(up.size()) - 1, up.size());
  ShowPair();
}

void CaptureLevelThumb::LoadNextBg() {
  bgCount = Wrap(bgCount + 1, bg.size());
  if (bgImg && bgCount >= 0) bgImg->sprite = bg[static_cast<size_t>(bgCount)];
}

void CaptureLevelThumb::Capture() { SaveScreen(world(), ThumbFile("Thumb", count + 1)); }

std::filesystem::path CaptureLevelThumb::ThumbFile(const std::filesystem::path& folder, int number) {
  return folder / (std::to_string(number) + ".png");
}

void CaptureLevelThumb::SaveScreen(engine::World& world, const std::filesystem::path& file,
                                   std::optional<engine::Vec2> size) {
  if (file.has_parent_path()) {
    // A folder that already exists is no error; a real failure is rethrown with the folder's name
    // in it.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) throw std::runtime_error("cannot make the folder " + file.parent_path().string() + ": " + error.message());
  }
  auto& render = engine::RenderSystem::Of(world);
  if (size) render.Screenshot(file, *size);
  else render.Screenshot(file);
}

void CaptureLevelThumb::Register(engine::ComponentRegistry& registry) {
  registry.Add<CaptureLevelThumb>("CaptureLevelThumb")
      .Field("up", &CaptureLevelThumb::up)
      .Field("down", &CaptureLevelThumb::down)
      .Field("bg", &CaptureLevelThumb::bg)
      .Field("count", &CaptureLevelThumb::count)
      .Field("bgCount", &CaptureLevelThumb::bgCount)
      .Field("upImg", &CaptureLevelThumb::upImg)
      .Field("downImg", &CaptureLevelThumb::downImg)
      .Field("bgImg", &CaptureLevelThumb::bgImg);
}

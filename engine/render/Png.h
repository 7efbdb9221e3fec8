// PNG files through libpng: screenshots out, pictures in. Both throw std::runtime_error naming the
// file and the reason; a failed write leaves no half-written file under the target name.
#pragma once

#include <filesystem>

#include "engine/render/Image.h"

namespace engine {

void SavePng(const std::filesystem::path& file, const Image& image);
Image LoadPng(const std::filesystem::path& file);

}  // namespace engine

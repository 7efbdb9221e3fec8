// PNG reading and writing through libpng's simplified API.
#include "engine/render/Png.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

void SavePng(const std::filesystem::path& file, const Image& image) {
  // libpng reads height rows of width × 4 bytes from the buffer, so a shorter one would be read
  // past its end. The cast to size_t comes first so the product does not overflow int.
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    throw std::runtime_error("cannot write " + file.string() + ": the image is empty or malformed");
  // Write beside the target and rename, so a crash or a full disk never leaves a truncated picture.
  std::filesystem::path temp = file;
  // Appending to the full name, shot.png to shot.png.part, keeps both in one directory, so the
  // rename need not cross file systems.
  temp += ".part";
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  int ok = png_image_write_to_file(&png, temp.c_str(), 0, image.rgba.data(), image.width * 4, nullptr);
  if (!ok) {
    // The message lives inside png, so it is copied out before the cleanup.
    std::string why = png.message;
    png_image_free(&png);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    throw std::runtime_error("cannot write " + file.string() + ": " + why);
  }
  std::error_code ec;
  // Replaces an existing target. The error-code form does not throw, which leaves time to remove
  // the temporary file.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;  // the rename's cause is the one to tell
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error("cannot write " + file.string() + ": " + ec.message());
  }
}

Image LoadPng(const std::filesystem::path& file) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // Reads the header, which gives the size for the pixel buffer before the second call fills it.
  if (!png_image_begin_read_from_file(&png, file.c_str()))
    throw std::runtime_error("cannot read " + file.string() + ": " + png.message);
  // Asks libpng to convert whatever the file holds, such as grey or palette pixels, to 8-bit RGBA.
  png.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), image.width * 4, nullptr)) {
    std::string why = png.message;
    png_image_free(&png);
    throw std::runtime_error("cannot read " + file.string() + ": " + why);
  }
  return image;
}

}  // namespace engine

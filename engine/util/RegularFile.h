// Reading a file that must be an ordinary file of bounded size. A FIFO, a character device or a
// directory placed where a data, cache or script file belongs would block a plain open() or read
// forever (or "read" as empty); these calls refuse them without blocking, and refuse a file that
// is larger than its reader is willing to hold.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

struct FileRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The whole file. Opened without blocking and checked on the open descriptor, so a file swapped
// for a FIFO after a check is refused too. Throws FileRefused saying "cannot be opened (why)",
// "is not a regular file" or "is larger than N bytes".
std::string ReadRegularFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace engine

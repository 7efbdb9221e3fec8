#include "engine/util/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string ReadRegularFile(const std::filesystem::path& path, size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw FileRefused(path.string() + " cannot be opened (" + std::strerror(errno) + ")");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    throw FileRefused(path.string() + " is not a regular file");
  auto tooLarge = [&] {
    return FileRefused(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
  };
  if (static_cast<uintmax_t>(st.st_size) > maxBytes) throw tooLarge();
  // Read to the end, not to st_size: the file may grow meanwhile, and the cap still holds.
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileRefused(path.string() + " cannot be read (" + std::strerror(errno) + ")");
    if (n == 0) return text;
    if (text.size() + static_cast<size_t>(n) > maxBytes) throw tooLarge();
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace engine

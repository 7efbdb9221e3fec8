// Bad outside data (a scene, template or catalogue file): the message names the file, the object
// and the field. Thrown while loading; the loader's caller reports it once and carries on.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine

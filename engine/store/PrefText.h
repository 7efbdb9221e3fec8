// Text forms of stored values, shared by every store so listings read the same.
#pragma once

#include <string>

#include "engine/util/NumberText.h"

namespace engine {

// Shortest text that reads back as the same float ("0.1", "3", "1e+30").
inline std::string FloatText(float value) { return ShortestText(value); }

}  // namespace engine

// libFuzzer target: arbitrary bytes read as a template or scene file. Loading must either build
// the definitions or throw a DataError naming what is wrong; any other outcome is a finding.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Template.h"
#include "game/GameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterGameComponents(), true);
  (void)registered;
  // Not JSON at all is the parser's business, not the loader's.
  nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return -1;  // keeps it out of the corpus
  // Fresh each time: a file a template names is read anew, so one input never depends on another.
  engine::Assets assets(LASSO_DEFAULT_DATA);
  try {
    engine::Template::FromJson(j, "fuzz.json", &assets);
  } catch (const engine::DataError&) {
  }
  return 0;
}

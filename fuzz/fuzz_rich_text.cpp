// libFuzzer target: arbitrary bytes as a label's text through the rich-tag parser, which promises
// never to throw, never to make an empty run, and to merge neighbouring runs of the same style.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/ui/RichText.h"

namespace {
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "rich text: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<engine::RichItem> items = engine::RichText::Parse(text);
  size_t shown = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::RichItem& item = items[i];
    if (item.kind != engine::RichItem::Kind::Run) continue;
    Require(!item.text.empty(), "an empty run");
    shown += item.text.size();
    if (i > 0 && items[i - 1].kind == engine::RichItem::Kind::Run)
      Require(items[i - 1].color != item.color || items[i - 1].bold != item.bold,
              "two neighbouring runs of the same style");
  }
  // Runs only ever show characters of the text (tags and breaks are taken out, nothing is added).
  Require(shown <= size, "runs longer than the text");
  return 0;
}

#!/usr/bin/env python3
"""Writes the UI sprite sheets data/sprites/{icons,emojis,ui,shop,app}.json and the worlds' backdrops
data/sprites/worlds.json from the drawings in this folder (icons.py, emojis.py, ui.py, shop.py, app.py,
worlds.py; shape helpers in shapes.py). Run from anywhere: python3 tools/sprites/make_sprites.py.
shop.py draws the skin thumbnails from the character skeleton and the catalogue tables, so run
tools/skeletons/make_character.py and tools/shop/make_catalogues.py first.
A sprite's position in icons.json and emojis.json is its `<sprite=N>` index: append, never reorder."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import app  # noqa: E402
import emojis  # noqa: E402
import icons  # noqa: E402
import shop  # noqa: E402
import ui  # noqa: E402
import worlds  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "sprites"))


def dump(sheet, path):
    lines = ['{', '  "sprites": [']
    sp = sheet["sprites"]
    for i, s in enumerate(sp):
        lines.append('    {"name": %s, "size": %s, "shapes": [' % (json.dumps(s["name"]), json.dumps(s["size"])))
        for k, sh in enumerate(s["shapes"]):
            lines.append('      ' + json.dumps(sh, separators=(", ", ": ")) + (',' if k + 1 < len(s["shapes"]) else ''))
        lines.append('    ]}' + (',' if i + 1 < len(sp) else ''))
    lines += ['  ]', '}']
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for mod, name in ((icons, "icons"), (emojis, "emojis"), (ui, "ui"), (shop, "shop"), (app, "app"),
                      (worlds, "worlds")):
        dump(mod.sheet(), os.path.join(OUT, "%s.json" % name))
    print("wrote", OUT)


if __name__ == "__main__":
    main()

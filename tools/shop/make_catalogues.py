#!/usr/bin/env python3
"""Writes the shop's skin catalogues data/shop/characters.json and data/shop/ropes.json.

Run from anywhere: python3 tools/shop/make_catalogues.py (after tools/skeletons/make_character.py,
whose SKINS list the characters in shop order; then tools/sprites/make_sprites.py draws the
thumbnails named here). A catalogue entry's position is its id in the shop, in the ownership keys
and in the free-skin reward: append, never reorder. The start-up grant owns ids 0-49, so each list
needs more than 50 entries for anything to be left to win or buy.

Rope skins are either a colour gradient drawn over the shop's default (white braid) material, or a
material set of our own (braids, chains, ribbons, stripes, dashes, solid neon) under a white gradient.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "skeletons"))
import make_character  # noqa: E402

OUT = os.path.join(ROOT, "data", "shop")
SHEET = "sprites/shop.json#"

# The line under a colour skin: a braid in white and grey, so the gradient shows its own colours.
DEFAULT_MATERIALS = [{"name": "RopeBraidWhite", "pattern": "braid", "color": "#ffffff", "accent": "#a7a7b4",
                      "tileLength": 0.22}]
DEFAULT_COLORS = ["#ffffff"]


def braid(name, color, accent, tile=0.22):
    return {"name": name, "pattern": "braid", "color": color, "accent": accent, "tileLength": tile}


def stripes(name, color, accent, tile):
    return {"name": name, "pattern": "stripes", "color": color, "accent": accent, "tileLength": tile}


def dashes(name, color, tile):
    return {"name": name, "pattern": "dashes", "color": color, "tileLength": tile}


def solid(name, color):
    return {"name": name, "pattern": "solid", "color": color}


# (shop name, "color", gradient) or (shop name, "material", materials). Entry 0 is the starter rope.
ROPES = [
    ("Classic Braid", "material", ["materials/rope_braid.json"]),
    ("Sunset", "color", ["#ff8a3d", "#ff3d7f"]),
    ("Steel Chain", "material", [stripes("SteelChain", "#c9d2de", "#4a5566", 0.12)]),
    ("Ocean", "color", ["#31c6ff", "#2456d6"]),
    ("Candy Cane", "material", [stripes("CandyCane", "#ffffff", "#e8403a", 0.2)]),
    ("Forest", "color", ["#9be06b", "#2f7a3f"]),
    ("Jute Braid", "material", [braid("JuteBraid", "#c9a46a", "#6b4a2f")]),
    ("Bubblegum", "color", ["#ff9cc8", "#b06bff"]),
    ("Red Ribbon", "material", [stripes("RedRibbon", "#e8403a", "#ff8a7a", 0.5)]),
    ("Lemonade", "color", ["#fff36b", "#ffb627"]),
    ("Neon Pink", "material", [solid("NeonPink", "#ff3df5")]),
    ("Ice", "color", ["#ffffff", "#8fd8ff"]),
    ("Silk Braid", "material", [braid("SilkBraid", "#ffd6ec", "#d46a9f")]),
    ("Fire", "color", ["#ffd23f", "#ff5a1f", "#c0283b"]),
    ("Gold Chain", "material", [stripes("GoldChain", "#ffe27a", "#a8700e", 0.12)]),
    ("Mint", "color", ["#d4ffe9", "#3fd6a0"]),
    ("Blue Ribbon", "material", [stripes("BlueRibbon", "#3fa9f5", "#9fd6ff", 0.5)]),
    ("Grape", "color", ["#c77dff", "#5a2fa0"]),
    ("Morse", "material", [dashes("Morse", "#ffffff", 0.3)]),
    ("Peach", "color", ["#ffd0a8", "#ff8a7a"]),
    ("Navy Braid", "material", [braid("NavyBraid", "#3b5b9a", "#16244a")]),
    ("Lava", "color", ["#ff8a00", "#c0283b", "#3a0a0a"]),
    ("Zebra", "material", [stripes("Zebra", "#f4f4f4", "#1c1c24", 0.16)]),
    ("Sky", "color", ["#bfe9ff", "#5aa9f5"]),
    ("Neon Green", "material", [solid("NeonGreen", "#3dff7a")]),
    ("Cherry", "color", ["#ff4b6b", "#9a0f2f"]),
    ("Tiger", "material", [stripes("Tiger", "#ff9f1c", "#1c1c24", 0.2)]),
    ("Aurora", "color", ["#3dffb4", "#3d9aff", "#b06bff"]),
    ("Black Braid", "material", [braid("BlackBraid", "#4a4a58", "#16161e")]),
    ("Coral", "color", ["#ff7f6b", "#ffb36b"]),
    ("Bee", "material", [stripes("Bee", "#ffd23f", "#1c1c24", 0.18)]),
    ("Midnight", "color", ["#3a3f8f", "#0f1230"]),
    ("Laser", "material", [dashes("Laser", "#ff3d3d", 0.16)]),
    ("Tropical", "color", ["#ffe14d", "#3fd6a0", "#31c6ff"]),
    ("Copper Chain", "material", [stripes("CopperChain", "#e8955a", "#7a3f1c", 0.12)]),
    ("Lilac", "color", ["#e6d0ff", "#9a6bff"]),
    ("Green Ribbon", "material", [stripes("GreenRibbon", "#2fb35a", "#8fe0a8", 0.5)]),
    ("Toxic", "color", ["#d4ff3d", "#3dbd2f"]),
    ("Rose Braid", "material", [braid("RoseBraid", "#ff8fb0", "#a8334f")]),
    ("Gold", "color", ["#fff0a8", "#e0a526", "#a8700e"]),
    ("Neon Blue", "material", [solid("NeonBlue", "#3df5ff")]),
    ("Silver", "color", ["#ffffff", "#a9b4c2"]),
    ("Barber Pole", "material", [stripes("BarberPole", "#ffffff", "#2456d6", 0.24)]),
    ("Rainbow", "color", ["#ff5470", "#ffc43a", "#5ad35f", "#3fa9f5", "#b06bff"]),
    ("Mint Braid", "material", [braid("MintBraid", "#b8f5dc", "#2f9e74")]),
    ("Galaxy", "color", ["#2b1d6e", "#b06bff", "#3df5ff"]),
    ("Stitches", "material", [dashes("Stitches", "#ffd23f", 0.12)]),
    ("Flamingo", "color", ["#ffb3cf", "#ff5f8f"]),
    ("Purple Ribbon", "material", [stripes("PurpleRibbon", "#8a4fe0", "#c9a8ff", 0.5)]),
    ("Sea Glass", "color", ["#c7fff0", "#5ad3c9", "#2f8f9e"]),
    # --- past the start-up grant: won with the reward bar or bought ---
    ("Neon Orange", "material", [solid("NeonOrange", "#ff9a3d")]),
    ("Ember", "color", ["#ffe14d", "#ff8a3d", "#5a1010"]),
    ("Iron Chain", "material", [stripes("IronChain", "#8a97ab", "#2b2f3a", 0.1)]),
    ("Cotton Candy", "color", ["#9fd6ff", "#ffb3cf"]),
    ("Ruby Braid", "material", [braid("RubyBraid", "#e8405a", "#6e0f24")]),
    ("Emerald", "color", ["#7fe08a", "#0f7a4a"]),
    ("Golden Ribbon", "material", [stripes("GoldenRibbon", "#ffd23f", "#fff0a8", 0.5)]),
    ("Twilight", "color", ["#ff8a7a", "#b06bff", "#2456d6"]),
    ("Neon Purple", "material", [solid("NeonPurple", "#c43dff")]),
    ("Prism", "color", ["#ff3d7f", "#ffe14d", "#3dff7a", "#3df5ff", "#7a3dff", "#ff3df5"]),
]


def character_price(cid):
    """Coins for character `cid`: the starter is free, then each one costs more than the last."""
    return 0 if cid == 0 else 400 + 150 * cid


def rope_price(rid):
    return 0 if rid == 0 else 300 + 120 * rid


def characters():
    entries = []
    for cid, (skin, name, _) in enumerate(make_character.SKINS):
        entries.append({"name": name, "itemThumb": SHEET + "char_" + skin, "skinId": skin,
                        "price": character_price(cid)})
    return {"skeleton": "skeletons/character.json", "data": entries}


def rope_thumb(rid):
    return "rope_%d" % rid


def ropes():
    entries = []
    for rid, (name, kind, look) in enumerate(ROPES):
        e = {"name": name, "itemThumb": SHEET + rope_thumb(rid), "type": kind}
        e["materials" if kind == "material" else "colors"] = look
        e["price"] = rope_price(rid)
        entries.append(e)
    return {"data": entries}


def dump(catalogue, path):
    lines = ["{"]
    if "skeleton" in catalogue:
        lines.append('  "skeleton": %s,' % json.dumps(catalogue["skeleton"]))
    lines.append('  "data": [')
    rows = [json.dumps(e, ensure_ascii=False) for e in catalogue["data"]]
    lines.append(",\n".join("    " + r for r in rows))
    lines += ["  ]", "}"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    assert len(make_character.SKINS) > 50 and len(ROPES) > 50, "the start-up grant owns ids 0-49"
    names = [n for n, _, _ in ROPES]
    assert len(names) == len(set(names)), "rope names must be unique"
    os.makedirs(OUT, exist_ok=True)
    dump(characters(), os.path.join(OUT, "characters.json"))
    dump(ropes(), os.path.join(OUT, "ropes.json"))
    print("wrote data/shop/characters.json (%d) and data/shop/ropes.json (%d)" % (len(make_character.SKINS), len(ROPES)))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Makes docs/levels.png, the contact sheet of every catalogue level, from `lasso thumbs`.

    /usr/bin/python3 tools/levels_sheet.py [--lasso build/lasso] [--out docs/levels.png] [--columns 8]
    make levels-sheet                        (the same, after building the program)

Runs the built program's `thumbs` command into a temporary folder, then lays the pictures out in
catalogue order, each with its level number, under a heading for each world of the catalogue
(data/levels/catalogue.json; a catalogue without worlds gets no headings). Needs Pillow, which Debian's
python3-pil gives Debian's own /usr/bin/python3 only; run by another python3 (pyenv, conda, a virtual
environment) without Pillow, the script starts again in /usr/bin/python3.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    system = "/usr/bin/python3"
    if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
        os.execv(system, [system] + sys.argv)
    sys.exit("levels_sheet.py needs Pillow in Debian's /usr/bin/python3: apt-get install python3-pil")

THUMB = (270, 480)  # rendered at this size, shown at half of it
CELL = (135, 240)
GAP = 8
FONT = os.path.join(ROOT, "data", "fonts", "DejaVuSans-Bold.ttf")  # the game's own font
HEADING = 44  # pixels: a world's name above its levels


def world_runs(count, data_dir):
    """(name, first level number, last) for each run of levels in one world, in catalogue order."""
    with open(os.path.join(data_dir, "levels", "catalogue.json")) as f:
        entries = json.load(f)["data"]
    runs = []
    for n in range(1, count + 1):
        name = entries[n - 1].get("world", "") if n <= len(entries) else ""
        if runs and runs[-1][0] == name:
            runs[-1][2] = n
        else:
            runs.append([name, n, n])
    return runs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lasso", default=os.path.join(ROOT, "build", "lasso"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "levels.png"))
    parser.add_argument("--columns", type=int, default=8)
    parser.add_argument("--data", default=os.environ.get("LASSO_DATA") or os.path.join(ROOT, "data"))
    args = parser.parse_args()
    if not os.access(args.lasso, os.X_OK):
        sys.exit("no program at %s: build first (cmake --build build) or pass --lasso" % args.lasso)

    with tempfile.TemporaryDirectory() as folder:
        thumbs = subprocess.run([args.lasso, "thumbs", "--out", folder, "--size", "%dx%d" % THUMB])
        if thumbs.returncode != 0:
            sys.exit("%s thumbs failed (exit %d)" % (args.lasso, thumbs.returncode))
        numbers = sorted(int(name[:-4]) for name in os.listdir(folder) if name.endswith(".png"))
        if not numbers:
            sys.exit("lasso thumbs wrote no pictures")
        runs = world_runs(len(numbers), args.data)
        headed = any(name for name, _, _ in runs)
        heights = [(HEADING if headed else 0) + ((last - first) // args.columns + 1) * (CELL[1] + GAP)
                   for _, first, last in runs]
        sheet = Image.new("RGB", (args.columns * (CELL[0] + GAP) + GAP, sum(heights) + GAP), "#111a2c")
        font = ImageFont.truetype(FONT, 26) if os.path.exists(FONT) else ImageFont.load_default()
        draw = ImageDraw.Draw(sheet)
        top = GAP
        for (name, first, last), height in zip(runs, heights):
            if headed:
                draw.text((GAP + 4, top + HEADING // 2), "%s  ·  levels %d–%d" % (name, first, last),
                          fill="#e8eefc", font=font, anchor="lm")
            y0 = top + (HEADING if headed else 0)
            for k, n in enumerate(range(first, last + 1)):
                with Image.open(os.path.join(folder, "%d.png" % n)) as picture:
                    cell = picture.convert("RGB").resize(CELL, Image.LANCZOS)
                x = GAP + (k % args.columns) * (CELL[0] + GAP)
                y = y0 + (k // args.columns) * (CELL[1] + GAP)
                sheet.paste(cell, (x, y))
                draw.rounded_rectangle((x + 4, y + 4, x + 52, y + 38), radius=8, fill="#1b2438")
                draw.text((x + 28, y + 21), str(n), fill="#ffd54a", font=font, anchor="mm")
            top += height
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    # A palette keeps the picture small enough for the repository; the levels use few colours.
    sheet.quantize(colors=128, method=Image.MEDIANCUT).save(args.out, optimize=True)
    print("wrote %s: %d levels, %d KB" % (os.path.relpath(args.out, ROOT), len(numbers),
                                            os.path.getsize(args.out) // 1024))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""How careful loops fare: each level played with the convex loop round its gems and anchor at a
range of margins, both ways round, through `lasso simulate --loop`. Prints one row a level:
W (won) or the first letter of the lose screen's reason, counter-clockwise then clockwise.

  tools/levels/margin_sweep.py [--lasso build/lasso] [--levels 0-12] [--margins 1.0,1.3,1.6,1.9,2.2,2.5]
"""
import argparse
import json
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

CODES = {"The loop caught nothing!": "E", "A gem got away!": "G", "Trash in the loop!": "T",
         "Trash hit a gem!": "H", "Time's up!": "U"}


def levels_arg(text):
    out = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out += range(int(lo), int(hi or lo) + 1)
    return out


def play(lasso, level, margin, way):
    run = subprocess.run([lasso, "simulate", "--level", str(level), "--loop", f"{margin},{way}",
                          "--frames", "900", "--json"], capture_output=True, text=True)
    if run.returncode != 0:
        return "-"  # no room for the loop on this level
    report = json.loads(run.stdout)
    if report["verdict"] == "undecided":
        return "?"
    return "W" if report["verdict"] == "win" else CODES.get(report["loseReason"], "L")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--lasso", default="build/lasso")
    ap.add_argument("--levels", type=levels_arg, default=levels_arg("0-12"))
    ap.add_argument("--margins", default="1.0,1.3,1.6,1.9,2.2,2.5")
    args = ap.parse_args()
    margins = args.margins.split(",")
    jobs = [(lv, m, w) for lv in args.levels for m in margins for w in ("ccw", "cw")]
    with ThreadPoolExecutor() as pool:
        results = dict(zip(jobs, pool.map(lambda j: play(args.lasso, *j), jobs)))
    print("| level | " + " | ".join(margins) + " |")
    print("|---" * (len(margins) + 1) + "|")
    for lv in args.levels:
        cells = [results[(lv, m, "ccw")] + results[(lv, m, "cw")] for m in margins]
        print(f"| {lv + 1} | " + " | ".join(cells) + " |")
    print("W won; E caught nothing, G a gem got away, T trash in the loop, H trash hit a gem, U time's up;"
          " - no room for the loop (ccw then cw)", file=sys.stderr)


if __name__ == "__main__":
    main()

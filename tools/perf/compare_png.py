#!/usr/bin/env python3
"""Compares the PNGs of two folders (or two files) pixel by pixel: a pixel differs when any channel
differs by more than --tolerance; a picture fails when more than --max-share of its pixels differ.
Prints one line a picture and exits 1 when any fails or is missing. Standard library only.

usage: compare_png.py BEFORE AFTER [--tolerance 8] [--max-share 0.001]"""
import argparse
import pathlib
import struct
import sys
import zlib


def read_png(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev, off = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[off], bytearray(raw[off + 1:off + 1 + stride])
        off += 1 + stride
        if f == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b, c = prev[i], prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    if channels == 3:
        rows = [b"".join(r[i:i + 3] + b"\xff" for i in range(0, len(r), 3)) for r in rows]
    return width, height, rows


def compare(a, b, tolerance):
    wa, ha, ra = read_png(a)
    wb, hb, rb = read_png(b)
    if (wa, ha) != (wb, hb):
        return None, f"size {wa}x{ha} against {wb}x{hb}"
    differ, worst = 0, 0
    for y in range(ha):
        if ra[y] == rb[y]:
            continue
        la, lb = ra[y], rb[y]
        for x in range(0, wa * 4, 4):
            d = max(abs(la[x + k] - lb[x + k]) for k in range(4))
            if d:
                worst = max(worst, d)
                differ += d > tolerance
    return differ / (wa * ha), f"{differ} pixels beyond ±{tolerance} ({100 * differ / (wa * ha):.3f} %), largest step {worst}"


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("before", type=pathlib.Path)
    p.add_argument("after", type=pathlib.Path)
    p.add_argument("--tolerance", type=int, default=8)
    p.add_argument("--max-share", type=float, default=0.001)
    a = p.parse_args()
    pairs = [(a.before, a.after)] if a.before.is_file() else \
        [(f, a.after / f.name) for f in sorted(a.before.glob("*.png"))]
    failed = False
    for before, after in pairs:
        if not after.exists():
            print(f"{before.name}: MISSING in {a.after}")
            failed = True
            continue
        share, text = compare(before, after, a.tolerance)
        bad = share is None or share > a.max_share
        failed |= bad
        print(f"{before.name}: {'DIFFERS' if bad else 'same'} — {text}")
    sys.exit(1 if failed or not pairs else 0)


if __name__ == "__main__":
    main()

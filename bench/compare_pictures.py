#!/usr/bin/env python3
"""Compares the pictures bench_gl_frame writes (GL_FRAME_SCREENSHOTS) before and after a renderer change.

    bench/compare_pictures.py BEFORE_DIR AFTER_DIR [--levels N]

For each PNG in both folders: the largest and the mean channel difference (0-255, colour channels only) and
the share of pixels where some channel differs by more than N levels (default 3). Exits 1 when the sizes
differ or a picture cannot be read. Plain Python: 8-bit RGB or RGBA, not interlaced.
"""
import argparse
import pathlib
import struct
import sys
import zlib


def read_png(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at = 8
    idat = bytearray()
    width = height = channels = 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            channels = {2: 3, 6: 4}.get(colour, 0)
            if depth != 8 or channels == 0 or interlace != 0:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                row[i] = (row[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = row[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(row)
        previous = row
    return width, height, channels, rows


def compare(before, after, levels):
    wb, hb, cb, rows_b = read_png(before)
    wa, ha, ca, rows_a = read_png(after)
    if (wb, hb) != (wa, ha):
        raise ValueError(f"{after.name}: {wa} x {ha}, before {wb} x {hb}")
    largest = 0
    total = 0
    differing = 0
    for row_b, row_a in zip(rows_b, rows_a):
        for x in range(wb):
            worst = 0
            for c in range(3):
                d = abs(row_b[x * cb + c] - row_a[x * ca + c])
                total += d
                worst = max(worst, d)
            largest = max(largest, worst)
            differing += worst > levels
    pixels = wb * hb
    return largest, total / (pixels * 3), differing / pixels


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("before", type=pathlib.Path)
    parser.add_argument("after", type=pathlib.Path)
    parser.add_argument("--levels", type=int, default=3)
    args = parser.parse_args()
    names = sorted(p.name for p in args.before.glob("*.png") if (args.after / p.name).exists())
    if not names:
        print("no picture in both folders")
        return 1
    failed = False
    for name in names:
        try:
            largest, mean, share = compare(args.before / name, args.after / name, args.levels)
        except (ValueError, zlib.error, struct.error) as problem:
            print(problem)
            failed = True
            continue
        print(f"{name}: max {largest}, mean {mean:.3f}, {share * 100:.3f} % of pixels over {args.levels} levels")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Draws the two textures of the developer panel's toggle button: UI/DevPanel_DogFoot.png, a round paw
(a pad and four toes), and UI/DevPanel_CatFoot.png, a smaller pad with four narrower toes. 32 x 32 RGBA,
a light shape with a dark outline on a clear ground.

Run from anywhere: python3 Data/Assets/Tools/dev_panel_feet.py
"""
import os
import struct
import zlib

UI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "UI")
SIZE = 32
FILL, OUTLINE = (236, 220, 196, 255), (40, 30, 24, 255)

# Ellipses (centre x, centre y, radius x, radius y) in pixels, y down.
SHAPES = {
    "DevPanel_DogFoot": [(16, 21, 8, 7), (7, 11, 3.5, 4), (13, 7, 3.5, 4), (19, 7, 3.5, 4), (25, 11, 3.5, 4)],
    "DevPanel_CatFoot": [(16, 22, 6, 5), (8, 13, 2.5, 3.5), (13, 8, 2.5, 3.5), (19, 8, 2.5, 3.5),
                         (24, 13, 2.5, 3.5)],
}


def inside(shapes, x, y, grow=0.0):
    return any(((x - cx) / (rx + grow)) ** 2 + ((y - cy) / (ry + grow)) ** 2 <= 1 for cx, cy, rx, ry in shapes)


def write_png(path, pixels):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


for name, shapes in SHAPES.items():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            if inside(shapes, px, py):
                row.append(FILL)
            elif inside(shapes, px, py, 1.2):
                row.append(OUTLINE)
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    write_png(os.path.join(UI, name + ".png"), rows)

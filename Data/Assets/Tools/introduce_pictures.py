#!/usr/bin/env python3
"""Draws the named pictures of the content introduction (400 x 240) and of the news entries (60 x 60) into
UI/Texture/: a dark panel with a coloured band (the faction's colour for a faction's page) and a lighter
frame, so that each picture can be told apart on a drawn frame. Pictures from the web replace them.

Run from anywhere: python3 Data/Assets/Tools/introduce_pictures.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "UI", "Texture")

# name: (width, height, band colour)
PICTURES = {
    "Introduce_Ace": (400, 240, (200, 160, 60)),
    "Introduce_Attendance": (400, 240, (80, 160, 90)),
    "Introduce_AttendanceBingo": (400, 240, (70, 140, 170)),
    "Introduce_FactionChallenge": (400, 240, (170, 80, 70)),
    "Introduce_Season": (400, 240, (150, 150, 160)),
    "Introduce_Season_US": (400, 240, (60, 100, 170)),
    "Introduce_Season_GE": (400, 240, (120, 120, 120)),
    "newImage_01": (60, 60, (90, 130, 180)),
    "newImage_04": (60, 60, (130, 130, 130)),
    "newImage_07": (60, 60, (180, 120, 60)),
    "newImage_12": (60, 60, (200, 160, 60)),
}
PANEL, FRAME = (38, 43, 56, 255), (120, 128, 150, 255)


def pixel(x, y, w, h, band):
    if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
        return FRAME
    if h // 3 <= y < h // 3 + max(4, h // 6):
        return band + (255,)
    return PANEL


def write_png(path, w, h, band):
    rows = b""
    for y in range(h):
        rows += b"\x00" + b"".join(bytes(pixel(x, y, w, h, band)) for x in range(w))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (w, h, band) in PICTURES.items():
        write_png(os.path.join(OUT, name + ".png"), w, h, band)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the unit-class symbols of the battle gauges into UI/BattleGauge.png and names their cells in
UI/BattleGauge.atlas.json. Each symbol is the class's two-letter code in a 3 x 5 pixel font, white with a
dark outline, in a 10 x 10 cell below the gauge's solid cells; the rest of the atlas is kept as it is.

Run from anywhere: python3 Data/Assets/Tools/gauge_symbols.py
"""
import json
import os
import struct
import zlib

UI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "UI")
PNG = os.path.join(UI, "BattleGauge.png")
ATLAS = os.path.join(UI, "BattleGauge.atlas.json")

# The unit classes of UnitData.unitSymbol, and the symbols a squad takes with a captured weapon.
CODES = ["AC", "AR", "AS", "AT", "BK", "CH", "CO", "DG", "DH", "EN", "FL", "GL", "HM", "HQ", "HT", "LC",
         "MD", "MG", "MT", "OF", "RD", "RF", "RL", "SC", "SH", "SN", "SP", "SV", "TC", "TD", "TR", "VT"]
CAPTURED = {"Icon_Symbol_GO_Smg": "SM", "Icon_Symbol_US_MachineGunGroup": "MG",
            "Icon_Symbol_GO_Rifle": "RF", "Icon_Symbol_GE_Sniper": "SN", "Icon_Symbol_US_TrenchGun": "SG"}

FONT = {  # 3 x 5, rows from the top
    "A": ["010", "101", "111", "101", "101"], "C": ["011", "100", "100", "100", "011"],
    "D": ["110", "101", "101", "101", "110"], "E": ["111", "100", "110", "100", "111"],
    "F": ["111", "100", "110", "100", "100"], "G": ["011", "100", "101", "101", "011"],
    "H": ["101", "101", "111", "101", "101"], "K": ["101", "110", "100", "110", "101"],
    "L": ["100", "100", "100", "100", "111"], "M": ["101", "111", "111", "101", "101"],
    "N": ["110", "101", "101", "101", "101"], "O": ["010", "101", "101", "101", "010"],
    "P": ["110", "101", "110", "100", "100"], "Q": ["010", "101", "101", "110", "011"],
    "R": ["110", "101", "110", "101", "101"], "S": ["011", "100", "010", "001", "110"],
    "T": ["111", "010", "010", "010", "010"], "V": ["101", "101", "101", "101", "010"],
    "B": ["110", "101", "110", "101", "110"],
}
CELL, TOP, PER_ROW = 10, 10, 10
WHITE, OUTLINE = (255, 255, 255, 255), (24, 24, 24, 255)


def read_png(path):
    data = open(path, "rb").read()
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            idat += body
        chunks.setdefault(kind, body)
        pos += 12 + length
    w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert depth == 8 and colour == 6, "expects 8-bit RGBA"
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, [[tuple(r[x * 4:x * 4 + 4]) for x in range(w)] for r in rows]


def write_png(path, w, h, px):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in px)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    w, h, old = read_png(PNG)
    names = CODES + list(CAPTURED)
    width = max(w, CELL * PER_ROW)
    height = TOP + CELL * ((len(names) + PER_ROW - 1) // PER_ROW)
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for y in range(min(h, TOP)):  # the solid cells above the symbols
        px[y][:w] = old[y]
    atlas = json.load(open(ATLAS))
    for i, name in enumerate(names):
        x0, y0 = (i % PER_ROW) * CELL, TOP + (i // PER_ROW) * CELL
        text = CAPTURED.get(name, name)
        ink = {(x0 + 2 + c * 4 + gx, y0 + 2 + gy) for c, ch in enumerate(text)
               for gy, row in enumerate(FONT[ch]) for gx, bit in enumerate(row) if bit == "1"}
        for (x, y) in ink:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if (x + dx, y + dy) not in ink:
                        px[y + dy][x + dx] = OUTLINE
        for (x, y) in ink:
            px[y][x] = WHITE
        atlas["sprites"][name] = [x0, y0, CELL, CELL]
    write_png(PNG, width, height, px)
    with open(ATLAS, "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

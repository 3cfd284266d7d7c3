#!/usr/bin/env python3
"""Writes the cloth meshes of the side-entrance flags, CH/<F>/<F>_Flag_Cloth.mesh.json, one a faction: a
slightly waved sheet of 8 x 5 flat-coloured cells hanging from the pole along +x, its design in vertex
colours (the white cloth material and the team tint do the rest).

Run from anywhere: python3 Data/Assets/Tools/flag_cloths.py
"""
import json
import math
import os

CH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "CH")
COLS, ROWS, WIDTH, HEIGHT, WAVE = 8, 5, 0.44, 0.28, 0.03

RED, WHITE, BLUE = (0.75, 0.12, 0.12), (0.95, 0.95, 0.92), (0.15, 0.2, 0.5)
GREY, BLACK, GOLD, TEAL = (0.5, 0.52, 0.5), (0.08, 0.08, 0.08), (0.9, 0.75, 0.2), (0.1, 0.45, 0.45)


def us(c, r):  # a blue canton over red and white stripes
    return BLUE if c < 3 and r < 3 else (RED if r % 2 == 0 else WHITE)


def ge(c, r):  # a black cross on field grey
    return BLACK if c in (3, 4) or r == 2 else GREY


def su(c, r):  # red with a gold mark by the pole
    return GOLD if (c, r) == (1, 1) else RED


def go(c, r):  # teal, gold and teal bands
    return GOLD if c in (3, 4) else TEAL


def cloth(design):
    pos, col, tris = [], [], []
    for r in range(ROWS):
        for c in range(COLS):
            colour = list(design(c, r)) + [1]
            base = len(pos)
            for dc, dr in ((0, 0), (1, 0), (1, 1), (0, 1)):
                x = (c + dc) * WIDTH / COLS
                y = HEIGHT / 2 - (r + dr) * HEIGHT / ROWS
                pos.append([round(x, 4), round(y, 4), round(WAVE * math.sin(x / WIDTH * 2 * math.pi) * x / WIDTH, 4)])
                col.append(colour)
            tris += [base, base + 1, base + 2, base, base + 2, base + 3]
    return {"positions": pos, "colors": col, "subMeshes": [tris]}


for faction, design in (("US", us), ("GE", ge), ("SU", su), ("GO", go)):
    with open(os.path.join(CH, faction, faction + "_Flag_Cloth.mesh.json"), "w") as f:
        json.dump(cloth(design), f, separators=(",", ":"))
        f.write("\n")

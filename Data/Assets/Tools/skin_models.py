#!/usr/bin/env python3
"""Writes the skin models named by Datasheet/SkinData.json, CH/<asset>.json, and their materials,
CH/Skin_<look>.mat.json: each is the infantry model CH/Infantry.json (its clips, sound group, parachute
and shadow anchor unchanged) with the uniform of the look and a cap of its colour on the head.

Run from anywhere: python3 Data/Assets/Tools/skin_models.py
"""
import copy
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CH = os.path.join(ASSETS, "CH")

# look -> (uniform colour, cap colour)
LOOKS = {
    "Winter": ((0.88, 0.9, 0.93), (0.96, 0.97, 0.98)),
    "Desert": ((0.76, 0.66, 0.45), (0.68, 0.58, 0.38)),
    "Parade": ((0.3, 0.3, 0.36), (0.7, 0.14, 0.12)),
    "Jungle": ((0.24, 0.36, 0.2), (0.32, 0.44, 0.22)),
}
# skin asset -> (base model, look)
SKINS = {
    "US_Rifleman_Winter": ("Infantry", "Winter"),
    "US_Rifleman_Desert": ("Infantry", "Desert"),
    "GE_Grenadier_Winter": ("Infantry", "Winter"),
    "SU_Strelok_Parade": ("Infantry", "Parade"),
    "GO_Legionary_Jungle": ("Infantry", "Jungle"),
}


def material(color):
    return {"shader": "Unit", "properties": {"_Color": [color[0], color[1], color[2], 1]}}


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found is not None:
            return found
    return None


def write(path, data):
    with open(path, "w", encoding="utf-8") as out:
        json.dump(data, out, indent=2)
        out.write("\n")


def main():
    for look, (uniform, cap) in LOOKS.items():
        write(os.path.join(CH, f"Skin_{look}.mat.json"), material(uniform))
        write(os.path.join(CH, f"Skin_{look}_Cap.mat.json"), material(cap))
    for asset, (base, look) in SKINS.items():
        with open(os.path.join(CH, base + ".json"), encoding="utf-8") as f:
            model = json.load(f)
        model = copy.deepcopy(model)
        model["name"] = asset
        body = find(model, "Body")
        body["components"][0]["Material"] = f"CH/Skin_{look}"
        soldier = find(model, "Dummy_Sol01")
        head_at = soldier["children"].index(find(model, "Head")) + 1
        soldier["children"].insert(head_at, {
            "name": "Cap",
            "position": [0, 0.7, 0],
            "scale": [0.15, 0.04, 0.15],
            "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": f"CH/Skin_{look}_Cap"}],
        })
        write(os.path.join(CH, asset + ".json"), model)


if __name__ == "__main__":
    main()

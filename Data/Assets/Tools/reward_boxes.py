#!/usr/bin/env python3
"""Writes the crate models shown in UI panels, UI/Reward/RewardBox_<asset>.json with their materials
UI/Reward/RewardBox_<asset>.mat.json and UI/Reward/RewardBox_<asset>_Lid.mat.json, the light effects of
ready crates UI/Reward/FX/FX_BoxLight_<asset>.json and the arrival dust UI/Reward/FX/FX_DropDust_Lobby.json.

A crate is a body and a lid on the bone "Bone_Body", about 40 x 30 x 30 units (pixels of the 640 x 360 UI
camera), resting on its origin. Its clips: "RewardBox_Get_Lobby" (it drops in and bounces), and
"RewardBox_<asset>_Idle" (still) and "RewardBox_<asset>_Lobby_Idle" (a slow bob with the lid ajar).
The materials use the "Unit" shader, which honours "_Alpha".

Run from anywhere: python3 Data/Assets/Tools/reward_boxes.py
"""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
REWARD = os.path.join(ASSETS, "UI", "Reward")
FX = os.path.join(REWARD, "FX")

# asset -> (body colour, lid and band colour)
CRATES = {
    "basic": ((0.55, 0.42, 0.28), (0.42, 0.32, 0.2)),
    "normal": ((0.42, 0.5, 0.3), (0.3, 0.36, 0.22)),
    "rare": ((0.25, 0.42, 0.7), (0.8, 0.8, 0.85)),
    "epic": ((0.5, 0.25, 0.65), (0.95, 0.78, 0.3)),
    "medal": ((0.7, 0.55, 0.2), (0.95, 0.85, 0.45)),
    "draft": ((0.3, 0.55, 0.55), (0.85, 0.85, 0.8)),
    "draftEpic": ((0.3, 0.55, 0.55), (0.95, 0.78, 0.3)),
    "corps_bronze": ((0.6, 0.4, 0.25), (0.75, 0.5, 0.3)),
    "corps_silver": ((0.55, 0.58, 0.62), (0.8, 0.82, 0.86)),
    "corps_gold": ((0.75, 0.6, 0.2), (0.95, 0.85, 0.4)),
    "corps_epic": ((0.45, 0.2, 0.6), (0.95, 0.8, 0.35)),
}
# the light colour of a ready crate
LIGHTS = {
    "normal": (0.9, 1.0, 0.7),
    "rare": (0.6, 0.8, 1.0),
    "epic": (0.9, 0.6, 1.0),
    "medal": (1.0, 0.9, 0.5),
    "draft": (0.6, 1.0, 0.95),
    "draftEpic": (1.0, 0.8, 0.5),
    "corps_bronze": (1.0, 0.75, 0.5),
    "corps_silver": (0.9, 0.95, 1.0),
    "corps_gold": (1.0, 0.9, 0.5),
    "corps_epic": (0.9, 0.6, 1.0),
}


def write(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


def material(color):
    return {"shader": "Unit", "queue": 3000, "properties": {"_Color": [color[0], color[1], color[2], 1], "_Alpha": 1.0}}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "curve": keys}


def clips(asset):
    bob = [[0, 0], [1, 1.5], [2, 0]]
    return [
        {"name": "RewardBox_Get_Lobby", "length": 0.6, "wrapMode": "Once", "curves": [
            curve("Bone_Body", "PositionY", [[0, 120], [0.35, 0], [0.45, 6], [0.6, 0]]),
            curve("Bone_Body", "ScaleY", [[0, 1], [0.35, 0.8], [0.45, 1.1], [0.6, 1]]),
        ]},
        {"name": f"RewardBox_{asset}_Idle", "length": 1, "wrapMode": "Loop", "curves": [
            curve("Bone_Body", "PositionY", [[0, 0], [1, 0]]),
            curve("Bone_Body/Lid", "EulerX", [[0, 0], [1, 0]]),
        ]},
        {"name": f"RewardBox_{asset}_Lobby_Idle", "length": 2, "wrapMode": "Loop", "curves": [
            curve("Bone_Body", "PositionY", bob),
            curve("Bone_Body/Lid", "EulerX", [[0, -8], [1, -14], [2, -8]]),
        ]},
    ]


def model(asset):
    mat = f"UI/Reward/RewardBox_{asset}"
    return {
        "name": f"RewardBox_{asset}",
        "rotation": [-15, 30, 0],
        "components": [{"type": "ClipPlayer", "Clips": clips(asset)}],
        "children": [{
            "name": "Bone_Body",
            "children": [
                {"name": "Body", "position": [0, 11, 0], "scale": [40, 22, 30],
                 "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": mat}]},
                {"name": "Band", "position": [0, 11, 0], "scale": [6, 22.4, 30.4],
                 "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": mat + "_Lid"}]},
                {"name": "Lid", "position": [0, 22, 15], "children": [
                    {"name": "LidMesh", "position": [0, 4, -15], "scale": [42, 8, 32],
                     "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": mat + "_Lid"}]},
                ]},
            ],
        }],
    }


def light(asset, color):
    return {
        "name": f"FX_BoxLight_{asset}",
        "position": [0, 20, 0],
        "components": [{
            "type": "ParticleEmitter", "loop": True, "duration": 1, "emissionRate": 12, "lifetimeMin": 0.8,
            "lifetimeMax": 1.2, "randomSeed": 17, "playOnCreate": True, "startSpeed": 18, "spread": 25,
            "gravity": 0, "shapeRadius": 12, "startSize": 10, "endSize": 2,
            "startColor": [color[0], color[1], color[2], 0.8], "endColor": [color[0], color[1], color[2], 0],
            "additive": True,
        }],
    }


def dust():
    return {
        "name": "FX_DropDust_Lobby",
        "components": [{
            "type": "ParticleEmitter", "loop": False, "duration": 0.2, "emissionRate": 120, "lifetimeMin": 0.4,
            "lifetimeMax": 0.7, "randomSeed": 29, "playOnCreate": True, "startSpeed": 40, "spread": 85,
            "gravity": 20, "shapeRadius": 20, "startSize": 8, "endSize": 16,
            "startColor": [0.8, 0.75, 0.65, 0.7], "endColor": [0.8, 0.75, 0.65, 0], "additive": False,
        }],
    }


def main():
    os.makedirs(FX, exist_ok=True)
    for asset, (body, lid) in CRATES.items():
        write(os.path.join(REWARD, f"RewardBox_{asset}.json"), model(asset))
        write(os.path.join(REWARD, f"RewardBox_{asset}.mat.json"), material(body))
        write(os.path.join(REWARD, f"RewardBox_{asset}_Lid.mat.json"), material(lid))
    for asset, color in LIGHTS.items():
        write(os.path.join(FX, f"FX_BoxLight_{asset}.json"), light(asset, color))
    write(os.path.join(FX, "FX_DropDust_Lobby.json"), dust())


if __name__ == "__main__":
    main()

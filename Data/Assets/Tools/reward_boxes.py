#!/usr/bin/env python3
"""Writes the crate models shown in UI panels, UI/Reward/RewardBox_<asset>.json with their materials
UI/Reward/RewardBox_<asset>.mat.json and UI/Reward/RewardBox_<asset>_Lid.mat.json, the light effects of
ready crates UI/Reward/FX/FX_BoxLight_<asset>.json and the arrival dust UI/Reward/FX/FX_DropDust_Lobby.json;
and the stage of the crate opening show: UI/RewardBoxEnvironment.json, the card folder
UI/Reward/Reward_Opening.json, the back paper UI/Reward/Reward_PaperBlank.json, their materials, and the
show's effects UI/Reward/FX/FX_DropDust.json (the landing) and UI/Reward/FX/FX_Light.json (the burst); and the
card lights of the card layer: UI/Reward/FX/FX_CardLight_Elite.json, FX_CardLight_Epic.json,
FX_CardLight_Elite_Fixed.json (a foreseen card) and FX_CardLight_Epic_Only.json (any card of an epic crate).

A crate is a body and a lid on the bone "Bone_Body", about 40 x 30 x 30 units (pixels of the 640 x 360 UI
camera), resting on its origin. Its clips: "RewardBox_Get_Lobby" (it drops in and bounces), and
"RewardBox_<asset>_Idle" (still) and "RewardBox_<asset>_Lobby_Idle" (a slow bob with the lid ajar); for the
show "RewardBox_Drop" (it falls from high above, lands at 0.35 s and settles), "RewardBox_<asset>_Open"
(it shakes, then the lid flies open at 0.5 s) and "RewardBox_ReOpen" (a short shake with the lid open).
The show's clips hold their last pose, so a clip set to its end shows its end.
The materials use the "Unit" shader, which honours "_Alpha".

The stage sits far below the lobby on render layer 0, drawn by its own camera (depth 5: over the lobby's
background, under the UI camera) on a dark floor. Its tagged objects: "BgCameraAnchor" (the camera),
"RewardBoxAnchor" and "RewardBoxFxAnchor" (the crate and its effects, at 1/20 scale so crate units stay
pixels), "FolderAnchor", "BackPaperAnchor" (with a scale pulse) and "FrontPaper" (hidden; its flip clip
"Reward_Paper_Flip" and a scale pulse).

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


def show_clips(asset):
    closed = [[0, 0], [1, 0]]
    return [
        {"name": "RewardBox_Drop", "length": 0.8, "wrapMode": "ClampForever", "curves": [
            curve("Bone_Body", "PositionY", [[0, 160], [0.35, 0], [0.45, 8], [0.55, 0], [0.8, 0]]),
            curve("Bone_Body", "ScaleY", [[0, 1.1], [0.35, 0.75], [0.45, 1.1], [0.55, 0.95], [0.8, 1]]),
            curve("Bone_Body/Lid", "EulerX", closed),
        ]},
        {"name": f"RewardBox_{asset}_Open", "length": 1.2, "wrapMode": "ClampForever", "curves": [
            curve("Bone_Body", "EulerZ", [[0, 0], [0.1, 6], [0.2, -6], [0.3, 5], [0.4, -5], [0.5, 0], [1.2, 0]]),
            curve("Bone_Body", "ScaleY", [[0, 1], [0.4, 0.85], [0.5, 1.15], [0.7, 1], [1.2, 1]]),
            curve("Bone_Body/Lid", "EulerX", [[0, 0], [0.45, 0], [0.6, -120], [0.75, -100], [1.2, -105]]),
        ]},
        {"name": "RewardBox_ReOpen", "length": 0.5, "wrapMode": "ClampForever", "curves": [
            curve("Bone_Body", "EulerZ", [[0, 0], [0.1, 5], [0.2, -5], [0.3, 3], [0.4, -3], [0.5, 0]]),
            curve("Bone_Body/Lid", "EulerX", [[0, -105], [0.25, -90], [0.5, -105]]),
        ]},
    ]


def model(asset):
    mat = f"UI/Reward/RewardBox_{asset}"
    return {
        "name": f"RewardBox_{asset}",
        "rotation": [-15, 30, 0],
        "components": [{"type": "ClipPlayer", "Clips": clips(asset) + show_clips(asset)}],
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


def burst(name, color, count_rate, speed, size, lifetime, additive, gravity, radius, position):
    return {
        "name": name,
        "position": position,
        "components": [{
            "type": "ParticleEmitter", "loop": False, "duration": 0.25, "emissionRate": count_rate,
            "lifetimeMin": lifetime[0], "lifetimeMax": lifetime[1], "randomSeed": 41, "playOnCreate": True,
            "startSpeed": speed, "spread": 85, "gravity": gravity, "shapeRadius": radius, "startSize": size[0],
            "endSize": size[1], "startColor": [color[0], color[1], color[2], 0.85],
            "endColor": [color[0], color[1], color[2], 0], "additive": additive,
        }],
    }


# card light -> (colour, particles a second, speed, ring radius): looping glows around the card face of the
# card layer, in UI pixels
CARD_LIGHTS = {
    "FX_CardLight_Elite": ((0.55, 0.8, 1.0), 24, 30, 56),
    "FX_CardLight_Epic": ((0.95, 0.6, 1.0), 36, 40, 60),
    "FX_CardLight_Elite_Fixed": ((1.0, 0.85, 0.4), 30, 34, 58),
    "FX_CardLight_Epic_Only": ((1.0, 0.78, 0.3), 14, 12, 80),
}


def card_light(name, color, rate, speed, radius):
    return {
        "name": name,
        "components": [{
            "type": "ParticleEmitter", "loop": True, "duration": 1, "emissionRate": rate, "lifetimeMin": 0.6,
            "lifetimeMax": 1.0, "randomSeed": 53, "playOnCreate": True, "startSpeed": speed, "spread": 180,
            "gravity": 0, "shapeRadius": radius, "startSize": 9, "endSize": 1,
            "startColor": [color[0], color[1], color[2], 0.9], "endColor": [color[0], color[1], color[2], 0],
            "additive": True,
        }],
    }


def tag(name):
    return {"type": "NimbraTag", "Name": name}


def pulse(scale):
    return {"type": "TweenScale", "duration": 0.1, "from": [1, 1, 1], "to": [scale, scale, scale]}


def paper_clip():
    return {"name": "Reward_Paper_Flip", "length": 0.4, "wrapMode": "ClampForever", "curves": [
        curve("Sheet", "EulerX", [[0, 0], [0.4, -180]]),
        curve("Sheet", "PositionY", [[0, 0], [0.2, 0.3], [0.4, 0]]),
    ]}


def paper(name, mat):
    return {
        "name": name,
        "components": [{"type": "ClipPlayer", "Clips": [paper_clip()]}],
        "children": [{"name": "Sheet", "children": [
            {"name": "Mesh", "position": [0, 0, 0.6], "scale": [0.9, 0.01, 1.2],
             "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": mat}]},
        ]}],
    }


def folder():
    return {
        "name": "Reward_Opening",
        "components": [{"type": "ClipPlayer", "Clips": [
            {"name": "Reward_Opening", "length": 0.6, "wrapMode": "ClampForever", "curves": [
                curve("", "PositionY", [[0, -3], [0.4, 0.1], [0.6, 0]]),
                curve("Cover", "EulerX", [[0, 0], [0.3, 0], [0.6, -170]]),
            ]},
            {"name": "Reward_Folderpage_Flip", "length": 0.4, "wrapMode": "ClampForever", "curves": [
                curve("Page", "EulerX", [[0, 0], [0.4, -175]]),
            ]},
            {"name": "Reward_Folder_Down", "length": 0.5, "wrapMode": "ClampForever", "curves": [
                curve("", "PositionY", [[0, 0], [0.5, -3]]),
            ]},
        ]}],
        "children": [
            {"name": "Back", "position": [0, -0.02, 0.65], "scale": [1.1, 0.02, 1.4],
             "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": "UI/Reward/Reward_Folder"}]},
            {"name": "Page", "children": [
                {"name": "Mesh", "position": [0, 0.01, 0.6], "scale": [1.0, 0.01, 1.3],
                 "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": "UI/Reward/Reward_Paper"}]},
            ]},
            {"name": "Cover", "children": [
                {"name": "Mesh", "position": [0, 0.03, 0.65], "scale": [1.1, 0.02, 1.4],
                 "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": "UI/Reward/Reward_Folder"}]},
            ]},
        ],
    }


def environment():
    crate_scale = [0.05, 0.05, 0.05]
    return {
        "name": "RewardBoxEnvironment",
        "position": [0, -1000, 0],
        "children": [
            {"name": "BgCameraAnchor", "position": [0, 2.2, -7.5], "rotation": [10, 0, 0], "components": [
                tag("BgCameraAnchor"),
                {"type": "Camera", "FieldOfView": 30, "NearClipPlane": 0.3, "FarClipPlane": 40, "Depth": 5,
                 "CullingMask": 1, "ClearColor": True, "BackgroundColor": [0.07, 0.08, 0.1, 1]},
            ]},
            {"name": "Light", "rotation": [50, -35, 0],
             "components": [{"type": "Light", "LightColor": [1, 0.95, 0.84, 1], "Intensity": 1.0}]},
            {"name": "Floor", "scale": [0.8, 1, 0.8],
             "components": [{"type": "MeshDrawable", "Mesh": "Plane", "Material": "UI/Reward/Reward_Floor"}]},
            {"name": "RewardBoxAnchor", "scale": crate_scale, "components": [tag("RewardBoxAnchor")]},
            {"name": "RewardBoxFxAnchor", "position": [0, 0.3, 0], "scale": crate_scale,
             "components": [tag("RewardBoxFxAnchor")]},
            {"name": "FolderAnchor", "position": [0, 1.2, -4.2], "rotation": [-60, 0, 0],
             "components": [tag("FolderAnchor")]},
            {"name": "BackPaperAnchor", "position": [0, 1.22, -4.2], "rotation": [-60, 0, 0],
             "components": [tag("BackPaperAnchor"), pulse(1.05)]},
            dict(paper("FrontPaper", "UI/Reward/Reward_Paper"), position=[0, 1.25, -4.2], rotation=[-60, 0, 0],
                 active=False, components=[tag("FrontPaper"), {"type": "ClipPlayer", "Clips": [paper_clip()]},
                                           pulse(1.08)]),
        ],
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
    write(os.path.join(FX, "FX_DropDust.json"),
          burst("FX_DropDust", (0.75, 0.7, 0.6), 200, 60, (10, 26), (0.5, 0.9), False, 25, 26, [0, -6, 0]))
    write(os.path.join(FX, "FX_Light.json"),
          burst("FX_Light", (1.0, 0.92, 0.6), 260, 110, (14, 3), (0.5, 1.0), True, -10, 10, [0, 16, 0]))
    for name, (color, rate, speed, radius) in CARD_LIGHTS.items():
        write(os.path.join(FX, f"{name}.json"), card_light(name, color, rate, speed, radius))
    write(os.path.join(ASSETS, "UI", "RewardBoxEnvironment.json"), environment())
    write(os.path.join(REWARD, "Reward_Opening.json"), folder())
    write(os.path.join(REWARD, "Reward_PaperBlank.json"), paper("Reward_PaperBlank", "UI/Reward/Reward_PaperBack"))
    write(os.path.join(REWARD, "Reward_Floor.mat.json"), material((0.2, 0.21, 0.24)))
    write(os.path.join(REWARD, "Reward_Folder.mat.json"), material((0.45, 0.36, 0.22)))
    write(os.path.join(REWARD, "Reward_Paper.mat.json"), material((0.92, 0.9, 0.84)))
    write(os.path.join(REWARD, "Reward_PaperBack.mat.json"), material((0.75, 0.72, 0.64)))


if __name__ == "__main__":
    main()

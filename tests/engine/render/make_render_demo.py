#!/usr/bin/env python3
"""Writes content/Scenes/RenderDemo.scene: a street corner at dusk built from primitives.

The scene is data; this script only saves typing the repeated parts (windows, zombies).
Run it from anywhere: python3 tests/engine/render/make_render_demo.py
"""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "..", "content", "Scenes", "RenderDemo.scene")


def part(name, mesh, material, pos, scale, euler=None, children=None, extra=None):
    node = {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material}]}
    if euler:
        node["euler"] = euler
    if extra:
        node["components"] += extra
    if children:
        node["children"] = children
    return node


def group(name, pos, euler=None, children=None, components=None):
    node = {"name": name, "position": pos, "children": children or []}
    if euler:
        node["euler"] = euler
    if components:
        node["components"] = components
    return node


def windows(face_x, facing, zs, ys, lit, size=(1.0, 1.3)):
    """Windows on a wall at x = face_x; facing is +1 (wall faces +X) or -1."""
    out = []
    for iy, y in enumerate(ys):
        for iz, z in enumerate(zs):
            on = lit(iy, iz)
            out.append(part("Window", "Cube", "Materials/WindowLit" if on else "Materials/WindowDark",
                            [face_x + 0.03 * facing, y, z], [0.06, size[1], size[0]]))
            # Sill and lintel so windows sit in the wall instead of floating on it.
            out.append(part("Sill", "Cube", "Materials/Concrete",
                            [face_x + 0.08 * facing, y - size[1] / 2 - 0.06, z], [0.16, 0.1, size[0] + 0.2]))
    return out


def house_left(name="HouseLeft", pos=(-10, 0, 5), walls="Materials/Brick", seed=0):
    # Brick house, gable roof, faces the road (+X).
    kids = [
        part("Walls", "Cube", walls, [0, 2.6, 0], [7, 5.2, 9]),
        part("Plinth", "Cube", "Materials/BrickDark", [0, 0.3, 0], [7.1, 0.6, 9.1]),
        part("Roof", "Prism", "Materials/RoofTiles", [0, 6.3, 0], [7.8, 2.2, 9.6], [0, 0, 0]),
        part("Chimney", "Cube", "Materials/BrickDark", [-1.5, 7.0, 2.5], [0.7, 2.0, 0.7]),
        part("Door", "Cube", "Materials/WoodDark", [3.52, 1.1, -2.5], [0.08, 2.2, 1.1]),
        part("Step", "Cube", "Materials/Concrete", [3.8, 0.1, -2.5], [0.6, 0.2, 1.5]),
    ]
    kids += windows(3.5, 1, [0.2, 2.6], [1.7, 3.9], lambda iy, iz: (iy + iz + seed) % 2 == 0)
    kids += windows(3.5, 1, [-2.5], [3.9], lambda iy, iz: seed == 1)
    kids.append(part("Drainpipe", "Cylinder", "Materials/Iron", [3.6, 2.7, 4.3], [0.1, 2.7, 0.1]))
    kids.append(part("Gutter", "Cube", "Materials/Iron", [3.75, 5.25, 0], [0.15, 0.12, 9.4]))
    return group(name, list(pos), None, kids)


def house_right(name="HouseRight", pos=(10, 0, 6), walls="Materials/Plaster"):
    # Plastered shop building with a flat roof and a parapet, faces the road (-X).
    kids = [
        part("Walls", "Cube", walls, [0, 3.5, 0], [7, 7, 11]),
        part("Parapet", "Cube", "Materials/Concrete", [0, 7.15, 0], [7.2, 0.3, 11.2]),
        part("ShopBase", "Cube", "Materials/Concrete", [-3.45, 0.5, 0], [0.2, 1.0, 11.05]),
        part("Awning", "Wedge", "Materials/ClothBrown", [-4.1, 2.9, 1.5], [1.4, 0.5, 6.0], [0, -90, 0]),
        part("ShopWindow", "Cube", "Materials/WindowLit", [-3.53, 1.8, 1.5], [0.06, 1.6, 5.0]),
        part("ShopDoor", "Cube", "Materials/WoodDark", [-3.52, 1.1, -2.8], [0.08, 2.2, 1.2]),
        part("Sign", "Cube", "Materials/RustyIron", [-3.6, 3.8, 1.5], [0.1, 0.6, 3.2]),
    ]
    kids += windows(-3.5, -1, [-3.0, 0.0, 3.0], [5.2], lambda iy, iz: iz == 1)
    for z in [-5.4, 5.4]:
        kids.append(part("Pilaster", "Cube", "Materials/Concrete", [-3.55, 3.5, z], [0.15, 7, 0.4]))
    return group(name, list(pos), None, kids)


def house_far():
    # Across the cross street: a darker brick block closing the view.
    kids = [
        part("Walls", "Cube", "Materials/BrickDark", [0, 4, 0], [18, 8, 6]),
        part("Cornice", "Cube", "Materials/Concrete", [0, 8.1, 0], [18.4, 0.3, 6.4]),
        part("Roof", "Prism", "Materials/RoofTiles", [0, 9.2, 0], [6.4, 2.0, 18.6], [0, 90, 0]),
    ]
    for i, x in enumerate([-6.5, -3.5, -0.5, 2.5, 5.5]):
        for j, y in enumerate([2.0, 5.2]):
            lit = (i * 3 + j) % 4 == 1
            kids.append(part("Window", "Cube", "Materials/WindowLit" if lit else "Materials/WindowDark",
                             [x, y, -3.03], [1.1, 1.4, 0.06]))
    return group("HouseFar", [-1, 0, 30], None, kids)


def street():
    kids = [
        part("Ground", "Plane", "Materials/Asphalt", [0, 0, 10], [8, 1, 8]),
        part("SidewalkLeft", "Cube", "Materials/Sidewalk", [-5.0, 0.09, 5], [3.0, 0.18, 30]),
        part("CurbLeft", "Cube", "Materials/Concrete", [-3.45, 0.1, 5], [0.2, 0.2, 30]),
        part("SidewalkRight", "Cube", "Materials/Sidewalk", [5.0, 0.09, 5], [3.0, 0.18, 30]),
        part("CurbRight", "Cube", "Materials/Concrete", [3.45, 0.1, 5], [0.2, 0.2, 30]),
        part("SidewalkFar", "Cube", "Materials/Sidewalk", [0, 0.09, 26.5], [40, 0.18, 3.0]),
    ]
    for z in range(-6, 20, 4):
        kids.append(part("Dash", "Cube", "Materials/RoadPaint", [0, 0.005, z], [0.14, 0.01, 1.8]))
    for x in [-2.4, -1.2, 0.0, 1.2, 2.4]:
        kids.append(part("Crossing", "Cube", "Materials/RoadPaint", [x, 0.005, 21.5], [0.6, 0.01, 2.4]))
    return group("Street", [0, 0, 0], None, kids)


def lamp_post():
    glow = {"type": "ParticleSystem", "loop": True, "duration": 1.0, "burst": 0, "rate": 3,
            "lifetime": [1.2, 1.2], "speed": [0, 0], "spread": 0, "startSize": 1.6, "endSize": 1.6,
            "startColor": [1.0, 0.8, 0.5, 0.18], "endColor": [1.0, 0.8, 0.5, 0.18], "additive": True,
            "maxParticles": 8}
    kids = [
        part("Base", "Cylinder", "Materials/Iron", [0, 0.3, 0], [0.3, 0.3, 0.3]),
        part("Pole", "Cylinder", "Materials/Iron", [0, 2.3, 0], [0.14, 2.3, 0.14]),
        part("Arm", "Cube", "Materials/Iron", [-0.6, 4.55, 0], [1.3, 0.1, 0.1]),
        part("Hood", "Cone", "Materials/Iron", [-1.2, 4.5, 0], [0.55, 0.25, 0.55]),
        part("Bulb", "Sphere", "Materials/LampGlow", [-1.2, 4.33, 0], [0.28, 0.2, 0.28]),
        {"name": "Glow", "position": [-1.2, 4.25, 0], "components": [glow]},
    ]
    return group("LampPost", [4.2, 0.18, 7], None, kids)


def crates():
    return group("Crates", [-4.3, 0.18, 11], [0, 15, 0], [
        part("Crate", "Cube", "Materials/Wood", [0, 0.4, 0], [0.8, 0.8, 0.8], None, None,
             [{"type": "BlobShadow", "radius": 0.7, "opacity": 0.5}]),
        part("Crate", "Cube", "Materials/WoodDark", [0.9, 0.35, 0.2], [0.7, 0.7, 0.7], [0, 25, 0]),
        part("Crate", "Cube", "Materials/Wood", [0.35, 1.15, 0.05], [0.7, 0.7, 0.7], [0, -10, 0]),
    ])


def barrel():
    return group("ExplosiveBarrel", [2.6, 0, 3.2], None, [
        part("Body", "Cylinder", "Materials/BarrelRed", [0, 0.45, 0], [0.6, 0.45, 0.6], None, None,
             [{"type": "BlobShadow", "radius": 0.5, "opacity": 0.6}]),
        part("RingTop", "Cylinder", "Materials/RustyIron", [0, 0.72, 0], [0.62, 0.025, 0.62]),
        part("RingBottom", "Cylinder", "Materials/RustyIron", [0, 0.18, 0], [0.62, 0.025, 0.62]),
        part("Hazard", "Cylinder", "Materials/HazardYellow", [0, 0.45, 0], [0.605, 0.06, 0.605]),
        part("Lid", "Cylinder", "Materials/RustyIron", [0, 0.905, 0], [0.56, 0.01, 0.56]),
    ])


def car_wreck():
    smoke = {"type": "ParticleSystem", "preset": "Dust", "loop": True, "duration": 1.0, "burst": 2, "rate": 7,
             "lifetime": [2.0, 3.2], "speed": [0.4, 0.9], "spread": 15, "gravity": -0.02, "drag": 0.2,
             "startSize": 0.5, "endSize": 2.6, "startColor": [0.25, 0.23, 0.24, 0.5],
             "endColor": [0.35, 0.33, 0.35, 0.0], "maxParticles": 64}
    wheel = lambda x, z: part("Wheel", "Cylinder", "Materials/Iron", [x, 0.35, z], [0.7, 0.12, 0.7], [0, 0, 90])
    return group("CarWreck", [-4.5, 0, 19.5], [0, 62, 4], [
        part("Body", "Cube", "Materials/RustyIron", [0, 0.75, 0], [1.9, 0.7, 4.2], None, None,
             [{"type": "BlobShadow", "radius": 2.3, "opacity": 0.55}]),
        part("Cabin", "Cube", "Materials/RustyIron", [0, 1.4, -0.3], [1.7, 0.65, 2.1]),
        part("Windshield", "Wedge", "Materials/WindowDark", [0, 1.4, 0.95], [1.65, 0.62, 0.45], [0, 180, 0]),
        part("Bumper", "Cube", "Materials/Iron", [0, 0.5, 2.15], [1.95, 0.22, 0.15]),
        wheel(-0.95, 1.3), wheel(0.95, 1.3), wheel(-0.95, -1.3), wheel(0.95, -1.4),
        {"name": "Smoke", "position": [0, 1.2, 1.5], "euler": [-90, 0, 0], "components": [smoke]},
    ])


def props():
    return group("Props", [0, 0, 0], None, [
        part("Hydrant", "Cylinder", "Materials/BarrelRed", [4.1, 0.5, 12], [0.3, 0.32, 0.3]),
        part("HydrantCap", "Sphere", "Materials/BarrelRed", [4.1, 0.83, 12], [0.3, 0.2, 0.3]),
        part("Dumpster", "Cube", "Materials/Foliage", [5.8, 0.85, 15.5], [1.6, 1.4, 2.6], None, None,
             [{"type": "BlobShadow", "radius": 1.6, "opacity": 0.5}]),
        part("DumpsterLid", "Wedge", "Materials/Iron", [5.8, 1.7, 15.5], [1.65, 0.3, 2.65], [0, 90, 0]),
        part("TrashBag", "Sphere", "Materials/Iron", [4.7, 0.45, 14.2], [0.7, 0.6, 0.7]),
        part("TrashBag", "Sphere", "Materials/Iron", [5.0, 0.4, 13.5], [0.6, 0.5, 0.6]),
        part("Bin", "Cylinder", "Materials/Iron", [-3.9, 0.6, 15], [0.5, 0.42, 0.5]),
        part("Bollard", "Cylinder", "Materials/HazardYellow", [-3.8, 0.6, 22], [0.2, 0.42, 0.2]),
        part("Bollard", "Cylinder", "Materials/HazardYellow", [3.8, 0.6, 22], [0.2, 0.42, 0.2]),
    ])


def zombie(name, pos, yaw, shirt, pants, skin, lean, stride, arm_drop, blood_spots):
    # About 1.8 m tall, arms reaching forward (+Z of the figure).
    def arm(side):
        sx = 0.31 * side
        pitch = 100 + arm_drop + 6 * side
        import math
        a = math.radians(pitch)
        ax, ay, az = 0.0, math.cos(a), math.sin(a)
        cx, cy, cz = sx, 1.52 + ay * 0.28, az * 0.28
        return [
            part("Arm", "Capsule", shirt, [cx, cy, cz], [0.14, 0.3, 0.14], [pitch, 0, 0]),
            part("Hand", "Sphere", skin, [sx, 1.52 + ay * 0.6, az * 0.6], [0.13, 0.13, 0.15]),
        ]

    kids = [
        part("LegL", "Cube", pants, [-0.12, 0.5, 0.05 * stride], [0.18, 0.9, 0.2], [-10 * stride, 0, 0]),
        part("LegR", "Cube", pants, [0.12, 0.5, -0.05 * stride], [0.18, 0.9, 0.2], [10 * stride, 0, 0]),
        part("ShoeL", "Cube", "Materials/WoodDark", [-0.12, 0.06, 0.06 + 0.1 * stride], [0.2, 0.12, 0.32]),
        part("ShoeR", "Cube", "Materials/WoodDark", [0.12, 0.06, 0.06 - 0.1 * stride], [0.2, 0.12, 0.32]),
        part("Hips", "Cube", pants, [0, 1.0, 0], [0.44, 0.22, 0.26]),
        part("Torso", "Cube", shirt, [0, 1.33, 0.03], [0.52, 0.5, 0.28], [lean, 0, 0]),
        part("Chest", "Cube", shirt, [0, 1.55, 0.06], [0.58, 0.22, 0.3], [lean, 0, 0]),
        part("Neck", "Cylinder", skin, [0, 1.7, 0.08], [0.12, 0.06, 0.12]),
        part("Head", "Sphere", skin, [0.02, 1.86, 0.1], [0.27, 0.3, 0.28], [8, 0, 12]),
        part("Jaw", "Cube", skin, [0.02, 1.77, 0.18], [0.17, 0.07, 0.1], [8, 0, 12]),
        part("EyeL", "Sphere", "Materials/Blood", [-0.05, 1.9, 0.225], [0.05, 0.04, 0.03], None, None),
        part("EyeR", "Sphere", "Materials/Blood", [0.08, 1.91, 0.22], [0.05, 0.04, 0.03], None, None),
        part("Rip", "Cube", skin, [0.1, 1.3, 0.18], [0.18, 0.14, 0.02], [lean, 0, 20]),
    ]
    for (x, y, z, sx, sy) in blood_spots:
        kids.append(part("Blood", "Cube", "Materials/Blood", [x, y, z], [sx, sy, 0.02], [lean, 0, 0]))
    kids += arm(-1) + arm(1)
    return group(name, pos, [0, yaw, 0], kids, [{"type": "BlobShadow", "radius": 0.6, "opacity": 0.7}])


def scene():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0.4, 1.7, -2.5], "euler": [5, -3, 0],
         "components": [{"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.1, "farClipPlane": 200},
                        {"type": "CameraShake"}]},
        {"name": "Sun", "euler": [16, 138, 0],
         "components": [{"type": "Light", "color": "#ffae6e", "intensity": 1.15}]},
        street(), house_left(), house_right(), house_far(),
        house_left("HouseLeftNear", (-10, 0, -5), "Materials/Plaster", 1),
        house_right("HouseRightNear", (10, 0, -6), "Materials/BrickDark"), lamp_post(), crates(), barrel(), car_wreck(), props(),
        zombie("ZombieA", [-1.2, 0, 4.5], 170, "Materials/ClothBlue", "Materials/ClothBrown", "Materials/Skin",
               12, 1, 0, [(-0.12, 1.45, 0.2, 0.14, 0.18), (0.15, 1.2, 0.19, 0.1, 0.1)]),
        zombie("ZombieB", [1.6, 0, 8.5], 200, "Materials/ClothWhite", "Materials/ClothGrey", "Materials/SkinPale",
               18, -1, 10, [(0.0, 1.5, 0.22, 0.22, 0.12), (-0.15, 1.25, 0.19, 0.08, 0.16)]),
        zombie("ZombieC", [-0.2, 0, 13.5], 185, "Materials/ClothGrey", "Materials/ClothBlue", "Materials/Skin",
               8, 1, -8, [(0.12, 1.55, 0.21, 0.12, 0.1)]),
        {"name": "PowerLine", "components": [{"type": "LineRenderer", "width": 0.035, "color": "#141416",
                                              "positions": [[-6.3, 5.6, 7], [-2, 4.9, 7.6], [3.0, 4.95, 7.3],
                                                            [4.2, 5.3, 7]]}]},
    ]
    return {
        "name": "RenderDemo",
        "settings": {
            "fog": {"color": "#6e5a66", "start": 14, "end": 75},
            "ambient": "#5d6490",
            "ambientGround": "#3d302c",
            "sky": "#262a52",
            "skyHorizon": "#d2825c",
        },
        "objects": objects,
    }


if __name__ == "__main__":
    text = json.dumps(scene(), indent=1)
    # Keep short lists of numbers on one line so the file reads like hand-written data.
    text = re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(OUT, "w") as f:
        f.write(text + "\n")
    print("wrote", os.path.normpath(OUT))

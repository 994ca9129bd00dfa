#!/usr/bin/env python3
"""Writes the zombie templates content/Game/Zombies/<Name>.prefab.

Every zombie shares one skeleton (the animator's bone names) built from primitives; each type
changes proportions, rest posture, palette and the pieces it wears. Run after editing a look:
    python3 tests/kits/enemy_ai/make_zombies.py
then look at the lineup (zombie_lineup, see CMakeLists.txt in this folder).
"""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content", "Game", "Zombies")

BODY_LAYER = 10

# Hit box factors: the game adds the factor to twice the weapon's attack, so a head factor of 30
# turns a starter pistol's 25 per body hit into 54 (two head shots for a walker).
HEAD, BODY, ARM, LEG = 30.0, 1.0, 0.5, 0.75
PELVIS, CHEST, HEADPART, ARML, ARMR, LEGL, LEGR = 0, 1, 2, 3, 4, 5, 6


def mat(color, noise=0.25, scale=8.0, emission=None, unlit=False):
    m = {"color": color}
    if noise:
        m["noise"] = noise
        m["noiseScale"] = scale
    if emission:
        m["emission"] = emission
    if unlit:
        m["shading"] = "unlit"
    return m


def piece(name, mesh, material, pos, scale, euler=None):
    n = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material}]}
    if euler:
        n["euler"] = list(euler)
    return n


def hitbox(name, part, factor, collider):
    return {"name": name, "layer": BODY_LAYER,
            "components": [collider, {"type": "BodyPartHitbox", "damageFactor": factor, "bodyPart": part}]}


def box(center, size):
    return {"type": "BoxCollider", "center": list(center), "size": list(size)}


def capsule(center, radius, height):
    return {"type": "CapsuleCollider", "center": list(center), "radius": radius, "height": height, "direction": 1}


def sphere(center, radius):
    return {"type": "SphereCollider", "center": list(center), "radius": radius}


def bone(name, pos, children, euler=None):
    n = {"name": name, "position": [round(v, 4) for v in pos], "children": children}
    if euler:
        n["euler"] = list(euler)
    return n


# ---- culling sphere ------------------------------------------------------------------------------
# The renderer culls a figure whole by a sphere around it (LodGroup): the middle of the rest pose's
# extent, and a radius with room for swinging arms, lunges and the fall, in the root's own space.
HALF_EXTENTS = {"Capsule": (0.5, 1.0, 0.5), "Cylinder": (0.5, 1.0, 0.5)}
POSE_ROOM = 1.4


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def _local(n):
    rx, ry, rz = (math.radians(v) for v in n.get("euler", (0, 0, 0)))
    # Rotation yaw * pitch * roll, as the engine reads "euler".
    cx, sx, cy, sy, cz, sz = math.cos(rx), math.sin(rx), math.cos(ry), math.sin(ry), math.cos(rz), math.sin(rz)
    x = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    y = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    z = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    r = [[sum(y[i][k] * x[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    r = [[sum(r[i][k] * z[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    s = n.get("scale", (1, 1, 1))
    p = n.get("position", (0, 0, 0))
    return [[r[i][0] * s[0], r[i][1] * s[1], r[i][2] * s[2], p[i]] for i in range(3)] + [[0, 0, 0, 1]]


def _corners(n, m, out):
    for c in n.get("components", []):
        if c["type"] == "MeshRenderer":
            h = HALF_EXTENTS.get(c["mesh"], (0.5, 0.5, 0.5))
            for sx in (-1, 1):
                for sy in (-1, 1):
                    for sz in (-1, 1):
                        v = (sx * h[0], sy * h[1], sz * h[2], 1)
                        out.append([sum(m[i][k] * v[k] for k in range(4)) for i in range(3)])
    for child in n.get("children", []):
        _corners(child, _mul(m, _local(child)), out)


def culling_sphere(children):
    points = []
    for child in children:
        _corners(child, _local(child), points)
    lo, hi = min(q[1] for q in points), max(q[1] for q in points)
    mid = (lo + hi) / 2
    reach = max(math.sqrt(q[0] ** 2 + (q[1] - mid) ** 2 + q[2] ** 2) for q in points)
    return {"type": "LodGroup", "center": [0.0, round(mid, 2), 0.0], "radius": round(max(POSE_ROOM, POSE_ROOM * reach), 2)}


def build(z):
    """z: the look of one type (see ROSTER)."""
    p = dict(DEFAULTS)
    p.update(z)
    skin = mat(p["skin"], 0.35, 10)
    skin_dark = mat(p["skinDark"], 0.35, 10)
    shirt = mat(p["shirt"], 0.35, 9)
    pants = mat(p["pants"], 0.3, 9)
    shoes = mat(p["shoes"], 0.2, 6)
    sleeve = shirt if p["sleeves"] else skin
    forearm_mat = shirt if p["longSleeves"] else skin
    hand_mat = mat(p["gloves"], 0.2, 6) if p["gloves"] else skin
    eye = mat(p["eyes"], 0, emission=p["eyeGlow"], unlit=True)
    blood = mat("#4a0b09", 0.4, 14)

    tw, th, td = p["torso"]  # width, height, depth
    hw = p["hipWidth"]
    sw = p["shoulderWidth"]
    arm_t = p["armThickness"]
    leg_t = p["legThickness"]
    hs = p["headSize"]

    # ---- head ----
    head_children = [
        piece("Skull", "Sphere", skin, (0, 0.13 * hs, 0.01), (0.23 * hs, 0.27 * hs, 0.25 * hs)),
        piece("Jaw", "Cube", skin_dark, (0, 0.035 * hs, 0.06 * hs), (0.16 * hs, 0.07 * hs, 0.13 * hs), (12, 0, 0)),
        piece("Mouth", "Cube", mat("#1e0706", 0), (0, 0.06 * hs, 0.12 * hs), (0.11 * hs, 0.03 * hs, 0.03 * hs)),
        piece("Brow", "Cube", skin_dark, (0, 0.185 * hs, 0.105 * hs), (0.19 * hs, 0.035 * hs, 0.05 * hs)),
        piece("EyeL", "Sphere", eye, (-0.05 * hs, 0.15 * hs, 0.11 * hs), (0.045 * hs, 0.035 * hs, 0.03 * hs)),
        piece("EyeR", "Sphere", eye, (0.05 * hs, 0.15 * hs, 0.11 * hs), (0.045 * hs, 0.035 * hs, 0.03 * hs)),
        piece("Nose", "Cube", skin_dark, (0, 0.115 * hs, 0.125 * hs), (0.035 * hs, 0.05 * hs, 0.04 * hs)),
        hitbox("Hit_Head", HEADPART, p["headFactor"], sphere((0, 0.13 * hs, 0.01), 0.15 * hs)),
    ]
    head_children += p["headExtras"](hs) if p["headExtras"] else []

    # ---- arms ----
    ua, fa = p["upperArm"], p["forearm"]

    def arm(side):
        s = -1 if side == "L" else 1
        forearm = bone("Forearm" + side, (0, -ua, 0), [
            piece("Forearm", "Capsule", forearm_mat, (0, -fa / 2, 0), (arm_t * 0.85, fa / 2 + 0.02, arm_t * 0.85)),
            piece("Hand", "Sphere", hand_mat, (0, -fa - 0.04, 0.01), (arm_t * 0.9, arm_t * 1.15, arm_t * 0.6)),
            hitbox("Hit_Forearm" + side, ARML if side == "L" else ARMR, ARM,
                   capsule((0, -fa / 2 - 0.02, 0), arm_t * 0.55, fa + 0.08)),
        ] + (p["forearmExtras"](side, fa) if p["forearmExtras"] else []), p["elbow"])
        return bone("Arm" + side, (s * sw / 2, th - 0.05, 0), [
            piece("Shoulder", "Sphere", sleeve, (s * 0.01, -0.01, 0), (arm_t * 1.45, arm_t * 1.35, arm_t * 1.45)),
            piece("UpperArm", "Capsule", sleeve, (0, -ua / 2, 0), (arm_t, ua / 2 + 0.03, arm_t)),
            hitbox("Hit_Arm" + side, ARML if side == "L" else ARMR, ARM, capsule((0, -ua / 2, 0), arm_t * 0.6, ua + 0.06)),
            forearm,
        ] + (p["armExtras"](side, ua) if p["armExtras"] else []), [p["armRaise"], 0, s * p["armSpread"]])

    # ---- legs ----
    tl, sl = p["thigh"], p["shin"]

    def leg(side):
        s = -1 if side == "L" else 1
        shin = bone("Shin" + side, (0, -tl, 0), [
            piece("Shin", "Capsule", pants, (0, -sl / 2, 0), (leg_t * 0.85, sl / 2 + 0.02, leg_t * 0.85)),
            piece("Foot", "Cube", shoes, (0, -sl - 0.01, 0.05), (leg_t * 0.85, 0.08, 0.26)),
            hitbox("Hit_Shin" + side, LEGL if side == "L" else LEGR, LEG,
                   capsule((0, -sl / 2, 0), leg_t * 0.5, sl + 0.04)),
        ] + (p["shinExtras"](side, sl) if p["shinExtras"] else []))
        return bone("Leg" + side, (s * hw / 2, -0.04, 0), [
            piece("Thigh", "Capsule", pants, (0, -tl / 2, 0), (leg_t, tl / 2 + 0.03, leg_t)),
            hitbox("Hit_Leg" + side, LEGL if side == "L" else LEGR, LEG, capsule((0, -tl / 2, 0), leg_t * 0.6, tl + 0.04)),
            shin,
        ], [0, 0, s * 2])

    # ---- torso ----
    spine_children = [
        piece("Torso", "Cube", shirt, (0, th / 2, 0), (tw, th, td)),
        piece("Chest", "Cube", shirt, (0, th * 0.72, 0.015), (tw * 1.04, th * 0.42, td * 1.05)),
        piece("Waist", "Cylinder", shirt, (0, 0.02, 0), (tw * 0.92, 0.06, td * 0.95)),
        piece("Neck", "Cylinder", skin, (0, th + 0.03, 0), (0.1 * hs, 0.05, 0.1 * hs)),
        piece("Wound", "Cube", blood, (tw * 0.18, th * 0.38, td / 2 + 0.005), (tw * 0.22, th * 0.16, 0.02), (0, 0, 18)),
        hitbox("Hit_Chest", CHEST, p["bodyFactor"], box((0, th / 2, 0), (tw, th, td))),
        bone("Head", (0, th + 0.06, 0), head_children, p["headTilt"]),
        arm("L"),
        arm("R"),
    ]
    spine_children += p["torsoExtras"](tw, th, td) if p["torsoExtras"] else []
    hips_children = [
        piece("Pelvis", "Cube", pants, (0, -0.02, 0), (hw + 0.13, 0.2, td * 0.95)),
        hitbox("Hit_Pelvis", PELVIS, p["bodyFactor"], box((0, -0.02, 0), (hw + 0.13, 0.22, td))),
        bone("Spine", (0, 0.08, 0), spine_children, [p["hunch"], 0, p["lean"]]),
        leg("L"),
        leg("R"),
    ]
    hips_children += p["hipExtras"](hw, td) if p["hipExtras"] else []
    hips_y = tl + sl + 0.08

    scale = p["scale"]
    root = {
        "name": p["name"], "tag": "Enemy", "layer": 9,
        "scale": [scale * p["widthScale"], scale, scale * p["widthScale"]],
        "components": [
            {"type": "EnemyAI", "startHealth": p["health"], "health": p["health"], "walkSpeed": p["walk"],
             "runSpeed": p["run"], "useStraightRun": p["straightRun"], "movementState": 1 if p["run"] >= 1.3 else 0,
             "attackRange": p["attackRange"], "attackInterval": p["attackInterval"], "attackDamage": p["attackDamage"],
             "attackHitDelay": 0.35, "detectionRadius": p["detection"], "healthBarHeight": round(hips_y + th + 0.5, 3)},
            {"type": "Ragdoll"},
            {"type": "NavMeshAgent", "speed": p["walk"], "radius": round(0.35 * scale * p["widthScale"], 3),
             "height": round(1.8 * scale, 3), "acceleration": 10, "angularSpeed": 360},
            {"type": "Animator", "controller": "Animators/Zombie"},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1.0, "minDistance": 2, "maxDistance": 40,
             "volume": 0.9},
            {"type": "EnemySounds", "hurtClip": "Sounds/Zombies/Hurt%d" % p["voice"],
             "deathClip": "Sounds/Zombies/Death%d" % p["voice"],
             "growlClips": ["Sounds/Zombies/Growl1", "Sounds/Zombies/Growl2", "Sounds/Zombies/Growl3"]},
        ],
        "children": [
            bone("Hips", (0, hips_y, 0), hips_children),
            {"name": "yinying", "position": [0, 0.02, 0],
             "components": [{"type": "BlobShadow", "radius": round(0.42 * scale * p["widthScale"] * p["shadow"], 3),
                             "opacity": 0.6}]},
        ],
    }
    root["components"].append(culling_sphere(root["children"]))
    return root


DEFAULTS = {
    "scale": 1.0, "widthScale": 1.0, "shadow": 1.0,
    "skin": "#7f8c6c", "skinDark": "#5e6a50", "eyes": "#fff3b0", "eyeGlow": "#d8b030",
    "shirt": "#4a5468", "pants": "#4b3f33", "shoes": "#2a241f", "gloves": None,
    "sleeves": True, "longSleeves": False,
    "torso": (0.4, 0.5, 0.23), "hipWidth": 0.22, "shoulderWidth": 0.5,
    "armThickness": 0.118, "legThickness": 0.158, "headSize": 1.0,
    "upperArm": 0.3, "forearm": 0.28, "thigh": 0.43, "shin": 0.42,
    "armRaise": 0, "armSpread": 4, "elbow": None, "hunch": 8, "lean": 0, "headTilt": [6, 0, 8],
    "headFactor": HEAD, "bodyFactor": BODY,
    "headExtras": None, "torsoExtras": None, "hipExtras": None, "armExtras": None, "forearmExtras": None,
    "shinExtras": None,
    "health": 100, "walk": 0.6, "run": 0.9, "straightRun": False,
    "attackRange": 1.5, "attackInterval": 1.6, "attackDamage": 8, "detection": 15, "voice": 1,
}


# ---- pieces -------------------------------------------------------------------------------------

def hair(color, tufts=True):
    def f(hs):
        h = mat(color, 0.4, 14)
        out = [piece("Hair", "Sphere", h, (0, 0.19 * hs, -0.01), (0.235 * hs, 0.16 * hs, 0.25 * hs))]
        if tufts:
            out.append(piece("Tuft", "Cone", h, (0.05 * hs, 0.28 * hs, -0.02), (0.07 * hs, 0.09 * hs, 0.07 * hs), (0, 0, -25)))
            out.append(piece("Tuft2", "Cone", h, (-0.06 * hs, 0.27 * hs, 0.02), (0.06 * hs, 0.07 * hs, 0.06 * hs), (0, 0, 30)))
        return out
    return f


def torn_shirt(color):
    def f(tw, th, td):
        c = mat(color, 0.35, 9)
        return [piece("TornFlap", "Wedge", c, (-tw * 0.25, -0.02, td * 0.3), (tw * 0.35, 0.12, 0.04), (180, 0, 0)),
                piece("Rip", "Cube", mat("#6f7c5e", 0.3, 10), (-tw * 0.12, th * 0.2, td / 2 + 0.004),
                      (tw * 0.3, th * 0.14, 0.015), (0, 0, -12))]
    return f


def hard_hat(hs):
    y = mat("#e8be1c", 0.1, 6)
    return [piece("HardHat", "Sphere", y, (0, 0.215 * hs, 0), (0.27 * hs, 0.16 * hs, 0.29 * hs)),
            piece("HatBrim", "Cylinder", y, (0, 0.2 * hs, 0.01), (0.33 * hs, 0.012, 0.35 * hs)),
            piece("HatRidge", "Cube", y, (0, 0.28 * hs, 0), (0.04 * hs, 0.04 * hs, 0.24 * hs))]


def police_cap(hs):
    n = mat("#1a2238", 0.15, 8)
    return [piece("Cap", "Cylinder", n, (0, 0.26 * hs, -0.005), (0.26 * hs, 0.05 * hs, 0.27 * hs)),
            piece("CapTop", "Cylinder", n, (0, 0.305 * hs, -0.01), (0.29 * hs, 0.012, 0.3 * hs)),
            piece("CapBand", "Cylinder", mat("#101010", 0.1), (0, 0.235 * hs, 0), (0.265 * hs, 0.02, 0.275 * hs)),
            piece("Visor", "Cube", mat("#0c0c0c", 0), (0, 0.225 * hs, 0.14 * hs), (0.2 * hs, 0.015, 0.08 * hs), (-10, 0, 0)),
            piece("Badge", "Cube", mat("#d6b24a", 0, emission="#302000"), (0, 0.265 * hs, 0.135 * hs), (0.04 * hs, 0.04 * hs, 0.01))]


def army_helmet(color):
    def f(hs):
        c = mat(color, 0.3, 10)
        return [piece("Helmet", "Sphere", c, (0, 0.2 * hs, -0.01), (0.3 * hs, 0.2 * hs, 0.32 * hs)),
                piece("HelmetRim", "Cylinder", c, (0, 0.17 * hs, -0.01), (0.32 * hs, 0.015, 0.34 * hs)),
                piece("Strap", "Cube", mat("#2a2a1e", 0), (0, 0.05 * hs, 0.06), (0.24 * hs, 0.015, 0.02))]
    return f


def riot_helmet(hs):
    b = mat("#23262b", 0.15, 8)
    return [piece("RiotHelmet", "Sphere", b, (0, 0.17 * hs, -0.01), (0.3 * hs, 0.31 * hs, 0.32 * hs)),
            piece("RiotVisor", "Cube", mat("#1a2a34", 0, emission="#04080a"), (0, 0.14 * hs, 0.14 * hs),
                  (0.26 * hs, 0.13 * hs, 0.04 * hs), (-8, 0, 0))]


def gas_mask(hs):
    m = mat("#1d1f1d", 0.15, 8)
    return [piece("Hood", "Sphere", mat("#d8c12c", 0.2, 8), (0, 0.15 * hs, -0.02), (0.29 * hs, 0.33 * hs, 0.3 * hs)),
            piece("Mask", "Cube", m, (0, 0.1 * hs, 0.12 * hs), (0.18 * hs, 0.14 * hs, 0.06 * hs)),
            piece("FilterL", "Cylinder", m, (-0.07 * hs, 0.05 * hs, 0.16 * hs), (0.06 * hs, 0.03 * hs, 0.06 * hs), (80, 0, -25)),
            piece("FilterR", "Cylinder", m, (0.07 * hs, 0.05 * hs, 0.16 * hs), (0.06 * hs, 0.03 * hs, 0.06 * hs), (80, 0, 25)),
            piece("Lens", "Cube", mat("#2c3a30", 0, emission="#0c1408"), (0, 0.155 * hs, 0.135 * hs), (0.17 * hs, 0.055 * hs, 0.02))]


def glasses(hs):
    f = mat("#151515", 0)
    return [piece("GlassL", "Cylinder", mat("#9fb6c0", 0, emission="#10181c"), (-0.05 * hs, 0.15 * hs, 0.13 * hs),
                  (0.055 * hs, 0.006, 0.055 * hs), (90, 0, 0)),
            piece("GlassR", "Cylinder", mat("#9fb6c0", 0, emission="#10181c"), (0.05 * hs, 0.15 * hs, 0.13 * hs),
                  (0.055 * hs, 0.006, 0.055 * hs), (90, 0, 0)),
            piece("Bridge", "Cube", f, (0, 0.155 * hs, 0.133 * hs), (0.05 * hs, 0.008, 0.008))]


def officer_cap(hs):
    o = mat("#3d4230", 0.15, 8)
    return [piece("OfficerCap", "Cylinder", o, (0, 0.27 * hs, 0), (0.3 * hs, 0.05 * hs, 0.32 * hs)),
            piece("CapCrown", "Cylinder", o, (0, 0.32 * hs, 0.015), (0.34 * hs, 0.02, 0.36 * hs), (-8, 0, 0)),
            piece("CapBand", "Cylinder", mat("#7a1a16", 0.1), (0, 0.24 * hs, 0), (0.305 * hs, 0.03, 0.325 * hs)),
            piece("Visor", "Cube", mat("#0e0e0e", 0), (0, 0.225 * hs, 0.15 * hs), (0.22 * hs, 0.015, 0.09 * hs), (-12, 0, 0)),
            piece("Insignia", "Cube", mat("#e0b84a", 0, emission="#402a00"), (0, 0.285 * hs, 0.155 * hs), (0.06 * hs, 0.05 * hs, 0.01))]


def vest(color, stripes=None):
    def f(tw, th, td):
        c = mat(color, 0.2, 8)
        out = [piece("Vest", "Cube", c, (0, th * 0.55, 0), (tw * 1.08, th * 0.8, td * 1.14))]
        if stripes:
            s = mat(stripes, 0, emission="#303030")
            out += [piece("Stripe1", "Cube", s, (0, th * 0.42, 0), (tw * 1.1, 0.03, td * 1.16)),
                    piece("Stripe2", "Cube", s, (0, th * 0.62, 0), (tw * 1.1, 0.03, td * 1.16))]
        return out
    return f


def soldier_kit(tw, th, td):
    k = mat("#5e5a3c", 0.3, 10)
    camo = mat("#3b4228", 0.4, 12)
    return [piece("Webbing", "Cube", k, (0, th * 0.5, 0), (tw * 1.06, th * 0.55, td * 1.12)),
            piece("Pouch1", "Cube", k, (-tw * 0.2, th * 0.3, td * 0.6), (0.09, 0.1, 0.05)),
            piece("Pouch2", "Cube", k, (tw * 0.2, th * 0.3, td * 0.6), (0.09, 0.1, 0.05)),
            piece("Camo1", "Cube", camo, (tw * 0.22, th * 0.85, td / 2 + 0.01), (0.12, 0.07, 0.01), (0, 0, 30)),
            piece("Camo2", "Cube", camo, (-tw * 0.3, th * 0.15, td / 2 + 0.01), (0.1, 0.08, 0.01), (0, 0, -20)),
            piece("Pack", "Cube", k, (0, th * 0.55, -td * 0.7), (tw * 0.7, th * 0.6, 0.14))]


def riot_armour(tw, th, td):
    a = mat("#2a2d31", 0.15, 8)
    return [piece("ChestPlate", "Cube", a, (0, th * 0.6, 0.02), (tw * 1.12, th * 0.7, td * 1.2)),
            piece("Collar", "Cylinder", a, (0, th + 0.01, 0), (0.26, 0.05, 0.22)),
            piece("Shoulder_L", "Sphere", a, (-tw * 0.62, th * 0.92, 0), (0.2, 0.14, 0.22)),
            piece("Shoulder_R", "Sphere", a, (tw * 0.62, th * 0.92, 0), (0.2, 0.14, 0.22)),
            piece("Label", "Cube", mat("#c8c8c0", 0, emission="#202020"), (0, th * 0.7, td * 0.61), (tw * 0.5, 0.05, 0.01))]


def shin_guard(side, sl):
    return [piece("Guard", "Cube", mat("#2a2d31", 0.15, 8), (0, -sl * 0.45, 0.06), (0.13, sl * 0.7, 0.06))]


def lab_coat(tw, th, td):
    w = mat("#d9dcd6", 0.25, 9)
    return [piece("Coat", "Cube", w, (0, th * 0.52, 0), (tw * 1.1, th * 1.02, td * 1.12)),
            piece("Lapel_L", "Wedge", w, (-tw * 0.14, th * 0.8, td * 0.58), (0.1, 0.18, 0.02), (0, 0, 180)),
            piece("Lapel_R", "Wedge", w, (tw * 0.14, th * 0.8, td * 0.58), (0.1, 0.18, 0.02), (0, 0, 180)),
            piece("Tie", "Cube", mat("#6a1f24", 0.1), (0, th * 0.62, td * 0.58), (0.05, th * 0.5, 0.015)),
            piece("Stain", "Cube", mat("#5a1510", 0.4, 14), (tw * 0.2, th * 0.25, td * 0.58), (0.12, 0.16, 0.01), (0, 0, 15)),
            piece("Badge", "Cube", mat("#3a6a9a", 0), (-tw * 0.3, th * 0.78, td * 0.58), (0.06, 0.08, 0.01))]


def coat_tail(color):
    def f(hw, td):
        c = mat(color, 0.25, 9)
        return [piece("CoatTail", "Cube", c, (0, -0.3, -0.01), (hw + 0.22, 0.52, td * 1.1)),
                piece("CoatSplit", "Cube", mat("#1c1c1c", 0), (0, -0.45, td * 0.56), (0.02, 0.24, 0.01))]
    return f


def apron(tw, th, td):
    a = mat("#bdb3a0", 0.35, 9)
    b = mat("#5c0d0a", 0.45, 12)
    return [piece("Apron", "Cube", a, (0, th * 0.35, td * 0.56), (tw * 0.8, th * 0.9, 0.02)),
            piece("Belly", "Sphere", mat("#7a8667", 0.35, 10), (0, th * 0.35, td * 0.25), (tw * 0.95, th * 0.75, td * 1.3)),
            piece("Blood1", "Cube", b, (tw * 0.12, th * 0.3, td * 0.58), (0.18, 0.22, 0.01), (0, 0, 20)),
            piece("Blood2", "Cube", b, (-tw * 0.2, th * 0.6, td * 0.58), (0.1, 0.12, 0.01), (0, 0, -35))]


def apron_skirt(hw, td):
    return [piece("ApronSkirt", "Cube", mat("#bdb3a0", 0.35, 9), (0, -0.2, td * 0.52), (hw + 0.15, 0.4, 0.02)),
            piece("Blood3", "Cube", mat("#5c0d0a", 0.45, 12), (0.05, -0.25, td * 0.54), (0.12, 0.16, 0.01))]


def cleaver(side, fa):
    if side != "R":
        return []
    steel = mat("#9aa0a6", 0.1, 20)
    return [piece("CleaverHandle", "Cylinder", mat("#3a2616", 0.3), (0, -fa - 0.08, 0.06), (0.035, 0.07, 0.035), (90, 0, 0)),
            piece("CleaverBlade", "Cube", steel, (0, -fa - 0.18, 0.24), (0.02, 0.2, 0.3)),
            piece("CleaverBlood", "Cube", mat("#5c0d0a", 0.4), (0.012, -fa - 0.2, 0.3), (0.005, 0.12, 0.14))]


def armour_plates(tw, th, td):
    s = mat("#3a3f45", 0.3, 10)
    r = mat("#6a3f22", 0.5, 12)
    return [piece("Breastplate", "Cube", s, (0, th * 0.58, 0.02), (tw * 1.15, th * 0.8, td * 1.25)),
            piece("Rust", "Cube", r, (tw * 0.25, th * 0.4, td * 0.64), (0.14, 0.1, 0.01)),
            piece("Pauldron_L", "Sphere", s, (-tw * 0.66, th * 0.95, 0), (0.28, 0.2, 0.3)),
            piece("Pauldron_R", "Sphere", s, (tw * 0.66, th * 0.95, 0), (0.28, 0.2, 0.3)),
            piece("Rivets", "Cube", mat("#8a8f94", 0.1), (0, th * 0.85, td * 0.64), (tw * 0.9, 0.025, 0.01)),
            piece("Gorget", "Cylinder", s, (0, th + 0.02, 0), (0.3, 0.07, 0.26))]


def great_helm(hs):
    s = mat("#3a3f45", 0.3, 10)
    return [piece("Helm", "Cylinder", s, (0, 0.15 * hs, 0), (0.28 * hs, 0.17 * hs, 0.29 * hs)),
            piece("HelmTop", "Sphere", s, (0, 0.3 * hs, 0), (0.28 * hs, 0.12 * hs, 0.29 * hs)),
            piece("Slit", "Cube", mat("#120404", 0, emission="#ff2a10"), (0, 0.16 * hs, 0.145 * hs), (0.18 * hs, 0.02, 0.01))]


def greatcoat(tw, th, td):
    c = mat("#3d3b2a", 0.25, 9)
    g = mat("#d9b14a", 0, emission="#3a2800")
    return [piece("Greatcoat", "Cube", c, (0, th * 0.5, 0), (tw * 1.12, th * 1.04, td * 1.15)),
            piece("Epaulette_L", "Cube", g, (-tw * 0.48, th * 0.98, 0), (0.16, 0.03, 0.14)),
            piece("Epaulette_R", "Cube", g, (tw * 0.48, th * 0.98, 0), (0.16, 0.03, 0.14)),
            piece("Medals", "Cube", mat("#a02020", 0), (-tw * 0.22, th * 0.72, td * 0.59), (0.12, 0.05, 0.01)),
            piece("Medal", "Cylinder", g, (-tw * 0.22, th * 0.64, td * 0.6), (0.04, 0.005, 0.04), (90, 0, 0)),
            piece("Belt", "Cube", mat("#1e1812", 0.2), (0, th * 0.2, 0), (tw * 1.14, 0.05, td * 1.17)),
            piece("Buckle", "Cube", g, (0, th * 0.2, td * 0.6), (0.05, 0.04, 0.01))]


def growths(tw, th, td):
    g = mat("#8a7a3e", 0.45, 12)
    spike = mat("#d8d0b8", 0.2, 10)
    return [piece("Growth1", "Sphere", g, (tw * 0.4, th * 0.9, -0.02), (0.18, 0.16, 0.18)),
            piece("Growth2", "Sphere", g, (-tw * 0.15, th * 0.6, -td * 0.45), (0.2, 0.22, 0.16)),
            piece("Spike1", "Cone", spike, (0, th * 0.85, -td * 0.5), (0.05, 0.14, 0.05), (-60, 0, 0)),
            piece("Spike2", "Cone", spike, (0.06, th * 0.6, -td * 0.5), (0.05, 0.12, 0.05), (-70, 0, 10)),
            piece("Spike3", "Cone", spike, (-0.06, th * 0.35, -td * 0.5), (0.04, 0.1, 0.04), (-75, 0, -10)),
            piece("Vein", "Cube", mat("#3e5a20", 0, emission="#183008"), (-tw * 0.1, th * 0.5, td / 2 + 0.005),
                  (0.03, th * 0.5, 0.01), (0, 0, 20))]


def abomination_mass(tw, th, td):
    f = mat("#6d6a48", 0.45, 10)
    p = mat("#6a3a4a", 0.45, 10)
    e = mat("#fff0a0", 0, emission="#e0a020", unlit=True)
    out = [piece("Mass1", "Sphere", f, (tw * 0.35, th * 0.75, 0.05), (0.38, 0.36, 0.34)),
           piece("Mass2", "Sphere", p, (-tw * 0.3, th * 0.3, 0.1), (0.3, 0.3, 0.28)),
           piece("Mass3", "Sphere", f, (0, th * 0.55, -td * 0.4), (0.42, 0.4, 0.3)),
           piece("SecondHead", "Sphere", mat("#7a8060", 0.35, 10), (tw * 0.5, th * 1.05, 0.02), (0.18, 0.2, 0.18)),
           piece("SecondEye", "Sphere", e, (tw * 0.52, th * 1.07, 0.11), (0.04, 0.03, 0.02)),
           piece("Tendril1", "Cone", p, (-tw * 0.45, th * 0.1, 0.1), (0.08, 0.3, 0.08), (160, 0, 30)),
           piece("Tendril2", "Cone", p, (tw * 0.2, th * 0.05, 0.15), (0.07, 0.26, 0.07), (170, 0, -20))]
    for i, (x, y) in enumerate([(0.1, 0.8), (-0.2, 0.55), (0.25, 0.4)]):
        out.append(piece("Eye%d" % i, "Sphere", e, (tw * x, th * y, td * 0.55 + 0.12), (0.05, 0.04, 0.02)))
    return out


def brute_arm(side, ua):
    return [piece("Muscle", "Sphere", mat("#6f7c5c", 0.35, 10), (0, -ua * 0.35, 0), (0.24, 0.22, 0.22))]


def brute_chest(tw, th, td):
    s = mat("#6f7c5c", 0.35, 10)
    b = mat("#4a0b09", 0.4, 14)
    return [piece("Pecs", "Sphere", s, (0, th * 0.72, td * 0.2), (tw * 0.95, th * 0.5, td * 0.9)),
            piece("Gut", "Sphere", s, (0, th * 0.28, td * 0.18), (tw * 0.85, th * 0.6, td * 1.1)),
            piece("Gash1", "Cube", b, (-tw * 0.15, th * 0.55, td * 0.72), (0.2, 0.03, 0.02), (0, 0, 25)),
            piece("Gash2", "Cube", b, (tw * 0.2, th * 0.3, td * 0.74), (0.16, 0.03, 0.02), (0, 0, -15)),
            piece("Strap", "Cube", mat("#3a2a1c", 0.3), (0, th * 0.55, 0), (tw * 1.02, 0.05, td * 1.4), (0, 0, 40))]


def mutant_claw(side, fa):
    spike = mat("#d8d0b8", 0.2, 10)
    return [piece("Claw1", "Cone", spike, (-0.025, -fa - 0.12, 0.02), (0.025, 0.08, 0.025), (180, 0, 0)),
            piece("Claw2", "Cone", spike, (0.025, -fa - 0.12, 0.02), (0.025, 0.08, 0.025), (180, 0, 0))]


def big_arm(side, ua):
    if side != "R":
        return []
    return [piece("Swollen", "Sphere", mat("#6a3a4a", 0.45, 10), (0, -ua * 0.4, 0), (0.3, 0.36, 0.3))]


def big_fist(side, fa):
    if side != "R":
        return []
    return [piece("Fist", "Sphere", mat("#6d6a48", 0.45, 10), (0, -fa - 0.08, 0.02), (0.24, 0.22, 0.22))]


def bald_scalp(hs):
    return [piece("Scar", "Cube", mat("#4a1410", 0.3), (0.04 * hs, 0.25 * hs, 0.04), (0.08 * hs, 0.015, 0.05 * hs), (0, 30, 0))]


ROSTER = [
    dict(name="ZombieWalker", shirt="#46546c", pants="#4e4034", health=100, walk=0.6, run=0.9,
         armRaise=-72, armSpread=6, elbow=[-12, 0, 0], headTilt=[8, 0, 12], torsoExtras=torn_shirt("#46546c"),
         headExtras=hair("#2a2118"), voice=1),
    dict(name="ZombieRunner", shirt="#7a2a24", pants="#2f3f5c", shoes="#c8c4ba", sleeves=False, health=70, walk=1.0,
         run=2.2, straightRun=True, widthScale=0.92, torso=(0.36, 0.48, 0.2), hunch=16, armSpread=8,
         headTilt=[14, 0, -6], headExtras=hair("#553a1e"), attackInterval=1.1, attackDamage=6, voice=2),
    dict(name="ZombieWorker", shirt="#5c5548", pants="#394c6a", shoes="#4a3420", health=140, walk=0.65, run=1.0,
         armRaise=-40, armSpread=8, elbow=[-25, 0, 0], torsoExtras=vest("#e0731c", "#e8e8e0"), headExtras=hard_hat,
         attackDamage=10, voice=3),
    dict(name="ZombiePolice", shirt="#1f2a44", pants="#1c2336", shoes="#0e0e10", longSleeves=True, health=170,
         walk=0.7, run=1.6, armRaise=-60, armSpread=4, torsoExtras=vest("#1a1b1f"), headExtras=police_cap,
         attackDamage=10, voice=1),
    dict(name="ZombieSoldier", shirt="#4f5a36", pants="#4a5334", shoes="#15130f", longSleeves=True, health=200,
         walk=0.88, run=2.06, straightRun=True, hunch=14, armRaise=-25, elbow=[-35, 0, 0], torsoExtras=soldier_kit,
         headExtras=army_helmet("#4a5432"), headFactor=20.0, attackDamage=12, voice=2),
    dict(name="ZombieArmored", shirt="#2e3136", pants="#24272b", shoes="#0e0e10", longSleeves=True,
         gloves="#151515", health=320, walk=0.85, run=1.91, widthScale=1.08, torso=(0.44, 0.52, 0.25),
         armThickness=0.12, legThickness=0.16, armRaise=-30, armSpread=10, torsoExtras=riot_armour,
         headExtras=riot_helmet, shinExtras=shin_guard, headFactor=15.0, bodyFactor=0.0, attackDamage=14, voice=3),
    dict(name="ZombieHazmat", shirt="#d8c12c", pants="#d8c12c", shoes="#1a1a1a", longSleeves=True, gloves="#1a1a1a",
         health=330, walk=0.9, run=2.22, widthScale=1.05, torso=(0.44, 0.5, 0.26), armThickness=0.125,
         legThickness=0.16, armRaise=-55, armSpread=8, headExtras=gas_mask, headFactor=24.0, attackDamage=12,
         eyes="#d0ffb0", eyeGlow="#60c020", voice=1),
    dict(name="ZombieBrute", shirt="#6f7c5c", pants="#3d3026", sleeves=False, skin="#6f7c5c", health=400, walk=0.6,
         run=1.0, scale=1.22, widthScale=1.2, torso=(0.58, 0.56, 0.34), shoulderWidth=0.76, hipWidth=0.28,
         armThickness=0.17, legThickness=0.2, headSize=0.85, upperArm=0.36, forearm=0.34, hunch=28,
         headTilt=[-18, 0, 0], armSpread=14, elbow=[-15, 0, 0], armExtras=brute_arm, torsoExtras=brute_chest,
         attackRange=1.9, attackInterval=2.2, attackDamage=22, voice=3, shadow=1.1),
    dict(name="ZombieScientist", shirt="#d9dcd6", pants="#55575a", shoes="#201c1a", skin="#98a088", skinDark="#737c65",
         longSleeves=True, health=100, walk=0.88, run=1.18, armRaise=-70, armSpread=6, torsoExtras=lab_coat,
         hipExtras=coat_tail("#d9dcd6"), headExtras=lambda hs: glasses(hs) + bald_scalp(hs), voice=2),
    dict(name="ZombieMutant", shirt="#7d8a44", pants="#3a2a20", sleeves=False, skin="#7d8a44", skinDark="#58622e",
         health=400, walk=1.23, run=3.38, straightRun=True, scale=1.08, torso=(0.4, 0.54, 0.24), upperArm=0.36,
         forearm=0.36, thigh=0.46, shin=0.46, hunch=22, headTilt=[-10, 0, 14], armSpread=12, torsoExtras=growths,
         forearmExtras=mutant_claw, eyes="#e0ffc0", eyeGlow="#70ff30", attackInterval=1.0, attackDamage=14, voice=1),
    dict(name="BossButcher", shirt="#7f8c6c", pants="#3b2f26", sleeves=False, health=1000, walk=0.8, run=1.6,
         scale=1.6, widthScale=1.15, torso=(0.52, 0.54, 0.32), shoulderWidth=0.66, hipWidth=0.26, armThickness=0.15,
         legThickness=0.19, headSize=0.92, hunch=12, armRaise=-20, elbow=[-40, 0, 0], torsoExtras=apron,
         hipExtras=apron_skirt, forearmExtras=cleaver, headExtras=bald_scalp, headFactor=40.0, attackRange=2.4,
         attackInterval=1.8, attackDamage=25, eyes="#ffd0c0", eyeGlow="#ff4020", voice=3, shadow=1.05),
    dict(name="BossJuggernaut", shirt="#30343a", pants="#2a2d31", shoes="#111111", longSleeves=True, gloves="#1a1a1a",
         health=1300, walk=0.88, run=1.86, scale=1.7, widthScale=1.15, torso=(0.5, 0.54, 0.3), shoulderWidth=0.68,
         armThickness=0.16, legThickness=0.2, hunch=10, armRaise=-15, armSpread=14, torsoExtras=armour_plates,
         headExtras=great_helm, shinExtras=shin_guard, headFactor=25.0, bodyFactor=0.0, attackRange=2.5,
         attackInterval=2.0, attackDamage=30, eyes="#ffd0c0", eyeGlow="#ff3010", voice=3),
    dict(name="BossWarlord", shirt="#3d3b2a", pants="#3a3828", shoes="#0e0c0a", longSleeves=True, gloves="#1e1a16",
         health=1400, walk=0.96, run=2.12, scale=1.6, torso=(0.46, 0.54, 0.27), shoulderWidth=0.6, hunch=4,
         armRaise=-50, armSpread=6, torsoExtras=greatcoat, hipExtras=coat_tail("#3d3b2a"), headExtras=officer_cap,
         headFactor=40.0, attackRange=2.3, attackInterval=1.6, attackDamage=28, eyes="#ffe0c0", eyeGlow="#ff5018",
         voice=2),
    dict(name="BossAbomination", shirt="#6d6a48", pants="#4a3a30", sleeves=False, skin="#6d6a48", skinDark="#4e4a30",
         health=1600, walk=1.03, run=2.38, scale=1.9, widthScale=1.2, torso=(0.56, 0.56, 0.36), shoulderWidth=0.72,
         armThickness=0.16, legThickness=0.2, headSize=0.8, hunch=30, headTilt=[-14, 20, 18], armSpread=16,
         armExtras=big_arm, forearmExtras=big_fist, torsoExtras=abomination_mass, headFactor=40.0, attackRange=2.7,
         attackInterval=2.2, attackDamage=35, eyes="#fff0a0", eyeGlow="#e0a020", voice=1),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for z in ROSTER:
        data = build(z)
        path = os.path.join(OUT, z["name"] + ".prefab")
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    print("wrote %d templates to %s" % (len(ROSTER), os.path.normpath(OUT)), file=sys.stderr)


if __name__ == "__main__":
    main()

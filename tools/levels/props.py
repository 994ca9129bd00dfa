"""Props and buildings shared by the maps. Each takes a Group to build into (local coordinates, +Z forward)."""
import math

from scenekit import GROUND, PROP, WALL


def M(name):
    return "Materials/" + name


def C(color, noise=0.3, scale=4.0, emission=None, unlit=False, alpha=None):
    """An inline material; palettes differ per map, so most colours live here rather than in files."""
    m = {"color": color if alpha is None else color + alpha}
    if noise:
        m["noise"] = noise
        m["noiseScale"] = scale
    if emission:
        m["emission"] = emission
    if unlit:
        m["shading"] = "unlit"
    if alpha is not None:
        m["transparent"] = True
    return m


def glow(color, size=1.6, alpha=0.18):
    r, g, b = (int(color[i:i + 2], 16) / 255 for i in (1, 3, 5))
    c = [round(r, 3), round(g, 3), round(b, 3), alpha]
    return {"type": "ParticleSystem", "loop": True, "duration": 1.0, "burst": 0, "rate": 3,
            "lifetime": [1.2, 1.2], "speed": [0, 0], "spread": 0, "startSize": size, "endSize": size,
            "startColor": c, "endColor": c, "additive": True, "maxParticles": 8}


def smoke(color=(0.25, 0.23, 0.24)):
    return {"type": "ParticleSystem", "preset": "Dust", "loop": True, "duration": 1.0, "burst": 2, "rate": 6,
            "lifetime": [2.0, 3.2], "speed": [0.4, 0.9], "spread": 15, "gravity": -0.02, "drag": 0.2,
            "startSize": 0.5, "endSize": 2.6, "startColor": [color[0], color[1], color[2], 0.5],
            "endColor": [color[0] + 0.1, color[1] + 0.1, color[2] + 0.1, 0.0], "maxParticles": 64}


def shadow(radius, opacity=0.5):
    return [{"type": "BlobShadow", "radius": radius, "opacity": opacity}]


# ---- small props -------------------------------------------------------------------------------------

def barrel(level, root, name, x, z, yaw=0.0):
    """Red explosive barrel: the barrel object carries the tag, the collider (bullets look for both) and its fuse."""
    g = root.group(name, (x, 0, z), yaw, tag="Barrel", layer=PROP,
                   components=[{"type": "CapsuleCollider", "radius": 0.32, "height": 0.92, "center": [0, 0.46, 0]},
                               # A hit lights the fuse; the blast catches the zombies around it.
                               {"type": "BombHealth"},
                               {"type": "BombExplosion", "Radius": 5, "effects": ["Game/Effect/Effect_Explosion"]}])
    g.part("Body", "Cylinder", M("BarrelRed"), [0, 0.45, 0], [0.6, 0.45, 0.6], solid=False, extra=shadow(0.5, 0.6))
    g.part("RingTop", "Cylinder", M("RustyIron"), [0, 0.72, 0], [0.62, 0.025, 0.62], solid=False)
    g.part("RingBottom", "Cylinder", M("RustyIron"), [0, 0.18, 0], [0.62, 0.025, 0.62], solid=False)
    g.part("Hazard", "Cylinder", M("HazardYellow"), [0, 0.45, 0], [0.605, 0.06, 0.605], solid=False)
    g.part("Lid", "Cylinder", M("RustyIron"), [0, 0.905, 0], [0.56, 0.01, 0.56], solid=False)
    level.add_footprint(g.frame, "Cube", (0, 0.45, 0), (0.64, 0.9, 0.64), None)
    level.barrels.append((g.frame.x, g.frame.z))


def drum(g, name, pos, material, tag="Iron"):
    """A plain oil drum (not explosive)."""
    g.part(name, "Cylinder", material, [pos[0], 0.45 + pos[1], pos[2]], [0.6, 0.45, 0.6], tag=tag, layer=PROP,
           extra=shadow(0.45))


def crate(g, name, pos, size=0.9, yaw=0.0, dark=False):
    mat = M("WoodDark") if dark else M("Wood")
    g.part(name, "Cube", mat, [pos[0], pos[1] + size / 2, pos[2]], [size, size, size], [0, yaw, 0], tag="Wood",
           layer=PROP, extra=shadow(size * 0.8) if pos[1] == 0 else None)
    # Planks on the faces so the boxes read as crates.
    g.part(name + "Band", "Cube", M("WoodDark") if not dark else M("Wood"),
           [pos[0], pos[1] + size / 2, pos[2]], [size + 0.02, size * 0.16, size + 0.02], [0, yaw, 0], solid=False)


def crate_stack(g, name, pos, yaw=0.0, layout="L"):
    s = g.group(name, pos, yaw)
    if layout == "L":
        crate(s, "Crate", (0, 0, 0), 1.0)
        crate(s, "Crate", (1.1, 0, 0.1), 0.9, 12, True)
        crate(s, "Crate", (0.1, 0, 1.05), 0.9, -8)
        crate(s, "Crate", (0.05, 1.0, 0.05), 0.8, 20, True)
    elif layout == "row":
        for i in range(3):
            crate(s, "Crate", (i * 1.05, 0, 0), 1.0, (i * 7) % 11, i % 2 == 1)
        crate(s, "Crate", (0.5, 1.0, 0), 0.9, 5)
    else:
        crate(s, "Crate", (0, 0, 0), 1.1)
        crate(s, "Crate", (0, 1.1, 0), 0.8, 30, True)
    return s


def pallet_sacks(g, name, pos, yaw=0.0):
    s = g.group(name, pos, yaw)
    s.part("Pallet", "Cube", M("Wood"), [0, 0.07, 0], [1.2, 0.14, 1.0], tag="Wood", layer=PROP)
    for i, (x, z) in enumerate(((-0.3, -0.22), (0.3, -0.22), (-0.3, 0.24), (0.3, 0.24))):
        s.part("Sack", "Capsule", C("#8b7d5c", 0.4, 8), [x, 0.3, z], [0.5, 0.16, 0.42], [0, 0, 90], solid=False)
    s.box("SackPile", [0, 0.4, 0], [1.2, 0.6, 1.0], tag="Wood", layer=PROP)


def car(g, name, pos, yaw, body, wreck=True, smoking=False):
    """A burnt-out or parked car; one box collider, tagged as metal."""
    c = g.group(name, pos, yaw)
    c.part("Body", "Cube", body, [0, 0.72, 0], [1.9, 0.66, 4.3], tag="Iron", layer=PROP, extra=shadow(2.3, 0.55))
    c.part("Cabin", "Cube", body, [0, 1.36, -0.25], [1.72, 0.62, 2.2], tag="Iron", layer=PROP)
    c.part("Windshield", "Wedge", M("WindowDark"), [0, 1.36, 1.02], [1.66, 0.6, 0.42], [0, 180, 0], solid=False)
    c.part("RearWindow", "Wedge", M("WindowDark"), [0, 1.36, -1.5], [1.66, 0.6, 0.32], solid=False)
    c.part("BumperF", "Cube", M("Iron"), [0, 0.5, 2.17], [1.95, 0.2, 0.14], solid=False)
    c.part("BumperR", "Cube", M("Iron"), [0, 0.5, -2.17], [1.95, 0.2, 0.14], solid=False)
    for x, z in ((-0.95, 1.35), (0.95, 1.35), (-0.95, -1.35), (0.95, -1.35)):
        c.part("Wheel", "Cylinder", M("Iron"), [x, 0.34, z], [0.68, 0.12, 0.68], [0, 0, 90], solid=False)
    if not wreck:
        c.part("LampL", "Cube", M("LampGlow"), [-0.65, 0.8, 2.16], [0.3, 0.12, 0.04], solid=False)
        c.part("LampR", "Cube", M("LampGlow"), [0.65, 0.8, 2.16], [0.3, 0.12, 0.04], solid=False)
    if smoking:
        c.empty("Smoke", [0, 1.2, 1.4])["components"] = [smoke()]
        c.node["children"][-1]["euler"] = [-90, 0, 0]
    return c


def truck(g, name, pos, yaw, cab, bed, canvas=None):
    t = g.group(name, pos, yaw)
    t.part("Chassis", "Cube", M("Iron"), [0, 0.75, 0], [2.3, 0.4, 7.0], tag="Iron", layer=PROP, extra=shadow(3.5, 0.5))
    t.part("Cab", "Cube", cab, [0, 1.75, 2.55], [2.3, 1.8, 1.9], tag="Iron", layer=PROP)
    t.part("Windshield", "Cube", M("WindowDark"), [0, 2.2, 3.51], [2.0, 0.7, 0.04], solid=False)
    t.part("Bed", "Cube", bed, [0, 1.45, -1.1], [2.4, 1.0, 4.8], tag="Iron", layer=PROP)
    if canvas:
        t.part("Canvas", "Cube", canvas, [0, 2.55, -1.1], [2.35, 1.3, 4.7], tag="NullCollider", layer=PROP)
        t.part("CanvasTop", "Cylinder", canvas, [0, 3.2, -1.1], [2.35, 2.35, 0.5], [90, 0, 0], solid=False)
    for z in (2.5, -0.6, -2.4):
        for x in (-1.1, 1.1):
            t.part("Wheel", "Cylinder", M("Iron"), [x, 0.5, z], [1.0, 0.18, 1.0], [0, 0, 90], solid=False)
    return t


def lamp_post(g, name, pos, yaw=0.0, color="#ffd890", pool=False):
    s = g.group(name, pos, yaw)
    s.part("Base", "Cylinder", M("Iron"), [0, 0.3, 0], [0.3, 0.3, 0.3], tag="Iron", layer=PROP)
    s.part("Pole", "Cylinder", M("Iron"), [0, 2.3, 0], [0.14, 2.3, 0.14], tag="Iron", layer=PROP)
    s.part("Arm", "Cube", M("Iron"), [0, 4.55, 0.6], [0.1, 0.1, 1.3], solid=False)
    s.part("Hood", "Cone", M("Iron"), [0, 4.5, 1.2], [0.55, 0.25, 0.55], solid=False)
    s.part("Bulb", "Sphere", C("#fff0c8", 0, emission=color, unlit=True), [0, 4.33, 1.2], [0.28, 0.2, 0.28],
           solid=False)
    s.empty("Glow", [0, 4.25, 1.2])["components"] = [glow(color)]
    if pool:
        s.part("LightPool", "Cylinder", C("#ffe0b0", 0, emission="#5a4630", unlit=True, alpha="28"), [0, 0.03, 1.4],
               [6, 0.005, 6], solid=False)
    return s


def floodlight(g, name, pos, yaw, height=9.0, color="#e8f0ff"):
    """A lattice mast with a lamp bank pointing forward and a faint light cone."""
    s = g.group(name, pos, yaw)
    s.part("Foot", "Cube", M("Concrete"), [0, 0.3, 0], [0.9, 0.6, 0.9], layer=PROP)
    s.part("Mast", "Cube", M("Iron"), [0, height / 2, 0], [0.3, height, 0.3], tag="Iron", layer=PROP)
    for y in range(1, int(height), 2):
        s.part("Rung", "Cube", M("Iron"), [0, y, 0], [0.5, 0.06, 0.5], solid=False)
    s.part("Bank", "Cube", M("Iron"), [0, height + 0.3, 0.3], [1.8, 0.8, 0.3], [20, 0, 0], solid=False)
    lamp = C("#ffffff", 0, emission=color, unlit=True)
    for x in (-0.55, 0.0, 0.55):
        s.part("Lamp", "Cube", lamp, [x, height + 0.28, 0.47], [0.45, 0.55, 0.04], [20, 0, 0], solid=False)
    s.empty("Glow", [0, height + 0.2, 0.7])["components"] = [glow(color, 3.2, 0.22)]
    pool = C("#c8d4ff", 0, emission="#6a78a0", unlit=True, alpha="44")
    s.part("LightPool", "Cylinder", pool, [0, 0.03, height * 0.9], [height * 1.3, 0.005, height * 1.3], solid=False)
    beam = C("#dfe9ff", 0, emission="#2a3140", unlit=True, alpha="16")
    s.part("Beam", "Cone", beam, [0, height * 0.5 + 0.3, height * 0.55], [height * 0.55, height * 1.15, height * 0.55],
           [-90 + math.degrees(math.atan2(height * 0.55, height)) * 0.6, 0, 0], solid=False)
    return s


def sandbag_wall(g, name, pos, yaw, length, rows=3):
    s = g.group(name, pos, yaw)
    n = max(2, int(length / 0.62))
    for r in range(rows):
        for i in range(n - (r % 2)):
            x = -length / 2 + 0.31 + i * (length - 0.62) / max(n - 1, 1) + (0.31 if r % 2 else 0)
            s.part("Bag", "Capsule", C("#7d7156", 0.45, 9), [x, 0.16 + r * 0.27, 0], [0.34, 0.3, 0.5],
                   [0, 0, 90], solid=False)
    s.box("Bags", [0, rows * 0.135 + 0.02, 0], [length, rows * 0.27 + 0.04, 0.55], layer=PROP)
    return s


def jersey(g, name, pos, yaw, length=3.0, material=None):
    s = g.group(name, pos, yaw)
    mat = material or M("Concrete")
    s.part("Base", "Cube", mat, [0, 0.2, 0], [0.6, 0.4, length], layer=PROP)
    s.part("Top", "Cube", mat, [0, 0.65, 0], [0.3, 0.5, length], layer=PROP)
    s.part("Stripe", "Cube", M("HazardYellow"), [0, 0.62, 0], [0.31, 0.12, length * 0.98], solid=False)
    return s


def wall(g, name, a, b, height, thick, material, cap=None, tag=None, layer=WALL, ledge_side=0, ledge_every=9.0):
    """A straight wall from a to b (local x, z) with an optional coping. ledge_side +1/-1: enemies may jump
    down from its top toward the wall's local +X/-X (left/right of a to b)."""
    (x0, z0), (x1, z1) = a, b
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    s = g.group(name, ((x0 + x1) / 2, 0, (z0 + z1) / 2), yaw)
    s.part("Wall", "Cube", material, [0, height / 2, 0], [thick, height, length], tag=tag, layer=layer)
    if cap:
        s.part("Cap", "Cube", cap, [0, height + 0.06, 0], [thick + 0.12, 0.12, length + 0.12], solid=False)
    if ledge_side:
        n = int(length / ledge_every)
        for i in range(n):
            s.ledge((0, height, -length / 2 + (i + 0.5) * length / n), 90 * ledge_side)
    return s


def fence(g, name, a, b, height=2.4, post=None, mesh_color="#5a5f58", tag="Iron", wire=True):
    """Chain-link fence: posts, a see-through mesh and one collider along it."""
    (x0, z0), (x1, z1) = a, b
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    s = g.group(name, ((x0 + x1) / 2, 0, (z0 + z1) / 2), yaw)
    n = max(1, int(round(length / 3.0)))
    for i in range(n + 1):
        z = -length / 2 + i * length / n
        s.part("Post", "Cylinder", post or M("Iron"), [0, height / 2, z], [0.09, height / 2, 0.09], solid=False)
    s.part("Mesh", "Cube", C(mesh_color, 0.5, 14, alpha="70"), [0, height / 2, 0], [0.03, height, length], solid=False)
    s.part("Rail", "Cylinder", post or M("Iron"), [0, height, 0], [0.06, length / 2, 0.06], [90, 0, 0], solid=False)
    if wire:
        for k, (dx, dy) in enumerate(((0.0, 0.25), (0.12, 0.45))):
            s.part("Wire", "Cylinder", C("#30322f", 0.2, 4), [dx, height + dy, 0], [0.025, length / 2, 0.025],
                   [90, 0, 0], solid=False)
    s.box("Collider", [0, height / 2, 0], [0.15, height, length], tag=tag, layer=WALL)
    return s


def wood_fence(g, name, a, b, height=1.5):
    (x0, z0), (x1, z1) = a, b
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    s = g.group(name, ((x0 + x1) / 2, 0, (z0 + z1) / 2), yaw)
    n = max(2, int(length / 0.35))
    for i in range(n):
        z = -length / 2 + 0.17 + i * (length - 0.34) / (n - 1)
        h = height - 0.12 * ((i * 7) % 3)
        s.part("Plank", "Cube", M("Wood") if i % 3 else M("WoodDark"), [0, h / 2, z], [0.05, h, 0.28], solid=False)
    s.part("Rail", "Cube", M("WoodDark"), [0.05, height * 0.7, 0], [0.06, 0.1, length], solid=False)
    s.box("Collider", [0, height / 2, 0], [0.14, height, length], tag="Wood", layer=WALL)
    return s


def dead_tree(g, name, pos, height=5.0, lean=6.0):
    s = g.group(name, pos, (pos[0] * 37 + pos[2] * 11) % 360)
    s.part("Trunk", "Cylinder", M("WoodDark"), [0, height / 2, 0], [0.35, height / 2, 0.35], [lean, 0, 0], tag="Wood",
           layer=PROP)
    for i, (y, yaw, pitch, l) in enumerate(((0.6, 30, 50, 1.8), (0.75, 150, 40, 1.5), (0.85, 260, 55, 1.3),
                                             (0.5, 320, 60, 1.2))):
        s.part("Branch", "Cylinder", M("WoodDark"), [0, height * y, 0], [0.12, l, 0.12], [pitch, yaw, 0], solid=False)
    return s


def bush(g, name, pos, size=1.4, material=None):
    g.part(name, "Sphere", material or M("Foliage"), [pos[0], size * 0.35, pos[2]], [size * 1.2, size * 0.8, size],
           solid=False)


def tree(g, name, pos, height=6.0, leaves=None):
    s = g.group(name, pos)
    s.part("Trunk", "Cylinder", M("WoodDark"), [0, height * 0.35, 0], [0.32, height * 0.35, 0.32], tag="Wood",
           layer=PROP)
    leaf = leaves or M("Foliage")
    s.part("Crown", "Sphere", leaf, [0, height * 0.75, 0], [height * 0.55, height * 0.5, height * 0.55], solid=False)
    s.part("Crown2", "Sphere", leaf, [0.5, height * 0.62, 0.4], [height * 0.38, height * 0.34, height * 0.38],
           solid=False)
    return s


def windows(g, face, facing, along, ys, lit, size=(1.0, 1.3), axis="x"):
    """Windows on a wall face at local `face` (x or z), facing +1/-1 along that axis."""
    for iy, y in enumerate(ys):
        for ia, a in enumerate(along):
            on = lit(iy, ia)
            mat = M("WindowLit") if on else M("WindowDark")
            if axis == "x":
                g.part("Window", "Cube", mat, [face + 0.03 * facing, y, a], [0.06, size[1], size[0]], solid=False)
                g.part("Sill", "Cube", M("Concrete"), [face + 0.08 * facing, y - size[1] / 2 - 0.06, a],
                       [0.16, 0.1, size[0] + 0.2], solid=False)
            else:
                g.part("Window", "Cube", mat, [a, y, face + 0.03 * facing], [size[0], size[1], 0.06], solid=False)
                g.part("Sill", "Cube", M("Concrete"), [a, y - size[1] / 2 - 0.06, face + 0.08 * facing],
                       [size[0] + 0.2, 0.1, 0.16], solid=False)


def door(g, pos, facing_axis, facing, width=1.1, height=2.2, material=None):
    """A door leaf on a wall; its own thin collider tags the spot as wood."""
    x, z = pos
    mat = material or M("WoodDark")
    if facing_axis == "x":
        g.part("Door", "Cube", mat, [x + 0.05 * facing, height / 2, z], [0.1, height, width], tag="Wood", layer=WALL,
               blocks=False)
        g.part("Step", "Cube", M("Concrete"), [x + 0.3 * facing, 0.08, z], [0.6, 0.16, width + 0.4], solid=False)
    else:
        g.part("Door", "Cube", mat, [x, height / 2, z + 0.05 * facing], [width, height, 0.1], tag="Wood", layer=WALL,
               blocks=False)
        g.part("Step", "Cube", M("Concrete"), [x, 0.08, z + 0.3 * facing], [width + 0.4, 0.16, 0.6], solid=False)


# ---- buildings ---------------------------------------------------------------------------------------

def house_gable(g, name, pos, yaw, w=7.0, d=9.0, h=5.2, walls=None, roof=None, seed=0, storeys=2):
    """A house with a gable roof; its front (door, most windows) faces local +X."""
    s = g.group(name, pos, yaw)
    walls = walls or M("Brick")
    s.part("Walls", "Cube", walls, [0, h / 2, 0], [w, h, d])
    s.part("Plinth", "Cube", M("BrickDark"), [0, 0.3, 0], [w + 0.1, 0.6, d + 0.1], solid=False)
    s.part("Roof", "Prism", roof or M("RoofTiles"), [0, h + 1.1, 0], [w + 0.8, 2.2, d + 0.6])
    s.part("Chimney", "Cube", M("BrickDark"), [-w * 0.2, h + 1.8, d * 0.28], [0.7, 2.0, 0.7], solid=False)
    door(s, (w / 2, -d * 0.28), "x", 1)
    ys = [1.7, 3.9][:storeys] if h > 4 else [1.6]
    windows(s, w / 2, 1, [d * 0.02, d * 0.3], ys, lambda iy, ia: (iy + ia + seed) % 3 == 0)
    windows(s, w / 2, 1, [-d * 0.28], ys[1:], lambda iy, ia: seed % 2 == 1)
    windows(s, -w / 2, -1, [-d * 0.2, d * 0.2], ys, lambda iy, ia: (iy * 2 + ia + seed) % 4 == 1)
    windows(s, d / 2, 1, [-w * 0.2, w * 0.2], ys, lambda iy, ia: False, axis="z")
    windows(s, -d / 2, -1, [0.0], ys, lambda iy, ia: (seed + iy) % 2 == 0, axis="z")
    s.part("Drainpipe", "Cylinder", M("Iron"), [w / 2 + 0.1, h / 2, d / 2 - 0.2], [0.1, h / 2, 0.1], solid=False)
    s.part("Gutter", "Cube", M("Iron"), [w / 2 + 0.25, h + 0.05, 0], [0.15, 0.12, d + 0.4], solid=False)
    return s


def shop_flat(g, name, pos, yaw, w=7.0, d=11.0, h=7.0, walls=None, seed=0, sign=None, awning=None):
    """Flat-roofed shop block with a parapet: the roof is a jump ledge toward the street (local +X)."""
    s = g.group(name, pos, yaw)
    walls = walls or M("Plaster")
    s.part("Walls", "Cube", walls, [0, h / 2, 0], [w, h, d])
    s.part("Parapet", "Cube", M("Concrete"), [0, h + 0.15, 0], [w + 0.2, 0.3, d + 0.2], solid=False)
    s.part("ShopBase", "Cube", M("Concrete"), [w / 2 + 0.05, 0.5, 0], [0.2, 1.0, d * 0.96], solid=False)
    s.part("ShopWindow", "Cube", M("WindowLit") if seed % 2 == 0 else M("WindowDark"), [w / 2 + 0.03, 1.8, d * 0.12],
           [0.06, 1.6, d * 0.45], solid=False)
    door(s, (w / 2, -d * 0.3), "x", 1, 1.2)
    if awning:
        s.part("Awning", "Wedge", awning, [w / 2 + 0.7, 2.9, d * 0.12], [d * 0.55, 0.5, 1.4], [0, -90, 0],
               solid=False)
    s.part("Sign", "Cube", sign or M("RustyIron"), [w / 2 + 0.1, 3.8, d * 0.12], [0.1, 0.6, d * 0.3], solid=False)
    windows(s, w / 2, 1, [-d * 0.27, 0.0, d * 0.27], [h - 1.8], lambda iy, ia: (ia + seed) % 3 == 1)
    windows(s, -w / 2, -1, [-d * 0.25, d * 0.25], [1.8, h - 1.8], lambda iy, ia: (iy + ia + seed) % 3 == 2)
    for z in (-d / 2 + 0.2, d / 2 - 0.2):
        s.part("Pilaster", "Cube", M("Concrete"), [w / 2 + 0.05, h / 2, z], [0.15, h, 0.4], solid=False)
    # Jump ledges along the front, on the roof just behind the parapet (under it no awning).
    for z in (-d * 0.32, d * 0.36):
        s.ledge((w / 2 - 0.6, h, z), 90)
    return s


def container(g, name, pos, yaw, color, stacked=None, ledges=True, length=6.1):
    """A shipping container, 6.1 x 2.6 x 2.44 m, long axis local Z; optional one on top."""
    s = g.group(name, pos, yaw)
    body = C(color, 0.3, 3)
    dark = C(color, 0.45, 3)
    s.part("Box", "Cube", body, [0, 1.3, 0], [2.44, 2.6, length], tag="Iron", layer=PROP, extra=shadow(3.2, 0.45))
    for i in range(9):
        z = -length / 2 + 0.4 + i * (length - 0.8) / 8
        for x in (-1.23, 1.23):
            s.part("Rib", "Cube", dark, [x, 1.3, z], [0.05, 2.4, 0.16], solid=False)
    s.part("Doors", "Cube", dark, [0, 1.3, length / 2 + 0.03], [2.3, 2.45, 0.06], solid=False)
    for x in (-0.55, 0.55):
        s.part("Bar", "Cube", M("Iron"), [x, 1.3, length / 2 + 0.08], [0.05, 2.3, 0.05], solid=False)
    s.part("Frame", "Cube", M("Iron"), [0, 2.57, 0], [2.46, 0.08, length + 0.02], solid=False)
    top = 2.6
    if stacked:
        s.part("Box2", "Cube", C(stacked, 0.3, 3), [0, 3.9, 0.3], [2.44, 2.6, length], [0, 2, 0], tag="Iron",
               layer=PROP)
        s.part("Doors2", "Cube", C(stacked, 0.45, 3), [0, 3.9, length / 2 + 0.34], [2.3, 2.45, 0.06], [0, 2, 0],
               solid=False)
        top = 5.2
    if ledges:
        for z in (-length * 0.25, length * 0.25):
            s.ledge((0.8, top, z), 90)
            s.ledge((-0.8, top, z), -90)
    return s


def watchtower(g, name, pos, yaw, height=5.0, wood=True, lamp=None):
    """Four legs, a railed platform and a roof; the platform edge is a jump ledge (front, local +Z)."""
    s = g.group(name, pos, yaw)
    leg = M("WoodDark") if wood else M("Iron")
    tag = "Wood" if wood else "Iron"
    for x in (-1.3, 1.3):
        for z in (-1.3, 1.3):
            s.part("Leg", "Cube", leg, [x, height / 2, z], [0.25, height, 0.25], tag=tag, layer=PROP)
    s.part("BraceA", "Cube", leg, [0, height * 0.45, 1.3], [2.9, 0.12, 0.12], [0, 0, 55], solid=False)
    s.part("BraceB", "Cube", leg, [0, height * 0.45, -1.3], [2.9, 0.12, 0.12], [0, 0, -55], solid=False)
    s.part("BraceC", "Cube", leg, [1.3, height * 0.45, 0], [0.12, 0.12, 2.9], [55, 0, 0], solid=False)
    s.part("Platform", "Cube", M("Wood"), [0, height + 0.1, 0], [3.4, 0.2, 3.4], tag="Wood", layer=PROP)
    for x, z, sx, sz in ((0, 1.65, 3.4, 0.08), (0, -1.65, 3.4, 0.08), (1.65, 0, 0.08, 3.4), (-1.65, 0, 0.08, 3.4)):
        s.part("Rail", "Cube", M("WoodDark") if wood else M("Iron"), [x, height + 1.15, z], [sx, 0.1, sz],
               solid=False)
        s.part("Board", "Cube", M("Wood") if wood else C("#56604a", 0.3, 3), [x, height + 0.5, z],
               [sx, 0.6, sz], solid=False)
    for x in (-1.6, 1.6):
        for z in (-1.6, 1.6):
            s.part("Post", "Cube", leg, [x, height + 1.3, z], [0.12, 2.4, 0.12], solid=False)
    s.part("Roof", "Prism", M("RoofTiles") if wood else C("#4b5640", 0.3, 4), [0, height + 2.9, 0],
           [4.0, 1.1, 4.0], solid=False)
    s.part("Ladder", "Cube", leg, [0, height / 2, -1.6], [0.6, height, 0.06], [-8, 0, 0], solid=False)
    if lamp:
        s.part("Spot", "Cylinder", M("Iron"), [1.4, height + 1.6, 1.4], [0.35, 0.2, 0.35], [60, 45, 0], solid=False)
        s.part("SpotLens", "Sphere", C("#ffffff", 0, emission=lamp, unlit=True), [1.5, height + 1.55, 1.55],
               [0.3, 0.3, 0.12], [60, 45, 0], solid=False)
        s.empty("Glow", [1.5, height + 1.55, 1.6])["components"] = [glow(lamp, 2.2, 0.2)]
    s.ledge((0, height + 0.2, 1.2), 0)
    s.ledge((1.2, height + 0.2, 0), 90)
    s.ledge((-1.2, height + 0.2, 0), -90)
    return s


def tank_horizontal(g, name, pos, yaw, color, length=7.0, radius=1.4):
    s = g.group(name, pos, yaw)
    s.part("Shell", "Cylinder", C(color, 0.25, 3), [0, radius + 0.5, 0], [radius * 2, length / 2, radius * 2],
           [90, 0, 0], tag="Iron", layer=PROP, collider={"type": "BoxCollider", "size": [1, 2, 1]})
    for z in (-length / 2 + 0.2, length / 2 - 0.2):
        s.part("Cap", "Sphere", C(color, 0.25, 3), [0, radius + 0.5, z], [radius * 2, radius * 2, 0.8],
               solid=False)
    for z in (-length * 0.3, length * 0.3):
        s.part("Saddle", "Cube", M("Concrete"), [0, 0.45, z], [radius * 1.8, 0.9, 0.6], layer=PROP)
    s.part("Hazard", "Cylinder", M("HazardYellow"), [0, radius + 0.5, 0], [radius * 2.02, 0.15, radius * 2.02],
           [90, 0, 0], solid=False)
    for z in (-length * 0.3, length * 0.3):
        s.ledge((0.5, 2 * radius + 0.5, z), 90)
        s.ledge((-0.5, 2 * radius + 0.5, z), -90)
    return s


def tent(g, name, pos, yaw, w=5.0, d=7.0, h=3.0, cloth=None):
    s = g.group(name, pos, yaw)
    cloth = cloth or C("#59603f", 0.35, 6)
    s.part("Canvas", "Prism", cloth, [0, h / 2, 0], [w, h, d], tag="NullCollider", layer=WALL)
    s.part("Flap", "Cube", C("#3e4330", 0.3, 6), [0, h * 0.35, d / 2 + 0.02], [1.2, h * 0.65, 0.04], solid=False)
    for z in (-d / 2 - 0.6, d / 2 + 0.6):
        s.part("Peg", "Cylinder", M("WoodDark"), [0, 0.25, z], [0.05, 0.25, 0.05], solid=False)
    return s


def hesco(g, name, pos, yaw, length, height=1.4):
    """Earth-filled barrier baskets in a row."""
    s = g.group(name, pos, yaw)
    n = max(1, int(round(length / 1.1)))
    for i in range(n):
        z = -length / 2 + 0.55 + i * (length - 1.1) / max(n - 1, 1)
        s.part("Basket", "Cube", C("#8a7f5f", 0.5, 7), [0, height / 2, z], [1.05, height, 1.05], solid=False)
        s.part("Mesh", "Cube", C("#5b5a4c", 0.2, 3), [0, height / 2, z], [1.07, height * 0.96, 0.06], solid=False)
    s.box("Collider", [0, height / 2, 0], [1.1, height, length], layer=WALL)
    return s


def pipe_run(g, name, a, b, y, radius, material, tag="Iron", solid=True):
    (x0, z0), (x1, z1) = a, b
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    s = g.group(name, ((x0 + x1) / 2, 0, (z0 + z1) / 2), yaw)
    s.part("Pipe", "Cylinder", material, [0, y, 0], [radius * 2, length / 2, radius * 2], [90, 0, 0], solid=False)
    if solid:
        s.box("Collider", [0, y, 0], [radius * 2, radius * 2, length], tag=tag, layer=PROP, blocks=y - radius < 1.9)
    return s


def bus(g, name, pos, yaw, paint, smoking=False):
    """A wrecked bus, 2.5 x 2.9 x 10 m, long axis local Z."""
    b = g.group(name, pos, yaw)
    b.part("Body", "Cube", paint, [0, 1.75, 0], [2.5, 2.3, 10], tag="Iron", layer=PROP, extra=shadow(4.5, 0.5))
    b.part("Skirt", "Cube", M("Iron"), [0, 0.45, 0], [2.3, 0.5, 9.4], solid=False)
    b.part("Roof", "Cube", C("#d8d2c4", 0.3, 3), [0, 2.95, 0], [2.4, 0.1, 9.8], solid=False)
    for z in (-3.6, -1.8, 0.0, 1.8, 3.6):
        for x in (-1.26, 1.26):
            b.part("Window", "Cube", M("WindowDark"), [x, 2.2, z], [0.04, 0.9, 1.5], solid=False)
    b.part("Windshield", "Cube", M("WindowDark"), [0, 2.1, 5.01], [2.2, 1.2, 0.04], solid=False)
    for z in (-3.4, 3.4):
        for x in (-1.15, 1.15):
            b.part("Wheel", "Cylinder", M("Iron"), [x, 0.5, z], [1.0, 0.15, 1.0], [0, 0, 90], solid=False)
    if smoking:
        b.empty("Smoke", [0, 2.6, 3.0])["components"] = [smoke()]
        b.node["children"][-1]["euler"] = [-90, 0, 0]
    for z in (-3.0, 3.0):
        b.ledge((0.6, 3.0, z), 90)
    return b

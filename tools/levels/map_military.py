"""Scene23, "Military Area": a fenced base under an overcast sky: a container yard, a hangar, tents, a fuel
depot, a motor pool and a helipad, with watchtowers in the corners. 96 x 96 m."""
import math

import props as P
from props import C, M
from scenekit import GROUND, PROP, WALL, Level, Placement, starts_facing, mission_objects

HALF = 48.0
EARTH = C("#5f5a3f", 0.5, 1.0)
GRAVEL = C("#736c5a", 0.3, 6.0)
APRON = C("#7d7a70", 0.3, 1.5)
OLIVE = C("#4f5a36", 0.3, 3)
SAND = C("#9a8a62", 0.35, 3)
COLORS = ["#56653a", "#8a4a2a", "#35506e", "#a08a5a", "#6b6f70", "#7a3b32", "#3f5a4a"]


def ground(lv):
    g = lv.root("Ground")
    g.part("Earth", "Plane", EARTH, [0, 0, 0], [11, 1, 11], layer=GROUND,
           collider={"type": "BoxCollider", "size": [10, 0.2, 10], "center": [0, -0.1, 0]}, blocks=False)
    g.part("Apron", "Cube", APRON, [0, 0.01, 4], [40, 0.02, 36], solid=False)
    g.part("GateRoad", "Cube", GRAVEL, [0, 0.012, -31], [8, 0.02, 34], solid=False)
    g.part("RingRoad", "Cube", GRAVEL, [0, 0.011, -17], [88, 0.02, 6], solid=False)
    g.part("YardRoad", "Cube", GRAVEL, [24, 0.013, 8], [6, 0.02, 50], solid=False)
    # Helipad: a ring and an H.
    pad = g.group("Helipad", (-4, 0, 10))
    pad.part("Pad", "Cylinder", C("#5d5d58", 0.25, 2), [0, 0.02, 0], [14, 0.02, 14], solid=False)
    pad.part("Ring", "Cylinder", C("#c9b870", 0.2, 4), [0, 0.03, 0], [12, 0.01, 12], solid=False)
    pad.part("Inner", "Cylinder", C("#5d5d58", 0.25, 2), [0, 0.035, 0], [11.2, 0.01, 11.2], solid=False)
    for x in (-1.6, 1.6):
        pad.part("H", "Cube", C("#d8d2c4", 0.2, 4), [x, 0.04, 0], [0.7, 0.01, 5], solid=False)
    pad.part("H", "Cube", C("#d8d2c4", 0.2, 4), [0, 0.04, 0], [2.6, 0.01, 0.7], solid=False)
    for x, z in ((-6.5, 0), (6.5, 0), (0, 6.5), (0, -6.5)):
        pad.part("PadLight", "Sphere", C("#ff5a3a", 0, emission="#ff6a40", unlit=True), [x, 0.08, z],
                 [0.2, 0.12, 0.2], solid=False)


def perimeter(lv):
    g = lv.root("Perimeter")
    e = HALF - 1.5
    for a, b in (((-e, -e), (-6, -e)), ((6, -e), (e, -e)), ((e, -e), (e, e)), ((e, e), (-e, e)), ((-e, e), (-e, -e))):
        P.fence(g, "Fence", a, b, 3.0, C("#8c877d", 0.3, 2))
    gate = g.group("Gate", (0, 0, -e))
    gate.part("PillarL", "Cube", M("Concrete"), [-5.6, 1.6, 0], [0.8, 3.2, 0.8], layer=WALL)
    gate.part("PillarR", "Cube", M("Concrete"), [5.6, 1.6, 0], [0.8, 3.2, 0.8], layer=WALL)
    gate.part("Boom", "Cube", C("#c03a2a", 0.2, 4), [0, 1.1, 0], [10.4, 0.16, 0.16], solid=False)
    for x in (-3.8, -1.3, 1.3, 3.8):
        gate.part("BoomStripe", "Cube", C("#e8e2d4", 0.1, 4), [x, 1.1, 0], [0.9, 0.17, 0.17], solid=False)
    for x in (-3.4, 0.0, 3.4):
        P.jersey(gate, "Barrier", (x, 0, 0.6), 90, 3.2)
    hut = g.group("GuardHut", (9, 0, -e + 3.5))
    hut.part("Walls", "Cube", OLIVE, [0, 1.4, 0], [3, 2.8, 3])
    hut.part("Roof", "Cube", C("#3a4229", 0.3, 3), [0, 2.9, 0], [3.5, 0.2, 3.5], solid=False)
    hut.part("Window", "Cube", M("WindowLit"), [-1.53, 1.7, 0], [0.06, 0.9, 1.8], tag="IceWall", blocks=False)
    P.door(hut, (0, 1.5), "z", 1, 0.9)
    for x, z, sx, sz in ((0, HALF, 2 * HALF, 0.5), (0, -HALF, 2 * HALF, 0.5), (HALF, 0, 0.5, 2 * HALF),
                         (-HALF, 0, 0.5, 2 * HALF)):
        g.box("Boundary", [x, 6, z], [sx, 12, sz], tag="NullCollider", layer=WALL)
    for i, (x, z) in enumerate(((-41, -41), (41, -41), (41, 41), (-41, 41))):
        yaw = [45, -45, -135, 135][i]
        P.watchtower(g, f"Watchtower{i + 1}", (x, 0, z), yaw, 5.0, wood=False, lamp="#fff2d0")


def outside(lv):
    """Hills and tree lines beyond the fence, for the fog to soften."""
    g = lv.root("Outside")
    for i, (x, z, sx, sy) in enumerate(((0, 72, 60, 9), (-55, 60, 40, 7), (60, 55, 45, 8), (70, -10, 30, 6),
                                        (-72, -5, 35, 8), (-50, -68, 50, 6), (45, -70, 50, 7))):
        g.part("Hill", "Sphere", C("#4c5236", 0.5, 0.6), [x, -1, z], [sx, sy * 2, sx * 0.6], solid=False)
    for i in range(26):
        x = -56 + (i * 37) % 112
        z = 52 + (i * 13) % 9 if i % 2 else -52 - (i * 11) % 9
        P.tree(g, "Pine", (x, 0, z), 7 + i % 4, C("#2f3a26", 0.4, 3))
    for i in range(10):
        z = -40 + i * 9
        P.tree(g, "Pine", (54 + (i % 3), 0, z), 8, C("#34402a", 0.4, 3))
        P.tree(g, "Pine", (-54 - (i % 2), 0, z + 4), 7, C("#2f3a26", 0.4, 3))


def container_yard(lv):
    g = lv.root("ContainerYard")
    rows = [(18.5, [(21, 0, None), (33, 1, "#6b6f70"), (41.5, 2, None)]),
            (25.5, [(17, 3, "#35506e"), (29, 4, None), (39.5, 5, "#56653a")]),
            (32.5, [(21, 6, None), (33, 0, "#a08a5a")]),
            (39.5, [(17, 2, None), (28, 1, "#7a3b32"), (39.5, 3, None)])]
    for r, (x, items) in enumerate(rows):
        for k, (z, ci, top) in enumerate(items):
            P.container(g, f"Container{r + 1}{k + 1}", (x, 0, z), (r * 3 + k * 5) % 7 - 3, COLORS[ci], top)
    P.container(g, "ContainerLoose", (10, 0, 36), 78, COLORS[4])
    P.container(g, "ContainerLoose", (12, 0, -4), -12, COLORS[1])
    P.container(g, "ContainerCamp", (-21, 0, 0.5), 0, COLORS[0], "#6b6f70")
    P.container(g, "ContainerDepot", (-17, 0, -27), 90, COLORS[2])
    P.crate_stack(g, "Crates", (14.5, 0, 24), 10, "row")
    P.crate_stack(g, "Crates", (29, 0, 14), -20, "L")
    P.pallet_sacks(g, "Sacks", (36, 0, 12), 35)
    forklift = g.group("Forklift", (22, 0, 13.5), 30)
    forklift.part("Body", "Cube", C("#c9a227", 0.3, 4), [0, 0.8, 0], [1.2, 1.0, 2.2], tag="Iron", layer=PROP)
    forklift.part("Cage", "Cube", M("Iron"), [0, 1.9, -0.2], [1.1, 1.2, 1.2], solid=False)
    forklift.part("Mast", "Cube", M("Iron"), [0, 1.5, 1.2], [0.9, 3.0, 0.12], tag="Iron", layer=PROP)
    forklift.part("Forks", "Cube", M("Iron"), [0, 0.15, 1.8], [0.8, 0.06, 1.2], solid=False)


def hangar(lv):
    g = lv.root("Hangar")
    h = g.group("Hangar", (-28, 0, 30))
    h.part("Walls", "Cube", SAND, [0, 4, 0], [24, 8, 18])
    h.part("Roof", "Prism", C("#5a5f55", 0.3, 2), [0, 9.5, 0], [18.8, 3, 24.6], [0, 90, 0])
    h.part("Door", "Cube", C("#4a5040", 0.35, 2), [0, 3.5, -9.05], [14, 7, 0.1], tag="Iron", layer=WALL, blocks=False)
    for x in range(-6, 7, 2):
        h.part("DoorSeam", "Cube", M("Iron"), [x, 3.5, -9.12], [0.08, 7, 0.04], solid=False)
    h.part("Number", "Cube", C("#d8d2c4", 0.2, 4), [0, 7.6, -9.06], [3.0, 0.6, 0.04], solid=False)
    for x in (-10, 10):
        h.part("Buttress", "Cube", C("#8a7c5a", 0.3, 3), [x, 4, -9.2], [1.0, 8, 0.6], solid=False)
        h.part("Lamp", "Cube", M("LampGlow"), [x * 0.78, 7.3, -9.2], [0.6, 0.3, 0.3], solid=False)
    P.door(h, (9.5, -9.0), "z", -1, 1.1)
    P.drum(h, "Drum", (-11, 0, -10.5), C("#3f5a4a", 0.3, 4))
    P.drum(h, "Drum", (-11.8, 0, -10.0), C("#56653a", 0.3, 4))
    P.crate_stack(h, "Crates", (-6, 0, -11), 0, "tall")
    plane = g.group("Cargo", (-28, 0, 13), 180)
    P.truck(plane, "Truck", (0, 0, 0), 0, OLIVE, OLIVE, C("#59603f", 0.35, 6))


def tents(lv):
    g = lv.root("Camp")
    for i, (x, z, yaw) in enumerate(((-40, -6, 90), (-40, 4, 90), (-29, -6, 90), (-29, 4, 90))):
        P.tent(g, f"Tent{i + 1}", (x, 0, z), yaw, 5.0, 7.0, 3.0)
    P.sandbag_wall(g, "Sandbags", (-34.5, 0, 12.5), 90, 8)
    P.crate_stack(g, "Crates", (-34.5, 0, -1), 0, "L")
    g.part("FirePit", "Cylinder", M("Concrete"), [-34.5, 0.15, -9.5], [1.2, 0.15, 1.2], layer=PROP)
    g.empty("Smoke", [-34.5, 0.4, -9.5])["components"] = [P.smoke((0.3, 0.3, 0.28))]
    g.node["children"][-1]["euler"] = [-90, 0, 0]
    mast = g.group("RadioMast", (-20, 0, -8))
    mast.part("Mast", "Cube", M("Iron"), [0, 8, 0], [0.3, 16, 0.3], tag="Iron", layer=PROP)
    mast.part("Base", "Cube", M("Concrete"), [0, 0.3, 0], [1, 0.6, 1], layer=PROP)
    mast.part("Dish", "Cylinder", C("#d8d2c4", 0.2, 3), [0.4, 12, 0], [1.2, 0.08, 1.2], [0, 0, 80], solid=False)
    mast.part("Beacon", "Sphere", C("#ff3a2a", 0, emission="#ff3020", unlit=True), [0, 16.2, 0], [0.3, 0.3, 0.3],
              solid=False)
    for dx, dz in ((5, 0), (-2.5, 4.3), (-2.5, -4.3)):
        mast.empty("Guy", [0, 0, 0])["components"] = [
            {"type": "LineRenderer", "width": 0.02, "color": "#202220",
             "positions": [[-20, 14, -8], [-20 + dx, 0.05, -8 + dz]]}]


def fuel_depot(lv):
    g = lv.root("FuelDepot")
    for i, z in enumerate((-27, -35)):
        P.tank_horizontal(g, f"FuelTank{i + 1}", (30, 0, z), 90, "#8a8f86" if i else "#6f765e", 8.0, 1.5)
    P.sandbag_wall(g, "Sandbags", (30, 0, -21.5), 90, 12)
    P.sandbag_wall(g, "Sandbags", (23.5, 0, -31), 0, 8)
    P.truck(g, "FuelTruck", (38, 0, -31), 0, OLIVE, M("Iron"))
    g.part("TankOnTruck", "Cylinder", C("#6f765e", 0.25, 3), [38, 2.4, -32.1], [2.0, 2.3, 2.0], [90, 0, 0],
           tag="Iron", layer=PROP, collider={"type": "BoxCollider", "size": [1, 2, 1]})
    P.hesco(g, "Hesco", (16, 0, -40), 0, 8)
    # By the gate road: a checkpoint the player starts behind.
    P.sandbag_wall(g, "Sandbags", (-6.5, 0, -35), 80, 4.5)
    P.sandbag_wall(g, "Sandbags", (6.5, 0, -33), 100, 4.5)
    P.car(g, "Jeep", (8.5, 0, -38), 12, OLIVE, wreck=False)
    P.crate_stack(g, "Crates", (-8, 0, -30), 25, "L")


def motor_pool(lv):
    g = lv.root("MotorPool")
    shed = g.group("VehicleShed", (-30, 0, -33))
    for x in (-9, -3, 3, 9):
        for z in (-4, 4):
            shed.part("Pillar", "Cube", M("Iron"), [x, 2.3, z], [0.3, 4.6, 0.3], tag="Iron", layer=PROP)
    shed.part("Roof", "Cube", C("#5a5f55", 0.3, 3), [0, 4.75, 0], [20, 0.3, 9.5], tag="Iron", layer=PROP,
              blocks=False)
    shed.part("Back", "Cube", C("#5a5f55", 0.3, 3), [0, 2.3, 4.7], [20, 4.6, 0.15], tag="Iron", layer=WALL)
    P.truck(shed, "Truck", (-6, 0, 0.5), 180, OLIVE, OLIVE, C("#59603f", 0.35, 6))
    P.truck(shed, "Truck", (0, 0, 0.5), 180, OLIVE, OLIVE)
    apc = shed.group("APC", (6.5, 0, 0.2), 180)
    apc.part("Hull", "Cube", C("#55603b", 0.3, 3), [0, 1.3, 0], [2.8, 1.6, 6.5], tag="Iron", layer=PROP,
             extra=P.shadow(3.2, 0.5))
    apc.part("Glacis", "Wedge", C("#55603b", 0.3, 3), [0, 1.3, 3.6], [2.8, 1.6, 0.8], [0, 180, 0], solid=False)
    apc.part("Turret", "Cylinder", C("#4a5433", 0.3, 3), [0, 2.35, -0.5], [1.4, 0.25, 1.4], solid=False)
    apc.part("Gun", "Cylinder", M("Iron"), [0, 2.4, 1.0], [0.12, 1.0, 0.12], [90, 0, 0], solid=False)
    for z in (-2.2, 0, 2.2):
        for x in (-1.45, 1.45):
            apc.part("Wheel", "Cylinder", M("Iron"), [x, 0.55, z], [1.1, 0.2, 1.1], [0, 0, 90], solid=False)
    shed.ledge((0, 4.9, -4.2), 180)
    shed.ledge((-7, 4.9, -4.2), 180)
    P.jersey(g, "Barrier", (-18, 0, -26), 0, 3.2)
    P.drum(g, "Drum", (-41, 0, -27), C("#3f5a4a", 0.3, 4))
    P.drum(g, "Drum", (-41.7, 0, -26.4), C("#56653a", 0.3, 4))
    P.crate_stack(g, "Crates", (-41, 0, -40), 30, "row")


def central(lv):
    g = lv.root("Central")
    post = g.group("CommandPost", (10, 0, -8), 180)
    post.part("Walls", "Cube", OLIVE, [0, 1.6, 0], [5, 3.2, 9])
    post.part("Roof", "Cube", C("#3a4229", 0.3, 3), [0, 3.3, 0], [5.4, 0.2, 9.4], solid=False)
    post.part("Window", "Cube", M("WindowLit"), [2.53, 1.8, 1.5], [0.06, 0.9, 3.0], tag="IceWall", blocks=False)
    P.door(post, (2.5, -2.5), "x", 1, 1.0)
    post.part("Aerial", "Cylinder", M("Iron"), [-1.5, 5.5, 3], [0.05, 2.2, 0.05], solid=False)
    post.ledge((1.9, 3.4, 2.5), 90)
    post.ledge((1.9, 3.4, -2.0), 90)
    P.sandbag_wall(g, "Sandbags", (4, 0, -14.5), 0, 6)
    for x, z, yaw, length in ((-12, -5, 0, 6), (14, 4, 90, 7), (-15, 18, 0, 5), (6, 23, 90, 8)):
        P.hesco(g, "Hesco", (x, 0, z), yaw, length)
    for x, z, yaw in ((-8, -10, 30), (3, -22, 0), (-3, -22, 0), (18, -2, -20), (-20, 22, 60)):
        P.jersey(g, "Barrier", (x, 0, z), yaw, 3.0)
    nest = g.group("GunNest", (-14, 0, 8))
    for k in range(8):
        a = math.radians(k * 40 - 140)
        nest.part("Bag", "Capsule", C("#7d7156", 0.45, 9), [math.sin(a) * 2.0, 0.35, math.cos(a) * 2.0],
                  [0.55, 0.45, 0.8], [0, k * 40 - 140 + 90, 90], solid=False)
        nest.box("Bags", [math.sin(a) * 2.0, 0.45, math.cos(a) * 2.0], [1.0, 0.9, 1.6], layer=PROP)
        nest.node["children"][-1]["euler"] = [0, k * 40 - 140, 0]
    nest.part("Tripod", "Cube", M("Iron"), [0, 0.6, 0.5], [0.2, 1.2, 0.2], solid=False)
    nest.part("MG", "Cylinder", M("Iron"), [0, 1.2, 1.0], [0.1, 0.7, 0.1], [90, 0, 0], solid=False)
    for x, z, yaw, lay in ((-6, 26, 20, "L"), (16, 18, -10, "tall"), (-22, -14, 0, "row"), (8, 30, 45, "L")):
        P.crate_stack(g, "Crates", (x, 0, z), yaw, lay)
    P.watchtower(g, "Watchtower5", (2, 0, 34), 180, 5.0, wood=True, lamp="#fff2d0")
    for x, z in ((-24, -17.0), (24, -17.0), (-8, -17.0), (8, -17.0)):
        P.lamp_post(g, "LampPost", (x, 0, z + 3.6), 180, "#fff2d0")


def barrels(lv):
    g = lv.root("ExplosiveBarrels")
    for i, (x, z) in enumerate(((21, -24), (-23, -38.5), (-9, 3), (15.5, 30), (-30, -11.5), (5, -15.5))):
        P.barrel(lv, g, f"Barrel{i + 1}", x, z)


def build():
    lv = Level("Scene23", HALF, HALF)
    lv.objects.append({"name": "Sun", "euler": [38, -35, 0],
                       "components": [{"type": "Light", "color": "#e6e8d8", "intensity": 0.95}]})
    ground(lv)
    perimeter(lv)
    outside(lv)
    container_yard(lv)
    hangar(lv)
    tents(lv)
    fuel_depot(lv)
    motor_pool(lv)
    central(lv)
    barrels(lv)
    lv.build_grid()
    starts = starts_facing([(0, -41, 0), (-41, -20, 70), (41, -12, -80), (-2, 41, 180), (-40, 18), (36, -42),
                            (12, 42, 200), (-18, -42, 15), (0, -2, 0), (30, 4, -90), (-22, 10, 100), (12, -24, -10)])
    lv.flood(starts[0][0], starts[0][1])
    place = Placement(lv, starts, "military")
    lv.objects += mission_objects(lv, place)
    return {"name": "Scene23",
            "settings": {"fog": {"color": "#8f9488", "start": 20, "end": 110}, "ambient": "#7d8478",
                         "ambientGround": "#4d4a3a", "sky": "#6f7670", "skyHorizon": "#a7ab9e"},
            "objects": lv.objects}, lv

"""Scene42, "Enemy Barracks": a walled compound at night under floodlights: four barrack halls around a
parade ground, the headquarters, a mess hall, a motor yard and a training yard. 84 x 96 m."""
import props as P
from props import C, M
from scenekit import GROUND, PROP, WALL, Level, Placement, starts_facing, mission_objects

HX, HZ = 42.0, 48.0
YARD = C("#4d4f4e", 0.35, 1.2)
SLAB = C("#5b5d5c", 0.3, 2.0)
WALLC = C("#6b6a64", 0.35, 2.0)
HALL = C("#7a846e", 0.3, 2.5)
ROOF = C("#3a3d3a", 0.3, 4)
LIGHT = "#f2f4ff"


def ground(lv):
    g = lv.root("Ground")
    g.part("Yard", "Plane", YARD, [0, 0, 0], [10, 1, 10], layer=GROUND,
           collider={"type": "BoxCollider", "size": [10, 0.2, 10], "center": [0, -0.1, 0]}, blocks=False)
    g.part("Parade", "Cube", SLAB, [0, 0.01, 6], [28, 0.02, 30], solid=False)
    for z in range(-8, 21, 4):
        g.part("Line", "Cube", C("#c9c4b0", 0.25, 4), [0, 0.025, z], [26, 0.01, 0.12], solid=False)
    g.part("Road", "Cube", M("Asphalt"), [0, 0.012, -24], [76, 0.02, 6], solid=False)
    g.part("Road", "Cube", M("Asphalt"), [-17, 0.013, 6], [5, 0.02, 58], solid=False)
    g.part("Road", "Cube", M("Asphalt"), [17, 0.013, 6], [5, 0.02, 58], solid=False)
    for x in (-17, 17):
        for z in range(-20, 34, 5):
            g.part("Dash", "Cube", M("RoadPaint"), [x, 0.025, z], [0.12, 0.01, 1.6], solid=False)


def perimeter(lv):
    g = lv.root("Perimeter")
    ex, ez = HX - 0.8, HZ - 0.8
    wire = C("#2a2c2a", 0.2, 4)
    for a, b in (((-ex, -ez), (ex, -ez)), ((ex, -ez), (ex, ez)), ((ex, ez), (-ex, ez)), ((-ex, ez), (-ex, -ez))):
        # Counter-clockwise seen from above, so each wall's local -X faces the compound.
        w = P.wall(g, "CompoundWall", a, b, 4.0, 0.6, WALLC, M("Concrete"), ledge_side=-1, ledge_every=11.0)
        length = abs(b[0] - a[0]) + abs(b[1] - a[1])
        w.part("Wire", "Cylinder", wire, [0, 4.45, 0], [0.35, length / 2, 0.35], [90, 0, 0], solid=False)
        for k in range(int(length / 6)):
            w.part("Panel", "Cube", C("#5f5e58", 0.35, 2), [0, 2.0, -length / 2 + 3 + k * 6], [0.66, 3.9, 0.12],
                   solid=False)
    for x, z, sx, sz in ((0, HZ, 2 * HX, 0.5), (0, -HZ, 2 * HX, 0.5), (HX, 0, 0.5, 2 * HZ), (-HX, 0, 0.5, 2 * HZ)):
        g.box("Boundary", [x, 6, z], [sx, 12, sz], tag="NullCollider", layer=WALL)
    gate = g.group("Gate", (0, 0, -ez + 0.4))
    gate.part("Leaf", "Cube", C("#3e4246", 0.3, 3), [0, 2.2, 0.1], [9, 4.4, 0.2], tag="Iron", layer=WALL,
              blocks=False)
    for x in (-4.8, 4.8):
        gate.part("Pillar", "Cube", M("Concrete"), [x, 2.6, 0.2], [1.0, 5.2, 1.0], layer=WALL)
        gate.part("Lamp", "Sphere", C("#ffffff", 0, emission="#ffb060", unlit=True), [x, 5.4, 0.5],
                  [0.4, 0.4, 0.4], solid=False)
        gate.empty("Glow", [x, 5.4, 0.6])["components"] = [P.glow("#ffb060", 1.8, 0.25)]


def barrack(g, name, x, z, front):
    """A long hall with a gable roof; `front` +1/-1: the door side faces +X/-X."""
    s = P.house_gable(g, name, (x, 0, z), 0 if front > 0 else 180, w=9, d=24, h=4.5, walls=HALL, roof=ROOF,
                      seed=int(abs(x + z)) % 5, storeys=1)
    # Lights on in the hall at night.
    P.windows(s, 4.5, 1, [-9, -1.5, 1.5, 9], [2.2], lambda iy, ia: ia != 2)
    for dz in (-4, 4):
        P.door(s, (4.5, dz), "x", 1, 1.3, 2.3, C("#3b3226", 0.3, 6))
    s.part("Number", "Cube", C("#c9c4b0", 0.2, 4), [4.53, 3.6, 0], [0.04, 0.6, 1.4], solid=False)
    s.part("Lamp", "Cube", C("#ffffff", 0, emission="#ffcf80", unlit=True), [4.6, 2.8, -4], [0.2, 0.15, 0.4],
           solid=False)
    s.empty("Glow", [4.8, 2.7, -4])["components"] = [P.glow("#ffcf80", 1.4, 0.22)]
    return s


def buildings(lv):
    g = lv.root("Buildings")
    barrack(g, "BarrackNW", -29, 17.5, 1)
    barrack(g, "BarrackSW", -29, -12, 1)
    barrack(g, "BarrackNE", 29, 17.5, -1)
    barrack(g, "BarrackSE", 29, -12, -1)
    hq = P.shop_flat(g, "Headquarters", (0, 0, 39), 90, w=10, d=26, h=8, walls=C("#7a776c", 0.3, 2), seed=1,
                     sign=C("#7a2a22", 0.3, 3))
    hq.part("Balcony", "Cube", M("Concrete"), [5.6, 4.2, 0], [1.2, 0.2, 8], solid=False)
    hq.part("Star", "Cylinder", C("#a3231b", 0.2, 4), [5.12, 6.3, 0], [1.6, 0.05, 1.6], [0, 0, 90], solid=False)
    mess = P.house_gable(g, "MessHall", (0, 0, -36), -90, w=9, d=20, h=5.0, walls=C("#6e6a5e", 0.3, 2),
                         roof=ROOF, seed=3, storeys=1)
    mess.part("Chimney", "Cube", M("BrickDark"), [-2.5, 6.5, 6], [0.8, 3, 0.8], solid=False)
    mess.empty("Smoke", [-2.5, 8.2, 6])["components"] = [P.smoke((0.2, 0.2, 0.22))]
    mess.node["children"][-1]["euler"] = [-90, 0, 0]
    # Guard posts by the gate.
    for x in (-9, 9):
        post = g.group("GuardPost", (x, 0, -42.5))
        post.part("Booth", "Cube", C("#56604a", 0.3, 3), [0, 1.4, 0], [2.4, 2.8, 2.4])
        post.part("Roof", "Cube", ROOF, [0, 2.9, 0], [2.8, 0.2, 2.8], solid=False)
        post.part("Window", "Cube", M("WindowLit"), [0, 1.8, 1.23], [1.6, 0.8, 0.06], tag="IceWall", blocks=False)
        P.sandbag_wall(post, "Sandbags", (0, 0, 2.8), 90, 3.0)
    # Water tower in the training yard.
    wt = g.group("WaterTower", (-33, 0, -36))
    for x in (-1.8, 1.8):
        for z in (-1.8, 1.8):
            wt.part("Leg", "Cube", M("Iron"), [x, 4, z], [0.3, 8, 0.3], tag="Iron", layer=PROP)
    wt.part("Tank", "Cylinder", C("#4c5048", 0.3, 3), [0, 10, 0], [4.6, 2, 4.6], solid=False)
    wt.box("TankCollider", [0, 10, 0], [4.6, 4, 4.6], tag="Iron", layer=PROP, blocks=False)
    wt.part("Cap", "Cone", M("Iron"), [0, 12.6, 0], [5, 1.2, 5], solid=False)


def parade(lv):
    g = lv.root("ParadeGround")
    flag = g.group("Flagpole", (0, 0, 24))
    flag.part("Base", "Cube", M("Concrete"), [0, 0.3, 0], [1.6, 0.6, 1.6], layer=PROP)
    flag.part("Pole", "Cylinder", C("#c9c4b0", 0.1, 4), [0, 6, 0], [0.14, 6, 0.14], tag="Iron", layer=PROP)
    flag.part("Flag", "Cube", C("#8e1f1a", 0.25, 6), [1.0, 11.0, 0], [2.0, 1.2, 0.03], [0, 0, -4], solid=False)
    pod = g.group("Podium", (0, 0, 28.5))
    pod.part("Stage", "Cube", M("Concrete"), [0, 0.6, 0], [10, 1.2, 4], layer=PROP)
    pod.part("Steps", "Cube", M("Concrete"), [0, 0.3, -2.4], [3, 0.6, 0.8], solid=False)
    pod.part("Banner", "Cube", C("#8e1f1a", 0.25, 6), [0, 0.6, -2.03], [9.6, 1.0, 0.04], solid=False)
    for x in (-12.5, 12.5):
        P.watchtower(g, "GuardTower", (x, 0, 23), 180 + (8 if x > 0 else -8), 4.5, wood=True, lamp="#ffe6b0")
    for x in (-10, 10):
        for z in (-6, 8, 17):
            P.sandbag_wall(g, "Sandbags", (x, 0, z), 90 if z == 8 else 0, 3.5)
    for x, z, yaw, lay in ((-6, -12, 10, "L"), (6, -13, -15, "row"), (-4, 14, 0, "tall"), (5, 2, 30, "L")):
        P.crate_stack(g, "Crates", (x, 0, z), yaw, lay)


def yards(lv):
    g = lv.root("Yards")
    # Motor yard in the south-east corner.
    P.truck(g, "Truck", (30, 0, -37), 90, C("#3e4636", 0.3, 3), C("#3e4636", 0.3, 3), C("#3a3f30", 0.35, 6))
    P.truck(g, "Truck", (29, 0, -44), 90, C("#3e4636", 0.3, 3), M("Iron"))
    P.car(g, "Jeep", (18, 0, -40), 20, C("#3e4636", 0.3, 3), wreck=False)
    P.container(g, "Container", (37.5, 0, -29), 90, "#5a4a3a")
    P.drum(g, "Drum", (22, 0, -45.5), C("#3f5a4a", 0.3, 4))
    P.drum(g, "Drum", (22.8, 0, -45.0), C("#4a4e40", 0.3, 4))
    # Training yard in the south-west: hurdles and a climbing wall.
    for i, x in enumerate((-36, -30, -24)):
        g.part("Hurdle", "Cube", M("WoodDark"), [x, 0.5, -27], [3, 1.0, 0.3], tag="Wood", layer=PROP)
    cw = g.group("ClimbingWall", (-24, 0, -40), 0)
    cw.part("Wall", "Cube", M("Wood"), [0, 1.5, 0], [6, 3.0, 0.4], tag="Wood", layer=WALL)
    for x in (-2.8, 0, 2.8):
        cw.part("Post", "Cube", M("WoodDark"), [x, 1.6, 0.3], [0.25, 3.2, 0.25], solid=False)
    cw.ledge((0, 3.0, 0), 180)
    cw.ledge((-2.0, 3.0, 0), 0)
    P.wood_fence(g, "Fence", (-40, -20), (-30, -20), 1.2)
    # Behind the halls: storage and clutter.
    for x, z, yaw, lay in ((-37, 31, 0, "row"), (37, 31, 180, "L"), (-37, -22, 0, "L"), (37, 2, 90, "tall"),
                           (-37, 3, 90, "row")):
        P.crate_stack(g, "Crates", (x, 0, z), yaw, lay)
    P.container(g, "Container", (-36, 0, 41), 90, "#4a5a3a", "#5a4a3a")
    P.container(g, "Container", (36, 0, 42), 90, "#3b4a5a")
    P.pallet_sacks(g, "Sacks", (-21, 0, 30), 10)
    P.pallet_sacks(g, "Sacks", (21, 0, -18), -20)
    # The south road: a checkpoint by the mess hall.
    P.truck(g, "Truck", (-9, 0, -27.5), 95, C("#3e4636", 0.3, 3), C("#3e4636", 0.3, 3), C("#3a3f30", 0.35, 6))
    P.sandbag_wall(g, "Sandbags", (6, 0, -20.5), 10, 4.0)
    P.jersey(g, "Barrier", (10, 0, -27), 90, 3.0)


def lights(lv):
    g = lv.root("Floodlights")
    for i, (x, z, yaw) in enumerate(((-39, 34, 135), (39, 34, -135), (-39, -6, 90), (39, -6, -90), (-14, -46, 20),
                                     (14, -46, -20), (-16, 30.5, 180), (16, 30.5, 180))):
        P.floodlight(g, f"Floodlight{i + 1}", (x, 0, z), yaw, 9.0, LIGHT)
    for x, z in ((-21, -21), (21, -21), (-21, 30), (21, 30)):
        P.lamp_post(g, "LampPost", (x, 0, z), 90 if x < 0 else -90, "#ffc070", pool=True)


def barrels(lv):
    g = lv.root("ExplosiveBarrels")
    for i, (x, z) in enumerate(((-11.5, 0), (11.5, 12), (-20.5, -30), (25, -30.5), (-22.5, 40.5), (22.5, 23.5),
                                (2, -19))):
        P.barrel(lv, g, f"Barrel{i + 1}", x, z)


def build():
    lv = Level("Scene42", HX, HZ)
    lv.objects.append({"name": "Moon", "euler": [34, 150, 0],
                       "components": [{"type": "Light", "color": "#a8baff", "intensity": 1.0}]})
    ground(lv)
    perimeter(lv)
    buildings(lv)
    parade(lv)
    yards(lv)
    lights(lv)
    barrels(lv)
    lv.build_grid()
    starts = starts_facing([(0, -27, 0), (-33, -30, 50), (32, -31, -45), (8, 32, 190), (-36, -42, 45), (36, -34),
                            (-20, 42, 160), (20, 42, -160), (-17, 6, 90), (17, 6, -90), (0, -13, 0), (-8, 32, 170)])
    lv.flood(starts[0][0], starts[0][1])
    place = Placement(lv, starts, "barracks")
    lv.objects += mission_objects(lv, place)
    return {"name": "Scene42",
            "settings": {"fog": {"color": "#121826", "start": 12, "end": 80}, "ambient": "#56608e",
                         "ambientGround": "#22242c", "sky": "#04060e", "skyHorizon": "#1c2540"},
            "objects": lv.objects}, lv

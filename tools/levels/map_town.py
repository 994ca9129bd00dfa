"""Scene12, "Abandoned Town": two crossing streets at dusk, houses and shops on four blocks, back yards
with a church, a water tower, a gas station and a park. 88 x 88 m."""
import math

import props as P
from props import C, M
from scenekit import GROUND, PROP, WALL, Level, Placement, starts_facing, mission_objects

HALF = 44.0
DIRT = C("#6d5c47", 0.45, 1.2)
YARD = C("#5e5a3e", 0.5, 1.5)


def streets(lv):
    g = lv.root("Streets")
    g.part("Ground", "Plane", DIRT, [0, 0, 0], [10, 1, 10], layer=GROUND,
           collider={"type": "BoxCollider", "size": [10, 0.2, 10], "center": [0, -0.1, 0]}, blocks=False)
    g.part("MainStreet", "Cube", M("Asphalt"), [0, 0.01, 0], [10, 0.02, 2 * HALF], solid=False)
    g.part("CrossStreet", "Cube", M("Asphalt"), [0, 0.012, 0], [2 * HALF, 0.02, 10], solid=False)
    for z in range(-42, 43, 4):
        if abs(z) > 7:
            g.part("Dash", "Cube", M("RoadPaint"), [0, 0.025, z], [0.14, 0.01, 1.8], solid=False)
            g.part("Dash", "Cube", M("RoadPaint"), [z, 0.025, 0], [1.8, 0.01, 0.14], solid=False)
    for i in range(-2, 3):
        for sgn in (-1, 1):
            g.part("Crossing", "Cube", M("RoadPaint"), [i * 1.3, 0.026, sgn * 6.2], [0.6, 0.01, 2.2], solid=False)
            g.part("Crossing", "Cube", M("RoadPaint"), [sgn * 6.2, 0.026, i * 1.3], [2.2, 0.01, 0.6], solid=False)
    # Sidewalks: two strips per block corner, walkable (0.15 m is a step, not a wall).
    for sx in (-1, 1):
        for sz in (-1, 1):
            g.part("Sidewalk", "Cube", M("Sidewalk"), [sx * 6.5, 0.075, sz * 24.5], [3, 0.15, 39], layer=GROUND,
                   blocks=False)
            g.part("Sidewalk", "Cube", M("Sidewalk"), [sx * 26, 0.075, sz * 6.5], [36, 0.15, 3], layer=GROUND,
                   blocks=False)
            g.part("Curb", "Cube", M("Concrete"), [sx * 5.05, 0.09, sz * 24.5], [0.12, 0.18, 39], solid=False)
            g.part("Curb", "Cube", M("Concrete"), [sx * 26, 0.09, sz * 5.05], [36, 0.18, 0.12], solid=False)
            lv.floors.append((min(sx * 5, sx * 8), min(sz * 5, sz * 44), max(sx * 5, sx * 8), max(sz * 5, sz * 44),
                              0.15))
            lv.floors.append((min(sx * 8, sx * 44), min(sz * 5, sz * 8), max(sx * 8, sx * 44), max(sz * 5, sz * 8),
                              0.15))
            g.part("Yard", "Cube", YARD, [sx * 26, 0.005, sz * 26], [36, 0.01, 36], solid=False)


def church(g):
    s = g.group("Church", (30, 0, 30), 90)
    s.part("Nave", "Cube", M("Plaster"), [0, 4, 0], [18, 8, 10])
    s.part("Roof", "Prism", M("RoofTiles"), [0, 9.6, 0], [18.6, 3.2, 10.8], [0, 90, 0])
    s.part("Tower", "Cube", M("Plaster"), [10.5, 7, 0], [4, 14, 4])
    s.part("Belfry", "Cube", M("WindowDark"), [10.5, 12, 0], [4.05, 1.6, 1.2], solid=False)
    s.part("Belfry", "Cube", M("WindowDark"), [10.5, 12, 0], [1.2, 1.6, 4.05], solid=False)
    s.part("Spire", "Cone", M("RoofTiles"), [10.5, 17.5, 0], [4.6, 7, 4.6])
    s.part("Cross", "Cube", M("Iron"), [10.5, 21.6, 0], [0.12, 1.4, 0.12], solid=False)
    s.part("CrossBar", "Cube", M("Iron"), [10.5, 21.8, 0], [0.12, 0.12, 0.7], solid=False)
    P.door(s, (12.5, 0), "x", 1, 1.6, 3.0)
    for x in (-6, -2, 2, 6):
        for zf in (-1, 1):
            s.part("Window", "Cube", M("WindowLit") if (x + zf) % 4 == 0 else M("WindowDark"),
                   [x, 4.2, zf * 5.03], [1.0, 3.2, 0.06], solid=False)
            s.part("Arch", "Cylinder", M("Concrete"), [x, 5.8, zf * 5.05], [1.0, 0.05, 1.0], [90, 0, 0], solid=False)
    s.part("Steps", "Cube", M("Concrete"), [13.2, 0.15, 0], [1.4, 0.3, 3.0], solid=False)


def graveyard(g):
    s = g.group("Graveyard", (39, 0, 30))
    for i, (x, z) in enumerate(((-1.5, -8), (1.5, -8), (-1.5, -4), (1.5, -4), (-1.5, 4), (1.5, 4), (-1.5, 8),
                                (1.5, 8), (0, 12))):
        s.part("Stone", "Cube", M("Concrete") if i % 2 else C("#6f6a63", 0.35, 3), [x, 0.45, z],
               [0.6, 0.9, 0.18], [0, 0, (i * 7) % 9 - 4], solid=False)
        s.box("StoneCollider", [x, 0.45, z], [0.6, 0.9, 0.25], layer=PROP)
    P.dead_tree(s, "DeadTree", (0, 0, 0), 6.5, 7)


def water_tower(g):
    s = g.group("WaterTower", (-32, 0, 32), 20)
    for x in (-2, 2):
        for z in (-2, 2):
            s.part("Leg", "Cube", M("RustyIron"), [x, 4.5, z], [0.3, 9, 0.3], tag="Iron", layer=PROP)
    s.part("Brace", "Cube", M("RustyIron"), [0, 4.5, 2], [5.6, 0.15, 0.15], [0, 0, 58], solid=False)
    s.part("Brace", "Cube", M("RustyIron"), [0, 4.5, -2], [5.6, 0.15, 0.15], [0, 0, -58], solid=False)
    s.part("Deck", "Cube", M("RustyIron"), [0, 9.1, 0], [5.4, 0.2, 5.4], solid=False)
    s.part("Tank", "Cylinder", C("#7a6a55", 0.4, 2), [0, 11.4, 0], [5, 2.2, 5], solid=False)
    s.part("Cap", "Cone", M("RustyIron"), [0, 14.2, 0], [5.4, 1.4, 5.4], solid=False)
    s.box("TankCollider", [0, 11.4, 0], [5, 4.4, 5], tag="Iron", layer=PROP, blocks=False)


def gas_station(g):
    s = g.group("GasStation", (26, 0, -24))
    s.part("Forecourt", "Cube", M("Concrete"), [0, 0.01, 0], [16, 0.02, 12], solid=False)
    for x in (-5, 5):
        for z in (-3, 3):
            s.part("Pillar", "Cube", C("#c9c2b4", 0.2, 2), [x, 2.3, z], [0.45, 4.6, 0.45], layer=PROP)
    s.part("Canopy", "Cube", C("#c9c2b4", 0.2, 2), [0, 4.85, 0], [13, 0.5, 8.5], layer=PROP, blocks=False)
    s.part("CanopyBand", "Cube", C("#8e2b20", 0.2, 2), [0, 4.85, 0], [13.06, 0.3, 8.56], solid=False)
    for x in (-4.2, 0.0, 4.2):
        s.part("Light", "Cube", M("LampGlow"), [x, 4.58, 0], [1.4, 0.05, 0.5], solid=False)
    for x in (-2.5, 2.5):
        s.part("Island", "Cube", M("Concrete"), [x, 0.12, 0], [1.0, 0.24, 3.6], solid=False)
        s.part("Pump", "Cube", C("#b03a2a", 0.25, 4), [x, 0.95, 0], [0.7, 1.5, 0.5], tag="Iron", layer=PROP)
        s.part("PumpFace", "Cube", M("WindowDark"), [x, 1.25, 0.26], [0.5, 0.4, 0.02], solid=False)
    s.ledge((0, 5.1, -4.0), 180)
    k = s.group("Kiosk", (0, 0, 10.5))
    k.part("Walls", "Cube", M("Plaster"), [0, 1.8, 0], [9, 3.6, 5])
    k.part("Roof", "Cube", M("Concrete"), [0, 3.7, 0], [9.4, 0.2, 5.4], solid=False)
    k.part("Glass", "Cube", M("WindowLit"), [1.0, 1.5, -2.53], [5.5, 2.0, 0.06], solid=False)
    P.door(k, (-3.0, -2.5), "z", -1, 1.2)
    k.part("Sign", "Cube", C("#8e2b20", 0.2, 2), [0, 4.3, -2.3], [4, 1.0, 0.2], solid=False)
    k.ledge((2.5, 3.8, -2.0), 180)
    k.ledge((-2.5, 3.8, -2.0), 180)


def park(g):
    s = g.group("Park", (-28, 0, -28))
    s.part("Lawn", "Cube", C("#4a5234", 0.5, 1.5), [0, 0.015, 0], [22, 0.02, 20], solid=False)
    for i, (x, z, h) in enumerate(((-7, -6, 6.5), (6, -7, 5.5), (-8, 6, 6.0), (7, 7, 7.0), (0, 9, 5.0))):
        P.tree(s, "Tree", (x, 0, z), h, C("#4a5530", 0.45, 3) if i % 2 else C("#5a5a32", 0.45, 3))
    for x, z, yaw in ((-3, 0, 0), (3, 0, 180)):
        b = s.group("Bench", (x, 0, z), yaw)
        b.part("Seat", "Cube", M("Wood"), [0, 0.45, 0], [0.5, 0.08, 1.8], tag="Wood", layer=PROP)
        b.part("Back", "Cube", M("Wood"), [-0.22, 0.8, 0], [0.06, 0.5, 1.8], solid=False)
        b.part("Legs", "Cube", M("Iron"), [0, 0.22, 0], [0.45, 0.44, 1.6], solid=False)
    f = s.group("Fountain", (0, 0, -1))
    f.part("Basin", "Cylinder", M("Concrete"), [0, 0.35, 0], [4, 0.35, 4], layer=PROP)
    f.part("Water", "Cylinder", C("#3b4a52", 0.15, 2), [0, 0.62, 0], [3.6, 0.05, 3.6], solid=False)
    f.part("Column", "Cylinder", M("Concrete"), [0, 1.2, 0], [0.5, 0.6, 0.5], layer=PROP)
    f.part("Bowl", "Cylinder", M("Concrete"), [0, 1.85, 0], [1.6, 0.12, 1.6], solid=False)


def back_yards(g):
    s = g.group("Yards")
    # Wooden fences split the yards into lots without closing any off.
    P.wood_fence(s, "Fence", (17, 18), (17, 24))
    P.wood_fence(s, "Fence", (-17, 19), (-17, 24))
    P.wood_fence(s, "Fence", (-22, 20), (-26, 20))
    P.wood_fence(s, "Fence", (17, -17), (17, -12))
    P.wood_fence(s, "Fence", (-17, -35), (-17, -41))
    P.wood_fence(s, "Fence", (20, -36), (26, -36))
    for x, z, yaw, lay in ((21, 20, 15, "L"), (-21, 35, -20, "row"), (36, -36, 40, "L"), (-36, -18, 0, "tall"),
                           (-20, 24, 70, "tall"), (20, -8.5, 0, "row"), (-36, 40, 10, "L")):
        P.crate_stack(s, "Crates", (x, 0, z), yaw, lay)
    shed = s.group("Shed", (-24, 0, 40), 180)
    shed.part("Walls", "Cube", M("WoodDark"), [0, 1.3, 0], [4, 2.6, 3])
    shed.part("Roof", "Wedge", M("RustyIron"), [0, 2.85, 0], [4.3, 0.5, 3.4], solid=False)
    P.door(shed, (0, 1.5), "z", 1, 1.0, 2.0, M("Wood"))
    shed2 = s.group("Shed", (38, 0, -12), 90)
    shed2.part("Walls", "Cube", M("Wood"), [0, 1.3, 0], [4, 2.6, 3])
    shed2.part("Roof", "Wedge", M("RustyIron"), [0, 2.85, 0], [4.3, 0.5, 3.4], solid=False)
    P.door(shed2, (0, 1.5), "z", 1, 1.0, 2.0)
    P.dead_tree(s, "DeadTree", (-37, 0, 26), 5.5)
    P.dead_tree(s, "DeadTree", (22, 0, -40), 5.0)
    P.bush(s, "Bush", (-20, 0, 30), 1.6)
    P.bush(s, "Bush", (34, 0, -40), 1.2)
    P.bush(s, "Bush", (19, 0, 41), 1.5)


def perimeter(lv):
    g = lv.root("Perimeter")
    brick = M("BrickDark")
    for sx in (-1, 1):
        for sz in (-1, 1):
            # Yard walls along the map edge; the streets end in barricades instead.
            # Walls run so that their local +X/-X side faces the yard: enemies drop in from the top.
            P.wall(g, "YardWall", (sx * 8.5, sz * 43.3), (sx * 43.3, sz * 43.3), 3.0, 0.4, brick, M("Concrete"),
                   ledge_side=sx * sz)
            P.wall(g, "YardWall", (sx * 43.3, sz * 8.5), (sx * 43.3, sz * 43.3), 3.0, 0.4, brick, M("Concrete"),
                   ledge_side=-sx * sz)
    # Each street ends in a barricade; local +X points into the map.
    for i, (x, z, yaw) in enumerate(((0, 42.2, 90), (0, -42.2, -90), (42.2, 0, 180), (-42.2, 0, 0))):
        b = g.group("Barricade", (x, 0, z), yaw)
        P.bus(b, "BusWreck", (0, 0, 0), 4 * (i % 2) - 2, C("#a5812e", 0.35, 3) if i % 2 else C("#6f7f86", 0.35, 3),
              smoking=i == 0)
        P.sandbag_wall(b, "Sandbags", (1.4, 0, -6.6), 0, 4.0)
        P.sandbag_wall(b, "Sandbags", (1.4, 0, 6.6), 0, 4.0)
        P.jersey(b, "Barrier", (3.2, 0, 2.5 - 5 * (i % 2)), 75, 3.0)
    # Invisible walls keep the player on the map; bullets stop there without a mark.
    for x, z, sx, sz in ((0, HALF, 2 * HALF, 0.5), (0, -HALF, 2 * HALF, 0.5), (HALF, 0, 0.5, 2 * HALF),
                         (-HALF, 0, 0.5, 2 * HALF)):
        g.box("Boundary", [x, 6, z], [sx, 12, sz], tag="NullCollider", layer=WALL)


def backdrop(lv):
    """Silhouettes beyond the boundary so the fog has something to swallow."""
    g = lv.root("Backdrop")
    rows = ((0, 56, 0, 30, 9, 8), (-24, 58, 10, 16, 12, 7), (26, 57, -5, 18, 10, 9), (0, -56, 0, 28, 8, 8),
            (-30, -55, 8, 16, 10, 6), (28, -57, -6, 14, 11, 10), (56, 0, 90, 26, 9, 8), (57, 28, 80, 16, 10, 8),
            (55, -26, 95, 18, 8, 7), (-56, 0, 90, 24, 10, 8), (-57, -28, 85, 16, 7, 12), (-55, 26, 100, 18, 9, 9))
    for i, (x, z, yaw, w, d, h) in enumerate(rows):
        b = g.group("Block", (x, 0, z), yaw)
        mat = [M("BrickDark"), M("Plaster"), M("Brick")][i % 3]
        b.part("Walls", "Cube", mat, [0, h / 2, 0], [w, h, d], solid=False)
        if i % 2:
            b.part("Roof", "Prism", M("RoofTiles"), [0, h + 1.2, 0], [d + 0.6, 2.4, w + 0.6], [0, 90, 0], solid=False)
        for k in range(int(w / 3)):
            xk = -w / 2 + 1.5 + k * 3
            for y in (2.0, 5.0):
                if y < h - 1:
                    lit = (k * 3 + i + int(y)) % 5 == 1
                    b.part("Window", "Cube", M("WindowLit") if lit else M("WindowDark"), [xk, y, -d / 2 - 0.03],
                           [1.0, 1.3, 0.06], solid=False)
                    b.part("Window", "Cube", M("WindowLit") if lit and k % 2 else M("WindowDark"),
                           [xk, y, d / 2 + 0.03], [1.0, 1.3, 0.06], solid=False)


def buildings(lv):
    g = lv.root("Buildings")
    # East of the main street, fronts face the street (-X): yaw 180. West: yaw 0.
    P.house_gable(g, "HouseNE1", (12.5, 0, 14), 180, d=9, seed=0)
    P.shop_flat(g, "ShopNE", (12.5, 0, 26.5), 180, d=11, seed=1, awning=M("ClothBrown"))
    P.house_gable(g, "HouseNE2", (12.5, 0, 38.5), 180, d=8, walls=M("Plaster"), seed=2)
    P.house_gable(g, "HouseNE3", (24, 0, 12.5), 90, d=9, walls=M("BrickDark"), seed=1)
    church(g)
    P.shop_flat(g, "ShopNW1", (-12.5, 0, 14), 0, d=11, walls=M("Brick"), seed=0, awning=M("ClothBlue"))
    P.house_gable(g, "HouseNW1", (-12.5, 0, 26.5), 0, d=9, walls=M("Plaster"), seed=3)
    P.house_gable(g, "HouseNW2", (-12.5, 0, 38.5), 0, d=8, seed=4)
    P.shop_flat(g, "ShopNW2", (-27, 0, 12.5), 90, d=11, walls=M("Plaster"), seed=3, awning=M("ClothBrown"))
    P.house_gable(g, "HouseNW3", (-39, 0, 12.5), 90, w=6, d=7, walls=M("BrickDark"), seed=5, h=4.0, storeys=1)
    P.shop_flat(g, "ShopSE", (12.5, 0, -13), 180, d=11, walls=M("BrickDark"), seed=2, awning=M("ClothBlue"))
    P.house_gable(g, "HouseSE1", (12.5, 0, -38.5), 180, d=8, walls=M("Brick"), seed=6)
    P.house_gable(g, "HouseSW1", (-12.5, 0, -14), 0, d=9, walls=M("Brick"), seed=7)
    P.house_gable(g, "HouseSW2", (-12.5, 0, -26.5), 0, d=9, walls=M("Plaster"), seed=8)
    P.shop_flat(g, "ShopSW", (-12.5, 0, -39), 0, d=8, walls=M("BrickDark"), seed=5, h=6.0)
    P.house_gable(g, "HouseSW3", (-26, 0, -12.5), -90, d=9, walls=M("BrickDark"), seed=9)
    P.house_gable(g, "HouseSW4", (-39, 0, -12.5), -90, w=6, d=7, walls=M("Plaster"), seed=10, h=4.0, storeys=1)
    graveyard(g)
    water_tower(g)
    gas_station(g)
    park(g)
    back_yards(g)


def street_props(lv):
    g = lv.root("StreetProps")
    for x, z, yaw in ((6.8, -30, 0), (-6.8, -18, 180), (6.8, 18, 0), (-6.8, 30, 180), (-18, 6.8, 90),
                      (30, -6.8, -90), (18, 6.8, 90), (-30, -6.8, -90)):
        P.lamp_post(g, "LampPost", (x, 0.15, z), yaw + (180 if x > 0 else 0) if abs(x) < 8 else yaw)
    P.car(g, "CarWreck", (-2.2, 0, -24), 12, M("RustyIron"), smoking=True)
    P.car(g, "CarWreck", (2.8, 0, 22), 188, C("#5a6b73", 0.35, 3))
    P.car(g, "CarWreck", (-22, 0, 1.5), 76, C("#6b3a2e", 0.35, 3))
    P.car(g, "CarWreck", (24, 0, -2.0), 100, M("RustyIron"))
    P.car(g, "CarWreck", (30, 0, 22), 30, C("#3e4a3a", 0.35, 3))
    P.car(g, "CarWreck", (-33, 0, -33), 60, C("#7a7466", 0.35, 3))
    P.car(g, "CarParked", (-3.0, 0, 36), 178, C("#35465e", 0.3, 3), wreck=False)
    for x, z, yaw in ((7.4, -8.8, 0), (-7.4, 9.0, 180), (9.8, 33, 90)):
        d = g.group("Dumpster", (x, 0.15, z), yaw)
        d.part("Bin", "Cube", C("#3e5a3a", 0.3, 3), [0, 0.7, 0], [1.6, 1.4, 2.4], tag="Iron", layer=PROP,
               extra=P.shadow(1.6))
        d.part("Lid", "Wedge", M("Iron"), [0, 1.55, 0], [1.65, 0.3, 2.45], [0, 90, 0], solid=False)
    for x, z in ((7.0, 2.9), (-7.0, -2.9)):
        g.part("Hydrant", "Cylinder", M("BarrelRed"), [x, 0.5, z + 4.2 * (1 if x > 0 else -1)], [0.3, 0.32, 0.3],
               tag="Iron", layer=PROP)
    stop = g.group("BusStop", (-7.2, 0.15, -32), 0)
    stop.part("Roof", "Cube", C("#4a5054", 0.2, 3), [0, 2.5, 0], [1.4, 0.1, 3.2], solid=False)
    stop.part("Back", "Cube", C("#9fb4b8", 0.1, 2, alpha="60"), [-0.6, 1.3, 0], [0.05, 2.2, 3.0], tag="IceWall",
              layer=PROP)
    stop.part("PostA", "Cube", M("Iron"), [-0.6, 1.25, 1.5], [0.08, 2.5, 0.08], solid=False)
    stop.part("PostB", "Cube", M("Iron"), [-0.6, 1.25, -1.5], [0.08, 2.5, 0.08], solid=False)
    stop.part("Seat", "Cube", M("Wood"), [-0.35, 0.45, 0], [0.4, 0.06, 2.4], tag="Wood", layer=PROP)
    booth = g.group("PhoneBooth", (7.2, 0.15, 40), 180)
    booth.part("Box", "Cube", C("#7a2a22", 0.3, 3), [0, 1.2, 0], [1.0, 2.4, 1.0], tag="Iron", layer=PROP)
    booth.part("Glass", "Cube", M("WindowDark"), [0.51, 1.3, 0], [0.02, 1.5, 0.8], solid=False)
    for x, z, yaw in ((-4.0, -12, 30), (3.6, 10, -20), (14, -3.8, 80)):
        P.jersey(g, "Barrier", (x, 0, z), yaw)
    P.sandbag_wall(g, "Sandbags", (-3.0, 0, 14.5), 90, 3.2)
    P.sandbag_wall(g, "Sandbags", (3.2, 0, -15), 90, 3.0)
    P.pallet_sacks(g, "Sacks", (8.2, 0.15, -27), 20)
    # Power lines sag between the lamp posts and the houses.
    for pts in (([-9, 5.6, -20], [-3, 5.0, -19.5], [3, 5.0, -19], [9, 5.6, -19]),
                ([-9, 5.6, 20], [-2, 5.1, 21], [4, 5.0, 21.5], [9, 5.6, 22]),
                ([9, 6.5, 5.5], [9, 6.0, 0], [9, 6.5, -5.5])):
        g.empty("PowerLine", [0, 0, 0])["components"] = [
            {"type": "LineRenderer", "width": 0.035, "color": "#141416", "positions": [list(p) for p in pts]}]


def barrels(lv):
    g = lv.root("ExplosiveBarrels")
    for i, (x, z) in enumerate(((4.0, -30.5), (-7.0, 16.5), (16.5, 4.5), (-26.5, 16.8), (22.0, -20.0),
                                (-20.0, -23.0), (30.5, 17.0))):
        P.barrel(lv, g, f"Barrel{i + 1}", x, z)


def build():
    lv = Level("Scene12", HALF, HALF)
    lv.objects.append({"name": "Sun", "euler": [16, 128, 0],
                       "components": [{"type": "Light", "color": "#ffb070", "intensity": 1.15}]})
    streets(lv)
    buildings(lv)
    street_props(lv)
    barrels(lv)
    perimeter(lv)
    backdrop(lv)
    lv.build_grid()
    starts = starts_facing([(0, -37, 0), (-37, 0, 90), (37, 0, -90), (0, 37, 180), (-30, -22), (39, 16),
                            (-28, 28), (30, -34), (-2, 20, 180), (22, 3, -90), (-22, -3, 90), (2, -18, 0)])
    lv.flood(starts[0][0], starts[0][1])
    place = Placement(lv, starts, "town")
    lv.objects += mission_objects(lv, place)
    return {"name": "Scene12",
            "settings": {"fog": {"color": "#8a6a5c", "start": 18, "end": 95}, "ambient": "#6a6690",
                         "ambientGround": "#4a3a30", "sky": "#2c2f5a", "skyHorizon": "#e08a5a"},
            "objects": lv.objects}, lv

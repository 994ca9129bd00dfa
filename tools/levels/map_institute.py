"""Scene44, "Biochemical Institute": a walled research block in cold teal light: a long spine corridor and a
cross corridor between four laboratories, a reactor hall and an open containment yard. 72 x 84 m."""
import props as P
from props import C, M
from scenekit import GROUND, PROP, WALL, Level, Placement, starts_facing, mission_objects

HX, HZ = 36.0, 42.0
IN_X, IN_Z = 35.2, 41.2  # inner faces of the outer shell
H = 5.0                  # ceiling height
FLOOR = C("#56676a", 0.18, 0.8)
WALLM = C("#aebbb9", 0.15, 2.0)
BAND = C("#2f6f74", 0.2, 3.0)
GLASS = C("#9fe0e0", 0.05, 2.0, alpha="50")
CEIL = C("#7d8b8a", 0.15, 2.0)
PANEL = C("#e8fbff", 0, emission="#bff4ff", unlit=True)
STEEL = C("#8a9499", 0.2, 4.0)
DARK = C("#3c4448", 0.2, 4.0)
LIQUID = C("#6fe07a", 0, emission="#2f8a3a", unlit=True, alpha="b0")


def split(a, b, gaps):
    """Pieces of the span a..b left between door gaps [(centre, width)]."""
    pieces, cur = [], a
    for c, w in sorted(gaps):
        if c - w / 2 > cur:
            pieces.append((cur, c - w / 2))
        cur = c + w / 2
    if cur < b:
        pieces.append((cur, b))
    return pieces


def wall_run(g, name, along, fixed, a, b, gaps=(), glass=False, thick=0.3):
    """A wall from floor to ceiling along X (at z = fixed) or Z (at x = fixed), with doorways."""
    for (p0, p1) in split(a, b, list(gaps)):
        length = p1 - p0
        mid = (p0 + p1) / 2
        pos = (mid, 0, fixed) if along == "x" else (fixed, 0, mid)
        s = g.group(name, pos, 90 if along == "x" else 0)  # local Z runs along the wall
        if glass:
            s.part("Base", "Cube", BAND, [0, 0.5, 0], [thick + 0.05, 1.0, length], solid=False)
            s.part("Glass", "Cube", GLASS, [0, 2.6, 0], [0.06, 3.2, length], solid=False)
            s.part("Head", "Cube", WALLM, [0, 4.6, 0], [thick, 0.8, length], solid=False)
            for k in range(int(length / 2.5) + 1):
                s.part("Mullion", "Cube", DARK, [0, 2.6, -length / 2 + k * length / max(int(length / 2.5), 1)],
                       [0.1, 3.2, 0.08], solid=False)
            s.box("Pane", [0, H / 2, 0], [thick, H, length], tag="IceWall", layer=WALL)
        else:
            s.part("Wall", "Cube", WALLM, [0, H / 2, 0], [thick, H, length])
            s.part("Band", "Cube", BAND, [0, 0.6, 0], [thick + 0.04, 1.2, length], solid=False)
            s.part("Stripe", "Cube", M("HazardYellow"), [0, 1.25, 0], [thick + 0.05, 0.1, length], solid=False)
        for c, w in gaps:
            if abs(c - p1 - w / 2) < 1e-6 and p1 < b:
                # Door frame on the far side of this piece, with a warning light over the doorway.
                s.part("Jamb", "Cube", DARK, [0, H / 2, length / 2 + 0.08], [thick + 0.12, H, 0.16], solid=False)
                s.part("Lintel", "Cube", M("HazardYellow"), [0, 3.4, length / 2 + w / 2], [thick + 0.1, 0.2, w],
                       solid=False)
                s.part("DoorLamp", "Cube", C("#ff6a40", 0, emission="#ff5030", unlit=True),
                       [0, 3.75, length / 2 + w / 2], [thick + 0.14, 0.18, 0.5], solid=False)


def shell(lv):
    g = lv.root("Shell")
    g.part("Floor", "Plane", FLOOR, [0, 0, 0], [7.4, 1, 8.6], layer=GROUND,
           collider={"type": "BoxCollider", "size": [10, 0.2, 10], "center": [0, -0.1, 0]}, blocks=False)
    for x in (-4.4, 4.4):
        g.part("EdgeStripe", "Cube", M("HazardYellow"), [x, 0.006, 0], [0.2, 0.01, 82], solid=False)
    for z in (-2.6, 2.6):
        g.part("EdgeStripe", "Cube", M("HazardYellow"), [0, 0.007, z], [70, 0.01, 0.2], solid=False)
    g.part("YardGround", "Cube", C("#4d5450", 0.4, 1.5), [19.6, 0.008, 22.1], [31.2, 0.01, 38.2], solid=False)
    # The outer shell: bullets leave no mark on it.
    for x, z, sx, sz in ((0, HZ - 0.4, 2 * HX, 0.8), (0, -HZ + 0.4, 2 * HX, 0.8), (HX - 0.4, 0, 0.8, 2 * HZ),
                         (-HX + 0.4, 0, 0.8, 2 * HZ)):
        g.part("OuterWall", "Cube", C("#8f9c9a", 0.2, 1.5), [x, 3.2, z], [sx, 6.4, sz], tag="NullCollider")
    for x, z, sx, sz in ((0, HZ, 2 * HX, 0.5), (0, -HZ, 2 * HX, 0.5), (HX, 0, 0.5, 2 * HZ), (-HX, 0, 0.5, 2 * HZ)):
        g.box("Boundary", [x, 8, z], [sx, 16, sz], tag="NullCollider", layer=WALL)
    # Ceiling everywhere but the yard.
    for (x0, x1, z0, z1) in ((-IN_X, 4, -IN_Z, IN_Z), (4, IN_X, -IN_Z, 3)):
        g.part("Ceiling", "Cube", CEIL, [(x0 + x1) / 2, H + 0.2, (z0 + z1) / 2], [x1 - x0, 0.4, z1 - z0],
               blocks=False)
    for z in range(-38, 39, 6):
        g.part("LightPanel", "Cube", PANEL, [0, H - 0.03, z], [1.2, 0.05, 2.4], solid=False)
    for x in range(-32, 33, 6):
        if abs(x) > 5:
            g.part("LightPanel", "Cube", PANEL, [x, H - 0.03, 0], [2.4, 0.05, 1.2], solid=False)
    for x in (-26, -13):
        for z in (-32, -22 + 9, -12, 12, 22 + 9, 32):
            g.part("LightPanel", "Cube", PANEL, [x, H - 0.03, z], [2.4, 0.05, 1.2], solid=False)
    for x in (12, 20, 28):
        for z in (-34, -24, -14):
            g.part("LightPanel", "Cube", PANEL, [x, H - 0.03, z], [2.4, 0.05, 1.2], solid=False)
    # Pipes along the spine ceiling.
    P.pipe_run(g, "Pipe", (3.3, -40), (3.3, 40), 4.5, 0.18, STEEL, solid=False)
    P.pipe_run(g, "Pipe", (3.0, -40), (3.0, 40), 4.5, 0.12, C("#b0402a", 0.2, 4), solid=False)


def walls(lv):
    g = lv.root("Walls")
    wall_run(g, "SpineWallW", "z", -4, -IN_Z, IN_Z, [(32, 3), (12, 3), (0, 6), (-12, 3), (-32, 3)], glass=True)
    wall_run(g, "SpineWallE", "z", 4, -IN_Z, -3, [(-12, 3), (-32, 3)])
    wall_run(g, "YardGlass", "z", 4, 3, IN_Z, [(22, 6)], glass=True)
    wall_run(g, "CrossWallNW", "x", 3, -IN_X, -4, [(-20, 3)])
    wall_run(g, "CrossWallSW", "x", -3, -IN_X, -4, [(-20, 3)])
    wall_run(g, "CrossWallNE", "x", 3, 4, IN_X, [(20, 6)], glass=True)
    wall_run(g, "CrossWallSE", "x", -3, 4, IN_X, [(14, 3), (28, 3)], glass=True)
    wall_run(g, "LabWallN", "x", 22, -IN_X, -4, [(-26, 3)])
    wall_run(g, "LabWallS", "x", -22, -IN_X, -4, [(-26, 3)])


def bench(g, name, pos, yaw, length=4.0):
    b = g.group(name, pos, yaw)
    b.part("Top", "Cube", C("#d8dedd", 0.1, 3), [0, 0.92, 0], [1.2, 0.08, length], tag="Iron", layer=PROP)
    b.part("Cabinet", "Cube", STEEL, [0, 0.45, 0], [1.1, 0.86, length - 0.2], tag="Iron", layer=PROP)
    b.part("Shelf", "Cube", DARK, [0, 1.55, 0], [0.3, 0.06, length * 0.9], solid=False)
    for k in range(3):
        z = -length / 3 + k * length / 3
        b.part("Flask", "Sphere", C("#7fe0ff", 0, emission="#2a6a7a", unlit=True, alpha="c0"),
               [0.2, 1.08, z], [0.18, 0.22, 0.18], solid=False)
        b.part("Monitor", "Cube", C("#10181c", 0, emission="#2a8a90", unlit=True), [-0.3, 1.25, z + 0.5],
               [0.05, 0.4, 0.6], solid=False)
    return b


def specimen_tank(g, name, pos, radius=0.7, height=2.6):
    t = g.group(name, pos)
    t.part("Base", "Cylinder", DARK, [0, 0.2, 0], [radius * 2.3, 0.2, radius * 2.3], layer=PROP)
    t.part("Glass", "Cylinder", GLASS, [0, height / 2 + 0.4, 0], [radius * 2, height / 2, radius * 2], tag="IceWall",
           layer=PROP)
    t.part("Liquid", "Cylinder", LIQUID, [0, height / 2 + 0.2, 0], [radius * 1.8, height / 2 - 0.25, radius * 1.8],
           solid=False)
    t.part("Specimen", "Capsule", C("#9aa67a", 0.3, 6), [0, height / 2 + 0.4, 0], [0.35, 0.6, 0.3], solid=False)
    t.part("Cap", "Cylinder", STEEL, [0, height + 0.5, 0], [radius * 2.3, 0.12, radius * 2.3], solid=False)
    t.empty("Glow", [0, height / 2 + 0.4, 0])["components"] = [P.glow("#6fe07a", radius * 3.5, 0.12)]
    return t


def rack(g, name, pos, yaw):
    r = g.group(name, pos, yaw)
    r.part("Cabinet", "Cube", DARK, [0, 1.1, 0], [0.9, 2.2, 3.0], tag="Iron", layer=PROP)
    for k in range(6):
        r.part("Leds", "Cube", C("#10181c", 0, emission="#3aff9a" if k % 2 else "#3ac8ff", unlit=True),
               [0.46, 0.4 + k * 0.3, 0], [0.02, 0.05, 2.6], solid=False)
    return r


def catwalk(g, name, pos, yaw, length, height=2.6):
    """A raised walkway along a wall (local Z), railing on its open side (local +X): a jump ledge."""
    c = g.group(name, pos, yaw)
    c.part("Deck", "Cube", C("#6a7478", 0.3, 8), [0, height - 0.08, 0], [2.2, 0.16, length], tag="Iron", layer=PROP,
           blocks=False)
    for z in range(int(length / 3) + 1):
        zz = -length / 2 + z * length / int(length / 3)
        c.part("Leg", "Cube", M("HazardYellow"), [0.95, height / 2, zz], [0.15, height, 0.15], tag="Iron", layer=PROP)
        c.part("Post", "Cube", STEEL, [1.05, height + 0.5, zz], [0.06, 1.0, 0.06], solid=False)
    c.part("Rail", "Cube", STEEL, [1.05, height + 1.0, 0], [0.06, 0.06, length], solid=False)
    c.part("Back", "Cube", DARK, [-1.05, height / 2, 0], [0.1, height, length], tag="Iron", layer=PROP)
    for z in (-length * 0.3, length * 0.3):
        c.ledge((0.6, height, z), 90)
    return c


def labs(lv):
    g = lv.root("Labs")
    # Lab A (north-west, south half): benches and specimen tanks, a catwalk on the west wall.
    a = g.group("LabA", (-19.6, 0, 12.5))
    for i, z in enumerate((-4.5, 2.0)):
        bench(a, "Bench", (-4 + i * 0.0, 0, z), 90, 8.0)
    for x in (4, 8.5):
        specimen_tank(a, "SpecimenTank", (x, 0, -5.5))
        specimen_tank(a, "SpecimenTank", (x, 0, 5.5))
    catwalk(a, "Catwalk", (-14.4, 0, 0), 0, 14)
    # Lab B (north-west, north half): servers and an office behind glass.
    b = g.group("LabB", (-19.6, 0, 31.6))
    for i, x in enumerate((-8, -3.5, 1)):
        rack(b, "ServerRack", (x, 0, -2.5), 0)
    wall_run(b, "OfficeGlass", "x", 2.0, 5.5, 15.6, [(10.5, 2.4)], glass=True)
    bench(b, "Desk", (11, 0, 6.3), 90, 4.0)
    P.crate_stack(b, "Crates", (-12.5, 0, 6.0), 0, "row")
    # Lab C (south-west, north half): cryo chambers.
    c = g.group("LabC", (-19.6, 0, -12.5))
    for i, x in enumerate((-10, -5, 0, 5)):
        cryo = c.group("Cryo", (x, 0, 4.5))
        cryo.part("Body", "Cylinder", STEEL, [0, 1.4, 0], [1.6, 1.4, 1.6], tag="Iron", layer=PROP)
        cryo.part("Window", "Cube", C("#9fe0ff", 0, emission="#3a7a8a", unlit=True), [0, 1.6, -0.78],
                  [0.6, 1.2, 0.05], solid=False)
        cryo.part("Frost", "Cylinder", C("#e0f4ff", 0.3, 8), [0, 2.85, 0], [1.7, 0.08, 1.7], solid=False)
    bench(c, "Bench", (2, 0, -4.5), 90, 9.0)
    P.drum(c, "Drum", (-12, 0, -6), C("#d1a21f", 0.25, 5))
    P.drum(c, "Drum", (-12.7, 0, -5.4), C("#d1a21f", 0.25, 5))
    # Lab D (south-west, south half): storage and a containment cell.
    d = g.group("LabD", (-19.6, 0, -31.6))
    for i, x in enumerate((-10, -5.5)):
        shelf = d.group("Shelf", (x, 0, -2), 0)
        shelf.part("Frame", "Cube", DARK, [0, 1.2, 0], [0.8, 2.4, 6.0], tag="Iron", layer=PROP)
        for y in (0.5, 1.2, 1.9):
            shelf.part("Boxes", "Cube", C("#c8c0a8", 0.3, 5), [0, y + 0.15, 0], [0.7, 0.3, 5.6], solid=False)
    wall_run(d, "CellGlass", "z", 4.0, -8.6, 1.0, [(-3.8, 2.4)], glass=True)
    wall_run(d, "CellGlass", "x", 1.0, 4.0, 15.4, [], glass=True)
    specimen_tank(d, "SpecimenTank", (10, 0, -4.5), 1.0, 3.0)
    catwalk(d, "Catwalk", (-14.4, 0, 3.0), 0, 10)


def reactor_hall(lv):
    g = lv.root("ReactorHall")
    h = g.group("Hall", (19.6, 0, -22.1))
    core = h.group("Reactor", (0, 0, -2))
    core.part("Plinth", "Cylinder", DARK, [0, 0.3, 0], [8, 0.3, 8], layer=PROP)
    core.part("Vessel", "Cylinder", STEEL, [0, 2.4, 0], [5.4, 1.9, 5.4], tag="Iron", layer=PROP)
    core.part("Ring", "Cylinder", M("HazardYellow"), [0, 1.2, 0], [5.5, 0.12, 5.5], solid=False)
    core.part("Dome", "Sphere", STEEL, [0, 4.3, 0], [5.4, 1.4, 5.4], solid=False)
    core.part("Glow", "Cylinder", C("#9fffb0", 0, emission="#4ad070", unlit=True), [0, 2.4, 0], [5.45, 0.3, 5.45],
              solid=False)
    core.empty("Halo", [0, 2.4, 0])["components"] = [P.glow("#6fe07a", 7.5, 0.1)]
    for x, z in ((-8, 5), (8, 5), (-9, -9), (9, -8)):
        P.pipe_run(h, "Pipe", (0, -2), (x, z), 3.8, 0.3, STEEL, solid=False)
    for x in (-10, 10):
        console = h.group("Console", (x, 0, 9), 0)
        console.part("Desk", "Wedge", DARK, [0, 0.6, 0], [3.0, 1.2, 1.0], [0, 180, 0], tag="Iron", layer=PROP)
        console.part("Screen", "Cube", C("#10181c", 0, emission="#2ad0c0", unlit=True), [0, 1.5, 0.3],
                     [2.4, 0.8, 0.05], [-15, 0, 0], solid=False)
    catwalk(h, "Catwalk", (0, 0, -18.0), -90, 26)
    P.crate_stack(h, "Crates", (-12, 0, -10), 15, "L")
    P.tank_horizontal(h, "CoolantTank", (11, 0, -11), 90, "#5a8a90", 6.0, 1.1)


def yard(lv):
    g = lv.root("ContainmentYard")
    y = g.group("Yard", (19.6, 0, 22.1))
    for i, (x, z) in enumerate(((-8, 10), (0, 10), (8, 10))):
        t = y.group("BioTank", (x, 0, z))
        t.part("Shell", "Cylinder", C("#c4cfcc", 0.2, 3), [0, 3.0, 0], [3.6, 3.0, 3.6], tag="Iron", layer=PROP)
        t.part("Hazard", "Cylinder", M("HazardYellow"), [0, 1.0, 0], [3.65, 0.2, 3.65], solid=False)
        t.part("Symbol", "Cube", C("#1c1c1c", 0.1, 3), [0, 3.4, -1.81], [1.0, 1.0, 0.04], solid=False)
        t.part("Roof", "Cone", C("#9aa6a4", 0.2, 3), [0, 6.3, 0], [3.8, 0.6, 3.8], solid=False)
        t.part("Ladder", "Cube", DARK, [1.85, 3.0, 0], [0.06, 6.0, 0.5], solid=False)
        t.ledge((0, 6.0, -1.2), 180)
    P.pipe_run(y, "Pipe", (-12, 7), (12, 7), 2.4, 0.25, C("#b0402a", 0.2, 4))
    for x in (-10, 10):
        y.part("PipeStand", "Cube", DARK, [x, 1.2, 7], [0.3, 2.4, 0.3], tag="Iron", layer=PROP)
    P.container(y, "Container", (-10, 0, -6), 90, "#e0e4e0")
    P.container(y, "Container", (9, 0, -12), 0, "#c9a227", "#e0e4e0")
    P.truck(y, "Truck", (2, 0, -2), -70, C("#e0e4e0", 0.2, 3), C("#c8ccc8", 0.2, 3))
    P.crate_stack(y, "Crates", (-3, 0, -13), 20, "L")
    P.jersey(y, "Barrier", (12, 0, 2), 90, 3.0, C("#e0e4e0", 0.2, 2))
    P.bush(y, "Weeds", (-13, 0, -15), 1.2, C("#3c4a3a", 0.4, 3))
    P.dead_tree(y, "DeadTree", (13, 0, 16), 5.0)
    hazmat = C("#e0e4e0", 0.2, 3)
    for x in (-13.5, 13.5):
        y.part("Floodlamp", "Cube", C("#ffffff", 0, emission="#bff4ff", unlit=True), [x, 5.5, 18.7], [1.2, 0.5, 0.2],
               solid=False)
        y.empty("Glow", [x, 5.4, 18.4])["components"] = [P.glow("#bff4ff", 3.0, 0.2)]
    y.part("Decon", "Cube", hazmat, [-12, 1.4, 16], [4, 2.8, 3], tag="Iron", layer=PROP)
    y.part("DeconStripe", "Cube", M("HazardYellow"), [-12, 1.6, 14.48], [4, 0.3, 0.05], solid=False)


def corridor_props(lv):
    g = lv.root("CorridorProps")
    for x, z, yaw in ((-2.6, -20, 0), (2.6, 16, 180), (-26, 1.8, 90), (24, -1.9, -90)):
        cart = g.group("Cart", (x, 0, z), yaw)
        cart.part("Tray", "Cube", STEEL, [0, 0.8, 0], [0.8, 0.08, 1.4], tag="Iron", layer=PROP)
        cart.part("Frame", "Cube", DARK, [0, 0.45, 0], [0.7, 0.7, 1.3], solid=False)
        cart.part("Box", "Cube", C("#c8c0a8", 0.3, 5), [0, 1.0, 0.2], [0.5, 0.3, 0.6], solid=False)
    for x, z in ((-3.2, 36), (3.2, -28), (-30, -2.2), (31, 2.2)):
        g.part("Bin", "Cylinder", C("#d1a21f", 0.2, 5), [x, 0.45, z], [0.55, 0.45, 0.55], tag="Iron", layer=PROP)
    for z in (-26, 8):
        g.part("Bench", "Cube", DARK, [-3.3, 0.25, z], [0.6, 0.5, 2.0], tag="Iron", layer=PROP)


def gantries(lv):
    """Service walkways on the spine's east wall, over the corridor."""
    g = lv.root("Gantries")
    catwalk(g, "Gantry", (2.75, 0, -8.5), 180, 8)
    catwalk(g, "Gantry", (2.75, 0, 12.5), 180, 11)


def barrels(lv):
    g = lv.root("ExplosiveBarrels")
    for i, (x, z) in enumerate(((-2.8, -8.5), (-31, -24), (30, -33), (11, 18.5), (-10, 38), (28, 37), (13, -1.5))):
        P.barrel(lv, g, f"Barrel{i + 1}", x, z)


def build():
    lv = Level("Scene44", HX, HZ)
    lv.objects.append({"name": "Sun", "euler": [62, 35, 0],
                       "components": [{"type": "Light", "color": "#d4ecff", "intensity": 0.9}]})
    shell(lv)
    walls(lv)
    labs(lv)
    reactor_hall(lv)
    yard(lv)
    corridor_props(lv)
    gantries(lv)
    barrels(lv)
    lv.build_grid()
    starts = starts_facing([(0, -38, 0), (-31, 0, 90), (31, 0, -90), (0, 38, 180), (-30, 8, 45), (-26, 35, 130),
                            (-30, -15, 60), (30, -35.5, -40), (14.5, 38, 200), (0, 20, 180), (0, -18, 0), (-12, -8, 60)])
    lv.flood(starts[0][0], starts[0][1])
    place = Placement(lv, starts, "institute")
    lv.objects += mission_objects(lv, place)
    return {"name": "Scene44",
            "settings": {"fog": {"color": "#1c3238", "start": 16, "end": 90}, "ambient": "#6a9096",
                         "ambientGround": "#2a3a3c", "sky": "#0c1a22", "skyHorizon": "#2a5058"},
            "objects": lv.objects}, lv

"""Building blocks for the mission scenes: parts with matching colliders, a walkability grid and the
placement of start, spawn and C4 points.

Everything is deterministic: no clocks, no unseeded randomness, no dict-order surprises.
"""
import json
import math
import random
import re

GROUND, WALL, PROP = 12, 13, 14
UI_LAYER, PLAYER_LAYER = 5, 8

# Half extents of the primitives at scale 1 (renderer sizes).
HALF = {
    "Cube": (0.5, 0.5, 0.5), "Sphere": (0.5, 0.5, 0.5), "Capsule": (0.5, 1.0, 0.5),
    "Cylinder": (0.5, 1.0, 0.5), "Cone": (0.5, 0.5, 0.5), "Wedge": (0.5, 0.5, 0.5),
    "Prism": (0.5, 0.5, 0.5),
}

# The prism (gable roof) as collider triangles, outward faces counter-clockwise.
PRISM_VERTICES = [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0.5, -0.5, 0.5], [-0.5, -0.5, 0.5],
                  [0, 0.5, -0.5], [0, 0.5, 0.5]]
PRISM_INDICES = [0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2, 0, 3, 5, 0, 5, 4, 0, 4, 1, 3, 2, 5]


def r3(v):
    return [round(float(x), 3) + 0.0 for x in v]


def collider_for(mesh):
    """The collider that matches a primitive's shape (unit sizes, scaled by the object)."""
    if mesh == "Cube":
        return {"type": "BoxCollider"}
    if mesh == "Cylinder":
        return {"type": "BoxCollider", "size": [1, 2, 1]}
    if mesh == "Capsule":
        return {"type": "CapsuleCollider", "radius": 0.5, "height": 2}
    if mesh == "Sphere":
        return {"type": "SphereCollider", "radius": 0.5}
    if mesh == "Wedge":
        return {"type": "MeshCollider", "primitive": "Ramp"}
    if mesh == "Prism":
        return {"type": "MeshCollider", "vertices": PRISM_VERTICES, "indices": PRISM_INDICES}
    if mesh == "Cone":
        return {"type": "BoxCollider", "size": [0.7, 1, 0.7]}
    raise ValueError("no collider for " + mesh)


class Frame:
    """World pose of a group: position and yaw (groups never scale or tilt, so footprints stay simple)."""

    def __init__(self, x=0.0, y=0.0, z=0.0, yaw=0.0):
        self.x, self.y, self.z, self.yaw = x, y, z, yaw

    def point(self, lx, ly, lz):
        a = math.radians(self.yaw)
        c, s = math.cos(a), math.sin(a)
        return (self.x + lx * c + lz * s, self.y + ly, self.z - lx * s + lz * c)

    def direction(self, lx, lz):
        a = math.radians(self.yaw)
        c, s = math.cos(a), math.sin(a)
        return (lx * c + lz * s, -lx * s + lz * c)

    def child(self, x, y, z, yaw):
        px, py, pz = self.point(x, y, z)
        return Frame(px, py, pz, self.yaw + yaw)


class Footprint:
    """An oriented box seen from above, with its height range; what blocks walking and spawning."""

    def __init__(self, cx, cz, hx, hz, yaw, y0, y1):
        self.cx, self.cz, self.hx, self.hz, self.yaw, self.y0, self.y1 = cx, cz, hx, hz, yaw, y0, y1
        a = math.radians(yaw)
        self.c, self.s = math.cos(a), math.sin(a)
        self.reach = math.hypot(hx, hz)

    def distance(self, x, z):
        dx, dz = x - self.cx, z - self.cz
        # World to the box's own axes (inverse of Frame.point).
        lx = dx * self.c - dz * self.s
        lz = dx * self.s + dz * self.c
        ox = max(abs(lx) - self.hx, 0.0)
        oz = max(abs(lz) - self.hz, 0.0)
        return math.hypot(ox, oz)


def group_node(name, pos, yaw, tag, layer, components):
    """The node of a group of parts: a frame of its own that children are placed in."""
    node = {"name": name, "position": r3(list(pos))}
    if yaw:
        node["euler"] = [0, round(yaw, 2) + 0.0, 0]
    if tag:
        node["tag"] = tag
    if layer is not None:
        node["layer"] = layer
    if components:
        node["components"] = components
    node["children"] = []
    return node


class Group:
    """A node with children; parts added through it get colliders, tags and layers and are remembered as
    footprints when they stand in the way of a walker."""

    def __init__(self, level, name, frame, node):
        self.level, self.name, self.frame, self.node = level, name, frame, node

    def group(self, name, pos=(0, 0, 0), yaw=0.0, tag=None, layer=None, components=None):
        node = group_node(name, pos, yaw, tag, layer, components)
        self.node.setdefault("children", []).append(node)
        return Group(self.level, name, self.frame.child(*pos, yaw), node)

    def part(self, name, mesh, material, pos, scale, euler=None, solid=True, tag=None, layer=WALL, extra=None,
             collider=None, blocks=True):
        comps = [{"type": "MeshRenderer", "mesh": mesh, "material": material}]
        node = {"name": name, "position": r3(pos), "scale": r3(scale)}
        if euler and any(euler):
            node["euler"] = r3(euler)
        if solid:
            comps.append(collider or collider_for(mesh))
            node["layer"] = layer
            if tag:
                node["tag"] = tag
            if blocks:
                self.level.add_footprint(self.frame, mesh, pos, scale, euler)
        elif tag:
            node["tag"] = tag
        if extra:
            comps += extra
        node["components"] = comps
        self.node.setdefault("children", []).append(node)
        return node

    def box(self, name, pos, size, tag=None, layer=WALL, blocks=True):
        """An invisible collider (keeps players in, or stands for a shape the renderer draws in pieces)."""
        node = {"name": name, "position": r3(pos), "layer": layer,
                "components": [{"type": "BoxCollider", "size": r3(size)}]}
        if tag:
            node["tag"] = tag
        self.node.setdefault("children", []).append(node)
        if blocks:
            self.level.add_footprint(self.frame, "Cube", pos, size, None)
        return node

    def empty(self, name, pos, yaw=0.0, tag=None, children=None):
        node = {"name": name, "position": r3(pos)}
        if yaw:
            node["euler"] = [0, round(yaw, 2) + 0.0, 0]
        if tag:
            node["tag"] = tag
        if children:
            node["children"] = children
        self.node.setdefault("children", []).append(node)
        return node

    def floor(self, x0, z0, x1, z1, top):
        """A raised walkable surface (sidewalk, pad) in this group's frame; start points stand on it."""
        p0 = self.frame.point(x0, 0, z0)
        p1 = self.frame.point(x1, 0, z1)
        self.level.floors.append((min(p0[0], p1[0]), min(p0[2], p1[2]), max(p0[0], p1[0]), max(p0[2], p1[2]),
                                  self.frame.y + top))

    def ledge(self, pos, out_yaw):
        """A spot on top of something an enemy can jump down from, facing out (local yaw)."""
        x, y, z = self.frame.point(*pos)
        dx, dz = self.frame.direction(math.sin(math.radians(out_yaw)), math.cos(math.radians(out_yaw)))
        self.level.ledges.append((x, y, z, dx, dz))


class Level:
    """One mission scene being built."""

    last = None  # the level being built, for drawing its grid when placement fails

    def __init__(self, name, half_x, half_z):
        Level.last = self
        self.name = name
        self.half_x, self.half_z = half_x, half_z
        self.objects = []
        self.footprints = []
        self.floors = []
        self.ledges = []
        self.barrels = []

    def root(self, name, pos=(0, 0, 0), yaw=0.0, tag=None, layer=None, components=None):
        node = group_node(name, pos, yaw, tag, layer, components)
        self.objects.append(node)
        return Group(self, name, Frame(*pos, yaw), node)

    def add_footprint(self, frame, mesh, pos, scale, euler):
        hx, hy, hz = (h * abs(s) for h, s in zip(HALF[mesh], scale))
        cx, cy, cz = frame.point(*pos)
        if euler and abs(abs(euler[0]) - 90) < 1e-6 and not euler[2]:
            # Laid along local Z (pipes, tanks): the Y extent turns horizontal.
            yaw = frame.yaw + euler[1]
            fp = Footprint(cx, cz, hx, hy, yaw, cy - hz, cy + hz)
        elif euler and abs(abs(euler[2]) - 90) < 1e-6 and not euler[0]:
            yaw = frame.yaw + euler[1]
            fp = Footprint(cx, cz, hy, hz, yaw, cy - hx, cy + hx)
        elif euler and (euler[0] or euler[2]):
            # Tilted: a conservative square around its bounding sphere.
            r = math.sqrt(hx * hx + hy * hy + hz * hz)
            fp = Footprint(cx, cz, r, r, 0.0, cy - r, cy + r)
        else:
            yaw = frame.yaw + (euler[1] if euler else 0.0)
            fp = Footprint(cx, cz, hx, hz, yaw, cy - hy, cy + hy)
        self.footprints.append(fp)

    def ground_height(self, x, z):
        top = 0.0
        for (x0, z0, x1, z1, h) in self.floors:
            if x0 <= x <= x1 and z0 <= z <= z1:
                top = max(top, h)
        return top

    # ---- walkability ----------------------------------------------------------------------------------

    def build_grid(self, cell=0.5):
        """Clearance (metres to the nearest blocker) per cell, over the map."""
        self.cell = cell
        self.nx = int(2 * self.half_x / cell)
        self.nz = int(2 * self.half_z / cell)
        big = 1e9
        dist = [[big] * self.nz for _ in range(self.nx)]
        inflate = cell * 0.75  # cell centres may miss thin walls: grow every blocker a little
        for fp in self.footprints:
            base = self.ground_height(fp.cx, fp.cz)
            if fp.y1 <= base + 0.42 or fp.y0 >= base + 1.9:
                continue  # climbable, or overhead
            r = fp.reach + inflate
            i0, i1 = self.index_x(fp.cx - r), self.index_x(fp.cx + r)
            k0, k1 = self.index_z(fp.cz - r), self.index_z(fp.cz + r)
            for i in range(max(i0, 0), min(i1 + 1, self.nx)):
                x = self.cx(i)
                col = dist[i]
                for k in range(max(k0, 0), min(k1 + 1, self.nz)):
                    if fp.distance(x, self.cz(k)) <= inflate:
                        col[k] = 0.0
        for i in range(self.nx):  # the map's edge is a wall too
            dist[i][0] = dist[i][self.nz - 1] = 0.0
        for k in range(self.nz):
            dist[0][k] = dist[self.nx - 1][k] = 0.0
        # Two-pass chamfer distance transform.
        d1, d2 = cell, cell * math.sqrt(2)
        for i in range(self.nx):
            for k in range(self.nz):
                v = dist[i][k]
                if v == 0.0:
                    continue
                if i > 0:
                    v = min(v, dist[i - 1][k] + d1)
                    if k > 0:
                        v = min(v, dist[i - 1][k - 1] + d2)
                    if k < self.nz - 1:
                        v = min(v, dist[i - 1][k + 1] + d2)
                if k > 0:
                    v = min(v, dist[i][k - 1] + d1)
                dist[i][k] = v
        for i in range(self.nx - 1, -1, -1):
            for k in range(self.nz - 1, -1, -1):
                v = dist[i][k]
                if v == 0.0:
                    continue
                if i < self.nx - 1:
                    v = min(v, dist[i + 1][k] + d1)
                    if k > 0:
                        v = min(v, dist[i + 1][k - 1] + d2)
                    if k < self.nz - 1:
                        v = min(v, dist[i + 1][k + 1] + d2)
                if k < self.nz - 1:
                    v = min(v, dist[i][k + 1] + d1)
                dist[i][k] = v
        self.clear = dist

    def index_x(self, x):
        return int(math.floor((x + self.half_x) / self.cell))

    def index_z(self, z):
        return int(math.floor((z + self.half_z) / self.cell))

    def cx(self, i):
        return -self.half_x + (i + 0.5) * self.cell

    def cz(self, k):
        return -self.half_z + (k + 0.5) * self.cell

    def clearance(self, x, z):
        i, k = self.index_x(x), self.index_z(z)
        if not (0 <= i < self.nx and 0 <= k < self.nz):
            return 0.0
        return self.clear[i][k]

    def flood(self, x, z, need=0.75):
        """Cells reachable from (x, z) by a walker that needs `need` metres of room."""
        i, k = self.index_x(x), self.index_z(z)
        if self.clear[i][k] < need:
            raise ValueError(f"{self.name}: flood seed ({x:.1f}, {z:.1f}) is blocked")
        seen = [[False] * self.nz for _ in range(self.nx)]
        stack = [(i, k)]
        seen[i][k] = True
        while stack:
            i, k = stack.pop()
            for di, dk in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                a, b = i + di, k + dk
                if 0 <= a < self.nx and 0 <= b < self.nz and not seen[a][b] and self.clear[a][b] >= need:
                    seen[a][b] = True
                    stack.append((a, b))
        self.region = seen

    def reachable(self, x, z):
        i, k = self.index_x(x), self.index_z(z)
        return 0 <= i < self.nx and 0 <= k < self.nz and self.region[i][k]

    def free(self, x, z, room):
        return self.reachable(x, z) and self.clearance(x, z) >= room

    def segment_free(self, x0, z0, x1, z1, room):
        n = max(2, int(math.hypot(x1 - x0, z1 - z0) / (self.cell * 0.5)))
        for j in range(n + 1):
            t = j / n
            if self.clearance(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t) < room:
                return False
        return True


def yaw_to(x0, z0, x1, z1):
    return math.degrees(math.atan2(x1 - x0, z1 - z0))


def angle_diff(a, b):
    return (a - b + 180.0) % 360.0 - 180.0


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def to_local(origin, yaw, p):
    """World point to the local frame of a node at `origin` turned by `yaw`."""
    a = math.radians(yaw)
    c, s = math.cos(a), math.sin(a)
    dx, dy, dz = p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]
    return (dx * c - dz * s, dy, dx * s + dz * c)


class Placement:
    """Start points, spawn points and C4 points of one scene, chosen on the walkability grid."""

    def __init__(self, level, starts, seed, jump_room=1.2):
        self.level = level
        self.starts = starts  # [(x, z, yaw)] twelve
        self.seed = seed
        self.jump_room = jump_room
        self.landings = self.jump_landings()

    def jump_landings(self):
        lv = self.level
        out = []
        for (x, y, z, dx, dz) in lv.ledges:
            for dist in (3.5, 4.5, 5.5):
                lx, lz = x + dx * dist, z + dz * dist
                if lv.free(lx, lz, self.jump_room) and lv.segment_free(x + dx * 1.8, z + dz * 1.8, lx, lz, 0.5):
                    out.append(((x, y, z), (dx, dz), (lx, lv.ground_height(lx, lz), lz)))
                    break
        return out

    def candidates(self, sx, sz, syaw, room, dmin=15.0, dmax=40.0, cone=75.0, step=1.5):
        lv = self.level
        out = []
        x = -lv.half_x + step
        while x < lv.half_x:
            z = -lv.half_z + step
            while z < lv.half_z:
                d = math.hypot(x - sx, z - sz)
                if dmin <= d <= dmax and abs(angle_diff(yaw_to(sx, sz, x, z), syaw)) <= cone and lv.free(x, z, room):
                    out.append((x, z))
                z += step
            x += step
        return out

    @staticmethod
    def spread(rng, pool, count, apart, taken):
        chosen = []
        pool = list(pool)
        rng.shuffle(pool)
        for p in pool:
            if len(chosen) == count:
                break
            if all(math.hypot(p[0] - q[0], p[1] - q[1]) >= apart for q in taken + chosen):
                chosen.append(p)
        return chosen

    def level_points(self, index):
        """The node of one level under EnemyPosition: spawn points in a mixed order, then waypoints."""
        lv = self.level
        sx, sz, syaw = self.starts[index]
        rng = random.Random(f"{self.seed}-{index}")
        barrels = [(b[0], b[1]) for b in lv.barrels]
        pool = [p for p in self.candidates(sx, sz, syaw, 1.5)
                if all(math.hypot(p[0] - b[0], p[1] - b[1]) > 3.0 for b in barrels)]
        jumps_pool = [j for j in self.landings
                      if 15.0 <= math.hypot(j[2][0] - sx, j[2][2] - sz) <= 40.0
                      and abs(angle_diff(yaw_to(sx, sz, j[2][0], j[2][2]), syaw)) <= 80.0]
        rng.shuffle(jumps_pool)
        jumps = []
        for j in jumps_pool:
            if len(jumps) == (2 if index % 3 == 2 else 1):
                break
            if all(math.hypot(j[2][0] - k[2][0], j[2][2] - k[2][2]) > 6.0 for k in jumps):
                jumps.append(j)
        if not jumps:
            raise ValueError(f"{lv.name} level {index + 1}: no jump ledge 15-40 m in front of the start")
        n_ground = max(3, 5 + index % 4 - len(jumps))  # 5 to 8 points in all
        taken = [(j[2][0], j[2][2]) for j in jumps] + [(sx, sz)]
        ground = self.spread(rng, pool, n_ground, 6.0, taken)
        if len(ground) < 3:
            raise ValueError(f"{lv.name} level {index + 1}: only {len(ground)} free spawn spots")
        n_patrol = 2 if len(ground) >= 4 else 1
        patrols, chases = ground[1:1 + n_patrol], [ground[0]] + ground[1 + n_patrol:]
        letters = "ABCDEFGH"
        spawns, waypoints = [], []
        for i, (x, z) in enumerate(chases):
            spawns.append(("chase", f"EnemyPoint{letters[i]}", (x, lv.ground_height(x, z), z), None))
        for i, (x, z) in enumerate(patrols):
            name = f"SpawnPos{letters[i]}"
            wp_pool = [p for p in pool if 8.0 <= math.hypot(p[0] - x, p[1] - z) <= 18.0]
            wp = self.spread(rng, wp_pool, 1, 0.0, [])
            if not wp:
                raise ValueError(f"{lv.name} level {index + 1}: no waypoint for {name}")
            wx, wz = wp[0]
            spawns.append(("patrol", name, (x, lv.ground_height(x, z), z), None))
            waypoints.append((f"{name}_waypoint", (wx, lv.ground_height(wx, wz), wz)))
        for i, j in enumerate(jumps):
            spawns.append(("jump", f"SpawnJump{letters[i]}", j[0], j))
        # Interleave kinds so the round-robin spawner mixes them; a ground chase point stays first
        # (the boss comes out of the first spawn point).
        by_kind = {"chase": [], "patrol": [], "jump": []}
        for s in spawns:
            by_kind[s[0]].append(s)
        ordered = []
        while any(by_kind.values()):
            for kind in ("chase", "patrol", "jump"):
                if by_kind[kind]:
                    ordered.append(by_kind[kind].pop(0))
        children = []
        for kind, name, p, jump in ordered:
            if kind == "jump":
                (lx, ly, lz), (dx, dz), (ex, ey, ez) = jump
                yaw = math.degrees(math.atan2(dx, dz))
                p0 = (lx, ly, lz)
                p1 = (lx + dx * 1.2, ly + 1.0, lz + dz * 1.2)
                p2 = (ex - dx * 0.8, ey + 1.6, ez - dz * 0.8)
                p3 = (ex, ey, ez)
                curve = [{"name": n, "position": r3(to_local(p0, yaw, q))}
                         for n, q in zip(("CurveStart", "CurveControl1", "CurveControl2", "CurveEnd"), (p0, p1, p2, p3))]
                children.append({"name": name, "position": r3(p0), "euler": [0, round(yaw, 1) + 0.0, 0],
                                 "children": curve})
            else:
                yaw = yaw_to(p[0], p[2], sx, sz)
                children.append({"name": name, "position": r3(p), "euler": [0, round(yaw, 1) + 0.0, 0]})
        for name, p in waypoints:
            children.append({"name": name, "position": r3(p)})
        return {"name": f"Level{index + 1}", "children": children}

    def player_positions(self):
        lv = self.level
        kids = []
        for i, (x, z, yaw) in enumerate(self.starts):
            if not lv.free(x, z, 1.0):
                raise ValueError(f"{lv.name}: start point {i + 1} at ({x}, {z}) is blocked or cut off")
            kids.append({"name": f"PlayerPos{i + 1}", "tag": "PlayerPosition",
                         "position": r3([x, lv.ground_height(x, z), z]), "euler": [0, round(yaw, 1) + 0.0, 0]})
        return kids

    def c4_points(self, count):
        """Points near the first `count` start points, to the side and behind, where the player stands."""
        lv = self.level
        out = []
        for i, (x, z, yaw) in enumerate(self.starts[:count]):
            for off_yaw, dist in ((120, 3.5), (-120, 3.5), (90, 4.0), (-90, 4.0), (180, 3.0), (60, 5.0), (-60, 5.0),
                                  (90, 2.5), (-90, 2.5), (45, 3.0), (-45, 3.0), (0, 3.0)):
                a = math.radians(yaw + off_yaw)
                px, pz = x + math.sin(a) * dist, z + math.cos(a) * dist
                if lv.free(px, pz, 0.9):
                    out.append({"name": f"C4Point{i + 1}", "tag": "C4Point",
                                "position": r3([px, lv.ground_height(px, pz), pz])})
                    break
            else:
                raise ValueError(f"{lv.name}: no room for a C4 point near start {i + 1}")
        return out


def starts_facing(points, center=(0.0, 0.0)):
    """(x, z[, yaw]) -> (x, z, yaw); without a yaw the start faces the centre of the map."""
    out = []
    for p in points:
        if len(p) == 3:
            out.append(tuple(float(v) for v in p))
        else:
            out.append((float(p[0]), float(p[1]), round(yaw_to(p[0], p[1], center[0], center[1]), 1)))
    return out


# ---- the objects every mission scene has -------------------------------------------------------------

# Pooled up front so the first shots, hits and throws of a wave do not build objects mid-fight.
POOL_PRELOAD = [("Game/Bullet/Bullet", 24), ("Game/Bullet/BulletAWM", 4), ("Game/Bullet/BulletTrack", 24),
                ("Game/Effect/Effect_Blood", 16), ("Game/Effect/Effect_Ground", 8), ("Game/Effect/Effect_Wood", 6),
                ("Game/Effect/Effect_Iron", 6), ("Game/Grenade/Grenade", 2)]


AMBIENT_CLIPS = ("Wind", "Crows", "Distant_Siren")


def mission_objects(level, placement, c4_count=8):
    """The mission's own objects. Order matters: the controller and the indicators look the others
    up by name when they wake, so the player, pool, UI and points come first and "GameManager" last."""
    sx, sz, syaw = placement.starts[0]
    player = {"template": "Game/Player/Player", "name": "Player", "tag": "Player", "layer": PLAYER_LAYER,
              "position": r3([sx, level.ground_height(sx, sz), sz]), "euler": [0, syaw, 0]}
    pool = {"name": "Spawn Pool", "components": [
        {"type": "SpawnPool", "preload": [{"template": t, "count": n} for t, n in POOL_PRELOAD]}]}
    ui = {"template": "Game/UI/MissionUI", "name": "UIRoot", "layer": UI_LAYER}
    return [
        player,
        pool,
        ui,
        {"name": "PlayerPosition", "children": placement.player_positions()},
        {"name": "EnemyPosition", "children": [placement.level_points(i) for i in range(12)]},
        {"name": "C4Points", "children": placement.c4_points(c4_count)},
        {"name": "C4Manage", "components": [{"type": "C4Manage"}]},
        # Now and then a gust, crows or a far siren: a map never goes quite silent between waves.
        {"name": "Ambience", "components": [
            {"type": "AudioSource", "playOnAwake": False, "volume": 0.45, "spatialBlend": 0},
            {"type": "AudioVolumeRunTimeManager"},
            {"type": "EnvironmentSoundEffect", "minTime": 8, "maxTime": 20,
             "effectSoundClipList": ["Sounds/Ambient/" + n for n in AMBIENT_CLIPS]}]},
        {"name": "WeaponHandleControl", "components": [{"type": "WeaponHandleControl"}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
    ]


def scene_text(scene):
    text = json.dumps(scene, indent=1)
    # Short lists of numbers on one line, so the file reads like hand-written data.
    text = re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    return text + "\n"


def debug_png(level, path, scene_objects=None, scale=4):
    """Top-down picture of the walkability grid (dark: blocked, grey: cut off, green: reachable), with the
    start points (white), spawn points (red), jump landings (orange) and waypoints (blue). For tuning maps."""
    import struct
    import zlib
    w, h = level.nx * scale, level.nz * scale
    px = bytearray(w * h * 3)

    def put(x, z, rgb, r=1):
        i0, k0 = level.index_x(x), level.index_z(z)
        for i in range(i0 - r, i0 + r + 1):
            for k in range(k0 - r, k0 + r + 1):
                if 0 <= i < level.nx and 0 <= k < level.nz:
                    fill(i, k, rgb)

    def fill(i, k, rgb):
        for a in range(scale):
            for b in range(scale):
                row = (level.nz - 1 - k) * scale + b
                o = (row * w + i * scale + a) * 3
                px[o:o + 3] = bytes(rgb)

    for i in range(level.nx):
        for k in range(level.nz):
            c = level.clear[i][k]
            if c < 0.75:
                rgb = (30, 30, 34) if c == 0 else (70, 60, 60)
            elif level.region[i][k]:
                g = min(255, 90 + int(c * 25))
                rgb = (40, g, 60)
            else:
                rgb = (110, 110, 110)
            fill(i, k, rgb)
    for (x, y, z, dx, dz) in level.ledges:
        put(x, z, (255, 200, 0), 0)

    def walk(nodes):
        for n in nodes:
            name = n["name"]
            p = n.get("position", [0, 0, 0])
            if name.startswith("PlayerPos"):
                put(p[0], p[2], (255, 255, 255), 2)
            elif "waypoint" in name:
                put(p[0], p[2], (80, 120, 255), 1)
            elif name.startswith("SpawnJump"):
                end = n["children"][3]["position"]
                put(p[0], p[2], (255, 140, 0), 1)
                ex, ez = to_world(p, n["euler"][1], end)
                put(ex, ez, (255, 140, 0), 1)
            elif name.startswith("SpawnPos") or name.startswith("EnemyPoint"):
                put(p[0], p[2], (230, 40, 40), 1)
            elif name.startswith("C4Point"):
                put(p[0], p[2], (255, 0, 255), 1)
            walk(n.get("children", []))

    walk(scene_objects or [])
    raw = b"".join(b"\x00" + bytes(px[r * w * 3:(r + 1) * w * 3]) for r in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def to_world(origin, yaw, local):
    a = math.radians(yaw)
    c, s = math.cos(a), math.sin(a)
    return (origin[0] + local[0] * c + local[2] * s, origin[2] - local[0] * s + local[2] * c)

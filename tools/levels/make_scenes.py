#!/usr/bin/env python3
"""Writes the game's scenes into content/Scenes/: the four mission maps and the Loading and Start scenes.

  python3 tools/levels/make_scenes.py            # all scenes
  python3 tools/levels/make_scenes.py Scene12    # only the named ones
  python3 tools/levels/make_scenes.py --report   # also print each map's counts
  python3 tools/levels/make_scenes.py --check    # only compare: exit 1 if a committed scene differs
  python3 tools/levels/make_scenes.py --grid=DIR # also draw each map's walkability grid as DIR/<scene>.png

The output is deterministic: running it twice gives the same files.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # the check runs from CTest; keep the source tree clean

import map_barracks  # noqa: E402
import map_institute  # noqa: E402
import map_military  # noqa: E402
import map_town  # noqa: E402
import skeletons  # noqa: E402
from scenekit import Level, debug_png, scene_text  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "Scenes"))

MISSIONS = {"Scene12": map_town.build, "Scene23": map_military.build, "Scene42": map_barracks.build,
            "Scene44": map_institute.build}
SKELETONS = {"Loading": skeletons.loading, "Start": skeletons.start}


def count(nodes, pred):
    n = 0
    for node in nodes:
        if pred(node):
            n += 1
        n += count(node.get("children", []), pred)
    return n


def report(scene, level):
    objs = scene["objects"]
    enemy = next(o for o in objs if o["name"] == "EnemyPosition")
    kinds = {"patrol": 0, "jump": 0, "chase": 0, "waypoint": 0}
    for lvl in enemy["children"]:
        for p in lvl["children"]:
            n = p["name"]
            kinds["waypoint" if "waypoint" in n else "patrol" if "SpawnPos" in n else
                  "jump" if "SpawnJump" in n else "chase"] += 1
    tags = {t: count(objs, lambda o, t=t: o.get("tag") == t) for t in
            ("Wood", "Iron", "IceWall", "Barrel", "NullCollider", "C4Point")}
    colliders = count(objs, lambda o: any(c["type"].endswith("Collider") for c in o.get("components", [])))
    print(f"{scene['name']}: {2 * level.half_x:.0f} x {2 * level.half_z:.0f} m, {count(objs, lambda o: True)} nodes, "
          f"{colliders} colliders; spawns over 12 levels: {kinds}; tags: {tags}; "
          f"ledges {len(level.ledges)}")


def main(argv):
    want = [a for a in argv if not a.startswith("-")]
    verbose = "--report" in argv
    check = "--check" in argv
    stale = []

    def emit(name, scene):
        path = os.path.join(OUT, name + ".scene")
        text = scene_text(scene)
        if check:
            try:
                with open(path) as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(path)
            return
        with open(path, "w") as f:
            f.write(text)

    grid = next((a.split("=", 1)[1] for a in argv if a.startswith("--grid=")), None)
    unknown = [w for w in want if w not in MISSIONS and w not in SKELETONS]
    if unknown:
        print("unknown scene(s): " + ", ".join(unknown), file=sys.stderr)
        return 2
    os.makedirs(OUT, exist_ok=True)
    if grid:
        os.makedirs(grid, exist_ok=True)
    for name, build in MISSIONS.items():
        if want and name not in want:
            continue
        try:
            scene, level = build()
        except ValueError as e:
            print(f"{name}: {e}", file=sys.stderr)
            if grid and Level.last is not None and hasattr(Level.last, "region"):
                debug_png(Level.last, os.path.join(grid, name + ".png"))
            return 1
        emit(name, scene)
        if verbose:
            report(scene, level)
        if grid:
            debug_png(level, os.path.join(grid, name + ".png"), scene["objects"])
    for name, build in SKELETONS.items():
        if want and name not in want:
            continue
        emit(name, build())
    if stale:
        print("out of date (run tools/levels/make_scenes.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Writes the window layouts and row templates of the UI from the modules in tools/ui/windows/.

  python3 tools/ui/make_layouts.py                   # every layout
  python3 tools/ui/make_layouts.py setting UIMap     # only those of the named modules or resource paths
  python3 tools/ui/make_layouts.py --check           # only compare: exit 1 if a committed layout differs
  python3 tools/ui/make_layouts.py --list            # print each layout's resource path and file

Each module under windows/ has a `layouts()` that returns {resource path: root node}, built with the kit
(uikit.py). A path is written below the module's ROOT (default "content") as PATH.prefab. Every layout under
content/UIInterface comes from a module: --check also fails on one that no module writes.

The output is deterministic: running it twice gives the same files.
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # the check runs from CTest; keep the source tree clean

import uikit  # noqa: E402

def modules():
    names = sorted(f[:-3] for f in os.listdir(os.path.join(HERE, "windows"))
                   if f.endswith(".py") and not f.startswith("_"))
    return [(n, importlib.import_module("windows." + n)) for n in names]


def collect():
    """(module name, resource path, file relative to the repository, text) for every layout."""
    out, seen = [], {}
    for name, mod in modules():
        root = getattr(mod, "ROOT", "content")
        built = mod.layouts()
        if not isinstance(built, dict):
            raise ValueError(f"windows/{name}.py: layouts() must return {{resource path: node}}")
        for path, tree in built.items():
            rel = f"{root}/{path}.prefab"
            if rel in seen:
                raise ValueError(f"{rel} is written by both windows/{seen[rel]}.py and windows/{name}.py")
            seen[rel] = name
            try:
                text = uikit.dumps(uikit.finish(tree)) + "\n"
            except ValueError as e:
                raise ValueError(f"windows/{name}.py: {path}: {e}") from e
            out.append((name, path, rel, text))
    return out


def unwritten(layouts):
    """Layouts under content/UIInterface that no module writes (hand-made, or left by a module since renamed)."""
    made = {rel for _, _, rel, _ in layouts}
    top = os.path.join(REPO, "content", "UIInterface")
    out = []
    for folder, _, files in os.walk(top):
        for f in files:
            rel = os.path.relpath(os.path.join(folder, f), REPO).replace(os.sep, "/")
            if f.endswith(".prefab") and rel not in made:
                out.append(rel)
    return sorted(out)


def main(argv):
    want = [a for a in argv if not a.startswith("-")]
    check = "--check" in argv
    unknown_flags = [a for a in argv if a.startswith("-") and a not in ("--check", "--list")]
    if unknown_flags:
        print("unknown option(s): " + ", ".join(unknown_flags), file=sys.stderr)
        return 2
    try:
        layouts = collect()
    except (ValueError, TypeError) as e:
        print(f"make_layouts: {e}", file=sys.stderr)
        return 1
    if "--list" in argv:
        for _, path, rel, _ in layouts:
            print(f"{path}\t{rel}")
        return 0
    known = {m for m, _, _, _ in layouts} | {p for _, p, _, _ in layouts}
    missing = [w for w in want if w not in known]
    if missing:
        print("no module or layout named: " + ", ".join(missing), file=sys.stderr)
        return 2
    stale = []
    if check:
        stale += [rel + " (no module writes it)" for rel in unwritten(layouts)]
    for mod, path, rel, text in layouts:
        if want and mod not in want and path not in want:
            continue
        file = os.path.join(REPO, rel)
        try:
            with open(file, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if same:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(file), exist_ok=True)
        with open(file, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote " + rel)
    if not check:
        for rel in unwritten(layouts):
            print(f"warning: {rel} is not written by any module (remove it, or write it from a module)")
    if stale:
        print("out of date (run tools/ui/make_layouts.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Checks that every #include keeps the code's layers (also a CTest test).

  engine -> kits -> game -> app: a folder includes its own layer and the ones before it, never
  one after it. Inside game/ the subsystems are layered too (GAME_LAYERS, lower first): a lower
  one reaches a higher one only through a hook the higher one installs, never by an include.
  game/ includes engine/ and kits/ headers and the standard library, never a third-party header
  (SDL, GL, physics, navigation, JSON...): those stay behind the engine.

  check-layers.py [ROOT]   ROOT defaults to the repository; prints each fault, exits 1 on any.
"""
import pathlib
import re
import sys

TOP_LAYERS = ["engine", "kits", "game", "app"]
GAME_LAYERS = ["core", "persistence", "audio", "ui", "weapons", "mission", "online", "promotion", "startup",
               "menus", "rewards", "battle_ui", "campaign"]
# Headers of the compiler's own runtime that game code may use alongside the standard library.
GAME_SYSTEM_HEADERS = {"cxxabi.h"}
SOURCE_ENDINGS = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def rank(path_parts):
    """(top layer, game layer) of a path inside the tree; None outside the layered folders."""
    if not path_parts or path_parts[0] not in TOP_LAYERS:
        return None
    top = TOP_LAYERS.index(path_parts[0])
    sub = None
    if path_parts[0] == "game" and len(path_parts) > 2:
        sub = GAME_LAYERS.index(path_parts[1]) if path_parts[1] in GAME_LAYERS else -1
    return top, sub


def faults_in(root, file):
    rel = file.relative_to(root)
    here = rank(rel.parts)
    if here is None:
        return []
    faults = []
    for number, line in enumerate(file.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        bracket, name = m.groups()
        where = f"{rel}:{number}: #include {bracket}{name}{'>' if bracket == '<' else chr(34)}"
        target = rank(pathlib.PurePosixPath(name).parts)
        if target is None:
            standard = bracket == "<" and "/" not in name and "." not in name
            if rel.parts[0] == "game" and not standard and name not in GAME_SYSTEM_HEADERS:
                faults.append(f"{where}: game code uses a third-party header; reach it through the engine")
            continue
        if target[0] > here[0]:
            faults.append(f"{where}: {rel.parts[0]}/ may not include {TOP_LAYERS[target[0]]}/ (a higher layer)")
        elif here[1] is not None and target[0] == here[0] and target[1] is not None:
            if here[1] < 0 or target[1] < 0:
                unknown = rel.parts[1] if here[1] < 0 else pathlib.PurePosixPath(name).parts[1]
                faults.append(f"{where}: game/{unknown} is not in the table of game layers in {sys.argv[0]}")
            elif target[1] > here[1]:
                faults.append(f"{where}: game/{rel.parts[1]} may not include game/{GAME_LAYERS[target[1]]} "
                              "(a higher layer): install a hook from the higher one instead")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = []
    for top in TOP_LAYERS:
        for file in sorted((root / top).rglob("*")):
            if file.suffix in SOURCE_ENDINGS and file.is_file():
                faults += faults_in(root, file)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layers")
        return 1
    print("layers kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())

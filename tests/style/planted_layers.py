#!/usr/bin/env python3
"""The layer check catches what it is for: a small tree with planted faults next to clean includes
must be refused with exactly those faults named.   planted_layers.py CHECK_LAYERS_SCRIPT"""
import pathlib
import subprocess
import sys
import tempfile

FILES = {
    # clean: down the layers, the standard library, a compiler runtime header
    "engine/core/Log.h": '#include <string>\n#include <nlohmann/json.hpp>\n',
    "kits/fps/Weapon.h": '#include "engine/core/Log.h"\n',
    "game/menus/UIMap.cpp": '#include "game/core/Util.h"\n#include "kits/fps/Weapon.h"\n#include <cxxabi.h>\n',
    "app/main.cpp": '#include "game/menus/UIMap.h"\n#include <SDL.h>\n',
    # planted
    "engine/core/Up.h": '#include "kits/fps/Weapon.h"\n',
    "kits/fps/Up.cpp": '#include <vector>\n#include "game/core/Util.h"\n',
    "game/core/Up.cpp": '#include "game/menus/UIMap.h"\n',
    "game/ui/Window.cpp": '#include "engine/ui/Text.h"\n  #  include <SDL.h>\n',
    "game/weapons/Json.cpp": '#include <nlohmann/json.hpp>\n',
}
EXPECTED = [
    "engine/core/Up.h:1: #include \"kits/fps/Weapon.h\": engine/ may not include kits/",
    "game/core/Up.cpp:1: #include \"game/menus/UIMap.h\": game/core may not include game/menus",
    "game/ui/Window.cpp:2: #include <SDL.h>: game code uses a third-party header",
    "game/weapons/Json.cpp:1: #include <nlohmann/json.hpp>: game code uses a third-party header",
    "kits/fps/Up.cpp:2: #include \"game/core/Util.h\": kits/ may not include game/",
]

with tempfile.TemporaryDirectory() as root:
    for name, text in FILES.items():
        path = pathlib.Path(root, name)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    run = subprocess.run([sys.executable, sys.argv[1], root], capture_output=True, text=True)
    faults = [line for line in run.stdout.splitlines() if ": #include" in line]
    problems = []
    if run.returncode != 1:
        problems.append(f"exit code {run.returncode}, expected 1")
    for want in EXPECTED:
        if not any(line.startswith(want) for line in faults):
            problems.append(f"not reported: {want}")
    if len(faults) != len(EXPECTED):
        problems.append(f"{len(faults)} faults reported, {len(EXPECTED)} planted")
    if problems:
        print("\n".join(problems))
        print("the check said:\n" + run.stdout + run.stderr)
        sys.exit(1)
    print(f"all {len(EXPECTED)} planted faults named, clean includes passed")

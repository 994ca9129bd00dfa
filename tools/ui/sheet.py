#!/usr/bin/env python3
"""Puts the UI's pictures on one sheet to look at them together: every icon at its own size and at 48 px on
the panel colour, and every sprite of the kit, each with its name. Needs only rsvg-convert.

  python3 tools/ui/sheet.py [BUILD_DIR] [OUT.png]      # default build/ci, /tmp/outbreak-ui-sheet.png

Build the pictures first (cmake --build BUILD_DIR --target outbreak_content).
"""
import os
import struct
import subprocess
import sys
import tempfile


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main(argv):
    build = argv[0] if argv else "build/ci"
    out = os.path.abspath(argv[1] if len(argv) > 1 else "/tmp/outbreak-ui-sheet.png")
    root = os.path.join(build, "content")
    icons_dir = os.path.join(root, "UIInterface", "Icons")
    sprites_dir = os.path.join(root, "UIInterface", "Sprites")
    if not os.path.isdir(icons_dir):
        print(f"no {icons_dir}: build the outbreak_content target first", file=sys.stderr)
        return 1
    icons = sorted(f for f in os.listdir(icons_dir) if f.endswith(".png"))
    sprites = sorted(f for f in os.listdir(sprites_dir) if f.endswith(".png"))

    cols, cell = 5, 116
    width = cols * cell * 2 + 16
    parts = []
    y = 16
    parts.append(f'<text x="16" y="{y + 14}" class="h">Icons (96 px and 48 px)</text>')
    y += 28
    for i, name in enumerate(icons):
        x = 16 + (i % cols) * cell * 2
        top = y + (i // cols) * cell
        rel = f"UIInterface/Icons/{name}"
        parts.append(f'<rect x="{x}" y="{top}" width="{cell - 8}" height="{cell - 8}" rx="12" fill="#161a1f"/>')
        parts.append(f'<image x="{x + 6}" y="{top + 6}" width="96" height="96" href="{rel}"/>')
        parts.append(f'<image x="{x + cell}" y="{top + 24}" width="48" height="48" href="{rel}"/>')
        parts.append(f'<text x="{x + cell + 56}" y="{top + 54}" class="l">{name[:-4]}</text>')
    y += ((len(icons) + cols - 1) // cols) * cell + 16
    parts.append(f'<text x="16" y="{y + 14}" class="h">Sprites (drawn at their pixel size)</text>')
    y += 32
    x, row_h = 16, 0
    for name in sprites:
        w, h = png_size(os.path.join(sprites_dir, name))
        if w > 300:
            w, h = w // 2, h // 2
        if x + w > width - 16:
            x, y, row_h = 16, y + row_h + 30, 0
        parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" href="UIInterface/Sprites/{name}"/>')
        parts.append(f'<text x="{x}" y="{y + h + 16}" class="l">{name[:-4]}</text>')
        x += max(w, 110) + 16
        row_h = max(row_h, h)
    height = y + row_h + 40
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
           '<style>.h{font:bold 16px sans-serif;fill:#e0e4e8}.l{font:13px sans-serif;fill:#b0bec5}</style>'
           f'<rect width="100%" height="100%" fill="#2b3138"/>' + "".join(parts) + "</svg>")
    # The sheet sits in the pictures' own folder while it is drawn: rsvg-convert loads only files below it.
    fd, sheet = tempfile.mkstemp(suffix=".svg", dir=root)
    try:
        with os.fdopen(fd, "w") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "--format=png", "--output", out, sheet], check=True)
    finally:
        os.remove(sheet)
    print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

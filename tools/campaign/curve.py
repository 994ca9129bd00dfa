#!/usr/bin/env python3
"""Draws the campaign curve from the campaign bot's output.

  build/ci/app/outbreak --headless --campaign --data /tmp/c > /tmp/campaign.txt
  python3 tools/campaign/curve.py /tmp/campaign.txt [docs/campaign.png]

Three panels over the missions played: cash and gold after each mission, and the power of the
equipped weapons (damage x rate of fire at their levels, as the weapon screen shows them) that
went into it. Losses are marked in red, the start of each map by a line, purchases and upgrades by
ticks on the power panel. Writes an SVG and turns it into a PNG with rsvg-convert. Also prints the
per-level table (attempts per level) used in the balance notes.
"""
import os
import re
import subprocess
import sys
import tempfile

MISSION = re.compile(r"^mission (\d+): (.*)$")
FIELD = re.compile(r"(\w+)=(\S+)")


def parse(lines):
    missions, shop, summary = [], [], None
    pending = []
    for line in lines:
        line = line.rstrip("\n")
        m = MISSION.match(line)
        if m:
            fields = dict(FIELD.findall(m.group(2)))
            fields["n"] = int(m.group(1))
            fields["bought"] = pending
            pending = []
            missions.append(fields)
        elif line.startswith("shop: bought") or line.startswith("shop: upgraded"):
            pending.append(line[len("shop: "):])
            shop.append(line)
        elif line.startswith("campaign: levels="):
            summary = line
    return missions, shop, summary


def polyline(points, colour, width=2.0):
    if not points:
        return ""
    path = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="{width}"/>'


def panel(x0, y0, w, h, title, series, missions, colour, ticks=False):
    """One panel: `series` values over the missions, scaled to the panel."""
    n = len(series)
    top = max(series) if series else 1
    top = top if top > 0 else 1
    parts = [f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" fill="#1f2429" stroke="#46505a"/>',
             f'<text x="{x0 + 8}" y="{y0 + 20}" class="t">{title}</text>',
             f'<text x="{x0 - 6}" y="{y0 + 14}" class="a" text-anchor="end">{top:,}</text>',
             f'<text x="{x0 - 6}" y="{y0 + h}" class="a" text-anchor="end">0</text>']

    def px(i):
        return x0 + (w * (i + 0.5) / max(n, 1))

    def py(v):
        return y0 + h - (h - 28) * v / top

    last_map = None
    for i, m in enumerate(missions):
        if m.get("map") != last_map:
            last_map = m.get("map")
            x = px(i) - w / max(n, 1) / 2
            parts.append(f'<line x1="{x:.1f}" y1="{y0}" x2="{x:.1f}" y2="{y0 + h}" stroke="#5c6670" '
                         'stroke-dasharray="4,4"/>')
            parts.append(f'<text x="{x + 4:.1f}" y="{y0 + 38}" class="a">map {last_map}</text>')
    parts.append(polyline([(px(i), py(v)) for i, v in enumerate(series)], colour))
    for i, m in enumerate(missions):
        if m.get("result") != "Win":
            parts.append(f'<circle cx="{px(i):.1f}" cy="{py(series[i]):.1f}" r="3.5" fill="#e53935"/>')
        if ticks and m.get("bought"):
            parts.append(f'<line x1="{px(i):.1f}" y1="{y0 + h}" x2="{px(i):.1f}" y2="{y0 + h - 10}" '
                         'stroke="#ffd54f" stroke-width="2"/>')
    return "".join(parts)


def level_table(missions):
    """(map, level) -> attempts, in play order."""
    table = {}
    for m in missions:
        key = (int(m["map"]), int(m["level"]))
        table[key] = table.get(key, 0) + 1
    return table


def main(argv):
    if not argv:
        print(__doc__)
        return 2
    with open(argv[0], encoding="utf-8") as f:
        missions, shop, summary = parse(f)
    if not missions:
        print(f"curve: no mission lines in {argv[0]}", file=sys.stderr)
        return 1
    out = os.path.abspath(argv[1] if len(argv) > 1 else "docs/campaign.png")
    cash = [int(m["cash"]) for m in missions]
    gold = [int(m["gold"]) for m in missions]
    power = [int(m["power"]) for m in missions]
    width, ph, left = 1200, 220, 80
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{3 * (ph + 30) + 90}">',
           '<style>.h{font:bold 18px sans-serif;fill:#e0e4e8}.t{font:bold 14px sans-serif;fill:#cfd8dc}'
           '.a{font:11px sans-serif;fill:#90a4ae}</style>',
           '<rect width="100%" height="100%" fill="#2b3138"/>',
           f'<text x="{left}" y="30" class="h">Campaign from a fresh save: {len(missions)} missions'
           f'{" - " + summary.split(": ", 1)[1] if summary else ""}</text>',
           f'<text x="{left}" y="50" class="a">red dots: lost missions; dashed lines: a new map; '
           'yellow ticks: a weapon bought or upgraded before that mission</text>']
    y = 70
    for title, series, colour, ticks in (("Cash after each mission", cash, "#66bb6a", False),
                                         ("Gold after each mission", gold, "#ffca28", False),
                                         ("Power of the equipped weapons", power, "#42a5f5", True)):
        svg.append(panel(left, y, width - left - 20, ph, title, series, missions, colour, ticks))
        y += ph + 30
    svg.append('<text x="{0}" y="{1}" class="a" text-anchor="middle">missions played</text>'.format(
        left + (width - left - 20) // 2, y + 5))
    svg.append("</svg>")
    fd, path = tempfile.mkstemp(suffix=".svg")
    try:
        with os.fdopen(fd, "w") as f:
            f.write("".join(svg))
        subprocess.run(["rsvg-convert", "--format=png", "--output", out, path], check=True)
    finally:
        os.remove(path)
    table = level_table(missions)
    worst = max(table.values())
    print(f"{out}: {len(missions)} missions, {sum(1 for m in missions if m['result'] != 'Win')} losses, "
          f"{len(shop)} purchases and upgrades, most attempts on one level: {worst}")
    for (mp, lv), tries in sorted(table.items()):
        if tries > 1:
            print(f"  map {mp} level {lv}: {tries} attempts")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Converts a TopoJSON land file (world-atlas's land-110m.json) into the
outline file the coverage maps draw: one ring of land per line.

Usage: topojson_land.py land-110m.json > data/land_110m.txt

TopoJSON keeps shared boundary lines ("arcs") once, quantised to integers and
delta-encoded: the first position of an arc is absolute, each later one is the
step from the one before; x = q * scale + translate. A polygon ring lists arc
indexes; a negative index ~i is arc i walked backwards, and each arc after the
first repeats the last position of the one before, which is dropped.
"""
import json
import sys

HEADER = """\
# Land outlines for the coverage maps: Natural Earth 1:110m land (public domain),
# as packaged in the npm package world-atlas {version} (land-110m.json, ISC
# licence; its notice is in docs/land-data-licence.txt).
# Regenerate: npm pack world-atlas@{version} && tar xzf world-atlas-{version}.tgz &&
#   python3 tools/coastlines/topojson_land.py package/land-110m.json > data/land_110m.txt
# One ring per line: the number of points, then that many "longitude latitude"
# pairs, degrees, east and north positive. {rings} rings, {points} points.
"""


def decode_arcs(topology):
    t = topology.get("transform")
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        out = []
        for pos in arc:
            if t:
                x += pos[0]
                y += pos[1]
                out.append((x * t["scale"][0] + t["translate"][0],
                            y * t["scale"][1] + t["translate"][1]))
            else:
                out.append((pos[0], pos[1]))
        arcs.append(out)
    return arcs


def ring_points(indexes, arcs):
    points = []
    for i in indexes:
        arc = arcs[i] if i >= 0 else list(reversed(arcs[~i]))
        if points:
            arc = arc[1:]
        points.extend(arc)
    return points


def polygons(geometry):
    kind = geometry["type"]
    if kind == "Polygon":
        yield geometry["arcs"]
    elif kind == "MultiPolygon":
        yield from geometry["arcs"]
    elif kind == "GeometryCollection":
        for g in geometry["geometries"]:
            yield from polygons(g)


def main():
    path = sys.argv[1]
    with open(path, encoding="utf-8") as f:
        topology = json.load(f)
    arcs = decode_arcs(topology)
    rings = []
    for polygon in polygons(topology["objects"]["land"]):
        for ring in polygon:
            rings.append(ring_points(ring, arcs))
    version = sys.argv[2] if len(sys.argv) > 2 else "2.0.2"
    out = [HEADER.format(version=version, rings=len(rings),
                         points=sum(len(r) for r in rings))]
    for r in rings:
        out.append(str(len(r)) + "".join(" %.3f %.3f" % (x, y) for x, y in r) + "\n")
    sys.stdout.write("".join(out).replace(" -0.000", " 0.000"))


if __name__ == "__main__":
    main()

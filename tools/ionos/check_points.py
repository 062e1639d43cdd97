#!/usr/bin/env python3
"""Hand-works foF2 and M(3000)F2 at a few points straight from the ITU's
original coefficient files (not from data/p533), as a check written apart
from the C++ code: the geographic functions are listed out one by one and
the field is summed with its own Legendre functions.

Usage: check_points.py SOURCE_DIR
"""
import math
import sys

G = {(0, 1): 0.304112, (0, 2): 0.024035, (0, 3): -0.031518, (0, 4): -0.041794, (0, 5): 0.016256,
     (0, 6): -0.019523, (1, 1): 0.021474, (1, 2): -0.051253, (1, 3): 0.062130, (1, 4): -0.045298,
     (1, 5): -0.034407, (1, 6): -0.004853, (2, 2): -0.013381, (2, 3): -0.024898, (2, 4): -0.021795,
     (2, 5): -0.019447, (2, 6): 0.003212, (3, 3): -0.006496, (3, 4): 0.007008, (3, 5): -0.000608,
     (3, 6): 0.021413, (4, 4): -0.002044, (4, 5): 0.002775, (4, 6): 0.001051, (5, 5): 0.000697,
     (5, 6): 0.000227, (6, 6): 0.001115}
H = {(1, 1): -0.057989, (1, 2): 0.033124, (1, 3): 0.014870, (1, 4): -0.011825, (1, 5): -0.000796,
     (1, 6): -0.005758, (2, 2): -0.001579, (2, 3): -0.004075, (2, 4): 0.010006, (2, 5): -0.002000,
     (2, 6): -0.008735, (3, 3): 0.000210, (3, 4): 0.000430, (3, 5): 0.004597, (3, 6): -0.003406,
     (4, 4): 0.001385, (4, 5): 0.002421, (4, 6): -0.000118, (5, 5): -0.001218, (5, 6): -0.001116,
     (6, 6): -0.000325}


def legendre(n, m, s):
    """Gauss-normalised P_n^m(s) by the explicit recursion, memo-free."""
    c = math.sqrt(1 - s * s)
    if n == m:
        return c ** n if n else 1.0
    if n == m + 1:
        return s * legendre(m, m, s)
    k = ((n - 1) ** 2 - m * m) / ((2 * n - 1) * (2 * n - 3))
    return s * legendre(n - 1, m, s) - k * legendre(n - 2, m, s)


def dip(lat, lon, height):
    """Dip (radians) from the potential's gradient, by central differences."""
    a = 6371.0

    def potential(r, la, lo):
        v = 0.0
        for n in range(1, 7):
            for m in range(0, n + 1):
                p = legendre(n, m, math.sin(la))
                v += (a / r) ** (n + 1) * p * (G.get((m, n), 0) * math.cos(m * lo) + H.get((m, n), 0) * math.sin(m * lo))
        return a * v

    r = a + height
    e = 1e-6
    down = (potential(r + e * a, lat, lon) - potential(r - e * a, lat, lon)) / (2 * e * a)
    north = -(potential(r, lat + e, lon) - potential(r, lat - e, lon)) / (2 * e) / r
    east = -(potential(r, lat, lon + e) - potential(r, lat, lon - e)) / (2 * e) / (r * math.cos(lat))
    return math.atan(-down / math.hypot(north, east))


def blocks(path):
    out, cur = {}, None
    for line in open(path, encoding="ascii").read().replace("\x1a", "").split("\n")[1:]:
        line = line.strip()
        if "(" in line:
            cur = line.split("(")[0]
            out[cur] = []
        elif line:
            out[cur] += [float(x) for x in line.split()]
    return out


def value(coef, counts, terms, ngeo, act, lat, lon, hour):
    la, lo = math.radians(lat), math.radians(lon)
    i_dip = dip(la, lo, 300.0)
    x = math.atan(i_dip / math.sqrt(math.cos(la)))
    funcs = []
    for n in range(counts[0] + 1):
        funcs.append(math.sin(x) ** n)
    for m in range(1, 9):
        pairs = (counts[m] - counts[m - 1]) // 2
        for n in range(pairs):
            base = math.sin(x) ** n * math.cos(la) ** m
            funcs += [base * math.cos(m * lo), base * math.sin(m * lo)]
    assert len(funcs) == ngeo
    t = math.radians(15 * hour - 180)
    total = 0.0
    for term in range(terms):
        a = sum(coef[term + terms * (g + ngeo * act)] * funcs[g] for g in range(ngeo))
        if term == 0:
            total += a
        elif term % 2:
            total += a * math.sin((term + 1) // 2 * t)
        else:
            total += a * math.cos(term // 2 * t)
    return total


def main():
    src = sys.argv[1]
    points = [(1, 38.9, -77.0, 17.0), (7, -33.9, 151.2, 3.0), (4, 0.0, 0.0, 12.0), (10, 60.0, 25.0, 22.5)]
    for month, lat, lon, hour in points:
        b = blocks("%s/COEFF%02dW.txt" % (src, month))
        i2 = [int(v) for v in b["if2"]]
        im = [int(v) for v in b["ifm3"]]
        fo = [value(b["xf2"], i2, 13, 76, a, lat, lon, hour) for a in (0, 1)]
        mm = [value(b["xfm3"], im, 9, 49, a, lat, lon, hour) for a in (0, 1)]
        print("month %2d lat %6.1f lon %6.1f %4.1f UT: foF2 %.3f %.3f  M(3000)F2 %.4f %.4f"
              % (month, lat, lon, hour, fo[0], fo[1], mm[0], mm[1]))


def atmospheric(b, block, lat, lon, freq):
    """Fam and its deciles of one 4-hour block, from the original blocks."""
    fakp, fakabp, fam, dud = b["fakp"], b["fakabp"], b["fam"], b["dud"]
    q = math.radians(lon % 360.0) / 2
    th = math.radians(lat + 90)
    r = 0.0
    for j in range(29):
        z = fakp[j + 29 * (15 + 16 * block)]
        z += sum(math.sin((k + 1) * q) * fakp[j + 29 * (k + 16 * block)] for k in range(15))
        r += math.sin((j + 1) * th) * z
    f1 = r + fakabp[2 * block] + fakabp[1 + 2 * block] * th
    curve = block + (6 if lat < 0 else 0)
    col = fam[14 * curve:14 * curve + 14]

    def poly(c, u):
        return sum(c[i] * u ** (len(c) - 1 - i) for i in range(len(c)))

    pz1, px1 = poly(col[:7], -0.75), poly(col[7:], -0.75)
    u = (8 * 2 ** math.log10(freq) - 11) / 4
    fa = (f1 * (2 - pz1) - px1) * poly(col[:7], u) + poly(col[7:], u)
    x = math.log10(min(freq, 20.0))
    du = poly([dud[i + 5 * curve] for i in range(5)], x)
    dl = poly([dud[i + 5 * curve + 60] for i in range(5)], x)
    return f1, fa, du, dl


def noise_main():
    src = sys.argv[1]
    for month, block, lat, lon, freq in [(1, 2, 40.0, -105.0, 10.0), (7, 4, -1.3, 36.8, 5.0), (4, 5, 51.5, 0.0, 15.0)]:
        b = blocks("%s/COEFF%02dW.txt" % (src, month))
        f1, fa, du, dl = atmospheric(b, block, lat, lon, freq)
        print("month %2d block %d lat %5.1f lon %6.1f %4.1f MHz: Fam1 %.3f Fa %.3f Du %.3f Dl %.3f"
              % (month, block, lat, lon, freq, f1, fa, du, dl))


if __name__ == "__main__":
    main()
    noise_main()

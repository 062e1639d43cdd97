#!/usr/bin/env python3
"""The three fixture paths of path_field_test.cpp worked through on their own.

Written apart from the C++ (unit vectors along the great circle instead of
bearings, plain loops, the method's equations typed afresh) so that the
fixture's numbers are a second computation, not a copy of the first. Run it
with `python3 tests/p533/handwork.py` to print every intermediate figure the
fixture holds.
"""
import math

R = 6371.0
RAD = math.pi / 180


def layers(lat, lon, hour):
    """The fixture's ionosphere: a smooth day bulge around 13 h local time."""
    lt = (hour + lon / 15) % 24
    day = max(0.0, math.cos((lt - 13) * math.pi / 12))
    c = math.cos(lat * RAD)
    return 4 + 6 * day * c, 2.9 + 0.4 * day, 0.6 + 3.0 * day


def unit(lat, lon):
    la, lo = lat * RAD, lon * RAD
    return [math.cos(la) * math.cos(lo), math.cos(la) * math.sin(lo), math.sin(la)]


def latlon(v):
    return math.atan2(v[2], math.hypot(v[0], v[1])) / RAD, math.atan2(v[1], v[0]) / RAD


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def norm(a):
    n = math.sqrt(sum(x * x for x in a))
    return [x / n for x in a]


class Path:
    def __init__(self, tx, rx, long_path):
        a, b = unit(*tx), unit(*rx)
        short = math.acos(max(-1, min(1, sum(x * y for x, y in zip(a, b))))) * R
        axis = norm(cross(a, b))
        tangent = cross(axis, a)  # towards rx along the short way
        if long_path:
            tangent = [-x for x in tangent]
        self.a, self.t = a, tangent
        self.d = 2 * math.pi * R - short if long_path else short

    def point(self, s):
        k = s / R
        return latlon([math.cos(k) * x + math.sin(k) * y for x, y in zip(self.a, self.t)])


def sun(month, hour):
    days = {1: 0, 2: 31, 3: 59, 4: 90, 5: 120, 6: 151, 7: 181, 8: 212, 9: 243, 10: 273, 11: 304, 12: 334}
    n = 366 + days[month] + 15 - 1 - 0.5 + hour / 24  # days after 2000-01-01 12:00, in 2001
    L = (280.460 + 0.9856474 * n) % 360
    g = ((357.528 + 0.9856003 * n) % 360) * RAD
    lam = (L + 1.915 * math.sin(g) + 0.020 * math.sin(2 * g)) * RAD
    eps = (23.439 - 0.0000004 * n) * RAD
    ra = math.atan2(math.cos(eps) * math.sin(lam), math.cos(lam)) / RAD
    dec = math.asin(math.sin(eps) * math.sin(lam)) / RAD
    eot = ((L - ra + 180) % 360) - 180
    lon = ((-(15 * (hour - 12) + eot) + 180) % 360) - 180
    return dec, lon


def zenith(s, lat, lon):
    dec, slon = s
    c = math.sin(lat * RAD) * math.sin(dec * RAD) + math.cos(lat * RAD) * math.cos(dec * RAD) * math.cos((lon - slon) * RAD)
    return 90 - math.asin(max(-1, min(1, c))) / RAD


def geomag(lat, lon):
    s = math.sin(lat * RAD) * math.sin(78.5 * RAD) + math.cos(lat * RAD) * math.cos(78.5 * RAD) * math.cos((lon + 68.2) * RAD)
    return math.asin(s) / RAD


# The earth's field: the sixth-order spherical-harmonic model the maps' modified
# dip is drawn with (Gauss coefficients g[m][n], h[m][n] in gauss).
G = [[0.0, 0.304112, 0.024035, -0.031518, -0.041794, 0.016256, -0.019523],
     [0.0, 0.021474, -0.051253, 0.062130, -0.045298, -0.034407, -0.004853],
     [0.0, 0.0, -0.013381, -0.024898, -0.021795, -0.019447, 0.003212],
     [0.0, 0.0, 0.0, -0.006496, 0.007008, -0.000608, 0.021413],
     [0.0, 0.0, 0.0, 0.0, -0.002044, 0.002775, 0.001051],
     [0.0, 0.0, 0.0, 0.0, 0.0, 0.000697, 0.000227],
     [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.001115]]
H = [[0.0] * 7,
     [0.0, -0.057989, 0.033124, 0.014870, -0.011825, -0.000796, -0.005758],
     [0.0, 0.0, -0.001579, -0.004075, 0.010006, -0.002000, -0.008735],
     [0.0, 0.0, 0.0, 0.000210, 0.000430, 0.004597, -0.003406],
     [0.0, 0.0, 0.0, 0.0, 0.001385, 0.002421, -0.000118],
     [0.0, 0.0, 0.0, 0.0, 0.0, -0.001218, -0.001116],
     [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -0.000325]]


def legendre(s, c):
    """Gauss-normalised P[m][n](sin lat) and their latitude derivatives."""
    P = [[0.0] * 7 for _ in range(7)]
    D = [[0.0] * 7 for _ in range(7)]
    P[0][0] = 1.0
    for n in range(1, 7):
        for m in range(n + 1):
            if m == n:
                P[m][n], D[m][n] = c * P[m - 1][n - 1], c * D[m - 1][n - 1] + s * P[m - 1][n - 1]
            elif n == 1:
                P[m][n], D[m][n] = s * P[m][0], s * D[m][0] - c * P[m][0]
            else:
                k = ((n - 1) ** 2 - m * m) / ((2 * n - 1) * (2 * n - 3))
                P[m][n] = s * P[m][n - 1] - k * P[m][n - 2]
                D[m][n] = s * D[m][n - 1] - c * P[m][n - 1] - k * D[m][n - 2]
    return P, D


def field(lat, lon, h):
    la, lo = lat * RAD, lon * RAD
    P, D = legendre(math.sin(la), math.cos(la))
    q = R / (R + h)
    north = east = down = 0.0
    for n in range(1, 7):
        for m in range(n + 1):
            a = G[m][n] * math.cos(m * lo) + H[m][n] * math.sin(m * lo)
            b = G[m][n] * math.sin(m * lo) - H[m][n] * math.cos(m * lo)
            down += q ** (n + 2) * (n + 1) * P[m][n] * a
            north -= q ** (n + 2) * D[m][n] * a
            east += q ** (n + 2) * m * P[m][n] * b / math.cos(la)
    horizontal = math.hypot(north, east)
    return math.atan(down / horizontal), 2.8 * math.sqrt(horizontal ** 2 + down ** 2)


def magnetic(lat, lon):
    dip100, fh100 = field(lat, lon, 100)
    fh300 = field(lat, lon, 300)[1]
    return fh300, fh100, dip100


def elevation(hop, h):
    p = hop / (2 * R)
    return math.atan(1 / math.tan(p) - R / (R + h) / math.sin(p))


def incidence(el, h):
    return math.asin(R * math.cos(el) / (R + h))


def horizon(minel, h):
    return 2 * R * (math.pi / 2 - minel - incidence(minel, h))


def slant(n, hop, el):
    p = hop / (2 * R)
    return n * 2 * R * math.sin(p) / math.cos(el + p)


def f2muf(fo, m, foe, fh, hop, dmax):
    x = max(fo / foe, 2)
    B = m - 0.124 + (m * m - 4) * (0.0215 + 0.005 * math.sin(7.854 / x - 1.9635))
    C = lambda d: sum(c * (1 - 2 * d / dmax) ** k for k, c in enumerate([0.74, -0.591, -0.424, -0.090, 0.088, 0.181, 0.096]))
    d = min(hop, dmax)
    return (1 + C(d) / C(3000) * (B - 1)) * fo + fh / 2 * (1 - d / dmax)


def dmax_of(fo, m, foe, limit=4000):
    x = max(fo / foe, 2)
    B = m - 0.124 + (m * m - 4) * (0.0215 + 0.005 * math.sin(7.854 / x - 1.9635))
    return min(4780 + (12610 + 2140 / x ** 2 - 49720 / x ** 4 + 688900 / x ** 6) * (1 / B - 0.303), limit)


AT_MAR = [347.7, 321.9, 302.5, 293.8, 291.4, 289.3, 292.1, 296.6, 304.3, 313.0, 321.7, 333.8, 342.6, 349.6, 355.2,
          355.6, 352.2, 341.7, 327.3, 308.4, 286.0, 265.0, 244.1, 223.8, 202.8, 181.8, 160.8, 141.6, 123.4]
AT_SEP = [345.4, 319.4, 298.7, 290.1, 290.0, 291.8, 296.3, 302.9, 312.1, 320.1, 327.8, 334.1, 340.2, 343.3, 345.7,
          346.5, 345.3, 341.1, 334.5, 321.7, 304.2, 286.8, 265.9, 244.8, 224.1, 204.5, 183.6, 164.1, 145.2]
P_MAR = ([1.520, -0.410, -0.138, 0.308, 0.267, -0.113, -0.133], [1.500, -0.492, -0.958, 0.216, 0.267, -0.029, 0.187])
P_SEP = ([1.59, -0.060, -0.180, -0.181, 0.267, 0.081, -0.107], [1.51, -0.809, -1.740, 0.750, 2.240, -0.301, -0.960])


def at_noon(lat):  # month 3 north, its southern counterpart September
    curve = AT_MAR if lat >= 0 else AT_SEP
    x = min(abs(lat), 69.99) / 2.5
    j = int(x)
    return curve[j] + (curve[j + 1] - curve[j]) * (x - j)


def exponent(lat, dip):
    coef = P_MAR if lat >= 0 else P_SEP
    brk = 30.0 if lat >= 0 else 32.5
    mu = min(abs(math.atan(dip / math.sqrt(math.cos(lat * RAD)))) / RAD, 70)
    if mu > brk:
        x, c = -1 + 2 * (mu - brk) / (70 - brk), coef[1]
    else:
        x, c = -1 + 2 * mu / brk, coef[0]
    return sum(a * x ** k for k, a in enumerate(c))


def phi_n(t):
    if t <= 1:
        x = (t - 0.475) / 0.475
        v = min(0.225 + 0.159 * x + 0.044 * x ** 2 - 0.027 * x ** 3 + 0.127 * x ** 4 + 0.04 * x ** 5 - 0.093 * x ** 6, 0.53)
    elif t <= 2.2:
        x = (t - 1.65) / 0.55
        v = min(0.375 - 0.049 * x + 0.054 * x ** 2 + 0.034 * x ** 3 - 0.027 * x ** 4 - 0.07 * x ** 5 + 0.043 * x ** 6, 0.53)
    elif t <= 10:
        v = 0.34 + (10 - t) * 0.02 / 7.8
    else:
        v = 0.34
    return v / 0.34


def fchi(chi, p):
    chi = min(chi, 102) * RAD
    return max(max(math.cos(0.881 * chi), 0) ** p, 0.02)


LH_EQUINOX = {  # (short hops, long hops): rows 77.5+ ... 42.5-47.5, columns 01-04 ... 22-01 h
    0: [[1.4, 2.5, 7.4, 3.8, 1.0, 2.4, 2.4, 3.3], [3.3, 11.0, 11.6, 5.1, 2.6, 4.0, 6.0, 7.0],
        [6.5, 12.0, 21.4, 8.5, 4.8, 6.0, 10.0, 13.7], [6.7, 11.2, 17.0, 9.0, 7.2, 9.0, 10.9, 15.0],
        [2.4, 4.4, 7.5, 5.0, 2.6, 4.8, 5.5, 6.1], [1.7, 2.0, 5.0, 3.0, 2.2, 4.0, 3.0, 4.0],
        [1.1, 1.3, 3.3, 2.0, 1.4, 2.6, 2.0, 2.6], [0.5, 0.6, 1.6, 1.0, 0.7, 1.3, 1.0, 1.3]],
    1: [[1.0, 1.2, 2.7, 3.0, 0.6, 2.0, 2.3, 1.6], [1.8, 2.9, 4.1, 5.7, 1.5, 3.2, 5.6, 3.6],
        [3.7, 5.6, 7.7, 8.1, 3.5, 5.0, 9.5, 7.3], [3.9, 5.2, 7.6, 9.0, 5.0, 7.5, 10.0, 7.9],
        [1.4, 2.0, 3.2, 3.8, 1.8, 4.0, 5.4, 3.4], [0.9, 0.9, 1.8, 2.0, 1.3, 3.1, 2.7, 2.0],
        [0.6, 0.6, 1.2, 1.3, 0.8, 2.0, 1.8, 1.3], [0.3, 0.3, 0.6, 0.6, 0.4, 1.0, 0.9, 0.6]],
}


def lh(lat, lon, hop, mid_lt):  # March: equinox on either side of the equator
    gm = abs(geomag(lat, lon))
    if gm < 42.5:
        return 0.0
    band = 0 if gm >= 77.5 else 7 - int((gm - 42.5) / 5)
    slot = int(((mid_lt - 1) % 24) / 3)
    return LH_EQUINOX[0 if hop <= 2500 else 1][band][slot]


def show(name, v):
    print(f"  {name:28s} {v:.4f}")


def ray_hop(path, month, ssn, hour, f, minel=3.0):
    d = path.d
    s = sun(month, hour)
    pts = {}

    def cp(name, km):
        lat, lon = path.point(km)
        fo, m, foe = layers(lat, lon, hour)
        fh300, fh100, dip = magnetic(lat, lon)
        pts[name] = dict(lat=lat, lon=lon, foF2=fo, m=m, foE=foe, fh300=fh300, fh100=fh100, dip=dip, chi=zenith(s, lat, lon))

    cp("M", d / 2)
    if d > 2000:
        cp("T+1000", 1000)
        cp("R-1000", d - 1000)
    M = pts["M"]
    dmax = dmax_of(M["foF2"], M["m"], M["foE"])
    hr = min(1490 / M["m"] - 176, 500)
    hor = min(horizon(minel * RAD, hr), 4000)
    n0 = math.ceil(d / hor - 1e-9)
    d0 = d / n0
    if d <= dmax:
        mufs = [f2muf(M["foF2"], M["m"], M["foE"], M["fh300"], d / n, dmax) for n in range(n0, n0 + 6)]
    else:
        cp("T+d0/2", d0 / 2)
        cp("R-d0/2", d - d0 / 2)
        A, B = pts["T+d0/2"], pts["R-d0/2"]
        da, db = dmax_of(A["foF2"], A["m"], A["foE"]), dmax_of(B["foF2"], B["m"], B["foE"])
        low = min(f2muf(A["foF2"], A["m"], A["foE"], A["fh300"], d0, da),
                  f2muf(B["foF2"], B["m"], B["foE"], B["fh300"], d0, db))
        # The higher orders' hop ratios: dmax from its formula, not held to 4000 km.
        da, db = dmax_of(A["foF2"], A["m"], A["foE"], math.inf), dmax_of(B["foF2"], B["m"], B["foE"], math.inf)
        ma = lambda hop: f2muf(A["foF2"], A["m"], A["foE"], A["fh300"], hop, da)
        mb = lambda hop: f2muf(B["foF2"], B["m"], B["foE"], B["fh300"], hop, db)
        mufs = [low * min(ma(d / n) / ma(d0), mb(d / n) / mb(d0)) for n in range(n0, n0 + 6)]
        lowpt = A if A["foF2"] <= B["foF2"] else B
        hr = min(1490 / lowpt["m"] - 176, 500)
    for k, p in pts.items():
        print(f"  point {k:8s} lat {p['lat']:.4f} lon {p['lon']:.4f} foF2 {p['foF2']:.4f} M {p['m']:.4f} foE {p['foE']:.4f}"
              f" fH300 {p['fh300']:.4f} fH100 {p['fh100']:.4f} dip {p['dip'] / RAD:.4f} chi {p['chi']:.4f}")
    show("distance km", d)
    show("dmax km", dmax)
    show("F2 height km", hr)
    print(f"  lowest F2 order {n0}")
    if d <= 2000:
        lp = ["M"]
    elif d <= 4000 or "T+d0/2" not in pts:
        lp = ["T+1000", "M", "R-1000"]
    else:
        lp = ["T+1000", "T+d0/2", "M", "R-d0/2", "R-1000"]
    mid_lt = (hour + M["lon"] / 15) % 24
    r12 = min(ssn, 160)
    modes = []

    def mode(e, n, h, fb, fs, used):
        hop = d / n
        el = elevation(hop, h)
        i110 = incidence(el, 110)
        fv = f * math.cos(i110)
        at = fl = lhs = 0
        for k in lp:
            p = pts[k]
            pe = exponent(p["lat"], p["dip"])
            at += at_noon(p["lat"]) * phi_n(fv / p["foE"]) * fchi(p["chi"], pe) / fchi(abs(p["lat"] - s[0]), pe)
            fl += abs(p["fh100"] * math.sin(p["dip"]))
            lhs += lh(p["lat"], p["lon"], hop, mid_lt)
        at, fl, lhs = at / len(lp), fl / len(lp), lhs / len(lp)
        li = n * (1 + 0.0067 * r12) * at / ((f + fl) ** 2 * math.cos(i110))
        lm = 0
        if f > fb:
            r = f / fb - 1
            lm = min(46 * r ** 0.5 + 5, 58) if e else (min(36 * r ** 0.5 + 5, 60) if d <= 3000 else min(70 * r + 8, 80))
        ps = slant(n, hop, el)
        lb = 32.45 + 20 * math.log10(f) + 20 * math.log10(ps) + li + lm + 2 * (n - 1) + lhs + 9.14
        ew = 136.6 + 0 + 20 * math.log10(f) - lb
        name = f"{n}{'E' if e else 'F2'}"
        print(f"  mode {name:4s} used {int(used)} el {el / RAD:.4f} muf {fb:.4f} fs {fs:.4f} p' {ps:.3f} AT {at:.4f}"
              f" fL {fl:.4f} Li {li:.4f} Lm {lm:.4f} Lh {lhs:.4f} Lb {lb:.4f} Ew {ew:.4f}")
        modes.append((name, used, ew, el / RAD, fb))

    if d <= 4000:
        ehor = min(horizon(minel * RAD, 110), 2000)
        ne = math.ceil(d / ehor - 1e-9)
        foe = M["foE"] if d <= 2000 else min(pts["T+1000"]["foE"], pts["R-1000"]["foE"])
        for n in range(ne, ne + 3):
            mode(True, n, 110, foe / math.cos(incidence(elevation(d / n, 110), 110)), 0, True)
    sfoe = M["foE"] if d <= 2000 else (max(pts["T+1000"]["foE"], pts["R-1000"]["foE"]) if d <= 4000 else 0)
    for i, n in enumerate(range(n0, n0 + 6)):
        fs = 1.05 * sfoe / math.cos(incidence(elevation(d / n, hr), 110)) if sfoe > 0 else 0
        mode(False, n, hr, mufs[i], fs, fs < f)
    es = 10 * math.log10(sum(10 ** (m[2] / 10) for m in modes if m[1]))
    show("Es dB(uV/m)", es)
    e0 = next(m for m in modes if m[0].endswith("E")) if d <= 4000 else None
    f0 = next(m for m in modes if m[0].endswith("F2"))
    bmuf = max(f0[4], e0[4]) if e0 else f0[4]
    show("basic MUF", bmuf)
    day = M["chi"] < 90
    rop = (1.15 if day else 1.25)  # equinox, 1 kW isotropic
    show("operational MUF", max(f0[4] * rop, e0[4] if e0 else 0))
    best = max((m for m in modes if m[1]), key=lambda m: m[2])
    print(f"  strongest {best[0]} at {best[3]:.4f} deg")
    return es


def composite(path, month, ssn, hour, f, minel=3.0):
    d = path.d
    nl = math.ceil(d / 3000 - 1e-9)
    dl = d / nl
    ell = elevation(dl, 300)
    i90 = incidence(ell, 90)
    dh90 = R * (math.pi / 2 - ell - i90)
    nm = math.ceil(d / 4000 - 1e-9)
    while elevation(d / nm, 300) < minel * RAD:
        nm += 1
    dm = d / nm
    elm = elevation(dm, 300)
    ps = slant(nm, dm, elm)
    e0 = 139.6 - 20 * math.log10(ps)
    gap = min(10 * math.log10(d / (R * abs(math.sin(d / R)))), 15)
    c = [29.1996868566837e-6, 87.4376851991085e-9, 22.0776941764705e-12, 102.342990689362e-15,
         -92.4986988833091e-18, 25.8520201885984e-21, -2.40074637494790e-24]
    fd = sum(k * dm ** (i + 1) for i, k in enumerate(c))
    ends = [path.point(dm / 2), path.point(d - dm / 2)]
    fhs = [magnetic(*e)[0] for e in ends]
    fh = sum(fhs) / 2
    mid = path.point(d / 2)
    nxt = path.point(min(d / 2 + 1, d))
    brg = math.atan2(math.sin((nxt[1] - mid[1]) * RAD) * math.cos(nxt[0] * RAD),
                     math.cos(mid[0] * RAD) * math.sin(nxt[0] * RAD) -
                     math.sin(mid[0] * RAD) * math.cos(nxt[0] * RAD) * math.cos((nxt[1] - mid[1]) * RAD)) / RAD
    ns = abs(90 - math.fmod(abs(brg), 180)) / 90
    W, X, Y = 0.1 + 0.1 * ns, 1.2 - 1.0 * ns, 0.6 - 0.2 * ns

    def day_interp(v, h):
        h %= 24
        i = int(h)
        return v[i] + (v[(i + 1) % 24] - v[i]) * (h - i)

    kfs, fbm_now = [], []
    for e, fhe in zip(ends, fhs):
        fbm = []
        for h in range(24):
            fo, m, _ = layers(e[0], e[1], h)
            fz = fo + fhe / 2
            fbm.append(fz + (1.1 * fo * m - fz) * fd)
        noon = day_interp(fbm, 12 - e[1] / 15)
        low = min(fbm)
        kf = [(1.2 + W * b / noon + X * ((noon / b) ** (1 / 3) - 1) + Y * (low / noon) ** 2) * b for b in fbm]
        kfs.append(kf)
        fbm_now.append(fbm)
    fm24 = [min(a, b) for a, b in zip(*kfs)]
    pen = []
    for i in range(nl):
        pen += [path.point(i * dl + dh90), path.point((i + 1) * dl - dh90)]
    alat = abs(mid[0])
    aw_peak = 0.03 if mid[0] >= 0 else 0.0  # March
    aw = 0 if alat <= 30 else (aw_peak * (alat - 30) / 30 if alat < 60 else aw_peak * (90 - alat) / 30)
    fln = math.sqrt(d / 3000)
    fl24 = []
    for h in range(24):
        s = sun(month, h)
        tot = sum(math.sqrt(math.cos(zenith(s, *p) * RAD)) for p in pen if zenith(s, *p) < 90)
        fl24.append(max((5.3 * math.sqrt((1 + 0.009 * ssn) * tot / (math.cos(i90) * math.log(9.5e6 / ps))) - fh) * (aw + 1), fln))
    for now in range(24):
        if fl24[now - 1] >= 2 * fln and fl24[now] <= 2 * fln:
            for k in range(4):
                fl24[(now + k) % 24] = max(fl24[(now + k - 1) % 24] * 0.7945, fl24[(now + k) % 24])
            break
    fm, fl = day_interp(fm24, hour), day_interp(fl24, hour)
    a, b, cc = (fm + fh) ** 2, (fl + fh) ** 2, (f + fh) ** 2
    el = e0 * (1 - a / (a + b) * (b / cc + cc / a)) - 30 + 0 + 0 + gap + 0.17
    print(f"  composite hops fM {nm} fL {nl} elevation {elm / RAD:.4f}")
    for k, v in [("p' km", ps), ("E0", e0), ("Gap", gap), ("fH", fh), ("fM", fm), ("fL", fl), ("El dB(uV/m)", el),
                 ("basic MUF", day_interp([min(x, y) for x, y in zip(*fbm_now)], hour))]:
        show(k, v)
    return el


def blend(es, el, d):
    xs, xl = 10 ** (es / 100), 10 ** (el / 100)
    return 100 * math.log10(xs + (d - 7000) / 2000 * (xl - xs))


if __name__ == "__main__":
    print("short: 50N 10E -> 42N 22E, March, SSN 80, 12 UTC, 9 MHz")
    p = Path((50, 10), (42, 22), False)
    ray_hop(p, 3, 80, 12, 9.0)
    print("between: 50N 0E -> 38N 95W, March, SSN 80, 20 UTC, 14 MHz")
    p = Path((50, 0), (38, -95), False)
    es = ray_hop(p, 3, 80, 20, 14.0)
    el = composite(p, 3, 80, 20, 14.0)
    show("Ei dB(uV/m)", blend(es, el, p.d))
    print("long way: 51N 0E -> 35S 150E the long way round, March, SSN 80, 8 UTC, 17 MHz")
    p = Path((51, 0), (-35, 150), True)
    composite(p, 3, 80, 8, 17.0)

#!/usr/bin/env python3
"""hfp_serve's page in a real headless Chromium, driven over the DevTools
protocol on a pipe (no other package needed): the form typed into, the heat
map against /api/v1/predict, the continents against /api/v1/to, the map's
pixels against /api/v1/map, the hour slider, the keyboard, a 360 px screen,
no console error and no request to another host.

Usage: page_browser.py --serve HFP_SERVE [--chromium PATH] [--screenshot OUT.png]
                       [--narrow-screenshot OUT.png]
Exit 0: passed; 1: failed; 77: skipped (no chromium).
"""
import argparse
import base64
import json
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request
import zlib

SKIP = 77
# The station the test types; the figures it checks come from the server.
STATION = {"tx": "FN42", "rx": "JA", "month": "6", "ssn": "100", "power": "100",
           "mode": "ft8", "antenna": "D"}
BANDS = ["1.8", "3.5", "7", "10.1", "14", "18.1", "21", "24.9", "28"]


class Failed(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failed(what)


def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit, non-interlaced PNG."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    pos, idat, palette = 8, b"", None
    width = height = ctype = 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and interlace == 0, "PNG of depth %d, interlace %d" %
                  (depth, interlace))
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(idat)
    stride = width * channels
    prev = bytearray(stride)
    rows = []
    at = 0
    for _ in range(height):
        f = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if ctype == 3:
            rows.append([palette[v] for v in line])
        elif ctype in (0, 4):
            rows.append([(line[i],) * 3 for i in range(0, stride, channels)])
        else:
            rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
    return width, height, rows


class Browser:
    """One Chromium with one page, over --remote-debugging-pipe (fds 3, 4)."""

    def __init__(self, program, profile):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()

        def fds():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)

        self.proc = subprocess.Popen(
            [program, "--headless=new", "--remote-debugging-pipe", "--no-sandbox",
             "--disable-gpu", "--no-first-run", "--no-default-browser-check",
             "--disable-extensions", "--disable-background-networking", "--disable-sync",
             "--disable-component-update", "--disable-default-apps", "--mute-audio",
             "--hide-scrollbars", "--force-color-profile=srgb",
             "--user-data-dir=" + profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=fds, pass_fds=(3, 4))
        os.close(to_child_r)
        os.close(from_child_w)
        self.buf = b""
        self.next_id = 0
        self.events = []
        self.session = None
        target = self.call("Target.createTarget", {"url": "about:blank"}, root=True)
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target["targetId"], "flatten": True},
                                 root=True)["sessionId"]

    def close(self):
        try:
            self.call("Browser.close", {}, root=True, timeout=5)
        except Exception:  # noqa: BLE001 - ending anyway
            pass
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self.to_child)
        os.close(self.from_child)

    def _read(self, deadline):
        while b"\0" not in self.buf:
            left = deadline - time.monotonic()
            check(left > 0, "the browser did not answer in time")
            ready, _, _ = select.select([self.from_child], [], [], left)
            if ready:
                chunk = os.read(self.from_child, 1 << 16)
                check(chunk, "the browser ended")
                self.buf += chunk
        msg, self.buf = self.buf.split(b"\0", 1)
        return json.loads(msg)

    def call(self, method, params=None, root=False, timeout=30):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if not root:
            msg["sessionId"] = self.session
        os.write(self.to_child, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            m = self._read(deadline)
            if m.get("id") == self.next_id:
                check("error" not in m, "%s: %s" % (method, m.get("error")))
                return m.get("result", {})
            if "method" in m:
                self.events.append(m)

    def pump(self, seconds):
        """Events that come within `seconds`."""
        deadline = time.monotonic() + seconds
        try:
            while True:
                m = self._read(deadline)
                if "method" in m:
                    self.events.append(m)
        except Failed:
            pass

    def js(self, expression):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True})
        check("exceptionDetails" not in r, "script failed: %s: %s" %
              (expression[:80], r.get("exceptionDetails")))
        return r["result"].get("value")

    def wait_for(self, expression, what, seconds=30):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.js(expression):
                return
            time.sleep(0.05)
        raise Failed("never came: " + what)

    def key(self, name, code, vk, text=None, shift=False):
        base = {"key": name, "code": code, "windowsVirtualKeyCode": vk,
                "nativeVirtualKeyCode": vk, "modifiers": 8 if shift else 0}
        down = dict(base, type="keyDown" if text else "rawKeyDown")
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", dict(base, type="keyUp"))

    def type_into(self, element_id, text):
        self.js("(() => { const e = document.getElementById(%s); e.focus(); e.select(); "
                "return true; })()" % json.dumps(element_id))
        self.call("Input.insertText", {"text": text})

    def viewport(self, width, height, mobile):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})


def get(url):
    with urllib.request.urlopen(url, timeout=60) as r:
        return r.read()


def start_server(program, folder):
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "XDG_CACHE_HOME": folder + "/cache",
           "XDG_CONFIG_HOME": folder + "/config", "LC_ALL": "C"}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    proc = subprocess.Popen([program, "--listen", "127.0.0.1:0", "--jobs", "4"], cwd=folder,
                            env=env, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
    line = proc.stdout.readline().decode()
    check(line.startswith("hfp_serve: listening on 127.0.0.1:"), "hfp_serve said " + repr(line))
    return proc, "http://127.0.0.1:" + line.rsplit(":", 1)[1].strip()


def chromium_program(given):
    if given:
        return given
    if os.environ.get("MVX_CHROMIUM"):
        return os.environ["MVX_CHROMIUM"]
    return shutil.which("chromium") or shutil.which("chromium-browser")


def station_query(extra):
    q = [("tx", STATION["tx"]), ("month", STATION["month"]), ("ssn", STATION["ssn"]),
         ("power", STATION["power"] + "W"), ("mode", STATION["mode"]),
         ("tx-antenna", STATION["antenna"])]
    return urllib.parse.urlencode(q + extra)


def run(b, base, screenshot, narrow):
    b.call("Runtime.enable")
    b.call("Log.enable")
    b.call("Network.enable")
    b.call("Page.enable")
    b.viewport(1000, 900, False)
    b.call("Page.navigate", {"url": base + "/"})
    b.wait_for("document.readyState === 'complete' && !!document.getElementById('tx')",
               "the page")

    # Typed as a person would, then Enter in the last field.
    b.type_into("tx", STATION["tx"])
    b.type_into("rx", STATION["rx"])
    b.js("(() => { for (const [id, v] of [['month', %s], ['ssn', %s], ['power', %s], "
         "['powerUnit', 'W'], ['mode', %s], ['antenna', %s], ['band', '14'], ['hour', '3']]) "
         "{ const e = document.getElementById(id); e.value = v; "
         "e.dispatchEvent(new Event('change')); } return true; })()" %
         (json.dumps(STATION["month"]), json.dumps(STATION["ssn"]),
          json.dumps(STATION["power"]), json.dumps(STATION["mode"]),
          json.dumps(STATION["antenna"])))
    b.js("document.getElementById('rx').focus(), true")
    b.key("Enter", "Enter", 13, "\r")
    b.wait_for("document.querySelectorAll('#heat .cell').length === 216 && "
               "document.querySelectorAll('#to tr').length === 7 && "
               "document.getElementById('map').complete && "
               "document.getElementById('map').naturalWidth > 0", "heat map, matrix and map")
    status = b.js("document.getElementById('status').textContent")
    check("km" in status, "status after the prediction: " + status)

    # The heat map: 24 hours x 9 bands, each the server's total reliability.
    doc = json.loads(get(base + "/api/v1/predict?" + station_query([("rx", STATION["rx"])])))
    want = {}
    for r in doc["rows"]:
        want[(int(r["time_utc"][:2]), "%g" % r["freq_mhz"])] = (
            None if r["mode"] == "none" else r["totrel_pct"])
    got = b.js("[...document.querySelectorAll('#heat .cell')].map(c => [Number(c.dataset.hour), "
               "c.dataset.band, c.dataset.totrel, c.getAttribute('aria-label')])")
    check(len(got) == 216, "cells: %d" % len(got))
    seen = set()
    for hour, band, totrel, label in got:
        seen.add((hour, band))
        w = want[(hour, band)]
        check(totrel == ("" if w is None else str(w)),
              "cell %02d:00 %s MHz shows %r, the API %r" % (hour, band, totrel, w))
        check(label.startswith("%02d:00 UTC, %s MHz" % (hour, band)), "label " + label)
        if w is not None:
            check("total reliability %d %%" % w in label, "label " + label)
    check(seen == {(h, f) for h in range(24) for f in BANDS}, "cells not every hour and band")
    # One hour framed as now (whichever it is), its nine cells with it.
    now = b.js("[[...document.querySelectorAll('#heat .hour.now')].map(e => e.dataset.hour), "
               "[...document.querySelectorAll('#heat .cell.now')].map(e => e.dataset.hour)]")
    check(len(now[0]) == 1 and now[1] == now[0] * 9, "the hour marked now: %r" % now)
    muf = b.js("document.querySelector('#muf .over').getAttribute('points')")
    check(len(muf.split()) >= 12, "MUF curve points: " + muf)

    # The pointer on a cell shows its figures.
    spot = b.js("(() => { const c = document.querySelector('#heat .cell[data-hour=\"7\"]"
                "[data-band=\"14\"]'); const r = c.getBoundingClientRect(); "
                "return [r.left + r.width / 2, r.top + r.height / 2, "
                "c.getAttribute('aria-label')]; })()")
    b.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": spot[0], "y": spot[1]})
    b.wait_for("document.getElementById('cellInfo').textContent === %s" % json.dumps(spot[2]),
               "the figures of the cell under the pointer")

    # The places search fills a field from /api/v1/places.
    b.type_into("q", "ja")
    b.key("Enter", "Enter", 13, "\r")
    b.wait_for("[...document.querySelectorAll('#found li')].some(l => "
               "l.textContent.startsWith('Japan (JA)'))", "the places found")
    b.js("(() => { document.getElementById('rx').value = ''; const li = "
         "[...document.querySelectorAll('#found li')].find(l => "
         "l.textContent.startsWith('Japan (JA)')); li.querySelectorAll('button')[1].click(); "
         "return true; })()")
    check(b.js("document.getElementById('rx').value") == "JA", "the search did not fill rx")

    # The continents at the slider's hour, as /api/v1/to gives them.
    def check_to(hour):
        to = json.loads(get(base + "/api/v1/to?" + station_query(
            [("to", "continents"), ("hours", str(hour))])))
        cells = b.js("[...document.querySelectorAll('#to tr')].slice(1).map(r => "
                     "[...r.querySelectorAll('td')].map(td => td.textContent))")
        check(len(cells) == len(to["destinations"]) == 6, "continent rows %d" % len(cells))
        for row, d in zip(cells, to["destinations"]):
            w = ["" if v is None else str(v) for v in d["hours"][0]["totrel_pct"]]
            check(row == w, "%s: page %r, API %r" % (d["name"], row, w))
        caption = b.js("document.querySelector('#to caption').textContent")
        check("%02d:00" % hour in caption, "matrix caption " + caption)

    check_to(3)

    # The map: the server's picture of 14 MHz at the slider's hour, pixel for pixel.
    def check_map(hour):
        src = b.js("document.getElementById('map').getAttribute('src')")
        params = dict(urllib.parse.parse_qsl(src.split("?", 1)[1]))
        check(params.get("freqs") == "14" and params.get("hours") == str(hour) and
              params.get("tx") == STATION["tx"] and params.get("format") == "png",
              "map asked as " + src)
        png = get(base + "/api/v1/map?" + station_query(
            [("freqs", "14"), ("hours", str(hour)), ("format", "png")]))
        width, height, rows = decode_png(png)
        shown = b.js("(() => { const i = document.getElementById('map'); "
                     "const c = document.createElement('canvas'); c.width = i.naturalWidth; "
                     "c.height = i.naturalHeight; const g = c.getContext('2d'); "
                     "g.drawImage(i, 0, 0); const d = g.getImageData(0, 0, c.width, c.height)"
                     ".data; const out = []; for (let y = 5; y < c.height; y += 37) "
                     "for (let x = 3; x < c.width; x += 41) { const k = 4 * (y * c.width + x); "
                     "out.push([x, y, d[k], d[k + 1], d[k + 2]]); } "
                     "return [c.width, c.height, out]; })()")
        check(shown[0] == width and shown[1] == height,
              "map %dx%d on the page, %dx%d from the API" % (shown[0], shown[1], width, height))
        colours = set()
        for x, y, r, g, bl in shown[2]:
            w = rows[y][x]
            colours.add(w)
            check(max(abs(r - w[0]), abs(g - w[1]), abs(bl - w[2])) <= 2,
                  "map pixel %d,%d: page %r, API %r" % (x, y, (r, g, bl), w))
        check(len(colours) > 5, "the map is nearly one colour")
        return png

    first_map = check_map(3)

    # The slider by the keyboard: one hour on, a new map and matrix.
    b.js("document.getElementById('hour').focus(), true")
    b.key("ArrowRight", "ArrowRight", 39)
    b.wait_for("document.getElementById('hourText').textContent === '04:00 UTC' && "
               "document.getElementById('map').getAttribute('src').includes('hours=4') && "
               "document.getElementById('map').complete && "
               "document.querySelector('#to caption').textContent.includes('04:00')",
               "the slider's next hour")
    check(check_map(4) != first_map, "the map did not change with the hour")
    check_to(4)

    # Keyboard alone: Tab from the top reaches a heat-map cell, arrows move in the grid.
    b.js("document.activeElement && document.activeElement.blur(), window.scrollTo(0, 0), true")
    reached = False
    for _ in range(40):
        b.key("Tab", "Tab", 9)
        if b.js("document.activeElement.classList.contains('cell')"):
            reached = True
            break
    check(reached, "Tab never reached a heat-map cell")
    start = b.js("[Number(document.activeElement.dataset.hour), document.activeElement.dataset.band]")
    b.key("ArrowRight", "ArrowRight", 39)
    b.key("ArrowDown", "ArrowDown", 40)
    moved = b.js("[Number(document.activeElement.dataset.hour), document.activeElement.dataset.band,"
                 " document.getElementById('cellInfo').textContent === "
                 "document.activeElement.getAttribute('aria-label'),"
                 " getComputedStyle(document.activeElement).outlineStyle]")
    check(moved[0] == start[0] + 1, "ArrowRight went from %r to %r" % (start, moved))
    check(BANDS.index(moved[1]) == BANDS.index(start[1]) - 1,
          "ArrowDown went from %r to %r" % (start, moved))
    check(moved[2], "the focused cell's figures are not shown")
    check(moved[3] != "none", "the focused cell has no visible outline")

    # Remembered: a reload fills the form from local storage.
    b.call("Page.reload")
    b.wait_for("document.readyState === 'complete' && "
               "document.getElementById('tx').value === %s && "
               "document.querySelectorAll('#heat .cell').length === 216" %
               json.dumps(STATION["tx"]), "the form from local storage")

    # 360 px wide: nothing wider than the screen.
    b.viewport(360, 740, True)
    b.pump(0.5)
    wide = b.js("[document.documentElement.scrollWidth, document.documentElement.clientWidth]")
    check(wide[0] <= wide[1] <= 360, "at 360 px the page is %d px wide" % wide[0])
    shot = base64.b64decode(b.call("Page.captureScreenshot", {"format": "png"})["data"])
    if narrow:
        with open(narrow, "wb") as f:
            f.write(shot)
    sw, sh, srows = decode_png(shot)
    check(sw == 360 and sh == 740, "screenshot %dx%d" % (sw, sh))
    check(len({p for row in srows[::10] for p in row[::10]}) > 10, "the screenshot is blank")

    if screenshot:
        # The form, the heat map, the continents and the top of the map.
        b.viewport(720, 1180, False)
        b.js("window.scrollTo(0, 0), true")
        b.pump(0.5)
        with open(screenshot, "wb") as f:
            f.write(base64.b64decode(b.call("Page.captureScreenshot",
                                            {"format": "png"})["data"]))

    # Nothing went wrong on the page, and nothing was asked of another host.
    b.pump(0.3)
    errors, elsewhere = [], []
    for e in b.events:
        m, p = e["method"], e.get("params", {})
        if m == "Runtime.exceptionThrown":
            errors.append(p["exceptionDetails"].get("text"))
        elif m == "Runtime.consoleAPICalled" and p.get("type") in ("error", "assert"):
            errors.append(str(p.get("args")))
        elif m == "Log.entryAdded" and p["entry"].get("level") == "error":
            errors.append(p["entry"].get("text"))
        elif m == "Network.requestWillBeSent":
            url = p["request"]["url"]
            if not (url.startswith(base + "/") or url.startswith("data:")):
                elsewhere.append(url)
    check(not errors, "errors on the page: %r" % errors)
    check(not elsewhere, "requests to another host: %r" % elsewhere)
    check(sum(e["method"] == "Network.requestWillBeSent" for e in b.events) > 5,
          "the network was not watched")


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--serve", required=True)
    a.add_argument("--chromium")
    a.add_argument("--screenshot", help="the top of the page at 720 px into this PNG")
    a.add_argument("--narrow-screenshot", help="the screen at 360 px into this PNG")
    args = a.parse_args()
    program = chromium_program(args.chromium)
    if not program:
        print("SKIPPED: no chromium on PATH and MVX_CHROMIUM not set")
        return SKIP
    serve = os.path.abspath(args.serve)
    folder = tempfile.mkdtemp(prefix="serve-page-")
    server = browser = None
    try:
        server, base = start_server(serve, folder)
        browser = Browser(program, os.path.join(folder, "profile"))
        run(browser, base, args.screenshot and os.path.abspath(args.screenshot),
            args.narrow_screenshot and os.path.abspath(args.narrow_screenshot))
        print("the page passed in %s" % program)
        return 0
    except Failed as e:
        print("FAILED: %s" % e)
        return 1
    finally:
        if browser:
            browser.close()
        if server:
            server.terminate()
            server.wait(timeout=20)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The web build in a real browser, served by a real brickloft-server on 127.0.0.1 (--site, its
embedded store): play an autoplayed run in headless chromium, read its summary line from the page's
DOM, look for the tower's palette in a screenshot, open the page again with the same browser profile
to find the run's coins kept in IndexedDB, then choose a name on the name page through the page's
own text field and find the run's best verified on the server's board.

    tests/web/web_page_test.py [--site DIR] [--server-binary FILE] [--screenshot FILE]
                               [--keep-profile DIR]

Exit code 0 when every check holds; each check prints one line.
"""
import argparse
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from headless_browser import BrowserError, HeadlessBrowser  # noqa: E402
import web_app_checks  # noqa: E402

RUN_QUERY = "?autoplay&frames=3000&seed=3"
# A careless bot: its runs end, so the visit makes a best to send.
ONLINE_QUERY = "?autoplay&autoplay-error=0.6&frames=2400&seed=5"
# The browser window: a phone's portrait shape, small enough for a software renderer.
WIDTH, HEIGHT = 360, 640


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG, as browsers write them."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("unsupported PNG layout")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def tower_palette():
    """The four tile colours of the first tower skin, the one a fresh profile plays with."""
    with open(os.path.join(ROOT, "src", "game", "TowerSkins.h")) as f:
        text = f.read()
    block = text[text.index("SKINS = {{"):]
    block = block[:block.index("}}}}") + 1]
    colours = [tuple(int(v) for v in m) for m in re.findall(r"\{(\d+), (\d+), (\d+), 255\}", block)]
    if len(colours) != 4:
        raise ValueError("cannot read the first skin's palette from TowerSkins.h")
    return colours


def chroma(c):
    s = max(1, c[0] + c[1] + c[2])
    return (c[0] / s, c[1] / s, c[2] / s)


def palette_pixels(rows, palette):
    """Pixels whose hue (channel proportions: lit faces keep them) is one of the palette's, for
    each palette colour. Grey and near-grey pixels (the sky, texts, veils) count for none."""
    targets = [chroma(p) for p in palette]
    counts = [0] * len(palette)
    for row in rows:
        for c in row:
            if max(c) - min(c) < 40:
                continue
            h = chroma(c)
            distances = [sum((a - b) ** 2 for a, b in zip(h, t)) for t in targets]
            best = min(range(len(targets)), key=distances.__getitem__)
            if distances[best] < 0.0009:
                counts[best] += 1
    return counts


BOARD = "CgkIbrickloftTOPSC"
NAME = "Web Ada"


def default_server_binary():
    for config in ("test", "release"):
        path = os.path.join(ROOT, "build", config, "brickloft-server")
        if os.path.exists(path):
            return path
    return os.path.join(ROOT, "build", "release", "brickloft-server")


class PageServer:
    """web/serve.py on 127.0.0.1 (a secure context: service workers run there). `port` 0 picks a
    free one; a server started again on the same port is the same origin to the browser."""

    def __init__(self, site, port=0):
        self.site = site
        self._port_file = tempfile.mktemp(prefix="brickloft-web-port-")
        self._process = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "web", "serve.py"), "--port", str(port), "--port-file",
             self._port_file, site],
            stdout=subprocess.DEVNULL,
        )
        deadline = time.monotonic() + 20
        while not os.path.exists(self._port_file):
            if self._process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the page server did not start")
            time.sleep(0.05)
        with open(self._port_file) as f:
            self.port = int(f.read())
        self.url = "http://127.0.0.1:%d/" % self.port

    def close(self):
        self._process.terminate()
        self._process.wait()
        os.unlink(self._port_file)


class Server:
    """brickloft-server serving the page itself: the page plays on its own origin. The autoplay bot
    plays the runs, so its sessions are accepted."""

    def __init__(self, binary, site):
        self.site = site
        self._data = tempfile.mkdtemp(prefix="brickloft-web-server-")
        self._process = subprocess.Popen(
            [binary, "--listen", "127.0.0.1:0", "--data", self._data, "--site", site,
             "--accept-bot-sessions", "--keep-refused", "4"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        )
        line = self._process.stdout.readline()
        match = re.search(r"listening on (http://127\.0\.0\.1:\d+)", line)
        if not match:
            raise RuntimeError("the leaderboard server did not start: " + line)
        self.url = match.group(1) + "/"
        self.port = int(self.url.rstrip("/").rsplit(":", 1)[1])

    def get(self, path):
        with urllib.request.urlopen(self.url + path.lstrip("/"), timeout=10) as answer:
            return answer.read().decode()

    def counter(self, line):
        for row in self.get("/metrics").splitlines():
            if row.startswith(line + " "):
                return float(row.split()[-1])
        return 0

    def refused_sessions(self):
        """The sessions the server refused (it keeps the newest few): the files' paths."""
        folder = os.path.join(self._data, "refused")
        return sorted(os.path.join(folder, f) for f in os.listdir(folder)) if os.path.isdir(folder) else []

    def close(self):
        self._process.terminate()
        self._process.wait()
        subprocess.run(["rm", "-rf", self._data])


def summary_of(browser, timeout):
    text = browser.wait_for(
        "document.body.getAttribute('data-state') === 'failed' ? 'failed: ' + "
        "document.getElementById('message').textContent : document.getElementById('summary').textContent",
        timeout,
    )
    if text.startswith("failed: "):
        raise BrowserError("the page reports: " + text[8:])
    # The same line is in the DOM as the browser would dump it.
    dom = browser.dom()
    match = re.search(r'<pre id="summary">([^<]*)</pre>', dom)
    if not match or match.group(1) != text:
        raise BrowserError("the summary is not in the page's DOM")
    return json.loads(match.group(1))


# The home page's settings gear and the bar's name button, found by their faces' colours
# (PageKit's blue and purple) in the bottom left of the page.
GEAR_BLUE = (77, 133, 235)
NAME_PURPLE = (153, 107, 230)


def find_button(browser, colour, left, top, right, bottom):
    """The middle of the pixels of `colour` in the box, or None when there are too few."""
    path = tempfile.mktemp(suffix=".png")
    browser.screenshot(path)
    _, _, rows = read_png(path)
    os.unlink(path)
    xs, ys = [], []
    for y in range(top, bottom):
        for x in range(left, right):
            if all(abs(a - b) <= 24 for a, b in zip(rows[y][x], colour)):
                xs.append(x)
                ys.append(y)
    if len(xs) < 200:
        return None
    return sum(xs) // len(xs), sum(ys) // len(ys)


def wait_for_button(browser, colour, box, timeout):
    deadline = time.monotonic() + timeout
    while True:
        found = find_button(browser, colour, *box)
        if found:
            return found
        if time.monotonic() > deadline:
            raise BrowserError("no button of colour %s in %s" % (colour, box))
        time.sleep(0.5)


def choose_name(browser, check):
    field = "Module.brickloftTextField"
    # The home page is up once its gear is drawn; the bar slides out beside it.
    gear = wait_for_button(browser, GEAR_BLUE, (0, HEIGHT // 2, WIDTH // 3, HEIGHT), 60)
    browser.click(*gear)
    name = wait_for_button(browser, NAME_PURPLE, (gear[0] + 30, gear[1] - 30, 268, gear[1] + 30), 10)
    time.sleep(0.5)  # until the bar stands still: it takes no tap while it slides
    browser.click(*name)
    browser.wait_for("%s && %s.brickloftWanted" % (field, field), 20)
    focused = browser.wait_for("document.activeElement === %s && 'focused'" % field, 10)
    check(focused == "focused", "the name page gives the page's text field the focus (the keyboard)")
    for _ in range(16):
        for kind in ("keyDown", "keyUp"):
            browser.call("Input.dispatchKeyEvent", {"type": kind, "key": "Backspace", "code": "Backspace",
                                                    "windowsVirtualKeyCode": 8})
    browser.call("Input.insertText", {"text": NAME})
    for kind, extra in (("keyDown", {"text": "\r"}), ("keyUp", {})):
        params = {"type": kind, "key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13}
        params.update(extra)
        browser.call("Input.dispatchKeyEvent", params)
    done = browser.wait_for("!%s.brickloftWanted && 'closed'" % field, 20)
    check(done == "closed", "Return on the field confirms the name and the page lets the field go")


def wait_for_entry(server, name, score, timeout):
    """The board's entry of `name` once it holds `score`, or None after `timeout` s."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        board = json.loads(server.get("/v1/boards/%s/top" % BOARD))
        for entry in board["entries"]:
            if entry["name"] == name and entry["score"] == score:
                return entry
        time.sleep(0.5)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web", "site"))
    parser.add_argument("--server-binary", default=default_server_binary())
    parser.add_argument("--screenshot", default=os.path.join(ROOT, "build", "web", "autoplay-3000.png"))
    parser.add_argument("--keep-profile")
    options = parser.parse_args()

    failures = []

    def check(ok, text):
        print(("ok    " if ok else "FAIL  ") + text, flush=True)
        if not ok:
            failures.append(text)

    server = Server(options.server_binary, options.site)
    profile = options.keep_profile or tempfile.mkdtemp(prefix="brickloft-web-profile-")
    try:
        with HeadlessBrowser(profile, WIDTH, HEIGHT) as browser:
            started = time.monotonic()
            browser.open(server.url + RUN_QUERY)
            first_frame = float(browser.wait_for("document.body.getAttribute('data-first-frame-ms')", 60))
            bar = browser.evaluate("parseFloat(document.getElementById('fill').style.width)")
            check(bar >= 99.9, "the loading bar was full when the game came up (%s%%)" % bar)
            run = summary_of(browser, 600)
            seconds = time.monotonic() - started
            print("      first frame after %.0f ms (cold); 3000 frames in %.0f s" % (first_frame, seconds))
            print("      " + json.dumps(run))
            check(run.get("frames") == 3000, "the run played its 3000 frames")
            check(run.get("score", 0) > 0, "the run scored (score %s)" % run.get("score"))
            check(run.get("coins", 0) > 0, "the run paid coins (%s)" % run.get("coins"))

            browser.screenshot(options.screenshot)
            width, height, rows = read_png(options.screenshot)
            counts = palette_pixels(rows, tower_palette())
            check((width, height) == (WIDTH, HEIGHT), "the screenshot is the window (%dx%d)" % (width, height))
            check(sum(counts) >= 2000 and sum(1 for n in counts if n >= 50) >= 2,
                  "the tower's palette is on screen (pixels per colour %s, %s)" % (counts, options.screenshot))

            browser.wait_for("document.body.getAttribute('data-saved')", 30)

            # The page as an app: what it downloaded, its manifest, its worker, installable.
            web_app_checks.check_download_size(browser, options.site, check)
            web_app_checks.check_manifest(browser, server, check)
            web_app_checks.check_offline_ready(browser, check)

        # The next visit: the same browser profile, so the same IndexedDB.
        with HeadlessBrowser(profile, WIDTH, HEIGHT) as browser:
            browser.open(server.url + "?frames=2")
            warm = float(browser.wait_for("document.body.getAttribute('data-first-frame-ms')", 60))
            again = summary_of(browser, 60)
            marks = browser.evaluate("['data-wasm-ready-ms', 'data-main-ms'].map(function (k) {"
                                     " return document.body.getAttribute(k); })")
            print("      first frame after %.0f ms (warm cache; the wasm ready at %s ms, main at %s ms)"
                  % (warm, marks[0], marks[1]))
            # A figure, not a check: this machine's load decides it (the goal is 600 ms).
            print("      goal for a warm first frame: %d ms" % web_app_checks.WARM_FIRST_FRAME_MS)
            check(again.get("coins") == run.get("coins"),
                  "the coins were kept in IndexedDB (%s, then %s)" % (run.get("coins"), again.get("coins")))
            check(again.get("best") == run.get("best"),
                  "the best score was kept (%s, then %s)" % (run.get("best"), again.get("best")))
        # A visit where the player plays: a click starts the sound and gives the page its back
        # entry, and the browser's back gesture reaches the game as its back key.
        with HeadlessBrowser(profile, WIDTH, HEIGHT) as browser:
            browser.open(server.url + "?seed=2")
            browser.wait_for("document.body.getAttribute('data-first-frame-ms')", 60)
            before = browser.evaluate("history.length")
            browser.click(WIDTH // 2, HEIGHT // 2)
            armed = browser.wait_for("Module.brickloftPage.armed && history.length", 10)
            check(armed == before + 1, "the first click gives the page a back entry (history %s -> %s)"
                  % (before, armed))
            sound = browser.wait_for("Module.SDL2 && Module.SDL2.audioContext.state === 'running' && 'running'", 10)
            check(sound == "running", "the sound runs after the first click")
            browser.evaluate("history.back(), 1")
            taken = browser.wait_for(
                "!Module.brickloftPage.armed && Module.brickloftPage.backPresses === 0 && location.href", 10)
            check(taken == server.url + "?seed=2", "the back gesture is the game's back key, the page stays")

        # Online: the name first, from the settings bar's name button on the home page, typed
        # through the page's own field (a phone's keyboard types there); then runs whose best goes
        # to the server with the session's replay, which the server plays again before it ranks it.
        with HeadlessBrowser(profile, WIDTH, HEIGHT) as browser:
            # No banner yet (the ad networks take a minute): the home page's bottom row stays put.
            browser.open(server.url + "?seed=4&ad-load-seconds=60&frames=1800")
            browser.wait_for("document.body.getAttribute('data-first-frame-ms')", 60)
            choose_name(browser, check)
            summary_of(browser, 120)
            browser.wait_for("document.body.getAttribute('data-saved')", 30)
        with HeadlessBrowser(profile, WIDTH, HEIGHT) as browser:
            browser.open(server.url + ONLINE_QUERY)
            online = summary_of(browser, 600)
            print("      " + json.dumps(online))
            check(online.get("best", 0) > 0 and online.get("runs", 0) > 0,
                  "the online visit's runs ended (best %s)" % online.get("best"))
            browser.wait_for("document.body.getAttribute('data-saved')", 30)
        # What the last frames could not send waits in the page's folder for the next visit.
        with HeadlessBrowser(profile, WIDTH, HEIGHT) as browser:
            browser.open(server.url + "?frames=900")
            summary_of(browser, 120)
            entry = wait_for_entry(server, NAME, online.get("best"), 60)
        registered = server.counter('brickloft_requests_total{route="players",code="201"}')
        answered = server.counter('brickloft_verifications_total{outcome="proven"}') + server.counter(
            'brickloft_verifications_total{outcome="refused"}')
        check(registered == 1 and answered >= 1,
              "the named player registered once and the best went to the server with its session "
              "(%d registered, %d verified or refused)" % (registered, answered))
        # The server played the page's session on its desktop build to the same digests.
        check(entry is not None and server.counter('brickloft_verifications_total{outcome="proven"}') >= 1,
              "the best is verified and on the server's board under the chosen name (%s%s)"
              % (entry, "; refused sessions kept: " + ", ".join(server.refused_sessions())
                 if server.refused_sessions() else ""))

        # A browser without WebGL 2 says so instead of showing nothing.
        with HeadlessBrowser(profile + "-nogl", WIDTH, HEIGHT, extra_args=["--disable-webgl2"]) as browser:
            browser.open(server.url)
            state = browser.wait_for("document.body.getAttribute('data-state')", 30)
            text = browser.evaluate("document.getElementById('message').textContent")
            check(state == "failed" and "WebGL 2" in text, "without WebGL 2 the page says so: " + text)

        # The network gone: the same origin, nobody serving it.
        port = server.port
        server.close()
        server = None
        web_app_checks.check_offline_run(profile, options.site, port, (WIDTH, HEIGHT), check)
        web_app_checks.check_update(profile + "-update", options.site, (WIDTH, HEIGHT), check, PageServer)
        server = PageServer(options.site)
        web_app_checks.check_touch(profile + "-touch", server.url, (WIDTH, HEIGHT), check)
        web_app_checks.check_frame_rate(profile + "-fps", server.url, (WIDTH, HEIGHT), check)
    except BrowserError as error:
        check(False, str(error))
    finally:
        if server:
            server.close()
        if not options.keep_profile:
            subprocess.run(["rm", "-rf", profile] + [profile + s for s in ("-nogl", "-update", "-touch", "-fps")])

    if failures:
        print("web page test: %d check(s) failed" % len(failures))
        return 1
    print("web page test: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

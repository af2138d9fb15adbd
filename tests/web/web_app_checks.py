"""The page as an installed app, for web_page_test.py: its manifest and icons, the service worker,
installability, the download's size, play with the network gone, the update to a new build, touch
play, and the frame rate on a slow phone's CPU. Each check reports through `check(ok, text)`."""
import json
import os
import re
import shutil
import time

from headless_browser import HeadlessBrowser

# The page's download, compressed, on a first visit: everything the browser fetches for it.
DOWNLOAD_LIMIT = int(1.2 * 1048576)
# The goal for the first frame of a visit from the cache (printed: a figure, not a check).
WARM_FIRST_FRAME_MS = 600

SUMMARY_NOW = "window.brickloftSummaryNow && brickloftSummaryNow()"
# Before the page's own scripts: what the page asks the motor for, and menus nobody refused.
RECORDERS = """
window.__vibrations = [];
navigator.vibrate = function (pattern) { window.__vibrations.push(pattern); return true; };
window.__menus = 0;
addEventListener('contextmenu', function (event) {
  setTimeout(function () { if (!event.defaultPrevented) window.__menus++; }, 0);
}, true);
"""


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def check_manifest(browser, server, check):
    manifest_url = server.url + "manifest.webmanifest"
    answer = browser.call("Page.getAppManifest")
    check(answer.get("url") == manifest_url and not answer.get("errors"),
          "the page links its manifest (%s, errors %s)" % (answer.get("url"), answer.get("errors")))
    manifest = json.loads(answer.get("data") or "{}")
    check(manifest.get("name") == "Brickloft" and manifest.get("short_name") == "Brickloft",
          "the manifest names the game (%s, %s)" % (manifest.get("name"), manifest.get("short_name")))
    check(manifest.get("start_url") == "./" and manifest.get("display") in ("fullscreen", "standalone")
          and manifest.get("orientation") == "portrait",
          "it starts at the page, %s, %s" % (manifest.get("display"), manifest.get("orientation")))
    colour = re.compile(r"^#[0-9a-fA-F]{6}$")
    check(bool(colour.match(manifest.get("theme_color", ""))) and bool(colour.match(manifest.get("background_color", ""))),
          "theme and background colours (%s, %s)" % (manifest.get("theme_color"), manifest.get("background_color")))
    found = {}
    for icon in manifest.get("icons", []):
        path = os.path.join(server.site, icon["src"])
        with open(path, "rb") as f:
            size = png_size(f.read())
        found[(icon["sizes"], icon.get("purpose", "any"))] = size
    wanted = {("192x192", "any"): (192, 192), ("512x512", "any"): (512, 512), ("512x512", "maskable"): (512, 512)}
    check(all(found.get(k) == v for k, v in wanted.items()),
          "icons 192 and 512 px and a maskable one, each the size it says (%s)" % found)


def check_offline_ready(browser, check):
    state = browser.wait_for(
        "navigator.serviceWorker.ready.then(function (r) { return r.active && r.active.state; })", 60)
    check(state == "activated", "the service worker is active (%s)" % state)
    controlled = browser.wait_for("!!navigator.serviceWorker.controller", 30)
    check(controlled, "and serves the page")
    caches = browser.evaluate("caches.keys()")
    build = browser.evaluate("document.documentElement.getAttribute('data-build')")
    check(len(caches) == 1 and caches[0].endswith("-" + build), "one cache, this build's (%s)" % caches)
    errors = browser.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    check(errors == [], "Chromium can install it (installability errors: %s)" % errors)


def worker_files(site):
    """What the service worker keeps (and so fetches on a first visit), as the server sends each
    to a browser that takes Brotli."""
    with open(os.path.join(site, "sw.js")) as f:
        block = re.search(r"var FILES = \[(.*?)\];", f.read(), re.S).group(1)
    names = [re.sub(r"\?v=.*", "", n) for n in re.findall(r"'([^']+)'", block)]
    names = ["index.html" if n == "./" else n for n in names] + ["sw.js"]
    sizes = {}
    for name in names:
        path = os.path.join(site, name)
        for suffix in (".br", ".gz", ""):
            if os.path.exists(path + suffix):
                sizes[name] = os.path.getsize(path + suffix)
                break
    return sizes


def check_download_size(browser, site, check):
    """The first visit's transfer: what the page fetched, and all the worker keeps besides."""
    kept = worker_files(site)
    everything = sum(kept.values())
    entries = browser.evaluate(
        "performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
        ".map(function (e) { return [e.name, e.transferSize, e.decodedBodySize]; })")
    transferred = sum(e[1] for e in entries)
    unpacked = sum(e[2] for e in entries)
    biggest = sorted(entries, key=lambda e: -e[1])[:4]
    print("      download: %.2f MB compressed (%.2f MB unpacked); largest %s" % (
        transferred / 1048576, unpacked / 1048576,
        ", ".join("%s %.0f KB" % (e[0].rsplit("/", 1)[-1].split("?")[0], e[1] / 1024) for e in biggest)))
    print("      the worker's copy of the build: %.2f MB compressed (%s)" % (
        everything / 1048576, ", ".join("%s %.0f KB" % (n, b / 1024) for n, b in kept.items())))
    check(0 < transferred <= DOWNLOAD_LIMIT and everything <= DOWNLOAD_LIMIT,
          "the page's download is at most %.1f MB compressed (%.2f MB fetched by the page, %.2f MB for "
          "all the worker keeps)" % (DOWNLOAD_LIMIT / 1048576, transferred / 1048576, everything / 1048576))


def summary_now(browser):
    return browser.evaluate(SUMMARY_NOW) or {}


def run_to_summary(browser, url, timeout, **open_args):
    browser.open(url, **open_args)
    text = browser.wait_for("document.getElementById('summary').textContent || "
                            "(document.body.getAttribute('data-state') === 'failed' && 'failed')", timeout)
    return json.loads(text) if text != "failed" else {}


def check_offline_run(profile, site, port, size, check):
    """The server is gone: the page must still start and play a whole run from the worker's copy."""
    with HeadlessBrowser(profile, *size) as browser:
        url = "http://127.0.0.1:%d/?autoplay&frames=1200&seed=3" % port
        run = run_to_summary(browser, url, 300)
        print("      offline: " + json.dumps(run))
        check(run.get("frames") == 1200 and run.get("score", 0) > 0,
              "with the server stopped the page starts and plays a run (score %s)" % run.get("score"))


def new_build(site, copy):
    """A copy of the site that is another build: the same game under another build id."""
    with open(os.path.join(site, "sw.js")) as f:
        old = re.search(r"var BUILD = '([0-9a-f]+)'", f.read()).group(1)
    new = old[::-1] if old[::-1] != old else "f" + old[1:]
    for name in ("index.html", "sw.js"):
        path = os.path.join(copy, name)
        with open(path) as f:
            text = f.read().replace(old, new)
        with open(path, "w") as f:
            f.write(text)
        for packed in (path + ".gz", path + ".br"):
            if os.path.exists(packed):
                os.unlink(packed)
    return old, new


def check_update(profile, site, size, check, make_server):
    copy = profile + "-site"
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(site, copy)
    server = make_server(copy)
    try:
        with HeadlessBrowser(profile, *size) as browser:
            run_to_summary(browser, server.url + "?frames=60", 120)
            browser.wait_for("navigator.serviceWorker.ready.then(function (r) { return !!r.active; })", 60)
            first = browser.evaluate("document.documentElement.getAttribute('data-build')")
        old, new = new_build(site, copy)
        with HeadlessBrowser(profile, *size) as browser:
            # The old build runs on while the new one is fetched beside it.
            run = run_to_summary(browser, server.url + "?autoplay&frames=900&seed=5", 300)
            during = browser.evaluate("document.documentElement.getAttribute('data-build')")
            waiting = browser.wait_for(
                "navigator.serviceWorker.getRegistration().then(function (r) {"
                " return r && r.waiting && r.waiting.state; })", 60)
            check(first == old and during == old and run.get("frames") == 900,
                  "a visit that finds a new build plays on in its own (%s, run of %s frames)" % (during, run.get("frames")))
            check(waiting == "installed", "while the new build waits in the wings (%s)" % waiting)
        with HeadlessBrowser(profile, *size) as browser:
            browser.open(server.url + "?frames=60")
            browser.wait_for("document.getElementById('summary').textContent", 120)
            now = browser.evaluate("document.documentElement.getAttribute('data-build')")
            caches = browser.wait_for(
                "caches.keys().then(function (k) { return k.length === 1 ? k : null; })", 30)
            check(now == new, "the next visit runs the new build (%s -> %s)" % (old, now))
            check(caches and caches[0].endswith("-" + new), "and the old build's cache is gone (%s)" % caches)
    finally:
        server.close()
        shutil.rmtree(copy, ignore_errors=True)


def two_finger_tap(browser, x, y):
    browser.touch("touchStart", [(x, y)])
    browser.touch("touchStart", [(x, y), (x + 80, y + 60)])
    browser.touch("touchEnd", [])


def check_touch(profile, url, size, check):
    width, height = size
    x, y = width // 2, height // 2
    with HeadlessBrowser(profile, *size) as browser:
        browser.open(url + "?seed=4", mobile=True, scripts=[RECORDERS])
        browser.wait_for("(%s || {}).page === 'UIHomeMenu'" % SUMMARY_NOW, 60)
        time.sleep(0.5)  # the home page's buttons come in
        browser.touch("touchStart", [(x, y)])
        browser.touch("touchEnd", [])
        started = browser.wait_for("(%s || {}).page === 'UIHudMenu'" % SUMMARY_NOW, 20)
        check(started, "a touch starts the run")
        raises = []
        for _ in range(40):
            before = summary_now(browser)
            if before.get("dead"):
                break
            two_finger_tap(browser, x, y)
            deadline = time.monotonic() + 2
            after = before
            while time.monotonic() < deadline:
                after = summary_now(browser)
                if after.get("score") != before.get("score") or after.get("dead"):
                    break
                time.sleep(0.05)
            time.sleep(0.4)  # anything a second finger dropped has landed by now
            after = summary_now(browser)
            raises.append(after.get("score", 0) - before.get("score", 0))
            if after.get("dead"):
                break
        final = summary_now(browser)
        print("      touch run: %d two-finger taps, score %s, raises %s" % (len(raises), final.get("score"), raises))
        check(final.get("score", 0) > 0 and all(r in (0, 1) for r in raises) and raises.count(0) <= 1,
              "each two-finger tap dropped one tile, never two (raises %s)" % raises)
        vibrations = browser.evaluate("window.__vibrations")
        if final.get("dead"):
            check(280 in vibrations, "the miss asked the phone for a long pulse (%s)" % vibrations)

        # A long press, a double tap, a pinch and a swipe: no menu, no zoom, no scroll, no bounce.
        browser.touch("touchStart", [(x, y)])
        time.sleep(1.2)
        browser.touch("touchEnd", [])
        browser.call("Input.synthesizeTapGesture", {"x": x, "y": y, "tapCount": 2, "gestureSourceType": "touch"})
        browser.call("Input.synthesizePinchGesture",
                     {"x": x, "y": y, "scaleFactor": 2.5, "gestureSourceType": "touch"}, timeout=30)
        browser.call("Input.synthesizeScrollGesture",
                     {"x": x, "y": y, "yDistance": -400, "gestureSourceType": "touch", "speed": 2000}, timeout=30)
        browser.call("Input.synthesizeScrollGesture",
                     {"x": x, "y": y, "yDistance": 400, "gestureSourceType": "touch", "speed": 2000}, timeout=30)
        time.sleep(0.3)
        state = browser.evaluate(
            "[window.__menus, visualViewport.scale, window.scrollX, window.scrollY,"
            " document.scrollingElement.scrollTop, visualViewport.offsetTop]")
        check(state[0] == 0, "a long press opens no menu (%s opened)" % state[0])
        check(state[1] == 1, "pinch and double tap zoom nothing (scale %s)" % state[1])
        check(state[2:] == [0, 0, 0, 0], "the page never scrolls or bounces (%s)" % state[2:])


def frames_per_second(browser, seconds):
    """Frames the game ran per second of the page's clock, over `seconds`."""
    start = browser.evaluate("[(%s || {}).frames || 0, performance.now()]" % SUMMARY_NOW)
    time.sleep(seconds)
    end = browser.evaluate("[(%s || {}).frames || 0, performance.now()]" % SUMMARY_NOW)
    return (end[0] - start[0]) * 1000.0 / max(1.0, end[1] - start[1])


def check_frame_rate(profile, url, size, check):
    with HeadlessBrowser(profile, *size) as browser:
        browser.open(url + "?autoplay&seed=3")
        browser.wait_for("(%s || {}).page === 'UIHudMenu'" % SUMMARY_NOW, 60)
        time.sleep(2)  # past the start's one-off work
        full = frames_per_second(browser, 4)
        browser.call("Emulation.setCPUThrottlingRate", {"rate": 4})
        slowed = frames_per_second(browser, 6)
        browser.call("Emulation.setCPUThrottlingRate", {"rate": 1})
        again = frames_per_second(browser, 4)
        # Figures, not checks (the browser's frames are not capped at the display's 60 here, and
        # SwiftShader draws on the same CPU): above 60 means the frame's work fits a 60 Hz frame.
        print("      frame rate: %.1f fps at full speed, %.1f fps at a 4x CPU slowdown, %.1f fps at full speed "
              "again (uncapped; goal 60)" % (full, slowed, again))
        check(slowed > 0, "the game keeps playing at a 4x CPU slowdown")

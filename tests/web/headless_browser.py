"""Headless chromium driven over its DevTools pipe: open a page, wait for something on it, read
its DOM, take a screenshot, reload. No extra packages: the protocol is JSON over two pipes.

Chromium runs with SwiftShader for WebGL 2 (no GPU needed) and, as root (CI), without its sandbox,
which it refuses to start as root with.
"""
import base64
import json
import os
import select
import shutil
import subprocess
import time


class BrowserError(Exception):
    pass


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class HeadlessBrowser:
    def __init__(self, profile_dir, width=540, height=960, chromium=None, extra_args=()):
        self._size = (width, height)
        chromium = chromium or find_chromium()
        if not chromium:
            raise BrowserError("no chromium found")
        # The browser reads commands on its fd 3 and answers on its fd 4.
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        args = [
            chromium,
            "--headless=new",
            "--remote-debugging-pipe",
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--user-data-dir=" + profile_dir,
            "--window-size=%d,%d" % (width, height),
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--mute-audio",
            # A page in a window nobody looks at is still the page in front: no throttling.
            "--disable-background-timer-throttling",
            "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            "--autoplay-policy=user-gesture-required",
            "--disable-gpu-vsync",
            "--disable-frame-rate-limit",
        ]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args += list(extra_args)
        script = 'exec 3<&%d 4>&%d; exec "$@"' % (to_browser_r, from_browser_w)
        self._process = subprocess.Popen(
            ["sh", "-c", script, "chromium"] + args + ["about:blank"],
            pass_fds=(to_browser_r, from_browser_w),
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self._events = []
        self._session = None

    # --- protocol -------------------------------------------------------------------------
    def _send(self, method, params=None, session=True):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self._session:
            message["sessionId"] = self._session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        return self._next_id

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError("the browser did not answer in time")
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if not ready:
                continue
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise BrowserError("the browser went away")
            self._buffer += chunk
        raw, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, params=None, timeout=60, session=True):
        wanted = self._send(method, params, session)
        deadline = time.monotonic() + timeout
        while True:
            message = self._read_message(deadline)
            if message.get("id") == wanted:
                if "error" in message:
                    raise BrowserError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self._events.append(message)

    # --- pages ----------------------------------------------------------------------------
    def open(self, url, mobile=False, scripts=()):
        """Opens `url` in a new tab and attaches to it. `mobile`: a phone's viewport with touch
        (up to five fingers); `scripts` run in the page before its own."""
        self._target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self._session = self.call(
            "Target.attachToTarget", {"targetId": self._target, "flatten": True}, session=False
        )["sessionId"]
        # The page's viewport exactly (a headless window's size includes its invisible frame).
        width, height = self._size
        self.call(
            "Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile},
        )
        if mobile:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.call("Page.enable")
        self.call("Runtime.enable")
        for script in scripts:
            self.call("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        self.call("Page.navigate", {"url": url})

    def close_tab(self):
        """Closes the tab open() made (its page unloads, as when a player closes it)."""
        self.call("Target.closeTarget", {"targetId": self._target}, session=False)
        self._session = None

    def touch(self, kind, points):
        """One touch event: `kind` touchStart, touchMove or touchEnd; `points` every finger still
        down after it, as (x, y) CSS pixels with their finger ids as the list's order."""
        self.call("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                            for i, (x, y) in enumerate(points)],
        })

    def evaluate(self, expression, timeout=60):
        result = self.call(
            "Runtime.evaluate",
            {"expression": expression, "returnByValue": True, "awaitPromise": True},
            timeout=timeout,
        )
        if "exceptionDetails" in result:
            raise BrowserError("script failed: %s" % result["exceptionDetails"].get("text"))
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, poll=0.25):
        """Polls `expression` until it is truthy; its value, or BrowserError after `timeout` s."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None  # e.g. the page is still between documents
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("timed out waiting for: " + expression)
            time.sleep(poll)

    def dom(self):
        return self.evaluate("document.documentElement.outerHTML")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def click(self, x, y):
        """A real mouse click at (x, y) CSS pixels: a user gesture, as the page sees it. The pointer
        moves there first, as a real one does (SDL's page port takes a press where the last move
        left the pointer)."""
        self.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.call(
                "Input.dispatchMouseEvent",
                {"type": kind, "x": x, "y": y, "button": "left", "buttons": 1, "clickCount": 1},
            )

    def console_messages(self):
        """Console lines (and uncaught errors) the page logged so far."""
        self.call("Runtime.evaluate", {"expression": "0"})  # reads the events queued meanwhile
        lines = []
        for event in self._events:
            if event.get("method") == "Runtime.consoleAPICalled":
                args = event["params"].get("args", [])
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif event.get("method") == "Runtime.exceptionThrown":
                details = event["params"].get("exceptionDetails", {})
                thrown = details.get("exception", {}).get("description") or details.get("text", "")
                lines.append("uncaught: " + str(thrown))
        return lines

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=10)
        except BrowserError:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

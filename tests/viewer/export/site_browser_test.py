#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The tour's web site in a real browser: headless Chromium opens it from the file system,
shows a topic with its picture, opens a note in place, finds a word on the search page and
logs no error on its console. Driven over the browser's own debugging pipe.

usage: site_browser_test.py HDBTOOL TOUR.hdb   (ORB_SHOT_DIR: where to keep the screenshots)
"""
import base64
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time


class Browser:
    """Chromium with its DevTools protocol on fds 3 (commands in) and 4 (answers out)."""

    def __init__(self, scratch):
        chromium = shutil.which("chromium")
        if not chromium:
            sys.exit("FAIL: chromium is not installed (scripts/deps.sh installs it)")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        # Out of the way of 3 and 4, where the child wants them.
        to_browser_r = os.dup2(to_browser_r, 20)
        from_browser_w = os.dup2(from_browser_w, 21)

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + os.path.join(scratch, "profile"),
                "--remote-debugging-pipe", "--enable-logging=stderr", "--v=0",
                "--window-size=1000,760", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # the sandbox refuses to run as root
        env = dict(os.environ)
        # The runtime folder too: the desktop settings' store writes there.
        for var, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                         ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "data"),
                         ("XDG_RUNTIME_DIR", "run")):
            env[var] = os.path.join(scratch, sub)
            os.makedirs(env[var], mode=0o700, exist_ok=True)
        self.log_path = os.path.join(scratch, "chromium.log")
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=self.log, env=env, pass_fds=(3, 4, 20, 21),
                                     preexec_fn=child_fds)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def _read(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the browser did not answer")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser, 65536)
                if not chunk:
                    raise EOFError("the browser ended")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(method + ": " + json.dumps(answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for(self, method, session, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            for i, e in enumerate(self.events):
                if e.get("method") == method and e.get("sessionId") == session:
                    return self.events.pop(i)
            self.events.append(self._read(deadline))

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


class Page:
    def __init__(self, browser):
        self.b = browser
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget",
                                    {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page.enable", "Runtime.enable", "Log.enable"):
            self.call(domain)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": 1000, "height": 760, "deviceScaleFactor": 1, "mobile": False})

    def call(self, method, params=None):
        return self.b.call(method, params, self.session)

    def open(self, url):
        self.b.events = [e for e in self.b.events if e.get("method") != "Page.loadEventFired"]
        self.call("Page.navigate", {"url": url})
        self.b.wait_for("Page.loadEventFired", self.session)

    def js(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError(expression + ": " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def until(self, expression, what, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.js(expression):
                return
            time.sleep(0.05)
        raise AssertionError(what)

    def click(self, selector):
        box = self.js("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                      " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % json.dumps(selector))
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                   "button": "left", "clickCount": 1})

    def shot(self, name, shots):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        if shots:
            with open(os.path.join(shots, name), "wb") as f:
                f.write(base64.b64decode(data))


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def main():
    hdbtool, tour = sys.argv[1], sys.argv[2]
    shots = os.environ.get("ORB_SHOT_DIR")
    with tempfile.TemporaryDirectory(prefix="orb-site-") as scratch:
        site = os.path.join(scratch, "site")
        made = subprocess.run([hdbtool, "html", tour, site], capture_output=True, text=True)
        check(made.returncode == 0, "hdbtool html failed: " + made.stderr)
        base = "file://" + site + "/"
        browser = Browser(scratch)
        try:
            page = Page(browser)

            # The richest topic: its labels, its note and its picture, from the file system.
            page.open(base + "t13.html")
            check(page.js("document.title").startswith("Links and pictures"), "the topic's title")
            check(page.js("document.querySelector('.pic img').naturalWidth") > 0,
                  "the picture is shown")
            check(page.js("document.querySelector('a.jt').getAttribute('href')") == "t1.html",
                  "the jump label leads to topic 1")
            # The labels' colours as the browser draws them: the style sheet names them apart
            # from the viewer's, so only here would they be seen swapped.
            for selector, colour in (("a.jt", "rgb(0, 0, 192)"), ("button.jn", "rgb(0, 192, 0)")):
                drawn = page.js("getComputedStyle(document.querySelector(%s)).color"
                                % json.dumps(selector))
                check(drawn == colour, "%s is drawn in %s, not %s" % (selector, drawn, colour))
            page.shot("site-topic.png", shots)

            page.click("button.jn")
            page.until("document.querySelector('.notebox:popover-open') !== null",
                       "a click on the note label opens the note")
            note = page.js("document.querySelector('.notebox:popover-open').textContent")
            check("Notes are short plain texts" in note, "the note's text: " + note)
            page.shot("site-note.png", shots)

            # The contents fold open and shut without a script.
            page.open(base + "index.html")
            check(page.js("document.querySelectorAll('.tree details').length") == 4,
                  "one fold per class")
            first = page.js("[...document.querySelector('.tree details').querySelectorAll("
                            "'summary, a')].map(e => e.textContent)")
            check(first[:3] == ["Getting started", "Welcome to ORB", "The ORB window"],
                  "the first class's fold holds its objects: %s" % first)
            check(page.js("document.querySelectorAll('.tree a').length") >= 20, "the objects")
            page.shot("site-index.png", shots)

            # The search finds a word, offline.
            page.open(base + "search.html?q=literal")
            page.until("document.querySelectorAll('#results a').length > 0",
                       "the search finds 'literal'")
            titles = page.js("[...document.querySelectorAll('#results a')].map(a => a.textContent)")
            check("Rules, tabs and literal text" in titles, "the search's results: %s" % titles)
            page.shot("site-search.png", shots)

            problems = [e for e in browser.events
                        if e.get("method") == "Runtime.exceptionThrown"
                        or (e.get("method") == "Runtime.consoleAPICalled"
                            and e["params"]["type"] in ("error", "warning", "assert"))
                        or (e.get("method") == "Log.entryAdded"
                            and e["params"]["entry"]["level"] in ("error", "warning"))]
            check(not problems, "the console says: " + json.dumps(problems)[:2000])
        finally:
            browser.close()
        with open(browser.log_path, "rb") as f:
            console = [line for line in f.read().decode(errors="replace").splitlines()
                       if ":CONSOLE" in line]
        check(not console, "Chromium's log holds console messages:\n" + "\n".join(console))
    print("site in Chromium: topic, note, contents and search as expected")


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, RuntimeError, TimeoutError, EOFError) as e:
        print("FAIL:", e, file=sys.stderr)
        sys.exit(1)

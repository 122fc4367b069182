#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""ORB as a screen reader sees it, through AT-SPI: starts ORB on the test database and reads
its window the way a screen reader does, by roles, names, states and actions. Every failed
check is printed; the exit status is 1 when any failed."""
import subprocess
import sys
import time

import pyatspi

ORB, DB = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)
    return ok


def wait_for(probe, seconds=30):
    """probe's first true answer within the time, else None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = probe()
        except Exception:  # an object that went away while being read
            value = None
        if value:
            return value
        time.sleep(0.1)
    return None


def descendants(root, pred):
    return pyatspi.findAllDescendants(root, pred)


def named(root, role, name):
    found = descendants(root, lambda o: o.getRole() == role and o.name == name)
    return found[0] if found else None


def showing(o):
    return o.getState().contains(pyatspi.STATE_SHOWING)


def press(o):
    actions = o.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("Press", "press", "click"):
            return actions.doAction(i)
    return False


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def toolbar(frame):
    tips = {
        "Open": "Opens another database and closes the current one.",
        "Save": "Saves the current Topic as a RTF file.",
        "Print": "Prints the current Topic (does not print pictures)",
        "Search": "Activates the search dialog",
        "Backward": "Steps one object back using the order of the ObjectTree.",
        "Previous": "Steps back using the order of previously showed objects.",
        "Forward": "Step one object forward using the order of the ObjectTree.",
    }
    for name, tip in tips.items():
        b = named(frame, pyatspi.ROLE_PUSH_BUTTON, name)
        if check(b is not None, f"toolbar button {name!r} is a push button"):
            check(b.description == tip, f"{name!r} says its tool tip: {b.description!r}")
            check(not b.getState().contains(pyatspi.STATE_PRESSED), f"{name!r} is not pressed")


def search_panel(frame):
    box = named(frame, pyatspi.ROLE_TEXT, "Search for")
    keywords = named(frame, pyatspi.ROLE_LIST, "Keywords")
    topics = named(frame, pyatspi.ROLE_LIST, "Topics")
    check(box is not None, "the search box is named by its label")
    check(keywords is not None, "the keyword list is named")
    check(topics is not None, "the topic list is named")
    if keywords is not None:
        words = [keywords.getChildAtIndex(i).name for i in range(keywords.childCount)]
        check(words == ["marker", "second"], f"the keyword list reads {words}")
    search = named(frame, pyatspi.ROLE_PUSH_BUTTON, "Search")
    if box is not None and search is not None:
        check(not showing(box), "the search panel starts hidden")
        press(search)
        check(wait_for(lambda: showing(box)), "pressing Search shows the search panel")


def menus(frame):
    items = descendants(frame, lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM)
    names = [i.name for i in items]
    check("Open" in names, "the menu item Open.... reads Open")
    dotted = [n for n in names if n.endswith(".")]
    check(not dotted, f"no menu item is read with its dots: {dotted}")


def main():
    orb = subprocess.Popen([ORB, f"-DB{DB}", "-JID1"])
    try:
        app = wait_for(lambda: application(orb.pid) or orb.poll() is not None)
        if orb.poll() is not None:
            check(False, f"ORB ended as it started, with status {orb.returncode}")
            return
        if not check(app is not None, "ORB is on the accessibility bus"):
            return
        frame = wait_for(lambda: named(app, pyatspi.ROLE_FRAME, "orb"))
        if not check(frame is not None, "the main window is a frame named orb"):
            return
        toolbar(frame)
        search_panel(frame)
        menus(frame)
    finally:
        orb.terminate()
        try:
            orb.wait(20)
        except subprocess.TimeoutExpired:
            orb.kill()
            check(False, "ORB ends when asked to")


main()
print(f"{len(failures)} of the checks failed" if failures else "every check passed")
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""ORB as a screen reader sees it, through AT-SPI: starts ORB on the test database and reads
its window the way a screen reader does, by roles, names, states, text and actions: the
toolbar, the page's text, its links (Tab to the first, a press on two), the note window and
the search panel. Every failed check is printed; the exit status is 1 when any failed."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

ORB, DB = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)
    return ok


def wait_for(probe, seconds=60):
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
        "Print": "Prints the current Topic",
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


def page_text(doc):
    t = doc.queryText()
    return t.getText(0, t.characterCount)


def page(frame):
    """The topic's page as a document: its text, a line of it, where a character is."""
    doc = wait_for(lambda: named(frame, pyatspi.ROLE_DOCUMENT_FRAME, "Start"))
    if not check(doc is not None, "the page is a document named after its topic"):
        return None
    text = page_text(doc)
    check(text.startswith("First marker line\n"),
          f"the page begins with its marker line: {text[:40]!r}")
    check("The page reads\tin columns.\n" in text, "a tab stands between the words the page sets apart")
    check("Go to the second topic or read a short note " in text, "the labels' captions are text too")
    check(text.rstrip("\n").endswith("\nLast marker line"),
          f"the page ends with its last marker line: {text[-30:]!r}")
    t = doc.queryText()
    at = text.index("Last")
    line = t.getTextAtOffset(at + 2, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
    check(line.rstrip("\n") == "Last marker line", f"the line at 'Last' reads {line!r}")
    first = t.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    last = t.getCharacterExtents(at, pyatspi.DESKTOP_COORDS)
    box = doc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    inside = box.x <= first[0] < box.x + box.width and box.y <= first[1] < box.y + box.height
    check(inside and first[2] > 0 and first[3] > 0, f"the first character lies on the page: {first}")
    check(last[1] > first[1], "the last line lies below the first")
    check(t.getOffsetAtPoint(first[0] + first[2] // 2, first[1] + first[3] // 2,
                             pyatspi.DESKTOP_COORDS) == 0, "the point of the first character is it")
    return doc


def links(app, doc):
    kinds = {o.name: o.getRoleName() for o in doc}
    check(kinds.get("the second topic") == "link", f"the jump label is a link: {kinds}")
    check(kinds.get("a short note") == "link", "the note label is a link")

    # Tab from the page reaches the first link, and the reader is told.
    focus = []

    def heard(event):
        if event.detail1 == 1 and event.source is not None:
            focus.append(event.source.name)
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    doc.queryComponent().grabFocus()
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    context = GLib.MainContext.default()

    def pumped():
        # The events arrive through the main loop.
        while context.iteration(False):
            pass
        return "the second topic" in focus

    heard_it = wait_for(pumped)
    check(heard_it, f"Tab on the page announces its first link: {focus}")
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:focused")

    # The note label's press pops its note up, read as the page is.
    press(named(doc, pyatspi.ROLE_LINK, "a short note"))
    note = wait_for(lambda: named(app, pyatspi.ROLE_DOCUMENT_FRAME, "a short note"))
    if check(note is not None, "the note's window is a document named after its label"):
        check(page_text(note) == "a short note \nNote marker line\nand its second line",
              f"the note reads title, then text: {page_text(note)!r}")

    # The jump label's press shows its topic, whose text is then read.
    second = named(doc, pyatspi.ROLE_LINK, "the second topic")
    press(second)
    shown = wait_for(lambda: "Second topic marker" in page_text(doc))
    check(shown, "pressing the link shows its topic, and its text is read")
    check(wait_for(lambda: doc.name == "Second"),
          f"the page is named after the new topic: {doc.name!r}")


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
        doc = page(frame)
        menus(frame)
        if doc is not None:
            links(app, doc)
        search_panel(frame)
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

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Waits until the ORB of process PID shows the topic TITLE, as a screen reader reads it
through AT-SPI: its page is a document named TITLE whose text begins with the line TITLE
(every topic of the tour opens with its title). Exit status 1, saying what the page shows,
when it does not within 10 s. ORB runs with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on this
session bus.
Usage: page_shown.py PID TITLE"""
import sys
import time

import pyatspi


def shown(pid):
    """(name, first line) of each page of ORB's windows that is showing."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != pid:
            continue
        pages = pyatspi.findAllDescendants(
            app, lambda o: o.getRole() == pyatspi.ROLE_DOCUMENT_FRAME
            and o.getState().contains(pyatspi.STATE_SHOWING))
        result = []
        for doc in pages:
            text = doc.queryText()
            result.append((doc.name, text.getText(0, min(text.characterCount, 200)).split("\n")[0]))
        return result
    return None


def main():
    pid, title = int(sys.argv[1]), sys.argv[2]
    seen = None
    end = time.monotonic() + 10
    while time.monotonic() < end:
        try:
            seen = shown(pid)
        except Exception:  # an object that went away while being read
            seen = None
        if seen == [(title, title)]:
            return 0
        time.sleep(0.1)
    if seen is None:
        print(f"no ORB of process {pid} is on the accessibility bus")
    else:
        print(f"ORB's page is not {title!r}: it shows (name, first line) {seen}")
    return 1


if __name__ == "__main__":
    sys.exit(main())

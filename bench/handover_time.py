#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# How long a second start takes to reach the running viewer: from the exec of
# `orb -DB<tour> -JID<n>` to the end of the running viewer's next paint (which shows topic n),
# 20 times each with the session bus and with the hand-over file alone, median, minimum and
# maximum in ms. The loader's own 500 ms window comes after the request and is not waited for.
# Goal: a median under 250 ms with the bus.
#
# Usage (a Release build with -DORB_BENCH=ON, on a display of its own):
#   xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bench/handover_time.py build/bench
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROUNDS = 20


def scratch_env(root):
    env = dict(os.environ)
    for name, sub in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                      ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
        env[name] = os.path.join(root, sub)
        os.makedirs(env[name], mode=0o700, exist_ok=True)
    os.makedirs(os.path.join(root, "config", "orb"), exist_ok=True)
    with open(os.path.join(root, "config", "orb", "settings.ini"), "w") as f:
        f.write("[kel]\nloc\\view=/bin/true\n[orb]\nloc\\view=/bin/true\n")
    env.pop("LD_PRELOAD", None)
    return env


def paints_after(log, t0):
    with open(log) as f:
        stamps = [int(line.split()[1]) for line in f if line.startswith("paint ")]
    return [s for s in stamps if s > t0]


def wait_for(done, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if done():
            return True
        time.sleep(0.001)
    return done()


def measure(build, mode):
    orb = os.path.join(build, "bin", "orb")
    tour = os.path.join(build, "examples", "tour", "tour.hdb")
    lib = os.path.join(build, "bench", "liborb_bench_paint_log.so")
    with tempfile.TemporaryDirectory(prefix="orb-handover-time-") as root:
        env = scratch_env(root)
        if mode == "file":
            # No bus: the loader writes the hand-over file, which the viewer's folder watch takes.
            env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/orb-no-bus"
        log = os.path.join(root, "paints")
        open(log, "w").close()
        viewer_env = dict(env, LD_PRELOAD=lib, ORB_PAINT_TITLE="orb", ORB_PAINT_LOG=log)
        viewer = subprocess.Popen([orb, f"-DB{tour}", "-JID2"], env=viewer_env, cwd=root,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not wait_for(lambda: paints_after(log, 0), 20):
                sys.exit(f"{mode}: the viewer never painted")
            time.sleep(1)
            times = []
            for i in range(ROUNDS):
                jid = (3, 10)[i % 2]
                t0 = time.monotonic_ns()
                second = subprocess.Popen([orb, f"-DB{tour}", f"-JID{jid}"], env=env, cwd=root,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if not wait_for(lambda: paints_after(log, t0), 10):
                    sys.exit(f"{mode}: no paint after the second start of round {i + 1}")
                times.append((paints_after(log, t0)[0] - t0) / 1e6)
                if second.wait(timeout=20) != 0:
                    sys.exit(f"{mode}: the second start of round {i + 1} failed")
                time.sleep(0.3)  # the loader's Enter, and any paint it causes, are over
            return times
        finally:
            viewer.terminate()
            viewer.wait(timeout=20)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: handover_time.py BUILD_DIR (under a display of its own)")
    build = os.path.abspath(sys.argv[1])
    if "ORB_HANDOVER_BUS" not in os.environ:
        # A session bus of its own for the bus runs; the file runs shut it out.
        os.environ["ORB_HANDOVER_BUS"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    for mode in ("bus", "file"):
        t = measure(build, mode)
        print(f"{mode:4}: median {statistics.median(t):6.1f} ms, min {min(t):6.1f}, "
              f"max {max(t):6.1f} ({len(t)} second starts)")


if __name__ == "__main__":
    main()

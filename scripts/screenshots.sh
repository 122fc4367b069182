#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the metainfo's screenshots (data/screenshots/*.png) from the real window: the tour
# as scripts/tour.sh builds it, each picture on a virtual display of its own, the window
# filling a screen of 1024 x 640, with nothing remembered from an earlier run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORB_BUILD:-build/release}
[ -x "$build/bin/orb" ] || { echo "No $build/bin/orb: run scripts/tour.sh first." >&2; exit 1; }
out=data/screenshots
mkdir -p "$out"
shot() { # NAME ACTIONS REQUEST...: xdotool's commands, ";" between them, done before the picture
    local name=$1 actions=$2 data
    shift 2
    data="$(cd "$build" && pwd)/screenshot-data"
    rm -rf "$data"
    ORB="$(cd "$build/bin" && pwd)/orb" SHOT="$PWD/$out/$name.png" ACTIONS="$actions" \
    XDG_CONFIG_HOME="$(cd "$build" && pwd)/tour-config" XDG_DATA_HOME="$data" \
        xvfb-run -a -s "-screen 0 1024x640x24" bash -c '
        "$ORB" "$@" &
        pid=$!
        timeout 30 xdotool search --sync --onlyvisible --name "^orb$" >/dev/null
        sleep 3 # the splash gives way to the main window, which shows the topic
        window=$(xdotool search --onlyvisible --name "^orb$" | head -n1)
        xdotool windowmove "$window" 0 0 windowsize "$window" 1024 640
        sleep 2 # the page timer lays the page out again at the new size
        IFS=";" read -ra steps <<<"$ACTIONS"
        for step in "${steps[@]}"; do
            xdotool $step
            sleep 1
        done
        sleep 2
        import -window root -strip "$SHOT"
        kill "$pid"
        wait "$pid" || true
    ' shot "$@"
    echo "$out/$name.png"
}
tour=$build/examples/tour/tour.hdb
shot topic "" "-DB$tour" -JID13
# A keyword chosen and its topics listed by Space, one shown by a double click on its title.
shot keywords "mousemove 50 350 click 1;key space;mousemove 80 442 click --repeat 2 --delay 80 1" \
    "-DB$tour" -Ktree

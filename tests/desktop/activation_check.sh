#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start on real desktops, once each: under sway (headless, ORB a native Wayland
# client) and under openbox on a virtual X display. With another window focused,
# `orb -DB... -JID10` must pass its request on and leave ORB's window focused, as the
# compositor or the window manager reports it, showing that topic, as a screen reader reads
# the page (page_shown.py); on X a second start that loads the database again leaves the
# window where and as large as it was. A missing tool is a failure, never a skip. Screenshots
# go to $ORB_SHOTS when it is set.
# Usage: activation_check.sh PROGRAM_DIR TOUR.hdb
set -euo pipefail
bin=$1 tour=$2
for tool in sway swaymsg foot grim Xvfb openbox xdotool xmessage xwininfo import dbus-run-session setpriv \
    /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "FAIL: python3-pyatspi is missing (scripts/deps.sh installs it)"; exit 1; }
page_shown=$(dirname "$(readlink -f "$0")")/page_shown.py
scratch=$(mktemp -d /tmp/orb-desktop-XXXXXX)
chmod 755 "$scratch" # sway, run as nobody, reads its configuration here
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$scratch"' EXIT
# Every folder a program keeps things in is the scratch's, whatever the caller's are: ORB's
# places and openbox's log would go to the user's otherwise.
export ASAN_OPTIONS=detect_leaks=0 HOME=$scratch XDG_CONFIG_HOME=$scratch/config \
    XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state \
    XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$scratch/config/orb"
mkdir -m 700 "$XDG_RUNTIME_DIR" # the session buses' until each desktop sets its own
printf '[kel]\nloc\\view=/bin/true\n[orb]\nloc\\view=/bin/true\n' >"$scratch/config/orb/settings.ini"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE DBUS_SESSION_BUS_ADDRESS
# The page is read as a screen reader reads it, without one asking for it first.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

source "$(dirname "$(readlink -f "$0")")/../support/desktop.sh" # until_ok, own_display
fail() { echo "FAIL: $*"; exit 1; }
# Fails unless ORB's page, of process $1, is the topic titled $2 (the tour's JID2 and JID10
# open with different titles, so the check cannot pass on the topic shown before).
shows() { local seen; seen=$("$page_shown" "$1" "$2") || fail "$3: $seen"; }

sway_focused() {
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(n):
    if n.get("focused"):
        print(n.get("app_id") or "", n.get("name") or "")
        return True
    return any(walk(c) for c in n.get("nodes", []) + n.get("floating_nodes", []))
walk(json.load(sys.stdin))'
}
focused_is() { sway_focused 2>/dev/null | grep -q "$1"; }

on_wayland() {
    export XDG_RUNTIME_DIR=$scratch/wl-run
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    local srun=$scratch/sway-run as=()
    mkdir -m 700 -p "$srun"
    # sway refuses to run as root (as CI does): there it runs as nobody, in a folder of its own.
    if [ "$(id -u)" = 0 ]; then
        chown 65534:65534 "$srun"
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    # sway's default only marks an activated window urgent.
    printf 'xwayland disable\nfocus_on_window_activation focus\n' >"$scratch/sway.conf"
    XDG_RUNTIME_DIR=$srun HOME=$srun WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman "${as[@]}" sway -c "$scratch/sway.conf" >"$scratch/sway.log" 2>&1 &
    until_ok compgen -G "$srun/sway-ipc.*" >/dev/null || fail "sway did not start: $(cat "$scratch/sway.log")"
    export WAYLAND_DISPLAY SWAYSOCK
    WAYLAND_DISPLAY=$(compgen -G "$srun/wayland-?" | head -n1)
    SWAYSOCK=$(compgen -G "$srun/sway-ipc.*" | head -n1)
    cd "$scratch"
    QT_QPA_PLATFORM=wayland "$bin/orb" "-DB$tour" -JID2 >"$scratch/orb-wl.log" 2>&1 &
    local orb=$!
    until_ok focused_is '^example.orb_viewer.orb orb$' ||
        fail "ORB's window did not come up on sway: $(cat "$scratch/orb-wl.log")"
    shows $orb "The ORB window" "on sway the first start's topic is not shown"
    foot >/dev/null 2>&1 &
    until_ok focused_is '^foot' || fail "foot did not take the focus"
    QT_QPA_PLATFORM=wayland timeout 60 "$bin/orb" "-DB$tour" -JID10 || fail "the second start failed on sway"
    until_ok focused_is '^example.orb_viewer.orb orb$' || fail "on sway the focus stayed with: $(sway_focused)"
    shows $orb "Moving through topics" "on sway the second start's topic is not shown"
    [ -z "${ORB_SHOTS:-}" ] || { sleep 0.5; grim "$ORB_SHOTS/wayland-focused.png"; }
    echo "sway: ORB's window is focused and shows the topic after the second start"
}

active_is() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ]; }
# Where ORB's main window stands and how large it is inside its frame.
orb_geometry() {
    xwininfo -id "$(xdotool search --onlyvisible --name '^orb$' | head -n1)" |
        awk '/Absolute upper-left|Width:|Height:/ {printf "%s ", $NF}'
}

orb_window() { xdotool search --onlyvisible --name '^orb$' | head -n1; }
maximised() { xprop -id "$(orb_window)" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
# A double click on ORB's title bar, which openbox takes for maximise and restore.
title_double_click() {
    local x y
    read -r x y _ < <(orb_geometry)
    xdotool mousemove $((x + 100)) $((y - 8)) click --repeat 2 --delay 80 1
}
# Two places and sizes alike within a pixel each.
near() {
    local a b
    read -ra a <<<"$1"
    read -ra b <<<"$2"
    for i in 0 1 2 3; do
        [ $((a[i] - b[i])) -le 1 ] && [ $((b[i] - a[i])) -le 1 ] || return 1
    done
}

on_x() {
    export XDG_RUNTIME_DIR=$scratch/x-run
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    own_display "$scratch" || fail "no display"
    openbox >/dev/null 2>&1 &
    until_ok sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
    cd "$scratch"
    "$bin/orb" "-DB$tour" -JID2 >"$scratch/orb-x.log" 2>&1 &
    local orb=$!
    until_ok active_is orb || fail "ORB's window did not come up on X: $(cat "$scratch/orb-x.log")"
    shows $orb "The ORB window" "on X the first start's topic is not shown"
    xmessage -title other "another program" >/dev/null 2>&1 &
    until_ok sh -c 'xdotool search --name "^other$" windowactivate >/dev/null 2>&1 && [ "$(xdotool getactivewindow getwindowname)" = other ]' ||
        fail "xmessage did not take the focus"
    timeout 60 "$bin/orb" "-DB$tour" -JID10 || fail "the second start failed on X"
    until_ok active_is orb || fail "on X the focus stayed with: $(xdotool getactivewindow getwindowname)"
    shows $orb "Moving through topics" "on X the second start's topic is not shown"
    [ -z "${ORB_SHOTS:-}" ] || { sleep 0.5; import -window root "$ORB_SHOTS/x-focused.png"; }
    echo "openbox: ORB's window is focused and shows the topic after the second start"
    local before after
    before=$(orb_geometry)
    timeout 60 "$bin/orb" "-DB$tour" -JID1 || fail "the second start that loads again failed on X"
    shows $orb "Welcome to ORB" "on X the topic of the start that loads again is not shown"
    sleep 1
    after=$(orb_geometry)
    [ "$before" = "$after" ] || fail "the hand-over moved or resized the window: $before -> $after"
    echo "openbox: the window keeps its place and size ($after) after a hand-over that loads"
    # Quit and start again: the place kept is the frame's, and the window must come back
    # there, not with its inside where its frame was (a title bar's height higher each time).
    xdotool key ctrl+q
    until_ok sh -c "! kill -0 $orb 2>/dev/null" || fail "ORB did not end after Ctrl+Q"
    "$bin/orb" "-DB$tour" -JID1 >"$scratch/orb-x2.log" 2>&1 &
    orb=$!
    until_ok active_is orb || fail "ORB's window did not come up again: $(cat "$scratch/orb-x2.log")"
    sleep 1
    after=$(orb_geometry)
    [ "$before" = "$after" ] || fail "a restart moved or resized the window: $before -> $after"
    echo "openbox: the window comes back where and as large as it was ($after) after a restart"
    # Quit maximised: the next start is maximised, and un-maximised the window stands where it
    # stood before, but for what the maximised frame lacks of the normal one (a border).
    title_double_click
    until_ok maximised || fail "the title bar's double click did not maximise ORB"
    xdotool key ctrl+q
    until_ok sh -c "! kill -0 $orb 2>/dev/null" || fail "ORB did not end after Ctrl+Q"
    "$bin/orb" "-DB$tour" -JID1 >"$scratch/orb-x3.log" 2>&1 &
    orb=$!
    until_ok active_is orb || fail "ORB's window did not come up again: $(cat "$scratch/orb-x3.log")"
    until_ok maximised || fail "ORB quit maximised did not start maximised"
    title_double_click
    until_ok sh -c '! maximised' || fail "the title bar's double click did not restore ORB"
    sleep 1
    after=$(orb_geometry)
    near "$before" "$after" || fail "quit maximised, the window came back elsewhere: $before -> $after"
    echo "openbox: quit maximised, the window starts maximised and restores to $after"
}

export -f until_ok own_display fail shows sway_focused focused_is active_is orb_geometry orb_window \
    maximised title_double_click near on_wayland on_x
export scratch bin tour page_shown
# Each desktop on a session bus of its own; what it started ends with it, passed or failed.
for desktop in on_wayland on_x; do
    dbus-run-session -- bash -c "trap 'kill \$(jobs -p) 2>/dev/null; wait' EXIT; $desktop"
done
echo "2 desktops passed"

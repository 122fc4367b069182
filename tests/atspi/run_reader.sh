#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs reader_check.py against ORB on a session bus of its own, where the accessibility bus
# of at-spi2-core is started on demand; scratch XDG folders with the locations set up, so ORB
# opens the database at once, and a display of its own. A missing tool is a failure, never a
# skip.
set -euo pipefail
orb=$1 db=$2 check=$3
python=/usr/bin/python3 # Debian's, which has pyatspi
for tool in dbus-run-session "$python" /usr/libexec/at-spi-bus-launcher Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/deps.sh installs it)" >&2; exit 1; }
done
"$python" -c 'import pyatspi' || { echo "missing: python3-pyatspi" >&2; exit 1; }
scratch=$(mktemp -d)
xvfb= wm=
# Every folder a program keeps things in is the scratch's, before anything starts: openbox
# logs to the cache folder, ORB remembers its places in the data folder.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
export XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME/orb" "$XDG_RUNTIME_DIR" "$scratch/tmp"
chmod 700 "$XDG_RUNTIME_DIR"
trap '[ -z "$wm" ] || kill "$wm" 2>/dev/null; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
      rm -rf "$scratch"' EXIT
# A display of its own, so that no other test's windows or focus stand in the way; Xvfb picks
# a free number itself and tells it, so two tests never race for one. It never resets: the
# accessibility services connect and leave as ORB starts, and a server left without clients
# refuses connections while it resets.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
# 60 s at most, for two busy cores; a pass waits only as long as the server takes.
end=$((SECONDS + 60))
until [ -s "$scratch/display" ] || [ "$SECONDS" -ge "$end" ]; do sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$scratch/display")
unset XAUTHORITY
# A window manager, so that the window takes the keyboard as on a desktop: Tab is typed.
openbox --sm-disable --config-file /dev/null >/dev/null 2>&1 &
wm=$!
{
    printf '[kel]\nloc\\view=/bin/true\n[orb]\n'
    for key in view htm pdf zip; do printf 'loc\\%s=/bin/true\n' "$key"; done
    printf 'loc\\tmp=%s\n' "$scratch/tmp"
} > "$XDG_CONFIG_HOME/orb/settings.ini"
# Qt offers its accessibility without a screen reader asking for it first.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
# The sanitizers' leak report at exit is about the libraries the desktop's fonts come from.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
cd "$scratch"
dbus-run-session -- "$python" "$check" "$orb" "$db"

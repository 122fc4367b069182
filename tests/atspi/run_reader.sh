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
source "$(dirname "$(readlink -f "$0")")/../support/desktop.sh" # until_ok, own_display
display_pid= wm=
# Every folder a program keeps things in is the scratch's, before anything starts: openbox
# logs to the cache folder, ORB remembers its places in the data folder.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
export XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME/orb" "$XDG_RUNTIME_DIR" "$scratch/tmp"
chmod 700 "$XDG_RUNTIME_DIR"
trap '[ -z "$wm" ] || kill "$wm" 2>/dev/null; [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null
      rm -rf "$scratch"' EXIT
# A display of its own, so that no other test's windows or focus stand in the way (the
# accessibility services connect and leave as ORB starts).
own_display "$scratch"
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

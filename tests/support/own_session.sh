#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test with XDG folders and a runtime folder of its own, made fresh and removed after:
# nothing reads or writes the user's, and no two runs at once (of another build or checkout)
# meet in one. ORB takes its instance lock in the runtime folder, and a start that finds it
# held hands its request over to whoever holds it. The home stays the caller's, as the one
# place the tests may find that only this user can change: all that is made here is under the
# shared temporary folder. --bus: on a session bus of its own too, from dbus-run-session.
# Usage: own_session.sh [--bus] COMMAND [ARG...]
set -euo pipefail
bus=()
if [ "${1:-}" = --bus ]; then
    bus=(dbus-run-session --)
    shift
fi
own=$(mktemp -d "${TMPDIR:-/tmp}/orb-session-XXXXXX")
trap 'rm -rf "$own"' EXIT
export XDG_CONFIG_HOME=$own/config XDG_DATA_HOME=$own/data XDG_CACHE_HOME=$own/cache \
    XDG_STATE_HOME=$own/state XDG_RUNTIME_DIR=$own/run
mkdir "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
"${bus[@]}" "$@" || status=$?
exit "$status"

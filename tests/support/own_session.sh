#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a session bus of its own, with a runtime folder of its own: the bus keeps
# files there, and a program that finds no bus hands its request over through that folder,
# never through the user's, where the user's own ORB would take it.
# Usage: own_session.sh COMMAND [ARG...]
set -euo pipefail
run=$(mktemp -d "${TMPDIR:-/tmp}/orb-session-XXXXXX")
trap 'rm -rf "$run"' EXIT
status=0
XDG_RUNTIME_DIR=$run dbus-run-session -- "$@" || status=$?
exit "$status"

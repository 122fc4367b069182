# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test scripts that bring up windows.

# Runs "$@" until it succeeds, 60 s at most: a sanitizer build on two busy cores takes many
# seconds to bring a window up, and a pass never waits longer than it takes.
until_ok() {
    local end=$((SECONDS + 60))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# Starts a virtual display of the script's own and points DISPLAY at it; its process is
# $display_pid, its log SCRATCH/xvfb.log. Xvfb picks a free number itself and tells it, so
# two tests never race for one. It never resets: a server left without clients refuses
# connections while it resets. Usage: own_display SCRATCH
own_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/display" 2>"$1/xvfb.log" &
    display_pid=$!
    until_ok test -s "$1/display" || { echo "Xvfb did not start: $(cat "$1/xvfb.log")" >&2; return 1; }
    export DISPLAY=:$(head -n1 "$1/display")
    unset XAUTHORITY
}

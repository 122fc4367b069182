#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything twice and runs every test on each build: with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer; and with g++ as a distribution builds it (optimised, for /usr,
# installed and packaged by the tests). Warnings are errors in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The style is part of the test: an unformatted file fails here, before anything is built.
find . \( -path './build*' -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
# Every source, script and build file says its licence in its first lines.
unlicensed=$(git ls-files -- '*.cpp' '*.h' '*.py' '*.sh' '*.cmake' '*CMakeLists.txt' .ci/run |
    while read -r f; do head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$f"; done)
if [ -n "$unlicensed" ]; then
    echo "No SPDX-License-Identifier line at the top of:" >&2
    echo "$unlicensed" >&2
    exit 1
fi

# ORB_JOBS caps the parallel jobs, for a machine that runs other builds beside this one.
jobs=${ORB_JOBS:-$(nproc)}

build_and_test() {
    local build=$1
    shift
    cmake -S . -B "$build" -G Ninja -DORB_WERROR=ON -DBUILD_TESTING=ON -DORB_BENCH=OFF "$@" >/dev/null
    cmake --build "$build" -j "$jobs"
    # A virtual display of its own, so the tests of window activation run too (the rest draw
    # off screen). No tests at all is a failure, not a pass. It never resets: a server resets
    # when its last client leaves and refuses the connections that come meanwhile.
    # No session bus but the private ones the bus tests start: nothing reaches the desktop's.
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/orb-test-bus xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300 --no-tests=error
}

build_and_test "${ORB_TEST_BUILD:-build/test}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DORB_SANITIZE=ON
build_and_test "${ORB_TEST_GCC_BUILD:-build/test-gcc}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=g++ -DORB_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr

#!/usr/bin/env bash
# Runs the tests that need an X server, which the ordinary test run skips, under a virtual
# display. Builds like scripts/test.sh first. Fails when any of them still skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${ORB_TEST_BUILD:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DORB_SANITIZE=ON -DORB_TESTS=ON -DORB_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" -R OnDisplay --no-tests=error --output-on-failure --timeout 120 \
    | tee "$log"
if grep -q "did not run" "$log"; then
    echo "xtest: some display tests were skipped" >&2
    exit 1
fi

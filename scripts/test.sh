#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The style is part of the test: an unformatted file fails here, before anything is built.
find . \( -path './build*' -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
build=${ORB_TEST_BUILD:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DORB_SANITIZE=ON -DORB_TESTS=ON -DORB_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
# A virtual display of its own, so the tests of window activation run too (the rest draw off
# screen).
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 300

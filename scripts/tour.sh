#!/usr/bin/env bash
# Builds the programs and shows the tour database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${ORB_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
      -DORB_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
tour="$build/examples/tour/tour.hdb"
hdbtool="$build/tools/hdbtool/hdbtool"
for what in info tree keywords index; do
    echo "== $what"
    "$hdbtool" "$what" "$tour"
done

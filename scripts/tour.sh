#!/usr/bin/env bash
# Builds the programs and opens the tour database in ORB. Without a display ORB runs on a
# virtual one and leaves a screenshot behind (shot.png, or $ORB_SHOT).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${ORB_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
      -DORB_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
tour="$(cd "$build/examples/tour" && pwd)/tour.hdb"
hdbtool="$build/tools/hdbtool/hdbtool"
orb="$(cd "$build/viewer" && pwd)/orb"
for what in info tree keywords index; do
    echo "== $what"
    "$hdbtool" "$what" "$tour"
done

# A "-db" value ends at the next "-": a path with a hyphen in it is named from its own
# directory instead.
shot=${ORB_SHOT:-$PWD/shot.png}
db="$tour"
case "$tour" in
    *-*) cd "$(dirname "$tour")"; db=tour.hdb ;;
esac

if [ -n "${DISPLAY:-}" ]; then
    exec "$orb" "-DB$db" -JID1
fi

echo "== no display: ORB on a virtual one, screenshot in $shot"
ORB="$orb" TOUR="$db" SHOT="$shot" xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$ORB" "-DB$TOUR" -JID1 &
    pid=$!
    sleep 4
    import -window root "$SHOT"
    kill "$pid"
    wait "$pid" || true
'
echo "screenshot: $shot"

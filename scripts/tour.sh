#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the programs and opens the tour database in ORB. Without a display ORB runs on a
# virtual one and leaves a screenshot behind (shot.png, or $ORB_SHOT).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${ORB_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
      -DBUILD_TESTING=OFF >/dev/null
# The viewer (with its soft button library and icons) and its translations, the tour database
# and hdbtool, which shows what is in it; orbldr for a viewer that runs already, UMASetup and
# kelcmd for a first start outside the tour's settings. The fuzz targets and the rest are no
# part of it.
cmake --build "$build" -j "${ORB_JOBS:-$(nproc)}" \
    --target orb orb_translations orbldr UMASetup kelcmd hdbtool tour
tour="$(cd "$build/examples/tour" && pwd)/tour.hdb"
bin="$(cd "$build/bin" && pwd)"
hdbtool="$bin/hdbtool"
orb="$bin/orb"

# The tour runs with settings of its own, in which the locations are set up, so it opens the
# tour straight away instead of starting the first-run setup, and leaves the user's settings
# alone; what ORB remembers of it (its window, its bookmarks, the databases opened) is kept
# apart from the user's too. Attached files go to the desktop's own programs.
config="$(cd "$build" && pwd)/tour-config"
mkdir -p "$config/orb"
open=$(command -v xdg-open || true)
{
    printf '[kel]\nloc\\view=%s\n' "${open:-none}"
    printf '[orb]\n'
    for key in view htm pdf zip; do printf 'loc\\%s=%s\n' "$key" "$open"; done
} > "$config/orb/settings.ini"
export XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$(cd "$build" && pwd)/tour-data"

echo "The tour database: $tour"
"$hdbtool" info "$tour" | sed 's/^/  /'
echo "Open it yourself with:  XDG_CONFIG_HOME=$config $orb -DB$tour -JID1"
echo "Look inside it with:    $hdbtool tree|keywords|index|show $tour ..."

shot=${ORB_SHOT:-$PWD/shot.png}
if [ -n "${DISPLAY:-}" ]; then
    exec "$orb" "-DB$tour" -JID1
fi

echo "No display: ORB runs on a virtual one; its window is saved as $shot"
ORB="$orb" TOUR="$tour" SHOT="$shot" xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$ORB" "-DB$TOUR" -JID1 &
    pid=$!
    sleep 5
    import -window root "$SHOT"
    kill "$pid"
    wait "$pid" || true
'
echo "Shown: the tour's welcome page, with the object tree on the left. Screenshot: $shot"

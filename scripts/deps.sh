#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the tour need, when any is missing.
set -euo pipefail
packages=(cmake ninja-build pkg-config g++ clang libclang-rt-14-dev clang-format
          qt6-base-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
          libxdo-dev libcanberra-dev libxapian-dev fonts-liberation fonts-dejavu-core
          xvfb xauth x11-apps imagemagick xdg-utils xdotool
          librsvg2-bin desktop-file-utils appstream shared-mime-info libglib2.0-bin man-db
          groff-base dpkg-dev file lintian devscripts
          dbus at-spi2-core python3-pyatspi openbox qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          poppler-utils chromium qt6-base-private-dev libwayland-dev wayland-protocols
          qt6-wayland sway foot grim x11-utils)
missing=()
# The peers bench/startup_bench.cpp times hdbtool show against and bench/index_peer.py drives.
packages+=(unrtf python3-xapian)
# The sound server's client bench/click_sound_bench.cpp plays the click through.
packages+=(libcanberra-pulse)
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what the desktop and a user rely on:
# every file in its place, every program finding its libraries there (not in the build tree),
# the launcher, the metainfo and the file type valid, the manual pages readable and
# compressed, the licence, copyright and changelog where a distribution keeps them.
# Usage: install_check.sh BUILD_DIR SCRATCH_DIR APP_ID
set -euo pipefail
build=$1 scratch=$2 app=$3
for tool in desktop-file-validate appstreamcli update-mime-database update-desktop-database \
            gio xdg-mime man readelf gzip dpkg-parsechangelog; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
fail() { echo "FAIL: $*"; exit 1; }

share=$prefix/share
lib=$(cd "$prefix" && find lib* -type d -name orb | head -n1)
[ -n "$lib" ] || fail "no private library folder under $prefix"
for f in bin/orb bin/orbldr bin/UMASetup bin/kelcmd bin/hdbtool bin/hdbpack \
         "$lib/liborb_forms.so" "$lib/liborb_text.so" "$lib/libORBSoftB.so" \
         "share/applications/$app.desktop" "share/mime/packages/$app.xml" \
         "share/metainfo/$app.metainfo.xml" "share/icons/hicolor/scalable/apps/$app.svg" \
         share/icons/hicolor/16x16/apps/$app.png share/icons/hicolor/256x256/apps/$app.png \
         share/man/man1/orb.1.gz share/man/man1/orbldr.1.gz share/man/man1/UMASetup.1.gz \
         share/man/man1/kelcmd.1.gz share/man/man1/hdbtool.1.gz share/man/man1/hdbpack.1.gz \
         share/doc/orb/examples/tour.hdb share/doc/orb/copyright share/doc/orb/changelog.gz \
         share/orb/translations/orb_de.qm "share/dbus-1/services/$app.service"; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# The bus starts the ORB of the configured place, under the launcher's name.
grep -qx "Name=$app" "$share/dbus-1/services/$app.service" || fail "the service file names another name"
grep -qx "Exec=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/bin/orb" \
    "$share/dbus-1/services/$app.service" || fail "the service file starts another program"
grep -qx "DBusActivatable=true" "$share/applications/$app.desktop" || fail "the launcher is not activated over the bus"

# The programs and libraries find ORB's libraries in the prefix, through their run path.
for elf in "$prefix"/bin/* "$prefix/$lib"/*.so; do
    runpath=$(readelf -d "$elf" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    case $runpath in *'$ORIGIN'*) ;; *) fail "$elf has no run path from its own folder: '$runpath'" ;; esac
    case $runpath in *"$build"*) fail "$elf still names the build tree: $runpath" ;; esac
    ldd "$elf" | grep -q 'not found' && fail "$elf: $(ldd "$elf" | grep 'not found')"
    for found in $(ldd "$elf" | awk '/liborb_/ { print $3 }'); do
        [ "$(dirname "$(realpath "$found")")" = "$(realpath "$prefix/$lib")" ] ||
            fail "$elf takes $found from outside the prefix"
    done
done
"$prefix/bin/hdbtool" info "$prefix/share/doc/orb/examples/tour.hdb" | grep -q '^line	1	The ORB tour$' ||
    fail "the installed hdbtool cannot read the installed tour"
# Its commands that need Qt come from its toolkit library, loaded from the private folder.
[ -e "$prefix/$lib/liborb_hdbtool_toolkit.so" ] || fail "hdbtool's toolkit library is not installed"
"$prefix/bin/hdbtool" topics "$prefix/share/doc/orb/examples/tour.hdb" 0 | grep -q . ||
    fail "the installed hdbtool cannot run a command of its toolkit library"

# The programs with windows answer --help and --version like any command, with no display.
for program in orb orbldr UMASetup; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0 \
        timeout 60 "$prefix/bin/$program" --version) || fail "$program --version failed"
    [[ ${out%%$'\n'*} =~ ^$program\ [0-9]+\.[0-9]+$ && $out == *GPL-3.0-or-later* ]] ||
        fail "$program --version printed '$out'"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0 \
        timeout 60 "$prefix/bin/$program" --help) || fail "$program --help failed"
    [[ $out == "usage: $program"* && $out == *"$program(1)"* ]] || fail "$program --help printed '$out'"
done

# The installed viewer runs, with its toolbar made of the installed soft button library: on a
# display of its own until its main window, and with it the toolbar, has been made.
mkdir -p "$scratch/config/orb" "$scratch/run"
chmod 700 "$scratch/run"
printf '[kel]\nloc\\view=/bin/true\n[orb]\nloc\\view=/bin/true\n' >"$scratch/config/orb/settings.ini"
source "$(dirname "$(readlink -f "$0")")/../support/desktop.sh" # until_ok, own_display
(
    orb=
    # The viewer ends before its display does.
    trap '[ -z "$orb" ] || { kill "$orb"; wait "$orb" || true; }; kill "$display_pid"; wait || true' EXIT
    own_display "$scratch"
    (cd "$scratch" && XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run \
        QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
        exec "$prefix/bin/orb" "$prefix/share/doc/orb/examples/tour.hdb" 2>"$scratch/orb.err") &
    orb=$!
    # Titled "orb" exactly, unlike the splash.
    until_ok sh -c 'xwininfo -root -tree | grep -q "^ *0x[0-9a-f]* \"orb\": "' ||
        fail "the installed orb's main window did not come up: $(cat "$scratch/orb.err")"
)
grep -q 'toolbar has plain buttons' "$scratch/orb.err" && fail "the installed orb: $(cat "$scratch/orb.err")"
grep -qx "$scratch" "$scratch/run/orb.lock" 2>/dev/null || fail "the installed orb did not run as the viewer: $(cat "$scratch/orb.err")"

# Valid without a warning. The metainfo keeps one note: an id under "example" reads to the
# validator as perhaps not reverse-DNS, which it is.
said=$(desktop-file-validate "$share/applications/$app.desktop" 2>&1) && [ -z "$said" ] ||
    fail "the launcher: $said"
said=$(appstreamcli validate --pedantic --no-net "$share/metainfo/$app.metainfo.xml" 2>&1) ||
    fail "the metainfo is not valid: $said"
notes=$(grep -E '^[A-Z]: ' <<<"$said" | grep -v '^I: [^ ]* cid-maybe-not-rdns ' || true)
[ -z "$notes" ] || fail "the metainfo: $notes"

# The licence, stated alike by the programs, the metainfo and the copyright file; the
# changelog's releases are the metainfo's, the newest the version the programs state.
version=$(env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/hdbtool" --version | head -n1)
version=${version#hdbtool }
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo names no GPL-3.0-or-later"
doc=$share/doc/orb
head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable: $(head -n1 "$doc/copyright")"
grep -qx 'License: GPL-3+' "$doc/copyright" || fail "the copyright file names no GPL-3+"
gzip -dc "$doc/changelog.gz" >"$scratch/changelog" || fail "changelog.gz is no gzip file"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's newest release is not $version"
releases=$(grep -o '<release version="[^"]*"' "$share/metainfo/$app.metainfo.xml" | cut -d'"' -f2)
[ "$(dpkg-parsechangelog -l "$scratch/changelog" --all -S Version)" = "$releases" ] ||
    fail "the changelog's releases are not the metainfo's: $releases"

# The file type and its program, as a desktop that reads this prefix sees them.
export XDG_DATA_DIRS=$share:/usr/share XDG_DATA_HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
cp "$prefix/share/doc/orb/examples/tour.hdb" "$scratch/My Tour.HDB"
type=$(gio info -a standard::content-type "$scratch/My Tour.HDB" | sed -n 's/.*standard::content-type: //p')
[ "$type" = application/x-orb-hdb ] || fail "a .HDB file is '$type'"
default=$(xdg-mime query default application/x-orb-hdb)
[ "$default" = "$app.desktop" ] || fail "the file type opens with '$default'"

plain=$(find "$share/man" -type f ! -name '*.gz')
[ -z "$plain" ] || fail "manual pages not compressed: $plain"
for page in "$share"/man/man1/*.1.gz; do
    gzip -t "$page" || fail "$page is no gzip file"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
    grep -q '^NAME' <<<"$shown" || fail "$page shows no NAME"
    tail -n1 <<<"$shown" | grep -q "^ORB $version " || fail "$page is not of ORB $version"
done
echo "installed and checked: $(cd "$prefix" && find . -type f | wc -l) files"

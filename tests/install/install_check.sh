#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what the desktop and a user rely on:
# every file in its place, every program finding its libraries there (not in the build tree),
# the launcher, the metainfo and the file type valid, the manual pages readable.
# Usage: install_check.sh BUILD_DIR SCRATCH_DIR APP_ID
set -euo pipefail
build=$1 scratch=$2 app=$3
for tool in desktop-file-validate appstreamcli update-mime-database update-desktop-database \
            gio xdg-mime man readelf; do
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
         share/man/man1/orb.1 share/man/man1/orbldr.1 share/man/man1/UMASetup.1 \
         share/man/man1/kelcmd.1 share/man/man1/hdbtool.1 share/man/man1/hdbpack.1 \
         share/doc/orb/examples/tour.hdb; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done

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

# The programs with windows answer --help and --version like any command, with no display.
for program in orb orbldr UMASetup; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0 \
        timeout 10 "$prefix/bin/$program" --version) || fail "$program --version failed"
    [[ ${out%%$'\n'*} =~ ^$program\ [0-9]+\.[0-9]+$ && $out == *GPL-3.0-or-later* ]] ||
        fail "$program --version printed '$out'"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0 \
        timeout 10 "$prefix/bin/$program" --help) || fail "$program --help failed"
    [[ $out == "usage: $program"* && $out == *"$program(1)"* ]] || fail "$program --help printed '$out'"
done

# The installed viewer runs, with its toolbar made of the installed soft button library.
mkdir -p "$scratch/config/orb" "$scratch/run"
chmod 700 "$scratch/run"
printf '[kel]\nloc\\view=/bin/true\n[orb]\nloc\\view=/bin/true\n' >"$scratch/config/orb/settings.ini"
(cd "$scratch" && XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/run \
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    timeout -k 10 3 "$prefix/bin/orb" "$prefix/share/doc/orb/examples/tour.hdb" 2>"$scratch/orb.err" || true)
grep -q 'toolbar button' "$scratch/orb.err" && fail "the installed orb: $(cat "$scratch/orb.err")"
grep -qx "$scratch" "$scratch/run/orb.lock" 2>/dev/null || fail "the installed orb did not run as the viewer: $(cat "$scratch/orb.err")"

desktop-file-validate "$share/applications/$app.desktop" || fail "the launcher is not valid"
appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml" || fail "the metainfo is not valid"

# The file type and its program, as a desktop that reads this prefix sees them.
export XDG_DATA_DIRS=$share:/usr/share XDG_DATA_HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
cp "$prefix/share/doc/orb/examples/tour.hdb" "$scratch/My Tour.HDB"
type=$(gio info -a standard::content-type "$scratch/My Tour.HDB" | sed -n 's/.*standard::content-type: //p')
[ "$type" = application/x-orb-hdb ] || fail "a .HDB file is '$type'"
default=$(xdg-mime query default application/x-orb-hdb)
[ "$default" = "$app.desktop" ] || fail "the file type opens with '$default'"

for page in "$share"/man/man1/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^NAME' || fail "$page shows no NAME"
done
echo "installed and checked: $(cd "$prefix" && find . -type f | wc -l) files"

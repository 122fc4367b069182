#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package of the build and checks what apt relies on: the dependencies that
# dpkg-shlibdeps found, the files in their places, and no maintainer scripts (the desktop's
# caches are updated by their own packages' triggers, and removal leaves nothing behind); and
# what a distribution asks of a package: no error or warning of lintian, and every program
# and library hardened as hardening-check sees it.
# Usage: package_check.sh BUILD_DIR SCRATCH_DIR APP_ID PREFIX
set -euo pipefail
build=$1 scratch=$2 app=$3 prefix=${4#/}
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }
# These are the point of the test: without them it fails rather than skips.
for tool in lintian hardening-check; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh installs it)"
done
rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(ls "$scratch"/orb_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libxdo3 libstdc++6 fonts-liberation libcanberra0; do
    case ", $depends" in *", $needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
dpkg-deb -e "$deb" "$scratch/control"
for script in preinst postinst prerm postrm; do
    [ ! -e "$scratch/control/$script" ] || fail "the package has a $script script"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$scratch/files"
for f in bin/orb bin/orbldr bin/UMASetup bin/kelcmd bin/hdbtool bin/hdbpack \
         "share/applications/$app.desktop" "share/mime/packages/$app.xml" \
         "share/metainfo/$app.metainfo.xml" "share/icons/hicolor/48x48/apps/$app.png" \
         share/man/man1/orb.1.gz share/doc/orb/examples/tour.hdb share/doc/orb/copyright \
         share/doc/orb/changelog.gz; do
    grep -qx "\./$prefix/$f" "$scratch/files" || fail "the package lacks /$prefix/$f"
done
for library in liborb_forms.so libORBSoftB.so; do
    grep -q "^\./$prefix/lib.*/orb/$library\$" "$scratch/files" || fail "the package lacks $library"
done
# Errors and warnings fail; the notes lintian gives as information are listed.
lintian --pedantic --info --tag-display-limit 0 --fail-on error,warning "$deb" \
    >"$scratch/lintian" 2>&1 || fail "lintian: $(cat "$scratch/lintian")"
sed -n 's/^[IPX]: /lintian note: /p' "$scratch/lintian"

# Every program passes every check but control-flow protection, which this distribution's
# dpkg-buildflags do not give and its C start-up files, linked into every program, do not
# carry. A library passes those of its linking (read-only relocations, immediate binding):
# fortified calls and stack canaries are found by their presence, and a small library whose
# code needs none has none to find.
dpkg-deb -x "$deb" "$scratch/root"
checked=0
while IFS= read -r -d '' elf; do
    [ "$(head -c4 "$elf" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
    case $elf in
    */bin/*) options=(--nocfprotection) ;;
    *) options=(--nocfprotection --nofortify --nostackprotector) ;;
    esac
    hardening-check "${options[@]}" "$elf" >"$scratch/hardening" 2>&1 ||
        fail "not hardened: $(cat "$scratch/hardening")"
    checked=$((checked + 1))
done < <(find "$scratch/root" -type f -print0)
[ "$checked" -ge 6 ] || fail "hardening-check saw $checked programs and libraries"
echo "$(basename "$deb"): $(grep -vc '/$' "$scratch/files") files; Depends: $depends;" \
     "hardened: $checked"

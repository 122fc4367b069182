#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lupdate over the sources into a copy of each translation: it must find no text the
# translation lacks and none it holds in vain; and no entry of the translation itself may be
# unfinished (untranslated) or vanished.
set -euo pipefail
lupdate=$1
IFS=';' read -r -a options <<< "$2"
IFS=';' read -r -a sources <<< "$3"
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
for ts in "$@"; do
    name=$(basename "$ts")
    cp "$ts" "$scratch/$name"
    report=$("$lupdate" "${options[@]}" "${sources[@]}" -ts "$scratch/$name" 2>&1)
    new=$(sed -n 's/.*(\([0-9]*\) new and [0-9]* already existing).*/\1/p' <<< "$report" | head -n1)
    if [ -z "$new" ]; then
        echo "$name: lupdate said nothing of what it found:" >&2
        echo "$report" >&2
        failed=1
        continue
    fi
    if [ "$new" != 0 ]; then
        echo "$name: $new text(s) of the sources are not in it (cmake --build BUILD --target update_translations):" >&2
        diff "$ts" "$scratch/$name" | sed -n 's/^> *<source>\(.*\)<\/source>/    \1/p' >&2 || true
        failed=1
    fi
    if grep -q 'obsolete' <<< "$report" && ! grep -q 'Removed 0 obsolete' <<< "$report"; then
        echo "$name: holds texts the sources no longer have: $(grep obsolete <<< "$report")" >&2
        failed=1
    fi
    unfinished=$(grep -c 'type="unfinished"\|type="vanished"\|type="obsolete"' "$ts" || true)
    if [ "$unfinished" != 0 ]; then
        echo "$name: $unfinished entr(y/ies) without a finished translation:" >&2
        grep -B3 'type="unfinished"\|type="vanished"\|type="obsolete"' "$ts" | sed -n 's/.*<source>\(.*\)<\/source>/    \1/p' >&2
        failed=1
    fi
done
exit $failed

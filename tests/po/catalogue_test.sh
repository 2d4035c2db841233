#!/usr/bin/env bash
# Every sentence the sources mark has a Japanese translation: po/ja.po merged
# with the template the build made from the sources, checked by msgfmt.
# Usage: catalogue_test.sh tarnwick.pot po-folder
set -u -o pipefail
pot=$1
folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for po in "$folder"/*.po; do
    language=$(basename "$po" .po)
    msgmerge --quiet --no-fuzzy-matching --output-file="$work/$language.po" "$po" "$pot" || { echo "FAIL msgmerge $po"; failures=$((failures + 1)); continue; }
    statistics=$(msgfmt --check --statistics --output-file=/dev/null "$work/$language.po" 2>&1)
    checked=$?
    echo "$language: $statistics"
    if [ "$checked" -ne 0 ] || grep -Eq 'untranslated|fuzzy|error' <<< "$statistics"; then
        echo "FAIL $language: not every message translated"
        msgattrib --untranslated --only-fuzzy "$work/$language.po" 2>/dev/null | head -n 20
        msgattrib --untranslated "$work/$language.po" 2>/dev/null | grep '^msgid' | head -n 20
        failures=$((failures + 1))
    fi
    # Japanese quotes with 「」 and ends a clause with 。: no «» and no half-width ";" in a translation.
    if [ "$language" = ja ]; then
        western=$(msgattrib --translated --no-wrap "$work/$language.po" | grep -E '^msgstr(\[[0-9]+\])? ".*(«|»|; )' || true)
        [ -z "$western" ] || { echo "FAIL ja: «» or a half-width ; in:"; echo "$western"; failures=$((failures + 1)); }
    fi
    # A sentence no source marks any more is a translation left behind.
    obsolete=$(msgattrib --only-obsolete "$work/$language.po" | grep -c '^#~ msgid')
    [ "$obsolete" = 0 ] || { echo "FAIL $language: $obsolete translations of sentences no longer in the sources"; failures=$((failures + 1)); }
done
echo "$failures failed"
[ "$failures" = 0 ]

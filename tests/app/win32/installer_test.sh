#!/usr/bin/env bash
# The MSI as a Windows user meets it, under Wine in a fresh prefix of the
# test's own: installed into Program Files, started, found in the Start menu
# and among the installed programs; a higher version replaces it and the
# older one is then refused; removal leaves nothing behind.
# Usage: installer_test.sh tarnwick-VERSION-x64.msi STAGE VERSION HOMEPAGE dialog_probe.exe
set -u -o pipefail
msi=$1
stage=$2
version=$3
homepage=$4
probe_exe=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../virtual_display.sh"
source "$here/expect_exit.sh"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No Mono or Gecko offered to the new prefix, and no menu entries written
# for this machine's own desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
expect() {  # what, expected, actual
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

# The package's properties, as Windows Installer and package managers read them.
properties=$(msiinfo export "$msi" Property | tr -d '\r')
property() { awk -F'\t' -v name="$1" '$1 == name { print $2 }' <<< "$properties"; }
expect "ProductName" "Tarnwick" "$(property ProductName)"
expect "ProductVersion" "$version" "$(property ProductVersion)"
expect "Manufacturer" "the Tarnwick authors" "$(property Manufacturer)"
expect "UpgradeCode (never to change)" "{19DA205C-2653-479C-BECC-1181D2C95CA2}" "$(property UpgradeCode)"
expect "the web address" "$homepage" "$(property ARPURLINFOABOUT)"
expect "a per-machine install" "1" "$(property ALLUSERS)"
[ "$(property ARPSIZE)" -gt 1000 ] 2>/dev/null || fail "the installed size (ARPSIZE, KB): '$(property ARPSIZE)'"

wineboot --init >/dev/null 2>&1
install_dir="$WINEPREFIX/drive_c/Program Files/Tarnwick"
msiexec() { wine msiexec "$@" /qn; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The installed programs' list: "version|publisher" for each entry named Tarnwick.
installed() {
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
        awk -F'    ' '
            function entry() { if (name == "Tarnwick") print version "|" publisher; name = version = publisher = "" }
            /^HKEY_/ { entry() }
            $2 == "DisplayName" { name = $4 }
            $2 == "DisplayVersion" { version = $4 }
            $2 == "Publisher" { publisher = $4 }
            END { entry() }'
}
# One value of the installed programs' entry named Tarnwick.
entry_value() {
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
        awk -F'    ' -v want="$1" '
            /^HKEY_/ { if (name == "Tarnwick" && found != "") print found; name = found = "" }
            $2 == "DisplayName" { name = $4 }
            $2 == want { found = $4 }
            END { if (name == "Tarnwick" && found != "") print found }'
}
shortcuts() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/*' -iname 'Tarnwick.lnk'; }

msiexec /i "$(windows_path "$msi")"
expect "msiexec /i exit status" 0 $?
for file in tarnwick.exe libtarnwick.dll.a include/tarnwick/openssl.h lib/libtarnwick_cipher.a \
            lib/cmake/Tarnwick/TarnwickConfig.cmake README.md LICENSE; do
    [ -s "$install_dir/$file" ] || fail "not installed: Program Files\\Tarnwick\\$file"
done
expect "the installed programs' entry" "$version|the Tarnwick authors" "$(installed)"
expect "the entry's install location" 'C:\Program Files\Tarnwick\' "$(entry_value InstallLocation)"
size=$(entry_value EstimatedSize)
[ $((size)) -gt 1000 ] 2>/dev/null || fail "the entry's estimated size (KB): '$size'"
shortcut=$(shortcuts)
if [ -z "$shortcut" ]; then
    fail "no Start menu shortcut"
else
    grep -aq 'C:\\Program Files\\Tarnwick\\tarnwick.exe' "$shortcut" ||
        fail "the shortcut does not point at tarnwick.exe: $(strings "$shortcut" | head -n 5 | tr '\n' ' ')"
fi

# The installed program starts, shows its dialog, and Escape ends it with status 1.
wine 'C:\Program Files\Tarnwick\tarnwick.exe' &
pid=$!
if wine "$probe_exe" wait; then
    window=$(xdotool search --sync --onlyvisible --name '^Tarnwick$' | head -n 1)
    for _ in $(seq 20); do xdotool windowfocus --sync "$window" 2>/dev/null && break; sleep 0.1; done
    xdotool key Escape
else
    fail "the installed program's dialog did not appear"
fi
expect_exit_status_1 "$pid" "the installed program"

# A higher version from the same source (its README marked) replaces this one.
IFS=. read -r major minor patch <<< "$version"
higher="$major.$minor.$((${patch:-0} + 1))"
cp -r "$stage" "$work/stage-higher"
echo "Tarnwick $higher" >> "$work/stage-higher/README.md"
bash "$here/../../../app/win32/installer/build-msi.sh" "$work/stage-higher" "$higher" "$homepage" "$work/higher.msi" ||
    fail "building version $higher"
msiexec /i "$(windows_path "$work/higher.msi")"
expect "msiexec /i of version $higher: exit status" 0 $?
expect "one entry after the upgrade, the new version" "$higher|the Tarnwick authors" "$(installed)"
expect "the new version's files" "Tarnwick $higher" "$(tail -n 1 "$install_dir/README.md")"
expect "one shortcut after the upgrade" 1 "$(shortcuts | wc -l)"

# The older version is refused now, and changes nothing.
msiexec /i "$(windows_path "$msi")"
[ $? -ne 0 ] || fail "installing version $version over $higher was not refused"
expect "after the refused downgrade" "$higher|the Tarnwick authors" "$(installed)"
expect "... its files" "Tarnwick $higher" "$(tail -n 1 "$install_dir/README.md")"

msiexec /x "$(windows_path "$work/higher.msi")"
expect "msiexec /x exit status" 0 $?
[ ! -e "$install_dir" ] || fail "left behind: $(cd "$install_dir" && find . | head -n 5 | tr '\n' ' ')"
expect "shortcuts left behind" "" "$(shortcuts)"
expect "entries left behind" "" "$(installed)"
left=$(find "$WINEPREFIX/drive_c" -iname '*tarnwick*')
expect "files named after the program left behind" "" "$left"

wineserver -k 2>/dev/null
echo "$failures failed"
[ "$failures" = 0 ]

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, in the prefix tools/build-windows.sh set up:
#   msi_test.sh <msi> <wxs> <stage folder> <version>
# Installs the package quietly and looks for the program, its license, the Start menu
# shortcut and the Apps & features entry with version and publisher; installs the same
# version rebuilt over it, which must replace it; then a newer package (from the same
# source, with a stand-in vexaron-plot.exe), which must replace it in place and associate
# .cor with vexaron-plot; then the first package again, which must be refused; then
# uninstalls, which must leave nothing behind. Exits 77 (skipped) where Wine or wixl is
# missing.
set -uo pipefail

msi=$1 wxs=$2 stage=$3 version=$4
if [[ -z ${WINEPREFIX:-} ]] || ! command -v wine >/dev/null || ! command -v wixl >/dev/null; then
    echo "skipped: needs wine, wixl and the Wine prefix of tools/build-windows.sh --test"
    exit 77
fi

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

windows_path() { winepath -w "$1" 2>/dev/null; }
msiexec() { wine msiexec "$@" </dev/null 2>/dev/null; }
# `reg query` prints the values of a key; quiet, with its exit code telling whether the key
# exists.
reg_query() { wine reg query "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# Vexaron's Apps & features entry, its values one a line.
vexaron_entry() {
    reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
        awk 'BEGIN { RS = "" } /DisplayName[ \t]+REG_SZ[ \t]+Vexaron(\n|$)/'
}
uninstall_entries() {
    reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
        grep -c 'DisplayName.*REG_SZ.*Vexaron$'
}

drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/Vexaron"
# The shortcuts of a package installed for every user go into the common Start menu on
# Windows; Wine puts them into the installing user's, which the test takes as well.
common_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
user_menu="$(ls -d "$drive_c"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs 2>/dev/null |
    grep -v /Public/ | head -n1)"
shortcut() {  # name: whether the Start menu has it
    [[ -f $common_menu/$1.lnk || ( -n $user_menu && -f $user_menu/$1.lnk ) ]]
}

# A newer version of the same package, with a stand-in for vexaron-plot.exe while that
# program is not built; it must upgrade the installed one in place.
IFS=. read -r major minor patch <<<"$version"
newer="$major.$minor.$((patch + 1))"
cp -r "$stage" "$work/stage"
[[ -f $work/stage/vexaron-plot.exe ]] || cp "$work/stage/Vexaron.exe" "$work/stage/vexaron-plot.exe"
(cd "$work/stage" && wixl -a x64 -D Version="$newer" -D VexaronExe=Vexaron.exe \
    -D PlotExe=vexaron-plot.exe -D IconFile=vexaron.ico -D LicenseFile=LICENSE.txt \
    -o "$work/newer.msi" "$wxs" 2>/dev/null) || fail "the newer package cannot be built"
# The same version built again, which has a product code of its own.
(cd "$stage" && wixl -a x64 -D Version="$version" -D VexaronExe=Vexaron.exe \
    -D IconFile=vexaron.ico -D LicenseFile=LICENSE.txt -o "$work/rebuilt.msi" "$wxs" 2>/dev/null) ||
    fail "the package cannot be rebuilt"

echo "--- install $version"
msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i exits with $?"
[[ -f $folder/Vexaron.exe ]] || fail "no Program Files\\Vexaron\\Vexaron.exe"
cmp -s "$folder/Vexaron.exe" "$stage/Vexaron.exe" || fail "Vexaron.exe differs from the built one"
[[ -f $folder/LICENSE.txt ]] || fail "no LICENSE.txt"
shortcut Vexaron || fail "no Start menu shortcut Vexaron.lnk"
entry=$(vexaron_entry)
grep -q "DisplayVersion.*REG_SZ.*$version" <<<"$entry" || fail "Apps & features: no version $version"
grep -q 'Publisher.*REG_SZ.*The Vexaron developers' <<<"$entry" || fail "Apps & features: no publisher"
[[ $(uninstall_entries) == 1 ]] || fail "Apps & features lists Vexaron $(uninstall_entries) times"
if [[ ! -f $stage/vexaron-plot.exe ]]; then
    reg_query 'HKLM\Software\Classes\.cor' >/dev/null && fail ".cor is claimed without vexaron-plot"
fi

echo "--- the same version rebuilt"
msiexec /i "$(windows_path "$work/rebuilt.msi")" /qn || fail "msiexec /i of the rebuilt package exits with $?"
[[ $(uninstall_entries) == 1 ]] || fail "after a rebuild Apps & features lists Vexaron $(uninstall_entries) times"
[[ -f $folder/Vexaron.exe ]] || fail "Vexaron.exe missing after the rebuild"

echo "--- upgrade to $newer"
msiexec /i "$(windows_path "$work/newer.msi")" /qn || fail "msiexec /i of the newer package exits with $?"
[[ $(uninstall_entries) == 1 ]] || fail "after the upgrade Apps & features lists Vexaron $(uninstall_entries) times"
entry=$(vexaron_entry)
grep -q "DisplayVersion.*REG_SZ.*$newer" <<<"$entry" || fail "Apps & features: not version $newer"
[[ -f $folder/Vexaron.exe && -f $folder/vexaron-plot.exe ]] || fail "programs missing after the upgrade"
shortcut Vexaron && shortcut "Vexaron Plot" || fail "shortcuts missing after the upgrade"
reg_query 'HKCR\.cor' | grep -q 'REG_SZ.*Vexaron.Koordinatendatei' || fail ".cor is not associated"
reg_query 'HKCR\Vexaron.Koordinatendatei' | grep -q 'REG_SZ.*Vexaron-Koordinatendatei$' ||
    fail "the file type is not named Vexaron-Koordinatendatei"
reg_query 'HKCR\Vexaron.Koordinatendatei\DefaultIcon' | grep -q 'vexaron-plot.exe",0' ||
    fail "the file type has not vexaron-plot's icon"
reg_query 'HKCR\Vexaron.Koordinatendatei\shell\open\command' |
    grep -qF 'Program Files\Vexaron\vexaron-plot.exe" "%1"' || fail "no open verb for vexaron-plot"

echo "--- the older package over the newer one"
msiexec /i "$(windows_path "$msi")" /qn && fail "the older package installs over the newer one"
entry=$(vexaron_entry)
grep -q "DisplayVersion.*REG_SZ.*$newer" <<<"$entry" || fail "the newer version is gone after a refused downgrade"
[[ -f $folder/vexaron-plot.exe ]] || fail "a refused downgrade removed vexaron-plot.exe"

echo "--- uninstall"
msiexec /x "$(windows_path "$work/newer.msi")" /qn || fail "msiexec /x exits with $?"
[[ ! -e $folder ]] || fail "Program Files\\Vexaron is left: $(ls "$folder")"
! shortcut Vexaron && ! shortcut "Vexaron Plot" || fail "a shortcut is left"
[[ $(uninstall_entries) == 0 ]] || fail "Apps & features still lists Vexaron"
reg_query 'HKLM\Software\Vexaron' >/dev/null && fail "HKLM\\Software\\Vexaron is left"
reg_query 'HKCR\.cor' >/dev/null && fail ".cor is still associated"
reg_query 'HKCR\Vexaron.Koordinatendatei' >/dev/null && fail "the file type is left"

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installer: every check passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, in the prefix tools/build-windows.sh set up:
#   msi_test.sh <msi> <wxs> <stage folder> <version>
# Installs the package quietly and looks for the three programs, the license, the Start menu
# shortcuts, the Apps & features entry with version and publisher, and .cor associated with
# vexaron-plot.exe, whose registered open command then draws a coordinate file; installs
# the same version rebuilt over it, which must replace it; then a newer package from the
# same source, which must replace it in place; then the first package again, which must be
# refused; then uninstalls, which must leave nothing behind. Exits 77 (skipped) where Wine
# or wixl is missing.
set -uo pipefail

msi=$1 wxs=$2 stage=$3 version=$4
if [[ -z ${WINEPREFIX:-} ]] || ! command -v wine >/dev/null || ! command -v wixl >/dev/null ||
    ! command -v msiinfo >/dev/null; then
    echo "skipped: needs wine, wixl, msiinfo and the Wine prefix of tools/build-windows.sh --test"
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

[[ -f $stage/vexaron-plot.exe ]] || fail "the package holds no vexaron-plot.exe"
[[ -f $stage/vexaron-convert.exe ]] || fail "the package holds no vexaron-convert.exe"
# A newer version of the same package, which must upgrade the installed one in place, and
# the same version built again, which has a product code of its own.
IFS=. read -r major minor patch <<<"$version"
newer="$major.$minor.$((patch + 1))"
package() {  # version output
    (cd "$stage" && wixl -a x64 -D Version="$1" -D VexaronExe=Vexaron.exe \
        -D PlotExe=vexaron-plot.exe -D ConvertExe=vexaron-convert.exe -D IconFile=vexaron.ico \
        -D LicenseFile=LICENSE.txt \
        -o "$2" "$wxs" 2>/dev/null)
}
package "$newer" "$work/newer.msi" || fail "the newer package cannot be built"
package "$version" "$work/rebuilt.msi" || fail "the package cannot be rebuilt"

# What the file type's open command runs for a coordinate file, "%1" being the file; with
# -o it writes the plot instead of opening the window.
printf '5\r\n4\r\n1,1\r\n2,2\r\n3,3\r\n5,1\r\n' >"$work/sample.cor"
opens_cor_files() {
    local command
    command=$(reg_query 'HKCR\Vexaron.Koordinatendatei\shell\open\command' |
        sed -n 's/^.*REG_SZ[[:space:]]*//p')
    [[ $command == '"C:\Program Files\Vexaron\vexaron-plot.exe" "%1"' ]] || return 1
    rm -f "$work/sample.png"
    wine "$folder/vexaron-plot.exe" "$(windows_path "$work/sample.cor")" \
        -o "$(windows_path "$work")\sample.png" </dev/null >/dev/null 2>&1 && [[ -s $work/sample.png ]]
}

# The installed vexaron-convert.exe converts two chains from a script.
converts_chains() {
    printf 'acd\r\n' >"$work/one.ptn"
    printf 'dca\r\n' >"$work/two.ptn"
    rm -f "$work/pair.cor"
    wine "$folder/vexaron-convert.exe" "$(windows_path "$work/one.ptn")" \
        "$(windows_path "$work/two.ptn")" "$(windows_path "$work")\pair.cor" \
        </dev/null >/dev/null 2>&1 &&
        [[ $(cat "$work/pair.cor" 2>/dev/null) == $'3\r\n3\r\n1,3\r\n2,2\r\n3,1\r' ]]
}

# The shortcuts start the programs in their own folder: the window programs take that as
# the sign to move to the user's Documents folder, which only they can find for each user.
shortcut_folders=$(msiinfo export "$msi" Shortcut 2>/dev/null | tr -d '\r' |
    awk -F'\t' 'NR > 3 { print $1 "=" $12 }' | sort | tr '\n' ' ')
[[ $shortcut_folders == "PlotShortcut=INSTALLFOLDER VexaronShortcut=INSTALLFOLDER " ]] ||
    fail "the shortcuts do not start in the install folder: $shortcut_folders"

echo "--- install $version"
msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i exits with $?"
[[ -f $folder/Vexaron.exe ]] || fail "no Program Files\\Vexaron\\Vexaron.exe"
cmp -s "$folder/Vexaron.exe" "$stage/Vexaron.exe" || fail "Vexaron.exe differs from the built one"
[[ -f $folder/LICENSE.txt ]] || fail "no LICENSE.txt"
shortcut Vexaron || fail "no Start menu shortcut Vexaron.lnk"
cmp -s "$folder/vexaron-plot.exe" "$stage/vexaron-plot.exe" ||
    fail "vexaron-plot.exe is missing or differs from the built one"
shortcut "Vexaron Plot" || fail "no Start menu shortcut Vexaron Plot.lnk"
cmp -s "$folder/vexaron-convert.exe" "$stage/vexaron-convert.exe" ||
    fail "vexaron-convert.exe is missing or differs from the built one"
converts_chains || fail "the installed vexaron-convert.exe does not convert two chains"
reg_query 'HKCR\.cor' | grep -q 'REG_SZ.*Vexaron.Koordinatendatei' || fail ".cor is not associated"
reg_query 'HKCR\Vexaron.Koordinatendatei' | grep -q 'REG_SZ.*Vexaron-Koordinatendatei$' ||
    fail "the file type is not named Vexaron-Koordinatendatei"
reg_query 'HKCR\Vexaron.Koordinatendatei\DefaultIcon' | grep -q 'vexaron-plot.exe",0' ||
    fail "the file type has not vexaron-plot's icon"
opens_cor_files || fail "the open command of .cor files does not run vexaron-plot.exe on the file"
entry=$(vexaron_entry)
grep -q "DisplayVersion.*REG_SZ.*$version" <<<"$entry" || fail "Apps & features: no version $version"
grep -q 'Publisher.*REG_SZ.*The Vexaron developers' <<<"$entry" || fail "Apps & features: no publisher"
[[ $(uninstall_entries) == 1 ]] || fail "Apps & features lists Vexaron $(uninstall_entries) times"

echo "--- the same version rebuilt"
msiexec /i "$(windows_path "$work/rebuilt.msi")" /qn || fail "msiexec /i of the rebuilt package exits with $?"
[[ $(uninstall_entries) == 1 ]] || fail "after a rebuild Apps & features lists Vexaron $(uninstall_entries) times"
[[ -f $folder/Vexaron.exe && -f $folder/vexaron-plot.exe ]] || fail "programs missing after the rebuild"

echo "--- upgrade to $newer"
msiexec /i "$(windows_path "$work/newer.msi")" /qn || fail "msiexec /i of the newer package exits with $?"
[[ $(uninstall_entries) == 1 ]] || fail "after the upgrade Apps & features lists Vexaron $(uninstall_entries) times"
entry=$(vexaron_entry)
grep -q "DisplayVersion.*REG_SZ.*$newer" <<<"$entry" || fail "Apps & features: not version $newer"
[[ -f $folder/Vexaron.exe && -f $folder/vexaron-plot.exe && -f $folder/vexaron-convert.exe ]] ||
    fail "programs missing after the upgrade"
shortcut Vexaron && shortcut "Vexaron Plot" || fail "shortcuts missing after the upgrade"
opens_cor_files || fail "after the upgrade .cor files do not open with vexaron-plot.exe"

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

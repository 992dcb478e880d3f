#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes every download of a release into dist/, from the committed sources alone:
#   vexaron_<version>_<architecture>.deb   the Debian package
#   Vexaron-<version>-x64.msi              the Windows installer
#   Vexaron-<version>-x64.zip              the portable Windows programs, with the user
#                                          guide, the examples and the license
#   vexaron-<version>.tar.gz               the sources (git archive of the commit)
#   SHA256SUMS                             their checksums, for `sha256sum -c SHA256SUMS`
# The version is the one of project(Vexaron VERSION ...) in CMakeLists.txt. It refuses a
# work tree with uncommitted changes or untracked files, and a CHANGELOG.md without the
# release's section or with notes still under Unreleased. Everything is built afresh in
# build-release/ from the source archive itself, so nothing else in the work tree comes
# along; the Debian package gets the test command's checks (tools/check-package.sh), the
# Windows programs the cross build's checks and the installer its test under Wine
# (tools/build-windows.sh --installer-test).
# Installs the Debian packages it needs first.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

refuse() {
    echo "release: $*" >&2
    exit 1
}

command -v git >/dev/null || bash tools/install-deps.sh release
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || refuse "$repo is not a git checkout"
# Ignored files (the build folders, dist/) do not matter: nothing is built from them.
changes=$(git status --porcelain=v1 --untracked-files=all)
if [[ -n $changes ]]; then
    echo "$changes" >&2
    refuse "the work tree has uncommitted changes or untracked files (above); commit them," \
        "or stash them with untracked ones (git stash -u), and run it again"
fi
commit=$(git rev-parse HEAD)

version=$(sed -n 's/^project(Vexaron VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
    refuse "CMakeLists.txt has no project(Vexaron VERSION <major>.<minor>.<patch> ...)"
date=$(sed -n 's/^set(VEXARON_RELEASE_DATE \([0-9-]*\))$/\1/p' CMakeLists.txt)
[[ $date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] ||
    refuse "CMakeLists.txt has no set(VEXARON_RELEASE_DATE <yyyy-mm-dd>)"
heading="## [$version] - $date"
grep -qxF "$heading" CHANGELOG.md ||
    refuse "CHANGELOG.md has no section \"$heading\" for this release (the version and" \
        "release date of CMakeLists.txt); move the Unreleased notes under it"
# Notes under Unreleased are changes this release would ship without saying so.
unreleased=$(awk '/^## / { inside = ($0 == "## [Unreleased]"); next } inside && NF' CHANGELOG.md)
[[ -z $unreleased ]] ||
    refuse "CHANGELOG.md still has notes under \"## [Unreleased]\"; move them under" \
        "\"$heading\" (or into a new version's section)"

echo "== Vexaron $version ($date), commit $commit"
bash tools/install-deps.sh release

# The downloads gather in build-release/dist/ and become dist/ only once all are made and
# checked, so that dist/ never holds a part of a release.
work="$repo/build-release"
dist="$work/dist"
source_archive="vexaron-$version.tar.gz"
rm -rf "$work" "$repo/dist"
mkdir -p "$work/source" "$dist"
git archive --format=tar.gz --prefix="vexaron-$version/" -o "$dist/$source_archive" "$commit"
tar -xzf "$dist/$source_archive" -C "$work/source"
source="$work/source/vexaron-$version"

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

echo "== Debian package"
cmake -S "$source" -B "$work/debian" -DCMAKE_BUILD_TYPE=Release -DVEXARON_BUILD_QT=ON \
    -DVEXARON_BUILD_TESTS=OFF -DVEXARON_BUILD_BENCH=OFF -DVEXARON_FUZZ=OFF \
    -DVEXARON_DISTRIBUTION_FLAGS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${launcher[@]}"
cmake --build "$work/debian" --parallel "$(nproc)"
bash "$source/tools/check-package.sh" "$work/debian"
debs=("$work"/debian/vexaron_"$version"_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || refuse "no Debian package of version $version was built"
cp "${debs[0]}" "$dist/"

echo "== Windows installer and zip"
bash "$source/tools/build-windows.sh" --installer-test
for package in "Vexaron-$version-x64.msi" "Vexaron-$version-x64.zip"; do
    [[ -f $source/build-windows/packaging/$package ]] || refuse "no $package was built"
    cp "$source/build-windows/packaging/$package" "$dist/"
done

(cd "$dist" && sha256sum -- *.deb *.msi *.zip "$source_archive" >SHA256SUMS &&
    sha256sum --quiet -c SHA256SUMS)
mv "$dist" "$repo/dist"

echo "== Vexaron $version, made from commit $commit, in $repo/dist:"
for file in "$repo"/dist/*; do
    printf '  %-34s %10d bytes\n' "${file##*/}" "$(stat -c %s "$file")"
done
echo "SHA256SUMS:"
sed 's/^/  /' "$repo/dist/SHA256SUMS"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/release.sh refuses, before it builds anything, a work tree with changes not
# committed and a CHANGELOG.md that lacks the release's section or still has notes under
# Unreleased, and says why. Each case runs the script in a small repository of its own whose
# install-deps.sh fails loudly, so a refusal that does not come costs no build.
#   refusals_test.sh <tools/release.sh>
set -uo pipefail
release_script=$1

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export GIT_CONFIG_NOSYSTEM=1 HOME=$scratch
git_() { git -c user.name=Tester -c user.email=tester@example.org -c init.defaultBranch=main "$@"; }

changelog_released='# Changelog

## [Unreleased]

## [2.3.4] - 2026-01-02

### Added
- Everything.
'
# Makes a committed repository in $1 with the given CHANGELOG.md.
make_repository() {
    local folder=$1 changelog=$2
    mkdir -p "$folder/tools"
    cp "$release_script" "$folder/tools/release.sh"
    printf '#!/usr/bin/env bash\necho "reached the build"; exit 99\n' >"$folder/tools/install-deps.sh"
    printf 'project(Vexaron VERSION 2.3.4 LANGUAGES CXX)\nset(VEXARON_RELEASE_DATE 2026-01-02)\n' \
        >"$folder/CMakeLists.txt"
    printf '%s' "$changelog" >"$folder/CHANGELOG.md"
    printf '/build*/\n/dist/\n' >"$folder/.gitignore"
    git_ -C "$folder" init -q && git_ -C "$folder" add -A && git_ -C "$folder" commit -qm start
}

# Each case: its name, the change made to a committed, releasable repository, and what the
# refusal must say.
cases=(
    "untracked file|echo notes >notes.txt|uncommitted changes or untracked files"
    "changed file|echo '# more' >>CMakeLists.txt|uncommitted changes or untracked files"
    "staged change|echo '# more' >>CMakeLists.txt && git add CMakeLists.txt|uncommitted changes or untracked files"
    "no section|sed -i 's/^## \\[2.3.4\\].*/## [2.3.3] - 2025-06-01/' CHANGELOG.md && commit|no section \"## [2.3.4] - 2026-01-02\""
    "section of another date|sed -i 's/2026-01-02\$/2026-01-01/' CHANGELOG.md && commit|no section \"## [2.3.4] - 2026-01-02\""
    "notes under Unreleased|sed -i 's/^## \\[Unreleased\\]\$/&\\n\\n- Later./' CHANGELOG.md && commit|still has notes under \"## [Unreleased]\""
)
commit() { git_ commit -qam change; }

index=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name change expected <<<"$entry"
    index=$((index + 1))
    folder="$scratch/case$index"
    make_repository "$folder" "$changelog_released" || { fail "$name: cannot set up"; continue; }
    (cd "$folder" && eval "$change") || { fail "$name: cannot make the change"; continue; }
    # An ignored build folder is no reason to refuse.
    mkdir -p "$folder/build-test" && echo stale >"$folder/build-test/leftover"
    output=$(cd "$folder" && bash tools/release.sh 2>&1)
    status=$?
    if [[ $status -ne 1 ]]; then
        fail "$name: exit status $status, not 1; it said: $output"
    elif ! grep -qF -- "$expected" <<<"$output"; then
        fail "$name: the refusal does not say '$expected'; it said: $output"
    fi
    [[ -e $folder/dist ]] && fail "$name: dist/ was made"
done

# The same repository unchanged passes every check and goes on to the build, ignored build
# folder and all.
make_repository "$scratch/clean" "$changelog_released"
mkdir -p "$scratch/clean/build-test" && echo stale >"$scratch/clean/build-test/leftover"
output=$(cd "$scratch/clean" && bash tools/release.sh 2>&1)
grep -qx "reached the build" <<<"$output" || fail "a releasable repository was refused: $output"

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every refusal came, with its reason"

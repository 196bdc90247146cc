#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, then starts Quorvel (run) or runs every test (test).
#   tools/dev.sh run [quorvel arguments...]
#   tools/dev.sh test
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite libsqlite3-dev sqlite3
          nlohmann-json3-dev libfluidsynth-dev fluidsynth fluid-soundfont-gm libxlsxwriter-dev fonts-liberation2
          libcsv-dev libzip-dev libqt6svg6 poppler-utils python3-openpyxl)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() { # dir, extra cmake args...
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
run)
    install_missing
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF
    exec build/release/app/quorvel "$@"
    ;;
test)
    install_missing
    build build/test -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_WERROR=ON
    ctest --test-dir build/test --output-on-failure -j2
    # The same tests again under the address and undefined-behaviour sanitizers.
    build build/asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_WERROR=ON -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build/asan --output-on-failure -j2
    ;;
*)
    echo "usage: tools/dev.sh run|test" >&2
    exit 2
    ;;
esac

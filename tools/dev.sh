#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, then starts Quorvel (run), runs every test
# (test), fuzzes the readers (fuzz), prints the benchmark table (bench) or
# makes the Debian package (package).
#   tools/dev.sh run [quorvel arguments...]
#   tools/dev.sh test            the suite under ASan/UBSan, 10 s of each fuzz target, then the
#                                package built (warnings as errors), installed, checked and removed
#   tools/dev.sh fuzz [SECONDS]  each fuzz target for SECONDS (60 by default)
#   tools/dev.sh bench           Release build, large database, one table of figures
#   tools/dev.sh package         quorvel_<version>_<arch>.deb in this folder
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite libsqlite3-dev sqlite3
          nlohmann-json3-dev libfluidsynth-dev fluidsynth fluid-soundfont-gm libxlsxwriter-dev fonts-liberation2
          libcsv-dev libzip-dev libicu-dev libqt6svg6 poppler-utils python3-openpyxl libqrencode-dev)
# Only the tests need these: a headless browser loads the stage view's pages (driven over its
# DevTools WebSocket with Qt WebSockets); zbarimg reads the join dialog's QR code back.
TEST_PACKAGES=(chromium zbar-tools qt6-websockets-dev)
# libFuzzer and the sanitizer runtimes come with clang; llvm-14 brings the symbolizer for readable reports.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)
# The package: dpkg-dev (dpkg-shlibdeps, dpkg-buildflags) and file for CPack. Its checks in `test`:
# lintian, the validators of the desktop entry and the AppStream metadata, man, and zsh to read its
# completion.
PACKAGE_PACKAGES=(dpkg-dev file)
PACKAGE_CHECK_PACKAGES=(lintian appstream desktop-file-utils man-db zsh)

install_missing() {
    local missing=()
    for p in "$@"; do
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

# Only the core library and the fuzz targets, instrumented, under clang.
build_fuzzers() {
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
        -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
    cmake --build build/fuzz -j"$(nproc)" --target fuzzers
}

# The fuzz targets fuzz/CMakeLists.txt declares.
declared_fuzzers() {
    sed -n 's/^quorvel_fuzzer(\(fuzz_[a-z0-9_]*\)).*/\1/p' fuzz/CMakeLists.txt
}

# Each declared target for $1 seconds on a copy of its seeds; a crash stops the
# run with its input in build/fuzz/artifacts/. A target that was not built or
# did not run to its end fails the run, and so does a run without targets.
run_fuzzers() {
    local seconds=$1 status=0 passed=0 failed=0 name
    local names
    names=$(declared_fuzzers)
    if [ -z "$names" ]; then
        echo "fuzz: no targets declared in fuzz/CMakeLists.txt" >&2
        return 1
    fi
    mkdir -p build/fuzz/artifacts
    for name in $names; do
        local target=build/fuzz/fuzz/$name corpus dict=()
        if [ ! -x "$target" ]; then
            echo "== $name: not built" >&2
            status=1; failed=$((failed + 1))
            continue
        fi
        corpus=build/fuzz/corpus/$name
        mkdir -p "$corpus"
        [ -d "fuzz/corpus/$name" ] && cp -n "fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
        [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
        echo "== $name, ${seconds}s"
        if ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
            "$target" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=4096 -print_final_stats=1 \
            -artifact_prefix="build/fuzz/artifacts/$name-" "${dict[@]}" "$corpus" 2>build/fuzz/$name.log \
            && grep -q "^Done [0-9]* runs" build/fuzz/$name.log; then
            passed=$((passed + 1))
        else
            status=1; failed=$((failed + 1)); tail -n 40 build/fuzz/$name.log
        fi
        grep -E "^stat::number_of_executed_units|^Done" build/fuzz/$name.log || true
    done
    echo "fuzz: $passed passed, $failed failed"
    return $status
}

# The Debian package from a Release build of the programs alone (no tests, no
# benchmarks) with Debian's flags (-O2, hardening) but no debug information,
# which the package strips anyway; made by CPack. Extra cmake arguments pass
# on. Sets `deb` to its file, copied into the project folder.
build_package() {
    local dir=build/package
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
    cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
        -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF "$@" \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
    cmake --build $dir -j"$(nproc)"
    rm -f $dir/quorvel_*.deb
    (cd $dir && cpack -G DEB >/dev/null)
    local built=($dir/quorvel_*.deb)
    [ -f "${built[0]}" ] || { echo "package: cpack made no package" >&2; return 1; }
    cp "${built[0]}" .
    deb=$(basename "${built[0]}")
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
run)
    install_missing "${PACKAGES[@]}"
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF
    exec build/release/app/quorvel "$@"
    ;;
test)
    install_missing "${PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${PACKAGE_CHECK_PACKAGES[@]}"
    # The suite once, under the address and undefined-behaviour sanitizers, with
    # line tables only (enough for their reports); the optimised build of the
    # package below is the other compiler's view of the warnings.
    build build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQUORVEL_WERROR=ON -DQUORVEL_SANITIZE=ON \
        -DQUORVEL_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build/asan --output-on-failure -j2
    build_fuzzers
    run_fuzzers 10
    # The package as a user meets it: built, installed, run, checked and removed.
    build_package -DQUORVEL_WERROR=ON
    tools/check_package.sh "$deb"
    ;;
fuzz)
    install_missing "${PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    build_fuzzers
    run_fuzzers "${1:-60}"
    ;;
bench)
    install_missing "${PACKAGES[@]}"
    build build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=ON >/dev/null
    build/bench/bench/bench_quorvel
    ;;
package)
    install_missing "${PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build_package
    echo "$deb: install it with  sudo apt install ./$deb"
    ;;
*)
    echo "usage: tools/dev.sh run|test|fuzz [SECONDS]|bench|package" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (with the generated assets),
# then the unit tests again under the address and undefined-behaviour sanitizers.
# Usage: scripts/test.sh [--no-sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Warnings are errors here: the build stays free of them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVEX_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

if [ "${1:-}" != "--no-sanitize" ]; then
  # Unit tests only: no asset generation or benchmarks, which the normal build covers.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVEX_SANITIZE=ON -DTORVEX_WERROR=ON \
        -DTORVEX_BUILD_ASSETS=OFF -DTORVEX_BUILD_BENCH=OFF \
        -DTORVEX_PREBUILT_ASSETS="$PWD/build/assets" >/dev/null
  cmake --build build-asan -j "$jobs"
  # The leak check's own thread stops the process at exit and reads every thread's dynamic TLS;
  # this compiler's runtime can misread a block of the GL driver's as an old glibc header and
  # crash there (after the test has passed). Not intercepting __tls_get_addr skips only those
  # blocks of libraries opened at run time, whose leaks are suppressed anyway.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The asset folder of the normal build serves the tests that read generated assets.
  (cd build-asan && TORVEX_ASSET_DIR=$PWD/../build/assets ctest --output-on-failure -j "$jobs" --timeout 900 -LE no-sanitize)
fi

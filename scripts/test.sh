#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in the normal build,
# once with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# One format for all the code, the one .clang-format describes: a file that differs fails here.
find app bench bericht cli editor fuzz handbuch store tests ui view -name '*.cpp' -o -name '*.h' | sort \
  | xargs clang-format --dry-run --Werror

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTLM_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# The benchmark at its smallest size, so that it keeps building and running; timings are
# printed, never judged.
build/bench/tlm_bench --saetze 10000 --wiederholungen 1

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTLM_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The fuzz targets, built with clang in a tree of their own, replay their seed corpora: every
# file of fuzz/korpus (catalogues) and fuzz/korpus_csv (CSV sources) once, under
# AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-fuzz -DTLM_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$jobs"
build-fuzz/fuzz/fuzz_katalog -runs=0 fuzz/korpus
build-fuzz/fuzz/fuzz_csvimport -runs=0 fuzz/korpus_csv

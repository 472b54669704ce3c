#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in the normal build,
# once with AddressSanitizer and UndefinedBehaviorSanitizer; the tests that run work on threads
# also with ThreadSanitizer; clang-tidy checks the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# One format for all the code, the one .clang-format describes: a file that differs fails here.
find app bench bericht cli editor fuzz handbuch store tests ui view -name '*.cpp' -o -name '*.h' | sort \
  | xargs clang-format --dry-run --Werror

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTLM_BENCH=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build -j"$jobs"
# Static analysis of the program's own files with the checks of .clang-tidy, over the compile
# commands of this build: a finding fails here.
scripts/tidy.sh build
ctest --test-dir build --output-on-failure -j"$jobs"
# The benchmark at its smallest size, so that it keeps building and running; timings are
# printed, never judged.
build/bench/tlm_bench --saetze 10000 --wiederholungen 1

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTLM_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The tests whose code runs work on threads of its own (two jobs at once, a worker thread), and
# only those, under ThreadSanitizer in a tree of their own. Any report fails the run; reports
# from inside Qt's libraries, which are not instrumented, are suppressed in tests/tsan.supp, each
# entry with its reason, never one in the project's code.
faeden_tests=(tst_arbeitsfaeden tst_ansichtsordnung tst_blockanhang tst_csvimport)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTLM_SANITIZE=thread -DTLM_BENCH=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-tsan -j"$jobs" --target "${faeden_tests[@]}"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs" -R "^($(IFS='|'; echo "${faeden_tests[*]}"))\$"

# The fuzz targets, built with clang in a tree of their own, replay their seed corpora: every
# file of fuzz/korpus (catalogues) and fuzz/korpus_csv (CSV sources) once, under
# AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-fuzz -DTLM_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
build-fuzz/fuzz/fuzz_katalog -runs=0 fuzz/korpus
build-fuzz/fuzz/fuzz_csvimport -runs=0 fuzz/korpus_csv

# The Debian package, built by scripts/paket.sh from a copy of the source and without the tests
# (they ran above), and the checks Debian and the software centres make of it; any error or
# warning fails here. The package holds exactly what `cmake --install` puts in place, besides
# its changelog and copyright.
scripts/paket.sh >build/paket.log 2>&1 || { tail -n 40 build/paket.log; exit 1; }
paket=$(tail -n 1 build/paket.log)
lintian --fail-on error,warning --display-info "$paket"
inhalt=build-paket/inhalt
dpkg-deb -x "$paket" "$inhalt"
appstreamcli validate-tree --strict --no-net "$inhalt"
meldungen=$(desktop-file-validate "$inhalt"/usr/share/applications/*.desktop)
[ -z "$meldungen" ] || { echo "$meldungen"; exit 1; }
DESTDIR="$PWD/build-paket/cmake" cmake --install build --prefix /usr >/dev/null
# Manual pages go into the package compressed (dh_compress).
diff <(cd "$inhalt" && find . ! -type d ! -path './usr/share/doc/*' | sed -E 's#^(\./usr/share/man/.*)\.gz$#\1#' | sort) \
     <(cd build-paket/cmake && find . ! -type d | sort)

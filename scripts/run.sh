#!/usr/bin/env bash
# Installs what is missing, builds Talmiro and starts it; a catalogue given is opened.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTLM_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tlm
exec build/app/tlm "$@"

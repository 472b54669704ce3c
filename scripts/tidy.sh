#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program's own files: every .cpp of the
# folders that make up what is installed (app bericht cli editor handbuch store ui view), and
# through them their headers; any finding fails. Files moc, uic and rcc generate are not checked,
# nor the tests, the benchmark and the fuzz targets (see .clang-tidy).
#   scripts/tidy.sh [build folder [file ...]]    default: build, every file
#   scripts/tidy.sh build view/Kollation.cpp    only that file (and the headers it includes)
# The build folder is a normal build, configured (CMAKE_EXPORT_COMPILE_COMMANDS is on in
# CMakeLists.txt) and built, so that the headers uic generates exist.
set -euo pipefail
cd "$(dirname "$0")/.."
bau=${1:-build}
[ $# -gt 0 ] && shift
befehle="$bau/compile_commands.json"
[ -f "$befehle" ] || { echo "tidy.sh: $befehle fehlt: erst cmake -S . -B $bau und bauen" >&2; exit 2; }
# The files of the compile commands below these folders of this tree, each once.
mapfile -t dateien < <(python3 - "$befehle" "$PWD" "$@" <<'PY'
import json, os, sys
wurzel = os.path.realpath(sys.argv[2])
nur = {os.path.realpath(d) for d in sys.argv[3:]}
ordner = ("app", "bericht", "cli", "editor", "handbuch", "store", "ui", "view")
dateien = set()
for eintrag in json.load(open(sys.argv[1])):
    pfad = os.path.realpath(os.path.join(eintrag["directory"], eintrag["file"]))
    teile = os.path.relpath(pfad, wurzel).split(os.sep)
    if len(teile) == 2 and teile[0] in ordner and pfad.endswith(".cpp") and (not nur or pfad in nur):
        dateien.add(pfad)
print("\n".join(sorted(dateien)))
PY
)
[ ${#dateien[@]} -gt 0 ] || { echo "tidy.sh: keine Dateien in $befehle" >&2; exit 2; }
# One clang-tidy per file, as many at once as there are cores (or TLM_TIDY_JOBS). A header
# included by many files reports its finding once per file: the list at the end gives each once.
ausgabe=$(mktemp)
trap 'rm -f "$ausgabe"' EXIT
status=0
printf '%s\n' "${dateien[@]}" | xargs -P "${TLM_TIDY_JOBS:-$(nproc)}" -n 1 clang-tidy -p "$bau" --quiet >"$ausgabe" 2>&1 || status=$?
befunde=$(grep -E ': (warning|error): ' "$ausgabe" | sort -u || true)
if [ "$status" -ne 0 ] || [ -n "$befunde" ]; then
  grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$ausgabe" >&2 || true
  printf '\n%s\n' "$befunde" >&2
  echo "tidy.sh: clang-tidy hat Befunde, geprüft wurden ${#dateien[@]} Dateien" >&2
  exit 1
fi
echo "tidy.sh: ${#dateien[@]} Dateien ohne Befund"

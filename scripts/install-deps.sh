#!/usr/bin/env bash
# Installs the Debian packages Talmiro needs, but only those missing.
#   scripts/install-deps.sh           what building and running the program needs
#   scripts/install-deps.sh --test    that and the test tool chain (sanitizers, fuzzing, benchmark,
#                                     clang-format and clang-tidy, the Debian package's build and
#                                     checks, and the X server the benchmark measures the window on)
set -euo pipefail
# Building and running: the compiler, Qt, Qt's German texts, a sans-serif font for the boxes and
# dialogs (a system whose only font is a monospace one would show them in it), and the opener
# of the help document. Qt's private headers serve one test only: it switches Qt's accessibility
# events on, as Qt's own tests do.
pakete=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libxlsxwriter-dev qt6-translations-l10n fonts-dejavu-core xdg-utils)
if [ "${1:-}" = "--test" ]; then
  pakete+=(libbenchmark-dev libxcb1-dev xvfb clang clang-format clang-tidy libclang-rt-14-dev fonts-liberation desktop-file-utils shared-mime-info
           groff-base man-db python3 poppler-utils debhelper dpkg-dev fakeroot lintian appstream)
fi
fehlend=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0
als_root=()
[ "$(id -u)" -ne 0 ] && als_root=(sudo)
# Set on the command itself: sudo clears the caller's environment.
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${fehlend[@]}"

#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Talmiro, but only those missing.
set -euo pipefail
pakete=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev clang clang-format libclang-rt-14-dev fonts-liberation
        qt6-translations-l10n xdg-utils desktop-file-utils shared-mime-info)
fehlend=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0
als_root=()
[ "$(id -u)" -ne 0 ] && als_root=(sudo)
"${als_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y -qq --no-install-recommends "${fehlend[@]}"

#!/usr/bin/env bash
# Builds the Debian package build-paket/talmiro_VERSION_ARCH.deb with debhelper (debian/), from a
# copy of the source in build-paket/, so that the work tree stays as it is. The version is the
# one CMake's project() gives; debian/changelog and the metainfo's newest release must say the
# same. Needs the tools scripts/install-deps.sh --test installs (debhelper, dpkg-dev, fakeroot).
#   scripts/paket.sh          (JOBS=3 scripts/paket.sh: three compilers at once instead of one per CPU)
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(Talmiro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
changelog=$(dpkg-parsechangelog -S Version)
if [ "$changelog" != "$version" ]; then
  echo "debian/changelog says $changelog, CMakeLists.txt $version: add a changelog entry (dch -v $version)" >&2
  exit 1
fi
metainfo=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' app/de.talmiro.Talmiro.metainfo.xml | head -n 1)
if [ "$metainfo" != "$version" ]; then
  echo "the metainfo's newest release is $metainfo, CMakeLists.txt says $version" >&2
  exit 1
fi

ziel=build-paket
quelle="$ziel/talmiro-$version"
rm -rf "$ziel"
mkdir -p "$quelle"
# The files a checkout holds, as they stand in the work tree (new ones too, not what .gitignore
# leaves out); without git (an unpacked source archive) everything but the build trees.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard \
    | while IFS= read -r -d '' datei; do [ -e "$datei" ] && printf '%s\0' "$datei"; done \
    | tar --null -T - -cf - | tar -xf - -C "$quelle"
else
  tar --exclude='./build' --exclude='./build-*' -cf - . | tar -xf - -C "$quelle"
fi

# No tests here: scripts/test.sh has run the whole suite on its own builds.
jobs=${JOBS:-$(nproc)}
(cd "$quelle" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -b -us -uc)
rm -rf "$quelle"
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
ls "$ziel/talmiro_${version}_${arch}.deb"

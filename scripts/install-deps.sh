#!/usr/bin/env bash
# Installs every Debian package Whisker Run needs to build, test and play (clang and
# libclang-rt-14-dev, which holds libFuzzer and the sanitizer runtimes, build the fuzz targets;
# emscripten, the font and icon tools build the browser version, and Chromium runs its tests;
# dpkg-dev, desktop-file-utils and appstream build and check the Debian package),
# then fetches Box2D's Debian source package into build/web-deps/ for the browser build (the
# browser needs Box2D compiled to WebAssembly; Debian ships it only for this machine). For that
# it adds a deb-src line for Debian's own archive when there is none.
# Idempotent: what is already present is skipped. Needs root (or sudo) only when something is
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libbox2d-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  xvfb xauth
  clang libclang-rt-14-dev
  emscripten python3-fonttools python3-brotli librsvg2-bin dpkg-dev chromium
  desktop-file-utils appstream
)
# Node.js may come from elsewhere than Debian (with its own npm); take Debian's only when missing.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Box2D's source, once.
box2d_dir=build/web-deps/box2d-2.4.1
if [ ! -f "$box2d_dir/src/CMakeLists.txt" ]; then
  if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding Debian's source archive to apt (for Box2D's source package)"
    suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$suite" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/whisker-run-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -q
  fi
  mkdir -p build/web-deps
  (cd build/web-deps && apt-get source -q box2d 2>&1 | tail -n 2)
  if [ ! -f "$box2d_dir/src/CMakeLists.txt" ]; then
    echo "could not fetch Box2D's source package into $box2d_dir" >&2
    exit 1
  fi
fi

#!/usr/bin/env bash
# The one list of the Debian packages Whisker Run needs, in three profiles:
#
#   play   what building and playing the desktop game needs: the compiler, CMake, ccache,
#          SDL2 and its image, font and mixer libraries, the JSON library, the font, and
#          Box2D's source
#   test   play, and what the tests need: GoogleTest and Google Benchmark, clang with its
#          sanitizer and libFuzzer runtimes, clang-format for the layout check, Xvfb for the
#          window tests, and the tools the Debian package test checks the package with
#   web    play, and what the browser version needs: emscripten, the font and icon tools,
#          Node.js and npm, Chromium for its tests (and Box2D's source, as every profile)
#
# Box2D is built from Debian's source package in every tree, static and with its profiling
# clock left out (third_party/box2d/README.md), so every profile fetches that source.
#
#   scripts/install-deps.sh [PROFILE...]   install what is missing of these profiles (play
#                                          when none is named)
#   scripts/install-deps.sh --list PROFILE print the profile's packages, one a line; installs
#                                          nothing
#
# Idempotent: what is present is skipped, and nothing is asked of apt when nothing is missing.
# Needs root (or sudo) only when a package is missing. Box2D's source is fetched without
# touching the system's apt configuration: a private apt state in build/deps/apt/ reads
# the source index of the archive this machine's own apt already installs from.
set -euo pipefail
cd "$(dirname "$0")/.."

play_packages=(
  build-essential cmake pkg-config ccache
  nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  xvfb xauth
  dpkg-dev desktop-file-utils appstream
)
# Node.js and npm are listed, but a Node.js from elsewhere than Debian (which brings its own
# npm) is kept: Debian's are installed only when the command is missing.
web_packages=(
  emscripten python3-fonttools python3-brotli librsvg2-bin chromium nodejs npm
)

usage() {
  echo "usage: scripts/install-deps.sh [play|test|web]...   or   scripts/install-deps.sh --list play|test|web" >&2
  exit 2
}

# profile_packages PROFILE: the profile's packages, one a line.
profile_packages() {
  case "$1" in
    play) printf '%s\n' "${play_packages[@]}" ;;
    test) printf '%s\n' "${play_packages[@]}" "${test_packages[@]}" ;;
    web) printf '%s\n' "${play_packages[@]}" "${web_packages[@]}" ;;
    *) usage ;;
  esac
}

if [ "${1:-}" = --list ]; then
  [ $# -eq 2 ] || usage
  profile_packages "$2"
  exit 0
fi

profiles=("$@")
[ ${#profiles[@]} -gt 0 ] || profiles=(play)
# Checked here, in this shell: a bad name in the process substitution below would only end that.
for profile in "${profiles[@]}"; do profile_packages "$profile" >/dev/null; done
wanted=()
for profile in "${profiles[@]}"; do
  mapfile -t -O "${#wanted[@]}" wanted < <(profile_packages "$profile")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  case "$p" in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
  esac
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The archive the machine installs this release's main component from, as apt itself reads
# its configuration: "RELEASE URI SOURCES-ENTRY", the entry being FILE:N (the Nth stanza of a .sources
# file, the Nth line of a .list file).
machine_archive() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  apt-get indextargets --format '$(TARGET_OF) $(RELEASE) $(COMPONENT) $(REPO_URI) $(SOURCESENTRY)' |
    awk -v suite="$codename" '$1 == "deb" && $2 == suite && $3 == "main" { print $2, $4, $5; exit }'
}

# The keyring file an entry names (Signed-By in a .sources stanza, signed-by= in a one-line
# entry), or nothing when it relies on the trusted keys or holds its key inline.
entry_keyring() {
  local file=${1%:*} n=${1##*:} keyring
  case "$file" in
    *.sources) keyring="$(awk -v n="$n" 'BEGIN { RS = "" } NR == n {
                             for (i = 1; i <= NF; i++) if (tolower($i) == "signed-by:") { print $(i + 1); exit } }' "$file")" ;;
    *) keyring="$(sed -n "${n}p" "$file" | grep -o 'signed-by=[^] ]*' | head -n 1 | cut -d= -f2)" ;;
  esac
  case "$keyring" in /*) echo "$keyring" ;; esac
}

# Box2D's source, once, for every tree (third_party/box2d/box2d.cmake builds it).
fetch_box2d_source() {
  local box2d_dir=build/deps/box2d-2.4.1
  [ -f "$box2d_dir/src/CMakeLists.txt" ] && return 0
  local archive uri entry keyring suite state
  archive="$(machine_archive)"
  if [ -z "$archive" ]; then
    echo "this machine's apt installs nothing from a 'main' component of its release: cannot tell where Box2D's source is" >&2
    exit 1
  fi
  read -r suite uri entry <<<"$archive"
  keyring="$(entry_keyring "$entry")"
  state="$PWD/build/deps/apt"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/etc"
  {
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $suite"
    echo "Components: main"
    [ -z "$keyring" ] || echo "Signed-By: $keyring"
  } >"$state/etc/source.sources"
  local apt_private=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$state/etc"
                     -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache"
                     -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")
  echo "Fetching Box2D's source package from $uri"
  apt-get "${apt_private[@]}" update -q >"$state/update.log" 2>&1 ||
    { cat "$state/update.log" >&2; echo "could not read the source index of $uri" >&2; exit 1; }
  (cd build/deps && apt-get "${apt_private[@]}" source -q box2d 2>&1 | tail -n 2)
  if [ ! -f "$box2d_dir/src/CMakeLists.txt" ]; then
    echo "could not fetch Box2D's source package into $box2d_dir" >&2
    exit 1
  fi
  rm -rf "$state"
}

fetch_box2d_source

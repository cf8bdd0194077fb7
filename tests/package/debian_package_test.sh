#!/usr/bin/env bash
# The Debian package as a player gets it: built with cpack from this build tree, unpacked into
# a temporary root with dpkg -x, the installed game started there on a short scenario with no
# --data (it must find its data from its own location), its dependencies and files checked,
# and its launcher entry and AppStream metainfo validated.
#   debian_package_test.sh BUILD_DIR VERSION APP_ID SCENARIO
# SCENARIO loads scene 1, the run.
set -euo pipefail
build=$1 version=$2 app_id=$3 scenario=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(find "$tmp/out" -maxdepth 1 -name "whisker-run_${version}_*.deb" -print -quit)
[ -n "$deb" ] || fail "no whisker-run_${version}_*.deb in $tmp/out"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Dependencies: the libraries the game links, found by dpkg-shlibdeps, and the font it draws
# with; exactly these. Box2D is linked into the executable (third_party/box2d/), so no Box2D
# library is among them.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(sed 's/ *([^)]*)//g; s/ *| */\n/g; s/, */\n/g' <<<"$depends" | sort -u)
expected=$(printf '%s\n' libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 fonts-dejavu-core \
             libstdc++6 libgcc-s1 libc6 | sort -u)
[ "$names" = "$expected" ] ||
  fail "Depends names $(tr '\n' ' ' <<<"$names")instead of $(tr '\n' ' ' <<<"$expected")"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"

root=$tmp/root
dpkg -x "$deb" "$root"
usr=$root/usr
for f in bin/whisker-run share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app_id.svg share/whisker-run/scenes/0-main-menu.json \
         share/whisker-run/art/button-play.svg share/whisker-run/sounds/jump.wav \
         share/whisker-run/sounds/music-background.wav; do
  [ -f "$usr/$f" ] || fail "the package lacks /usr/$f"
done
[ -d "$usr/share/whisker-run/templates" ] || fail "the package lacks /usr/share/whisker-run/templates"

game=$usr/bin/whisker-run
[ "$("$game" --version)" = "whisker-run $version" ] || fail "--version does not print whisker-run $version"

# The installed game on its own data: from another folder, no --data and no data variable.
mkdir "$tmp/elsewhere"
(cd "$tmp/elsewhere" && env -u WHISKER_RUN_DATA -u WHISKER_RUN_SOUNDS \
  "$game" --headless "$scenario" --save-dir "$tmp/save" >"$tmp/run.log" 2>&1) \
  || { cat "$tmp/run.log" >&2; fail "the installed game did not run $scenario"; }

# And it is the installed data it read, not the source tree's: without the installed run
# scene the same scenario cannot load it.
mv "$usr/share/whisker-run/scenes/1-run.json" "$tmp/"
if (cd "$tmp/elsewhere" && env -u WHISKER_RUN_DATA "$game" --headless "$scenario" --save-dir "$tmp/save2" \
      >"$tmp/run2.log" 2>&1); then
  fail "the installed game ran without its installed run scene: it reads data from elsewhere"
fi
grep -q "there is no scene 1" "$tmp/run2.log" || { cat "$tmp/run2.log" >&2; fail "unexpected failure without the run scene"; }
mv "$tmp/1-run.json" "$usr/share/whisker-run/scenes/"

desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "the desktop entry is not valid"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || fail "the metainfo is not valid"
else
  echo "appstreamcli is not installed (Debian's appstream): the metainfo is not validated"
fi
echo "ok"

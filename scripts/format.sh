#!/usr/bin/env bash
# Lays out every C++ source of the tree (src/ tests/ bench/ fuzz/ tools/) with clang-format
# and the tree's .clang-format.
#
#   scripts/format.sh           rewrites in place the files laid out otherwise
#   scripts/format.sh --check   changes nothing; lists the files laid out otherwise and fails
#                               when there is one (the test command's `format` entry)
#
# CLANG_FORMAT names the program; by default clang-format-14 when there is one, else
# clang-format. The style is written for Debian's clang-format 14: another version may lay out
# a few lines otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/format.sh [--check]" >&2
  exit 2
}
check=false
case "$#:${1:-}" in
  0:) ;;
  1:--check) check=true ;;
  *) usage ;;
esac

clang_format="${CLANG_FORMAT:-}"
if [ -z "$clang_format" ]; then
  clang_format=clang-format
  if command -v clang-format-14 >/dev/null 2>&1; then clang_format=clang-format-14; fi
fi
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "scripts/format.sh: $clang_format not found (scripts/install-deps.sh test installs it)" >&2
  exit 2
fi

mapfile -t files < <(find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) |
                     LC_ALL=C sort)
# (clang-format given no file would read its standard input)
[ ${#files[@]} -gt 0 ] || { echo "scripts/format.sh: no C++ file found under src/ tests/ bench/ fuzz/ tools/" >&2; exit 2; }

if ! $check; then
  "$clang_format" -i --style=file "${files[@]}"
  exit 0
fi

# One run over all files, its first complaint about each: a few hundred runs would cost more
# than the rest of the tests.
status=0
report="$("$clang_format" --dry-run --Werror --ferror-limit=1 --style=file "${files[@]}" 2>&1)" || status=$?
[ "$status" -eq 0 ] && { echo "All ${#files[@]} C++ files are laid out as .clang-format says."; exit 0; }
mapfile -t differ < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" |
                      uniq)
if [ ${#differ[@]} -eq 0 ]; then
  # Not a layout complaint: clang-format itself failed (a bad .clang-format, an unreadable file).
  echo "$report" >&2
  exit 2
fi
echo "${#differ[@]} of the ${#files[@]} C++ files are not laid out as .clang-format says; scripts/format.sh rewrites them:"
printf '  %s\n' "${differ[@]}"
exit 1

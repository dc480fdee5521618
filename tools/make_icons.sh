#!/usr/bin/env bash
# Draws every icon file the build packs from the one vector source,
# icons/icon.svg: the PNG sizes with rsvg-convert (librsvg), the Windows icon
# group with icoutils' icotool, and the Apple icon file as the same PNG
# images under their type codes.
#   tools/make_icons.sh [OUT_DIR]      (default: the repository's icons/ folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/icons}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

png() { # SIZE: the drawing at SIZE pixels, made once
  [ -f "$work/$1.png" ] || rsvg-convert -w "$1" -h "$1" "$root/icons/icon.svg" -o "$work/$1.png"
  echo "$work/$1.png"
}

cp "$(png 32)" "$out/32x32.png"
cp "$(png 128)" "$out/128x128.png"
cp "$(png 256)" "$out/128x128@2x.png"
cp "$(png 256)" "$out/icon.png"

# Windows: the sizes Explorer looks for, each image PNG-coded.
ico=()
for size in 16 24 32 48 64 256; do ico+=(--raw="$(png "$size")"); done
icotool -c -o "$out/icon.ico" "${ico[@]}"

# Apple: "icns", the file's length, then per image its type, its length
# with this 8-byte head, and the PNG (lengths big-endian).
be32() { printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 >> 24 & 255)) $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255)))"; }
: >"$work/body"
for entry in icp4:16 icp5:32 ic11:32 ic12:64 ic07:128 ic13:256 ic08:256; do
  file=$(png "${entry#*:}")
  { printf %s "${entry%:*}"; be32 $((8 + $(stat -c %s "$file"))); cat "$file"; } >>"$work/body"
done
{ printf icns; be32 $((8 + $(stat -c %s "$work/body"))); cat "$work/body"; } >"$out/icon.icns"

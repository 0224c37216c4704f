#!/usr/bin/env bash
# Captures the README's screenshots headless into docs/screens/, each from a fresh player folder with a fixed
# step, so that a run gives the same pictures every time.
#
#   tools/screens.sh [BUILD_DIR]     (default: build/, which must hold a built app/detective)
#
# Each screen is one line of SCREENS: "<file name>|<frames>|<input script>[|<window>]", the script in the
# input-script format with ";" between steps (empty for none), the window 1024x768 unless given. A screen that a later change makes reachable adds its line.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
APP=$BUILD/app/detective
OUT=$ROOT/docs/screens

SCREENS=(
  "main_menu.png|150|"
  "new_game.png|200|180 tap 512 300"
  "office.png|300|180 tap 512 300"
  "office_960x640.png|300|180 tap 512 300|960x640"
)

[ -x "$APP" ] || { echo "screens: $APP is not built" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null MESA_GLES_VERSION_OVERRIDE=2.0 LP_NUM_THREADS=2 \
  MESA_SHADER_CACHE_DISABLE=true
unset DISPLAY WAYLAND_DISPLAY

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$OUT"
for line in "${SCREENS[@]}"; do
  IFS='|' read -r name frames steps window <<<"$line"
  rm -rf "$work/data"
  args=(--content "$ROOT/content" --data-dir "$work/data" --headless --fixed-step --frames "$frames"
        --window "${window:-1024x768}" --screenshot "$OUT/$name")
  if [ -n "$steps" ]; then
    tr ';' '\n' <<<"$steps" >"$work/input.txt"
    args+=(--input "$work/input.txt")
  fi
  "$APP" "${args[@]}" >"$work/log.txt" 2>&1 || { cat "$work/log.txt" >&2; echo "screens: $name failed" >&2; exit 1; }
  echo "screens: $OUT/$name"
done

#!/usr/bin/env bash
# The program's real window under Xvfb: starts it on samples/marker.plt in a program folder of
# its own, waits for the window, takes a screenshot and checks that the title names the file and
# that the pen and knife colours of the shipped Para.ini (color0, color1) are on the screen.
#   scripts/window-check.sh [PROGRAM] [OUT]   (default build/asan/app/brelunsoft, build/window-check)
# Keeps OUT/window.png and prints the time from start to the shown window.
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/asan/app/brelunsoft}")"
out="$(realpath -m "${2:-build/window-check}")"

if [ "${WINDOW_CHECK_INSIDE:-}" != 1 ]; then
  rm -rf "$out"
  mkdir -p "$out/folder" "$out/data" "$out/config"
  cp Para.ini "$out/folder/Para.ini"
  export WINDOW_CHECK_INSIDE=1 XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$program" "$out"
fi

sample="$PWD/samples/marker.plt"
start=$(date +%s%N)
(cd "$out/folder" && exec "$program" "$sample") >"$out/program.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

shown=""
for _ in $(seq 1 600); do
  windows=$(xwininfo -root -tree 2>/dev/null || true)
  if grep -q '"[^"]*marker\.plt"' <<<"$windows"; then
    shown=$(date +%s%N)
    break
  fi
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
if [ -z "$shown" ]; then
  echo "window check: no window titled with marker.plt appeared" >&2
  cat "$out/program.log" >&2
  exit 1
fi
echo "window check: window shown $(( (shown - start) / 1000000 )) ms after start"
sleep 1
import -window root "$out/window.png"

hex() { printf '#%06X' "$(sed -n "s/^$1=\([0-9]*\).*/\1/p" Para.ini | head -n 1)"; }
status=0
for key in color0 color1; do
  colour=$(hex "$key")
  count=$(convert "$out/window.png" -alpha off -fill black +opaque "$colour" -fill white -opaque "$colour" \
          -colorspace Gray -format '%[fx:round(mean*w*h)]' info:)
  echo "window check: $count pixels of $key ($colour)"
  if [ "$count" -lt 200 ]; then
    echo "window check: too few pixels of $key" >&2
    status=1
  fi
done
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
exit $status

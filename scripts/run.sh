#!/usr/bin/env bash
# Runs the program on a Debian 12 desktop: installs what is missing, builds the Release version,
# makes the program folder $XDG_DATA_HOME/brelunsoft (seeded once with the shipped Para.ini) and
# starts the program there.
#   scripts/run.sh FILE   opens FILE
#   scripts/run.sh        opens samples/marker.plt and plays the machine on network port 1 with
#                         machine-sim, which writes the pages it receives to a folder it names
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "brelunsoft needs a desktop: no display found (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
  exit 1
fi

file=""
if [ $# -gt 0 ]; then
  file="$(realpath -- "$1")"
fi

"$source_dir/scripts/install-deps.sh"
build="$source_dir/build/release"
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRELUN_TESTS=OFF -DBRELUN_BENCH=OFF >/dev/null
cmake --build "$build" -j"${BRELUN_JOBS:-$(nproc)}" --target brelunsoft machine-sim >/dev/null

folder="${XDG_DATA_HOME:-$HOME/.local/share}/brelunsoft"
mkdir -p "$folder"
[ -e "$folder/Para.ini" ] || cp "$source_dir/Para.ini" "$folder/Para.ini"

sim_pid=""
stop_sim() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap stop_sim EXIT

if [ -z "$file" ]; then
  file="$source_dir/samples/marker.plt"
  port="$(sed -n 's/^port1numcompen=\([0-9]*\).*/\1/p' "$folder/Para.ini" | head -n 1)"
  port="${port:-9001}"
  pages="$(mktemp -d "${TMPDIR:-/tmp}/brelunsoft-pages-XXXXXX")"
  echo "machine-sim plays the machine on port $port; pages it receives go to $pages"
  "$build/tools/machine-sim/machine-sim" --port "$port" --out "$pages" --timeout 2147483647 \
    >"$pages/machine-sim.log" 2>&1 &
  sim_pid=$!
fi

cd "$folder"
"$build/app/brelunsoft" "$file"
